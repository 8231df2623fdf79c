// The chart form on the data module's query as the text report runner leaves it: the
// field lists, a pie of text categories, bars in date order, the sum per category on the
// server, a result without values, and the landscape print.
#include <QBarSet>
#include <QBarSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include "core/forms/FormOpeners.h"
#include "core/msg/ConfirmMsgForm.h"
#include "platform/sql/SqlServerDialect.h"
#include "platform/ui/ActionGuard.h"
#include "platform/charts/Charts.h"
#include "reports/chart/Grafik.h"
#include "reports/RaporlarKur.h"
#include "tests/reports/ReportsFixture.h"

namespace {

class Grafik : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    RaporlarKur();
    QLocale::setDefault(QLocale::c());  // the machine's, not the desk's
  }
  void TearDown() override {
    QLocale::setDefault(before_);
    ReportsFixture::TearDown();
  }
  const QLocale before_;
  // Opens the chart on the query through the opener, as the runner does, and works it.
  void open(const QString& sql, const std::function<void(TFGrafik*)>& fn) {
    SQLCalistir(sql);
    host.answer([fn](QDialog* d) {
      auto* g = qobject_cast<TFGrafik*>(d);
      EXPECT_NE(g, nullptr);
      if (!g) return int(QDialog::Rejected);
      d->show();
      fn(g);
      return int(QDialog::Rejected);
    });
    QPointer<QWidget> ref;
    FormModalAc(QStringLiteral("TFGrafik"), ref, 0, sdm->q);
  }
  static QStringList items(const QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
  static QList<QPair<QString, double>> pie(const TFGrafik* g) {
    QList<QPair<QString, double>> l;
    auto* s = g->GChart->chart()->series().isEmpty() ? nullptr
                                                      : qobject_cast<QPieSeries*>(g->GChart->chart()->series().first());
    if (s)
      for (QPieSlice* sl : s->slices()) l << qMakePair(sl->label().section(QLatin1Char(' '), 0, 0), sl->value());
    return l;
  }
};

TEST_F(Grafik, TextCategoriesGiveAPieOfTheRowsAndAmountsAreValues) {
  open(QStringLiteral("SELECT ENO, NOTE, BORC FROM FOLYOISL WHERE TARIH='2024-03-05 00:00:00' AND IADE IS NULL "
                      "ORDER BY BORC"),
       [&](TFGrafik* g) {
         EXPECT_EQ(g->windowTitle(), "Grafik");
         EXPECT_TRUE(g->windowState() & Qt::WindowMaximized);
         EXPECT_EQ(items(g->cbXFields), QStringList({"ENO", "NOTE"}));
         // A pie's slice is its amount's size; the legend keeps the sign.
         // The exact-decimal amount is offered as a value, and stays out of the categories.
         EXPECT_EQ(items(g->cbYFields), QStringList({"BORC"}));
         const auto slices = pie(g);
         ASSERT_EQ(slices.size(), 4);  // one slice per row, in ascending value order
         EXPECT_EQ(slices[0], qMakePair(QStringLiteral("42"), 250.5));
         EXPECT_EQ(slices[3], qMakePair(QStringLiteral("42"), 5.0));
         EXPECT_TRUE(g->GChart->chart()->legend()->isVisible());
         EXPECT_EQ(g->GChart->chart()->legend()->alignment(), Qt::AlignRight);
       });
}

// Collections stand negative on the folio: each slice shows its share of the pie, never a
// negative percentage, and the shares add up to the whole.
TEST_F(Grafik, CollectionsShowTheirShareOfThePie) {
  open(QStringLiteral("SELECT ENO, NOTE, BORC FROM FOLYOISL WHERE TARIH='2024-03-05 00:00:00' AND IADE IS NULL "
                      "ORDER BY BORC"),
       [&](TFGrafik* g) {
         auto* s = qobject_cast<QPieSeries*>(g->GChart->chart()->series().value(0));
         ASSERT_NE(s, nullptr);
         QStringList labels;
         int sum = 0;
         for (QPieSlice* sl : s->slices()) {
           labels << sl->label();
           const QString pct = sl->label().section(QLatin1Char(' '), -1);
           EXPECT_FALSE(pct.startsWith(QLatin1Char('-'))) << sl->label().toStdString();
           sum += pct.chopped(1).toInt();
         }
         EXPECT_TRUE(labels.contains(QStringLiteral("42 63%"))) << labels.join(" | ").toStdString();  // 250,50 of 395,50
         EXPECT_NEAR(sum, 100, 2) << labels.join(" | ").toStdString();
       });
}

TEST_F(Grafik, ADateCategoryGivesBarsInDateOrder) {
  open(QStringLiteral("SELECT TARIH, BORC FROM FOLYOISL WHERE ENO='43' ORDER BY BORC DESC"), [&](TFGrafik* g) {
    ASSERT_EQ(g->cbXFields->currentText(), "TARIH");
    auto* bars = qobject_cast<QBarSeries*>(g->GChart->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    QBarSet* set = bars->barSets().first();
    ASSERT_EQ(set->count(), 3);
    EXPECT_EQ(set->at(0), -999);  // 4 March first
    EXPECT_EQ(set->color(), QColor(0, 128, 255));
    EXPECT_TRUE(bars->isLabelsVisible());
    EXPECT_FALSE(g->GChart->chart()->legend()->isVisible());
    auto* axis = qobject_cast<QBarCategoryAxis*>(g->GChart->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories().value(0), QString::fromUtf8("04 Mar"));
    // The value axis and the bars' labels write numbers as the desk does, whatever the
    // machine's locale.
    g->GChart->render(QSize(900, 600));
    QStringList numbers;
    for (QGraphicsItem* i : g->GChart->chart()->scene()->items())
      if (auto* t = dynamic_cast<QGraphicsTextItem*>(i))
        if (t->toPlainText().contains(QRegularExpression(QStringLiteral("^-?[0-9.,]+$")))) numbers << t->toPlainText();
    EXPECT_TRUE(numbers.contains(QStringLiteral("-999"))) << numbers.join(' ').toStdString();
    EXPECT_FALSE(numbers.filter(QRegularExpression(QStringLiteral("^-?[0-9.]*[0-9],[0-9]+$"))).isEmpty())
        << numbers.join(' ').toStdString();
    EXPECT_TRUE(numbers.filter(QRegularExpression(QStringLiteral("[0-9]\\.[0-9]{1,2}$"))).isEmpty())
        << numbers.join(' ').toStdString();
  });
}

TEST_F(Grafik, TheSumPerCategoryDropsOnlyTheStatementsOwnOrderBy) {
  for (const char* sql :
       {"SELECT ENO, BORC FROM FOLYOISL WHERE TARIH='2024-03-05 00:00:00' ORDER BY BORC",
        "SELECT ENO, BORC FROM FOLYOISL WHERE RECID IN (SELECT REZKISIID FROM REZKISI ORDER BY REZKISIID LIMIT 5) "
        "AND TARIH='2024-03-05 00:00:00' ORDER BY ENO"}) {
    SCOPED_TRACE(sql);
    open(QString::fromLatin1(sql), [&](TFGrafik* g) {
      g->tcDetayOzet->setFocus();
      QTest::keyClick(g->tcDetayOzet, Qt::Key_Right);  // "ÖZET"
      EXPECT_EQ(g->tcDetayOzet->currentIndex(), 1);
      EXPECT_EQ(g->GrafikVerisi(), g->qOzet);
      auto slices = pie(g);
      std::sort(slices.begin(), slices.end());
      // 42: -100 + 5 - 250,5; 43: -40 + 40.
      ASSERT_EQ(slices.size(), 2);
      EXPECT_EQ(slices[0], qMakePair(QStringLiteral("42"), 345.5));
      EXPECT_EQ(slices[1], qMakePair(QStringLiteral("43"), 0.0));
      QTest::keyClick(g->tcDetayOzet, Qt::Key_Left);  // back to the rows
      EXPECT_EQ(g->GrafikVerisi(), sdm->q);
      EXPECT_EQ(pie(g).size(), 5);
    });
  }
  EXPECT_EQ(host.shown().size(), 2u) << host.texts().join(" | ").toStdString();  // the two chart forms only
}

TEST_F(Grafik, SumStatementQuotesTheNamesForTheEngine) {
  const SqlServerDialect ss;
  EXPECT_EQ(TFGrafik::OzetSQL("SELECT A, [B C] FROM T WHERE X IN (SELECT TOP 1 X FROM U ORDER BY X) ORDER BY A",
                              "A", "B C", ss),
            "SELECT [A],SUM([B C]) AS [B C] FROM (SELECT A, [B C] FROM T WHERE X IN (SELECT TOP 1 X FROM U ORDER BY X)) "
            "AS TBL1 GROUP BY [A]");
  // An ORDER inside quotes is text.
  EXPECT_EQ(TFGrafik::OzetSQL("SELECT 'ORDER BY' AS A, B FROM T", "A", "B", ss),
            "SELECT [A],SUM([B]) AS [B] FROM (SELECT 'ORDER BY' AS A, B FROM T) AS TBL1 GROUP BY [A]");
}

TEST_F(Grafik, AResultWithoutNumbersDrawsNothingAndSaysNothing) {
  open(QStringLiteral("SELECT ENO, NOTE FROM FOLYOISL"), [&](TFGrafik* g) {
    EXPECT_EQ(g->cbYFields->count(), 0);
    EXPECT_TRUE(g->GChart->chart()->series().isEmpty());
    QTest::keyClick(g, Qt::Key_G, Qt::AltModifier);  // "&Grafiği Hazırla"
    QCoreApplication::sendPostedEvents();
    g->tcDetayOzet->setCurrentIndex(1);  // nothing to sum by: the detail stays
    EXPECT_EQ(g->tcDetayOzet->currentIndex(), 0);
  });
  EXPECT_EQ(host.shown().size(), 1u) << host.texts().join(" | ").toStdString();  // the chart form only
}

TEST_F(Grafik, APrintIsAskedFirstAndComesOutLandscape) {
  open(QStringLiteral("SELECT ENO, BORC FROM FOLYOISL"), [&](TFGrafik* g) {
    host.answer(TFConfirmMsgForm::mrNo);
    Guarded([g] { g->BtnYazdirClick(); });
    EXPECT_TRUE(printer.files().isEmpty());
    host.answer(TFConfirmMsgForm::mrYes);
    Guarded([g] { g->BtnYazdirClick(); });
  });
  EXPECT_TRUE(host.texts().contains(QString::fromUtf8("Grafik Yazdırılacaktır. Emin misiniz ?")))
      << host.texts().join(" | ").toStdString();
  ASSERT_EQ(printer.files().size(), 1);
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {printer.files().first()});
  p.waitForFinished(30000);
  const QString info = QString::fromUtf8(p.readAllStandardOutput());
  const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
  const auto m = size.match(info);
  ASSERT_TRUE(m.hasMatch()) << info.toStdString();
  EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
}

}  // namespace
