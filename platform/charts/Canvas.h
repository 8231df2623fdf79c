#pragma once
// A chart view made by the charts module (platform/charts/Charts.h).
#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

class QBarSeries;
class QChart;
class QPainter;
class QPieSeries;
class QWidget;

namespace Charts {

// A pivot's chart: per category a value of every series, and per category a total (the
// pie shows the totals).
enum class PivotKind { StackedColumn, Bar, Line, Pie };
struct PivotData {
  PivotKind kind = PivotKind::StackedColumn;
  QStringList categories, seriesNames;
  QList<QList<double>> values;  // per series, per category
  QList<double> totals;         // per category
};

// A chart view made by the module; a widget that the caller of newCanvas owns.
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

}  // namespace Charts
