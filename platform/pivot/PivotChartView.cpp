#include "platform/pivot/PivotChartView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "platform/pivot/PivotDecimal.h"
#include "platform/pivot/PivotModel.h"

namespace {
const char* const kKinds[] = {"StackedColumn", "Bar", "Line", "Pie"};

QString path(const PivotEngine& e, PivotArea axis, int node) {
  QStringList parts;
  for (int n = node; n > 0; n = e.nodes(axis)[n].parent) parts.prepend(e.nodeText(axis, n));
  return parts.isEmpty() ? Pivot::totalCaption() : parts.join(QStringLiteral(" / "));
}

// The groups of an axis the chart shows: those shown without totals, else the grand total.
QList<int> shownNodes(const QList<PivotGrid::Item>& items, bool hasFields) {
  QList<int> out;
  for (const PivotGrid::Item& i : items)
    if (i.total == PivotGrid::Total::None) out << i.node;
  if (out.isEmpty() && !hasFields) out << 0;
  return out;
}
}  // namespace

PivotChartView::PivotChartView(QWidget* parent) : QChartView(parent) {
  setRenderHint(QPainter::Antialiasing);
  rebuild();
}

PivotChartView::~PivotChartView() = default;

QString PivotChartView::kindName(PivotChartKind kind) { return QLatin1String(kKinds[int(kind)]); }

PivotChartKind PivotChartView::kindFromName(const QString& name, PivotChartKind def) {
  for (int i = 0; i < 4; ++i)
    if (name.compare(QLatin1String(kKinds[i]), Qt::CaseInsensitive) == 0) return PivotChartKind(i);
  return def;
}

void PivotChartView::setModel(PivotModel* model) {
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  if (model_) connect(model_, &PivotModel::pivotChanged, this, &PivotChartView::rebuild);
  rebuild();
}

void PivotChartView::setKind(PivotChartKind kind) {
  if (kind_ == kind) return;
  kind_ = kind;
  rebuild();
}

double PivotChartView::value(int series, int category) const { return values_.value(series).value(category); }

void PivotChartView::collect() {
  categories_.clear();
  seriesNames_.clear();
  values_.clear();
  totals_.clear();
  if (!model_) return;
  const PivotEngine& e = model_->engine();
  const PivotGrid& g = model_->grid();
  const QList<int> rows = shownNodes(g.rowItems(), !e.rowFields().isEmpty());
  const QList<int> columns = shownNodes(g.columnItems(), !e.columnFields().isEmpty());
  auto number = [&](int r, int c, int d) {
    const auto s = e.scaled(r, c, d);
    return s ? double(*s) / PivotDecimal::kScale : 0.0;
  };
  for (int r : rows) {
    categories_ << path(e, PivotArea::Row, r);
    totals_ << (e.dataFields().isEmpty() ? 0.0 : number(r, 0, 0));
  }
  const int dataCount = int(e.dataFields().size());
  for (int c : columns)
    for (int d = 0; d < dataCount; ++d) {
      QString name;
      if (e.columnFields().isEmpty())
        name = e.dataCaption(d);
      else
        name = path(e, PivotArea::Column, c) + (dataCount > 1 ? QStringLiteral(" - ") + e.dataCaption(d) : QString());
      seriesNames_ << name;
      QList<double> v;
      for (int r : rows) v << number(r, c, d);
      values_ << v;
    }
}

QChart* PivotChartView::build() const {
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  if (kind_ == PivotChartKind::Pie) {
    auto* pie = new QPieSeries(chart);
    for (int i = 0; i < categories_.size(); ++i) {
      if (totals_[i] == 0) continue;
      // A slice is a share: its size is the amount, its label keeps the sign.
      QPieSlice* s = pie->append(categories_[i], qAbs(totals_[i]));
      s->setLabel(categories_[i] + QStringLiteral(": ") + QLocale(QLocale::Turkish).toString(totals_[i], 'f', 2));
    }
    chart->addSeries(pie);
    return chart;
  }
  auto* axisX = new QBarCategoryAxis(chart);
  axisX->append(categories_);
  auto* axisY = new QValueAxis(chart);
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  double lo = 0, hi = 0;
  if (kind_ == PivotChartKind::Line) {
    for (int s = 0; s < seriesNames_.size(); ++s) {
      auto* line = new QLineSeries(chart);
      line->setName(seriesNames_[s]);
      for (int i = 0; i < categories_.size(); ++i) {
        line->append(i, values_[s][i]);
        lo = qMin(lo, values_[s][i]);
        hi = qMax(hi, values_[s][i]);
      }
      chart->addSeries(line);
      line->attachAxis(axisX);
      line->attachAxis(axisY);
    }
  } else {
    QAbstractBarSeries* bars = kind_ == PivotChartKind::Bar ? static_cast<QAbstractBarSeries*>(new QBarSeries(chart))
                                                            : new QStackedBarSeries(chart);
    for (int s = 0; s < seriesNames_.size(); ++s) {
      auto* set = new QBarSet(seriesNames_[s], bars);
      for (double v : values_[s]) *set << v;
      bars->append(set);
    }
    for (int i = 0; i < categories_.size(); ++i) {
      double pos = 0, neg = 0;
      for (int s = 0; s < seriesNames_.size(); ++s) {
        const double v = values_[s][i];
        if (kind_ == PivotChartKind::StackedColumn) {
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
  axisY->setRange(lo, hi > lo ? hi : lo + 1);
  axisY->applyNiceNumbers();
  return chart;
}

void PivotChartView::rebuild() {
  collect();
  QChart* old = chart();
  setChart(build());
  delete old;  // the view gives up the old chart without deleting it
}

QImage PivotChartView::renderImage(const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QChart* c = chart();
  const QRectF before = c->geometry();
  c->setGeometry(QRectF(QPointF(0, 0), size));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    scene()->render(&p, QRectF(QPointF(0, 0), size), c->geometry());
  }
  c->setGeometry(before);
  return image;
}
