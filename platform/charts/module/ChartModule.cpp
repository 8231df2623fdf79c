// The Qt Charts side of platform/charts/Charts.h, built as libgisemo_charts.so and opened
// on the first chart. It links only Qt.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "platform/charts/Charts.h"

namespace {

// Builds a complete chart without a parent, so the caller has to take it over. The lists are
// indexed unchecked: totals, and the values of each series, need an entry for every category.
QChart* pivotChart(const Charts::PivotData& d, const QLocale& numbers) {
  auto* chart = new QChart;
  chart->setLocalizeNumbers(true);
  chart->setLocale(numbers);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  if (d.kind == Charts::PivotKind::Pie) {
    auto* pie = new QPieSeries(chart);
    for (int i = 0; i < d.categories.size(); ++i) {
      // A zero total would give a slice without an area but still with a label.
      if (d.totals[i] == 0) continue;
      // A slice is a share: its size is the amount, its label keeps the sign.
      QPieSlice* s = pie->append(d.categories[i], qAbs(d.totals[i]));
      // A total of -12.5 gives a slice of size 12.5 whose label shows -12.5 with two decimals, in
      // the given locale.
      s->setLabel(d.categories[i] + QStringLiteral(": ") + numbers.toString(d.totals[i], 'f', 2));
    }
    chart->addSeries(pie);
    return chart;
  }
  auto* axisX = new QBarCategoryAxis(chart);
  axisX->append(d.categories);
  auto* axisY = new QValueAxis(chart);
  // The axes must belong to the chart before a series can be attached to them; for the same reason
  // a series is added first and attached afterwards.
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  // Starting both limits at zero keeps the zero line within the range.
  double lo = 0, hi = 0;
  if (d.kind == Charts::PivotKind::Line) {
    for (int s = 0; s < d.seriesNames.size(); ++s) {
      auto* line = new QLineSeries(chart);
      line->setName(d.seriesNames[s]);
      for (int i = 0; i < d.categories.size(); ++i) {
        // The category axis places its categories at whole numbers from 0, so the index serves as
        // the x value.
        line->append(i, d.values[s][i]);
        lo = qMin(lo, d.values[s][i]);
        hi = qMax(hi, d.values[s][i]);
      }
      chart->addSeries(line);
      line->attachAxis(axisX);
      line->attachAxis(axisY);
    }
  } else {
    QAbstractBarSeries* bars = d.kind == Charts::PivotKind::Bar ? static_cast<QAbstractBarSeries*>(new QBarSeries(chart))
                                                                : new QStackedBarSeries(chart);
    for (int s = 0; s < d.seriesNames.size(); ++s) {
      auto* set = new QBarSet(d.seriesNames[s], bars);
      for (double v : d.values[s]) *set << v;
      bars->append(set);
    }
    // Finds the value range for each category. Stacked values 5, -2 and 3 reach from -2 to 8, as
    // positive and negative parts pile up separately; side by side they reach from -2 to 5.
    for (int i = 0; i < d.categories.size(); ++i) {
      double pos = 0, neg = 0;
      for (int s = 0; s < d.seriesNames.size(); ++s) {
        const double v = d.values[s][i];
        if (d.kind == Charts::PivotKind::StackedColumn) {
          (v < 0 ? neg : pos) += v;
        } else {
          pos = qMax(pos, v);
          neg = qMin(neg, v);
        }
      }
      lo = qMin(lo, neg);
      hi = qMax(hi, pos);
    }
    chart->addSeries(bars);
    bars->attachAxis(axisX);
    bars->attachAxis(axisY);
  }
  // If all values are zero, or there are none, lo and hi are equal and the range becomes 0 to 1.
  // The limits are then widened to round numbers.
  axisY->setRange(lo, hi > lo ? hi : lo + 1);
  axisY->applyNiceNumbers();
  return chart;
}

// Joins the Qt view with the interface the program uses. bars_ and pie_ are prepared empty and
// join the chart in showBars or showPie. showPivot sets both to null, so clear has to run before
// those two are called again.
class Canvas : public QChartView, public Charts::Canvas {
 public:
  Canvas(QWidget* parent, const QLocale& numbers) : QChartView(new QChart, parent), numbers_(numbers) {
    setRenderHint(QPainter::Antialiasing);
    chart()->setLocalizeNumbers(true);
    chart()->setLocale(numbers_);
    newSeries();
  }

  QWidget* widget() override { return this; }
  QChart* chart() override { return QChartView::chart(); }
  QBarSeries* bars() override { return bars_; }
  QPieSeries* pie() override { return pie_; }

  void showPivot(const Charts::PivotData& data) override {
    QChart* old = chart();
    setChart(pivotChart(data, numbers_));
    delete old;  // the view gives up the old chart without deleting it
    // The series were children of the old chart and were deleted with it.
    bars_ = nullptr;
    pie_ = nullptr;
  }

  void clear() override {
    QChart* c = chart();
    // removeAxis hands the axis back to the caller, hence the delete.
    for (QAbstractAxis* a : c->axes()) {
      c->removeAxis(a);
      delete a;
    }
    // After showPivot both pointers are null, while the pivot's own series are removed from the
    // chart below.
    if (bars_) bars_->clear();
    if (pie_) pie_->clear();
    c->removeAllSeries();  // deletes both; made anew below
    newSeries();
    c->legend()->hide();
    update();
  }

  void showBars(const QString& name, const QColor& colour, const QStringList& labels,
                const QList<double>& values) override {
    QChart* c = chart();
    auto* set = new QBarSet(name);
    set->setColor(colour);
    for (double v : values) set->append(v);
    bars_->append(set);
    bars_->setLabelsVisible(true);
    bars_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // The series joins the chart before the axes are attached, as attachAxis needs both in the
    // same chart.
    c->addSeries(bars_);
    auto* ax = new QBarCategoryAxis(c);
    ax->append(labels);
    auto* ay = new QValueAxis(c);
    c->addAxis(ax, Qt::AlignBottom);
    c->addAxis(ay, Qt::AlignLeft);
    bars_->attachAxis(ax);
    bars_->attachAxis(ay);
    c->legend()->hide();
    update();
  }

  void showPie(const QStringList& sliceLabels, const QList<double>& values, const QStringList& legendLabels) override {
    QChart* c = chart();
    // values needs at least as many entries as sliceLabels, since the index is not checked.
    for (int i = 0; i < sliceLabels.size(); ++i) {
      QPieSlice* s = pie_->append(sliceLabels[i], values[i]);
      s->setLabelVisible(true);
    }
    c->addSeries(pie_);
    c->legend()->setAlignment(Qt::AlignRight);
    c->legend()->show();
    // The legend has markers for a series once it is in the chart, so this follows addSeries.
    // Extra labels are ignored, and markers beyond the list keep the slice's own label.
    const QList<QLegendMarker*> markers = c->legend()->markers(pie_);
    for (int i = 0; i < markers.size() && i < legendLabels.size(); ++i) markers[i]->setLabel(legendLabels[i]);
    update();
  }

  // Resizes the chart for a moment, draws the scene into the image and puts the old geometry back.
  QImage render(const QSize& size) override {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QChart* c = chart();
    const QRectF before = c->geometry();
    c->setGeometry(QRectF(QPointF(0, 0), size));
    // Layout requests normally wait for the event loop; sending them now lays the chart out for
    // the new size before it is drawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    {
      // The inner block ends the painter before the image is returned.
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      scene()->render(&p, QRectF(QPointF(0, 0), size), c->geometry());
    }
    c->setGeometry(before);
    return image;
  }

  // The qualified name is needed because render(const QSize&) in this class hides the view's own
  // render.
  void paint(QPainter* painter, const QRectF& target) override { QGraphicsView::render(painter, target); }

 private:
  void newSeries() {
    bars_ = new QBarSeries(chart());
    bars_->setObjectName(QStringLiteral("Series1"));
    pie_ = new QPieSeries(chart());
    pie_->setObjectName(QStringLiteral("Series2"));
  }

  QBarSeries* bars_ = nullptr;
  QPieSeries* pie_ = nullptr;
  QLocale numbers_;
};

class Module : public Charts::Module {
 public:
  std::unique_ptr<Charts::Canvas> newCanvas(QWidget* parent, const QLocale& numbers) override {
    return std::make_unique<Canvas>(parent, numbers);
  }
};

}  // namespace

// C linkage and default visibility keep the symbol findable under the plain name that moduleFrom
// looks up.
extern "C" __attribute__((visibility("default"))) Charts::Module* gisemo_charts_module() {
  // One static object serves all callers, who must not delete the pointer.
  static Module m;
  return &m;
}
