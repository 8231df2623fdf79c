// The check-list chooser driven by the keyboard, the branch chooser behind it and the
// mandatory-field designer it serves.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "forms/FormlarKur.h"
#include "forms/choosers/LCSecim.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "tests/forms/StdDevFixture.h"

namespace {

// Works the chooser given to the dialog host with keys; returns its result.
int isle(QDialog* d, const std::function<void(TFLCSecim*)>& work) {
  auto* f = qobject_cast<TFLCSecim*>(d);
  EXPECT_TRUE(f);
  if (!f) return 0;
  d->show();
  d->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(d));
  work(f);
  return d->result();
}

// A button's letter with Alt: the button clicks itself a moment later, as on screen; the
// click has come once no button of the window is held down any more.
void harf(QWidget* w, Qt::Key key) {
  QPointer<QWidget> window = w->window();
  QTest::keyClick(w, key, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        if (!window) return true;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
          if (b->isDown()) return false;
        return true;
      },
      10000));
}

// Typed key by key, Turkish letters included.
void yaz(QWidget* w, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void ara(TFLCSecim* f, const QString& text) {
  f->beArama->setFocus();
  f->beArama->clear();
  yaz(f->beArama, text);
  QTest::keyClick(f->beArama, Qt::Key_Return);
}

class LCSecim : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    // A test elsewhere may have taken the hook over.
    FormlarKur();
  }
  void TearDown() override {
    KullaniciSeviyesi = 0;
    StdDevFixture::TearDown();
  }
};

// A table whose field names do not fit ZORUNLUALAN together.
class TFUzunAlanlar : public TFStdDev {
  Q_OBJECT
 public:
  TFUzunAlanlar() {
    setWindowTitle(QString::fromUtf8("Uzun Alanlar"));
    tDBG->eTableName = QStringLiteral("UZUN");
    tDBG->eOrder = QStringLiteral("UZUNID");
  }
};

TEST_F(LCSecim, SearchTickAllAndTheButtons) {
  // The letters a-z of the search are raised, other letters stay as typed.
  const struct {
    QStringList items;
    QString search;
    int current;  // before the search
    int selected;
  } cases[] = {
      {{}, "a", -1, -1},
      {{"KASA", "kasa"}, "kas", -1, 0},
      {{"kasa", "Kasa Bir"}, "kasa", -1, -1},
      {{QString::fromUtf8("şUBE"), QString::fromUtf8("ŞUBE")}, QString::fromUtf8("şube"), -1, 0},
      {{QString::fromUtf8("ŞUBE")}, QString::fromUtf8("şube"), -1, -1},
      {{"A MERKEZ", "B MERKEZ"}, "merkez", 1, 0},
      {{"A MERKEZ"}, "", 0, -1},
  };
  for (const auto& c : cases) {
    host.answer([&](QDialog* d) {
      return isle(d, [&](TFLCSecim* f) {
        f->CLB->setCurrentRow(c.current);
        ara(f, c.search);
        EXPECT_EQ(f->CLB->currentRow(), c.selected) << c.search.toStdString() << " in " << c.items.join(',').toStdString();
        EXPECT_EQ(f->CLB->selectedItems().size(), c.selected >= 0 ? 1 : 0);
        EXPECT_FALSE(f->isHidden());  // Enter in the search box does not end the dialog
        f->CLB->setFocus();
        harf(f->CLB, Qt::Key_A);
      });
    });
    QList<bool> ticked;
    for (int i = 0; i < c.items.size(); ++i) ticked << false;
    EXPECT_TRUE(KodSecimFormu(c.items, ticked));
    EXPECT_EQ(ticked, QList<bool>(c.items.size(), false));
  }
}

TEST_F(LCSecim, TickAllUnticksAllAgainAndSpaceTicksOne) {
  QList<bool> ticked{true, false, false};
  host.answer([&](QDialog* d) {
    return isle(d, [&](TFLCSecim* f) {
      f->CLB->setFocus();
      harf(f->CLB, Qt::Key_T);  // tick all
      EXPECT_EQ(f->Isaretler(), QList<bool>({true, true, true}));
      harf(f->CLB, Qt::Key_T);  // untick all, the first one too
      EXPECT_EQ(f->Isaretler(), QList<bool>({false, false, false}));
      f->CLB->setFocus();
      f->CLB->setCurrentRow(1);
      QTest::keyClick(f->CLB, Qt::Key_Space);
      harf(f->CLB, Qt::Key_A);
    });
  });
  EXPECT_TRUE(KodSecimFormu({"A", "B", "C"}, ticked));
  EXPECT_EQ(ticked, QList<bool>({false, true, false}));
}

TEST_F(LCSecim, CloseAndEscapeCancelAndKeepTheTicks) {
  for (const bool escape : {false, true}) {
    QList<bool> ticked{true, false};
    host.answer([&](QDialog* d) {
      return isle(d, [&](TFLCSecim* f) {
        f->CLB->setFocus();
        harf(f->CLB, Qt::Key_T);
        if (escape) QTest::keyClick(f->CLB, Qt::Key_Escape);
        else harf(f->CLB, Qt::Key_K);
      });
    });
    EXPECT_FALSE(KodSecimFormu({"A", "B"}, ticked));
    EXPECT_EQ(ticked, QList<bool>({true, false}));
  }
}

TEST_F(LCSecim, TheBranchChooserReturnsTheTickedCodes) {
  ASSERT_TRUE(Later().KodSecimFormu);
  SqlExec(db(), QString::fromUtf8("DELETE FROM SUBELER"));
  SqlExec(db(), QString::fromUtf8("INSERT INTO SUBELER (SUBEKODU, SUBEADI) VALUES ('A','Merkez'),('B','Şube'),('C','Depo')"));
  host.answer([&](QDialog* d) {
    return isle(d, [&](TFLCSecim* f) {
      EXPECT_EQ(f->CLB->count(), 3);
      EXPECT_EQ(f->CLB->item(1)->text(), QString::fromUtf8("B Şube"));
      f->CLB->setFocus();
      for (int row : {0, 2}) {
        f->CLB->setCurrentRow(row);
        QTest::keyClick(f->CLB, Qt::Key_Space);
      }
      harf(f->CLB, Qt::Key_A);
    });
  });
  QString chosen;
  SubeSec(QString(), chosen);
  EXPECT_EQ(chosen, ",A,C,");
  host.answer([&](QDialog* d) {
    return isle(d, [&](TFLCSecim* f) {
      f->CLB->setFocus();
      QTest::keyClick(f->CLB, Qt::Key_Escape);
    });
  });
  SubeSec(QStringLiteral(",A,C,"), chosen);
  EXPECT_EQ(chosen, ",A,C,");
}

TEST_F(LCSecim, TheMandatoryFieldsAreChosenHereAndActOnTheNextOpening) {
  QStringList cols;
  for (int i = 1; i <= 10; ++i) cols << QStringLiteral("ALANADI_UZUN_%1 TEXT").arg(i, 2, 10, QLatin1Char('0'));
  SqlExec(db(), QStringLiteral("CREATE TABLE UZUN (UZUNID INTEGER PRIMARY KEY, %1)").arg(cols.join(',')));
  FormKaydet<TFUzunAlanlar>();
  KullaniciSeviyesi = 5;
  auto* f = ac<TFUzunAlanlar>();
  ASSERT_TRUE(f);
  const QString satir = QStringLiteral("SELECT IFNULL(ZORUNLUALAN,'') FROM FORMLAR WHERE FORMADI='FUZUNALANLAR'");
  const QString once = SqlValue(db(), satir).toString();

  // Every field: the list does not fit the column, nothing changes.
  host.answer([&](QDialog* d) {
    return isle(d, [&](TFLCSecim* c) {
      c->CLB->setFocus();
      harf(c->CLB, Qt::Key_T);
      harf(c->CLB, Qt::Key_A);
    });
  });
  host.clear();
  f->AZorunlu->trigger();
  ASSERT_EQ(host.texts().size(), 2);
  EXPECT_TRUE(host.texts().at(1).contains(QString::fromUtf8("100 karakteri aşıyor"))) << host.texts().at(1).toStdString();
  EXPECT_EQ(SqlValue(db(), satir).toString(), once);
  for (int i = 0; i < f->tGrid->FieldCount(); ++i) EXPECT_FALSE(f->tGrid->Fields(i)->Required);

  // Two fields fit, and the next opening checks them.
  host.answer([&](QDialog* d) {
    return isle(d, [&](TFLCSecim* c) {
      c->CLB->setFocus();
      for (int row : {0, 1}) {  // the counter key UZUNID is not offered
        c->CLB->setCurrentRow(row);
        QTest::keyClick(c->CLB, Qt::Key_Space);
      }
      harf(c->CLB, Qt::Key_A);
    });
  });
  f->AZorunlu->trigger();
  EXPECT_EQ(SqlValue(db(), satir).toString(), "ALANADI_UZUN_01,ALANADI_UZUN_02,");
  delete f;
  flushDeletes();
  f = ac<TFUzunAlanlar>();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->ZorunluAlan, "ALANADI_UZUN_01,ALANADI_UZUN_02,");
  f->cxStdGrid->view()->setFocus();
  f->tGrid->Insert();
  f->tGrid->FieldByName("ALANADI_UZUN_01")->SetValue("x");
  host.clear();
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM UZUN"), 0);
  EXPECT_TRUE(host.texts().join(' ').contains("ALANADI_UZUN_02")) << host.texts().join(" | ").toStdString();
}

}  // namespace

#include "LCSecimTest.moc"
