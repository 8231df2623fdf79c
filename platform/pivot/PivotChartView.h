#pragma once
// The chart of a pivot: one category per row group shown (leaf or folded group), one
// series per column group shown and data field, values as the pivot computes them.
// Stacked columns by default; side-by-side bars, lines, or a pie of the row groups'
// totals (first data field) instead. It follows the pivot as it changes. Qt Charts is
// loaded when the chart is first shown, bound to a pivot or asked for its picture.
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class PivotModel;
class QChart;
namespace Charts {
class Canvas;
}

enum class PivotChartKind { StackedColumn, Bar, Line, Pie };

class PivotChartView : public QWidget {
  Q_OBJECT
 public:
  explicit PivotChartView(QWidget* parent = nullptr);
  ~PivotChartView() override;

  void setModel(PivotModel* model);
  PivotModel* model() const { return model_; }
  void setKind(PivotChartKind kind);
  PivotChartKind kind() const { return kind_; }

  // What the chart shows: category labels, series names and the value of a series at a
  // category (0 where the pivot has none).
  const QStringList& categories() const { return categories_; }
  const QStringList& seriesNames() const { return seriesNames_; }
  double value(int series, int category) const;
  // The chart drawn (Qt Charts loaded on this call).
  QChart* chart();

  // Draws the chart at the given size into an image, without a screen.
  QImage renderImage(const QSize& size);

  static QString kindName(PivotChartKind kind);
  static PivotChartKind kindFromName(const QString& name, PivotChartKind def = PivotChartKind::StackedColumn);

 public slots:
  void rebuild();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void collect();
  Charts::Canvas* canvas();
  void draw();

  QPointer<PivotModel> model_;
  PivotChartKind kind_ = PivotChartKind::StackedColumn;
  QStringList categories_, seriesNames_;
  QList<QList<double>> values_;  // per series, per category
  QList<double> totals_;         // per category: the row group's total of the first data field
  std::unique_ptr<Charts::Canvas> canvas_;  // its widget is a child of this view
};
