/*
 * Turns the groups shown in a pivot grid into categories, series and values, and hands them to a
 * chart canvas that is created on demand. A model change runs rebuild(), which gathers the data
 * into the members and then either redraws the canvas or, once a model is set, creates it.
 * Creating the canvas also draws it, so each path ends with the canvas showing the gathered data.
 * The accessors read the same members and work without a canvas.
 */
#include "platform/pivot/PivotChartView.h"

#include <QVBoxLayout>

#include "platform/charts/Charts.h"

#include "platform/decimal/Para.h"
#include "platform/pivot/detail/PivotModel.h"
#include "platform/os/DeskLocale.h"

// draw() casts one enum to the other by number, so both must list their kinds in the same order;
// this compares the last one.
static_assert(int(PivotChartKind::Pie) == int(Charts::PivotKind::Pie));

namespace {
// Indexed by PivotChartKind, so the order must match the enum; kindFromName() also turns the index
// back into a kind.
const char* const kKinds[] = {"StackedColumn", "Bar", "Line", "Pie"};

QString path(const PivotEngine& e, PivotArea axis, int node) {
  QStringList parts;
  // Climbs from the node to the root, node 0, which adds no text itself; starting at 0 therefore
  // leaves the list empty and yields the total caption.
  for (int n = node; n > 0; n = e.nodes(axis)[n].parent) parts.prepend(e.nodeText(axis, n));
  return parts.isEmpty() ? Pivot::totalCaption() : parts.join(QStringLiteral(" / "));
}

// The groups of an axis the chart shows: those shown without totals, else the grand total.
QList<int> shownNodes(const QList<PivotGrid::Item>& items, bool hasFields) {
  QList<int> out;
  for (const PivotGrid::Item& i : items)
    if (i.total == PivotGrid::Total::None) out << i.node;
  // With fields on the axis but no plain group shown, the list stays empty, so no total is drawn
  // as if it were a group.
  if (out.isEmpty() && !hasFields) out << 0;
  return out;
}
}  // namespace

PivotChartView::PivotChartView(QWidget* parent) : QWidget(parent) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

// Defined here because destroying the unique_ptr needs the full Charts::Canvas type, which the
// header only declares.
PivotChartView::~PivotChartView() = default;

QString PivotChartView::kindName(PivotChartKind kind) { return QLatin1String(kKinds[int(kind)]); }

PivotChartKind PivotChartView::kindFromName(const QString& name, PivotChartKind def) {
  for (int i = 0; i < 4; ++i)
    if (name.compare(QLatin1String(kKinds[i]), Qt::CaseInsensitive) == 0) return PivotChartKind(i);
  return def;
}

void PivotChartView::setModel(PivotModel* model) {
  // Without this the former model would go on triggering rebuilds of this view.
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

// QList::value() returns a default for an index out of range, so a wrong series or category gives
// 0.
double PivotChartView::value(int series, int category) const { return values_.value(series).value(category); }

void PivotChartView::collect() {
  categories_.clear();
  seriesNames_.clear();
  values_.clear();
  totals_.clear();
  // The lists are already cleared, so removing the model empties the chart.
  if (!model_) return;
  const PivotEngine& e = model_->engine();
  const PivotGrid& g = model_->grid();
  const QList<int> rows = shownNodes(g.rowItems(), !e.rowFields().isEmpty());
  const QList<int> columns = shownNodes(g.columnItems(), !e.columnFields().isEmpty());
  auto number = [&](int r, int c, int d) {
    const auto s = e.scaled(r, c, d);
    return s ? Para::fromRaw(*s).toDouble() : 0.0;
  };
  for (int r : rows) {
    categories_ << path(e, PivotArea::Row, r);
    // Column node 0 stands for the total over all columns, so this is the row group's own total
    // and not a sum of the series shown.
    totals_ << (e.dataFields().isEmpty() ? 0.0 : number(r, 0, 0));
  }
  const int dataCount = int(e.dataFields().size());
  // Data fields vary fastest: with 3 column groups and 2 data fields, series 3 is the second field
  // of the second group. Without data fields there are categories but no series.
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

void PivotChartView::rebuild() {
  collect();
  // Before anything is to be drawn, Qt Charts stays unloaded.
  if (canvas_)
    draw();
  else if (model_)
    canvas();
}

Charts::Canvas* PivotChartView::canvas() {
  if (!canvas_) {
    canvas_ = Charts::module().newCanvas(this, DeskLocale());
    layout()->addWidget(canvas_->widget());
    // The canvas starts without data, so what collect() gathered earlier has to be drawn now.
    draw();
  }
  return canvas_.get();
}

void PivotChartView::draw() {
  Charts::PivotData d;
  d.kind = Charts::PivotKind(int(kind_));
  d.categories = categories_;
  d.seriesNames = seriesNames_;
  d.values = values_;
  d.totals = totals_;
  canvas_->showPivot(d);
}

void PivotChartView::showEvent(QShowEvent* e) {
  canvas();
  QWidget::showEvent(e);
}

QChart* PivotChartView::chart() { return canvas()->chart(); }

QImage PivotChartView::renderImage(const QSize& size) { return canvas()->render(size); }
