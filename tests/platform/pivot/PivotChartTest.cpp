/*
 * Checks a pivot chart view end to end: rows go into a memory source, a model groups them, and the
 * view turns column groups into series and row groups into categories. The tests read names,
 * values and Qt series back from the view, then change the kind or the model's layout and expect
 * the chart to follow without being told. Rendered images are checked by counting exact series
 * colours. Later tests check which shared module draws the chart and who owns the drawing widget.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QPointer>
#include <QLineSeries>
#include <QPieSeries>
#include <QSet>
#include <QStackedBarSeries>

#include "platform/charts/Charts.h"
#include "platform/pivot/PivotChartView.h"
#include "platform/ui/Errors.h"
#include "tests/platform/pivot/PivotFixture.h"
#include "tests/support/TempHome.h"

namespace {
struct ChartFixture {
  // The order matters: members are destroyed in reverse, so the chart goes before the model it
  // points to, and the model before its source.
  PivotMemorySource src;
  PivotModel model;
  PivotChartView chart;

  ChartFixture() {
    fillCardRows(src);
    model.setSource(&src);
    // The layout is edited as a copy and handed back in one piece, so the model sees the finished
    // design rather than each step.
    PivotLayout l = model.layout();
    l.moveField("KTIPI", PivotArea::Row);
    l.moveField("TARIH", PivotArea::Column);
    l.field("TARIH")->dateGroup = PivotDateGroup::Month;
    l.moveField("BORC", PivotArea::Data);
    model.setLayout(l);
    chart.setModel(&model);
  }
};

// Colours of the image that are exactly one of the given ones.
int coloursFound(const QImage& image, const QList<QColor>& colours) {
  // Only exact matches count, so blended edge pixels are ignored. RGB32 pixels and QColor::rgb()
  // both carry full alpha, which makes the values comparable. Equal colours collapse in the set,
  // so two series drawn alike would count as one.
  QSet<QRgb> wanted, seen;
  for (const QColor& c : colours) wanted.insert(c.rgb());
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (wanted.contains(img.pixel(x, y))) seen.insert(img.pixel(x, y));
  return int(seen.size());
}
}  // namespace

TEST(PivotChart, StackedColumnsOfThePivotRenderOffscreen) {
  ChartFixture f;
  EXPECT_EQ(f.chart.kind(), PivotChartKind::StackedColumn);
  EXPECT_EQ(f.chart.categories(), QStringList({"Anlık", "Normal"}));
  EXPECT_EQ(f.chart.seriesNames(), QStringList({"Mart 2024", "Nisan 2024"}));
  // value() takes the series first, then the category: (0, 1) is March for Normal, 10.10 + 5.05 +
  // 0.35 = 15.5. The pair (1, 1) has no rows behind it and reads as 0.
  EXPECT_DOUBLE_EQ(f.chart.value(0, 0), -2.5);
  EXPECT_DOUBLE_EQ(f.chart.value(0, 1), 15.5);
  EXPECT_DOUBLE_EQ(f.chart.value(1, 0), 100);
  EXPECT_DOUBLE_EQ(f.chart.value(1, 1), 0);

  const QList<QAbstractSeries*> series = f.chart.chart()->series();
  ASSERT_EQ(series.size(), 1);
  auto* stacked = qobject_cast<QStackedBarSeries*>(series.first());
  ASSERT_TRUE(stacked);
  ASSERT_EQ(stacked->count(), 2);
  EXPECT_EQ(stacked->barSets()[1]->at(0), 100);

  const QImage image = f.chart.renderImage(QSize(640, 480));
  ASSERT_EQ(image.size(), QSize(640, 480));
  QList<QColor> colours;
  for (QBarSet* s : stacked->barSets()) colours << s->color();
  EXPECT_EQ(coloursFound(image, colours), 2);
}

TEST(PivotChart, KindsSwitchAndTheChartFollowsThePivot) {
  ChartFixture f;
  f.chart.setKind(PivotChartKind::Bar);
  ASSERT_EQ(f.chart.chart()->series().size(), 1);
  auto* bars = qobject_cast<QBarSeries*>(f.chart.chart()->series().first());
  ASSERT_TRUE(bars);
  EXPECT_EQ(bars->count(), 2);

  f.chart.setKind(PivotChartKind::Line);
  const QList<QAbstractSeries*> lines = f.chart.chart()->series();
  ASSERT_EQ(lines.size(), 2);
  auto* first = qobject_cast<QLineSeries*>(lines.first());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "Mart 2024");
  EXPECT_EQ(first->count(), 2);
  EXPECT_EQ(first->at(1).y(), 15.5);

  f.chart.setKind(PivotChartKind::Pie);
  ASSERT_EQ(f.chart.chart()->series().size(), 1);
  auto* pie = qobject_cast<QPieSeries*>(f.chart.chart()->series().first());
  ASSERT_TRUE(pie);
  ASSERT_EQ(pie->count(), 2);
  // A pie has one ring, so each slice is a category's total over both months: Anlık is -2.5 + 100
  // = 97.5.
  EXPECT_EQ(pie->slices()[0]->value(), 97.5);
  EXPECT_EQ(pie->slices()[1]->label(), "Normal: 15,50");
  QList<QColor> colours;
  for (QPieSlice* s : pie->slices()) colours << s->brush().color();
  EXPECT_EQ(coloursFound(f.chart.renderImage(QSize(400, 400)), colours), 2);

  // A second column field: one series per shown column group.
  f.chart.setKind(PivotChartKind::StackedColumn);
  f.model.moveField("AD", PivotArea::Column);
  // Can appears under March although the only amount there is NULL: a row is enough to form a
  // group.
  EXPECT_EQ(f.chart.seriesNames(),
            QStringList({"Mart 2024 / Ali", "Mart 2024 / Ayşe", "Mart 2024 / Can", "Nisan 2024 / Can"}));
  auto* stacked = qobject_cast<QStackedBarSeries*>(f.chart.chart()->series().first());
  ASSERT_TRUE(stacked);
  EXPECT_EQ(stacked->count(), 4);
  // Folding a column group folds its series.
  f.model.setExpanded(findCell(f.model, "Mart 2024"), false);
  EXPECT_EQ(f.chart.seriesNames(), QStringList({"Mart 2024", "Nisan 2024 / Can"}));
  // No column field: one series per data field.
  f.model.moveField("AD", PivotArea::Hidden);
  f.model.moveField("TARIH", PivotArea::Hidden);
  f.model.moveField("KISI", PivotArea::Data);
  EXPECT_EQ(f.chart.seriesNames(), QStringList({"Tutar", "KISI"}));
  // Series 1 is now the second data field, and category 1 is Normal: 2 + 1 + 3 = 6 persons.
  EXPECT_DOUBLE_EQ(f.chart.value(1, 1), 6);
  EXPECT_EQ(PivotChartView::kindFromName(PivotChartView::kindName(PivotChartKind::Line)), PivotChartKind::Line);
}

// The chart is drawn by the module opened at run time, as in the program; a module that
// cannot be opened is an error naming it.
TEST(PivotChart, DrawnByTheModuleOpenedOnFirstUseAndAMissingModuleIsNamed) {
  PivotChartView unbound;
  EXPECT_EQ(unbound.findChild<QChartView*>(), nullptr) << "nothing drawn yet, nothing loaded";
  ChartFixture f;
  auto* view = f.chart.findChild<QChartView*>();
  ASSERT_TRUE(view);
  Dl_info info{};
  // The first word of a polymorphic object is its vtable pointer. dladdr finds the library holding
  // that table, which tells a class defined in the module from one in the Qt library.
  ASSERT_NE(dladdr(*reinterpret_cast<void**>(view), &info), 0);  // the view's own class
  EXPECT_TRUE(QString::fromLocal8Bit(info.dli_fname).endsWith(QLatin1String(Charts::kModuleFile))) << info.dli_fname;

  QTemporaryDir home;
  const QString notAModule = home.path() + QStringLiteral("/") + QLatin1String(Charts::kModuleFile);
  {
    // The inner scope closes the file, so its text is on disk before the loader tries it.
    QFile file(notAModule);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
  }
  // Two ways to fail: a path that does not exist, and a file that exists but is no library.
  for (const QString& path : {home.path() + QStringLiteral("/yok/") + QLatin1String(Charts::kModuleFile), notAModule}) {
    SCOPED_TRACE(path.toStdString());
    try {
      Charts::moduleFrom({path});
      ADD_FAILURE() << "opened";
    } catch (const EError& e) {
      EXPECT_TRUE(e.message().contains(QLatin1String(Charts::kModuleFile))) << e.what();
    }
  }
}

// A canvas belongs to whoever holds it: dropped first, its widget leaves its parent; held
// by a view, it goes with the view; a parent deleted after its holder finds no child twice.
TEST(PivotChart, ACanvasBelongsToItsHolder) {
  // QPointer turns null when its widget is destroyed, so it can be tested after the deletion.
  QPointer<QWidget> canvasWidget;
  {
    QWidget parent;
    std::unique_ptr<Charts::Canvas> c = Charts::module().newCanvas(&parent, QLocale::c());
    canvasWidget = c->widget();
    ASSERT_EQ(canvasWidget->parent(), &parent);
    c.reset();
    EXPECT_TRUE(canvasWidget.isNull());
    EXPECT_TRUE(parent.findChildren<QChartView*>().isEmpty());
  }
  {
    auto f = std::make_unique<ChartFixture>();
    // Binding the model has already built a canvas; a second build must still leave exactly one
    // view among the children.
    f->chart.rebuild();
    QList<QChartView*> views = f->chart.findChildren<QChartView*>();
    ASSERT_EQ(views.size(), 1);
    canvasWidget = views.first();
    f.reset();
    EXPECT_TRUE(canvasWidget.isNull());
  }
}
