#pragma once
// Qt Charts, and the OpenGL libraries it brings, are loaded only when a chart is first
// drawn: the Qt Charts code lives in a module of our own (libgisemo_charts.so, built from
// module/) opened then. What the callers need of a chart goes through the small interface
// below; the module links nothing of ours, only Qt.
#include <QColor>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QRectF>
#include <QStringList>

class QBarSeries;
class QChart;
class QPainter;
class QPieSeries;
class QWidget;

namespace Charts {

inline constexpr char kModuleFile[] = "libgisemo_charts.so";

// A pivot's chart: per category a value of every series, and per category a total (the
// pie shows the totals).
enum class PivotKind { StackedColumn, Bar, Line, Pie };
struct PivotData {
  PivotKind kind = PivotKind::StackedColumn;
  QStringList categories, seriesNames;
  QList<QList<double>> values;  // per series, per category
  QList<double> totals;         // per category
};

// A chart view made by the module; it is a widget, owned by its parent like any other.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual QWidget* widget() = 0;
  virtual QChart* chart() = 0;
  // Replaces the chart by the pivot's.
  virtual void showPivot(const PivotData& data) = 0;
  // Empties the chart: no axes, no series, the legend hidden; a bar and a pie series are
  // made anew (not yet shown).
  virtual void clear() = 0;
  virtual QBarSeries* bars() = 0;
  virtual QPieSeries* pie() = 0;
  // One set of bars over category labels, their values shown above them; no legend.
  virtual void showBars(const QString& name, const QColor& colour, const QStringList& labels,
                        const QList<double>& values) = 0;
  // A pie of visibly labelled slices; the legend on the right names each slice by its own
  // label.
  virtual void showPie(const QStringList& sliceLabels, const QList<double>& values,
                       const QStringList& legendLabels) = 0;
  // Draws the chart at the given size into an image, without a screen.
  virtual QImage render(const QSize& size) = 0;
  // Draws the view as shown, scaled into the target (a printed page).
  virtual void paint(QPainter* painter, const QRectF& target) = 0;
};

class Module {
 public:
  virtual ~Module() = default;
  // Numbers on axes, bars and slices are written in `numbers` (the desk's locale).
  virtual Canvas* newCanvas(QWidget* parent, const QLocale& numbers) = 0;
};

// The module, opened on the first call from beside the program or from the build folder;
// raises EError naming it when it cannot be opened.
Module& module();
// Opens the module from the first of the files that exists (for tests of the failure).
Module& moduleFrom(const QStringList& files);

}  // namespace Charts

// The module's one exported function.
extern "C" Charts::Module* gisemo_charts_module();
