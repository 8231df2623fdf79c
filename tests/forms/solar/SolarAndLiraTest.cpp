// The solar date picker in a dialog's date editor (typed, refused, Up/Down, Escape) and
// the old/new lira converter worked from the keyboard, which writes nothing anywhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/FSimple.h"
#include "core/util/PersianDate.h"
#include "forms/solar/SemsiTarihSecici.h"
#include "forms/tools/YTLCevir.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// Shows the window and waits until it is active, because focus and typed keys depend on that.
// Gives false when the wait runs out.
bool activate(QWidget* w) {
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

// The member order matters: home is made before sdm and destroyed after it, so the data module has
// its folders for its whole life.
class SolarAndLira : public ::testing::Test {
 protected:
  void SetUp() override { sdm->DataModuleCreate(); }
  // The solar switch is global and would carry over into the next test. The deferred deletes are
  // delivered by hand, as no event loop is running here to do it.
  void TearDown() override {
    SemsiTakvimAktif = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QString db() const { return home.companyDb(); }
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

TEST_F(SolarAndLira, ThePickerStandsInForADialogsDateEditor) {
  ASSERT_TRUE(Later().SemsiTarihSecici);
  ConfigYaz("Sistem", "Semsi Takvim Aktif", "1");
  // Takes the switch from the setting just written; the text "1" turns it on.
  SemsiTakvimAktif = ConfigOku("Sistem", "Semsi Takvim Aktif", "0") == "1";
  SqlExec(db(), "CREATE TABLE GIRIS (ID INTEGER PRIMARY KEY, TARIH DATETIME)");
  SqlExec(db(), "INSERT INTO GIRIS VALUES (1, '2026-01-10 00:00:00')");
  // One dataset serves the four cases and is posted once after them, so each case starts from the
  // date the one before it left: 10 January, then 15, 15 and 11 March.
  TDDSet ds;
  ds.eTableName = "GIRIS";
  ds.Open();

  struct Case {
    const char* typed;
    QDate stored;
    // Whether the message about an invalid date is expected. A refused text leaves the stored date
    // as it was.
    bool refused;
  };
  const Case cases[] = {
      {"1404/12/24", QDate(2026, 3, 15), false},
      {"1404/12/30", QDate(2026, 3, 15), true},   // no such day: the date stays
      {"۱۴۰۴-۱۲-۲۰", QDate(2026, 3, 11), false},  // Persian digits, dashes
      {"abc", QDate(2026, 3, 11), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TFSimple dlg;
    dlg.Modal = true;
    auto* lay = new QVBoxLayout(dlg.Panel3);
    auto* ed = new QDateEdit(dlg.Panel3);
    // The picker is looked up below by this name with PERS_ in front.
    ed->setObjectName("edTarih");
    lay->addWidget(ed);
    FieldBinder binder(&ds);
    binder.bind(ed, "TARIH");
    host.clear();
    QString shownBefore;
    host.answer([&](QDialog* d) {
      EXPECT_TRUE(activate(d));
      auto* picker = d->findChild<TSemsiTarihSecici*>("PERS_edTarih");
      EXPECT_TRUE(picker);
      if (!picker) return int(QDialog::Rejected);
      // The picker takes the place of the bound editor, which must no longer be seen. The field is
      // still reached: the typed date is read back from the dataset.
      EXPECT_FALSE(ed->isVisible());
      shownBefore = picker->text();
      picker->setFocus();
      picker->selectAll();
      // The characters go one by one as text with an unknown key, because the Persian digits have
      // no key code in Qt.
      for (const QChar ch : QString::fromUtf8(c.typed))
        QTest::sendKeyEvent(QTest::Click, picker, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      QTest::keyClick(picker, Qt::Key_Return);
      return d->result();
    });
    // Read before the dialog runs, as the picker must open showing this date in solar form.
    const QDate before = ds.FieldByName("TARIH")->AsDateTime().date();
    DialogHost::instance().exec(&dlg);
    EXPECT_EQ(shownBefore, PersianDateToStr(before));
    EXPECT_EQ(ds.FieldByName("TARIH")->AsDateTime().date(), c.stored);
    // Compared with the flag, so the check works both ways: the message must come for a refused
    // text and must not come for an accepted one.
    EXPECT_EQ(host.texts().contains(QStringLiteral("Geçersiz tarih: ") + QString::fromUtf8(c.typed)), c.refused)
        << host.texts().join("|").toStdString();
  }
  ds.Post();
  EXPECT_EQ(SqlValue(db(), "SELECT substr(TARIH, 1, 10) FROM GIRIS").toString(), "2026-03-11");
}

TEST_F(SolarAndLira, PickerKeys) {
  TSemsiTarihSecici p;
  // 20 March 2026 is 29 Esfand, the last day of 1404, which has no 30th. One step up therefore has
  // to change day, month and year together.
  p.setDate(QDate(2026, 3, 20));
  ASSERT_TRUE(activate(&p));
  EXPECT_EQ(p.text(), "1404/12/29");
  QTest::keyClick(&p, Qt::Key_Up);
  EXPECT_EQ(p.text(), "1405/01/01");
  EXPECT_EQ(p.date(), QDate(2026, 3, 21));
  QTest::keyClick(&p, Qt::Key_Down);
  QTest::keyClick(&p, Qt::Key_Down);
  EXPECT_EQ(p.date(), QDate(2026, 3, 19));
  // Escape gives the typed text up.
  p.selectAll();
  // A valid date, so it is Escape that drops it and not a failed check. Return is never pressed,
  // and the picker goes back to 19 March, 1404/12/28.
  QTest::keyClicks(&p, "1300/01/01");
  QTest::keyClick(&p, Qt::Key_Escape);
  EXPECT_EQ(p.text(), "1404/12/28");
  EXPECT_EQ(p.date(), QDate(2026, 3, 19));
}

// An empty picker steps from the desk's today (the clock), not the machine's.
TEST_F(SolarAndLira, AnEmptyPickerStepsFromTheClocksToday) {
  Clock::set(QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
  TSemsiTarihSecici p;
  ASSERT_TRUE(activate(&p));
  QTest::keyClick(&p, Qt::Key_Up);
  // Kept in a variable so that the clock, which the whole run shares, can be set back before the
  // checks.
  const QDate stepped = p.date();
  Clock::set(QDateTime());
  EXPECT_EQ(stepped, QDate(2026, 3, 21));
  EXPECT_EQ(p.text(), "1405/01/01");
}

// ---------------------------------------------------------------- lira converter

QString dovizisl(const QString& file) {
  // Puts the table into one string for comparing before and after. The inner select fixes the
  // order, and ifnull keeps a row with an empty rate from turning NULL and dropping out of
  // group_concat.
  return SqlValue(file, "SELECT group_concat(DOVIZISLID || '|' || KODU || '|' || TARIH || '|' || ifnull(KUR1,'') || '|' || "
                        "ifnull(KUR2,''), ';') FROM (SELECT * FROM DOVIZISL ORDER BY DOVIZISLID)")
      .toString();
}

TEST_F(SolarAndLira, TheLiraConverterByKeyboard) {
  SqlExec(db(), "CREATE TABLE DOVIZISL (DOVIZISLID INTEGER PRIMARY KEY, KODU TEXT, TARIH TEXT, KUR1 NUMERIC, "
                "KUR2 NUMERIC, KUR3 NUMERIC, KUR4 NUMERIC)");
  SqlExec(db(), "INSERT INTO DOVIZISL (KODU, TARIH, KUR1, KUR2) VALUES ('USD', '2026-03-15 00:00:00', 38.5, 38.7), "
                "('XXX', '1999-01-01 00:00:00', 5, 6)");
  const QString before = dovizisl(db());

  struct Case {
    const char* typed;
    bool fromTl;
    const char* other;  // the other edit's text
    const char* exact;  // the converted amount
  };
  // A million old lira make one new. 1235000 is 1.235 and rounds to 1.24, 1234999 stays at 1.23,
  // and a negative half goes away from zero, to -1.24. Dots before groups of three digits are
  // thousands, so 1.235.000 is a whole number, while the dot in 2.5 is a decimal point.
  const Case cases[] = {
      {"1234567", true, "1,23", "1.23"},         {"1235000", true, "1,24", "1.24"},
      {"1234999", true, "1,23", "1.23"},         {"5000", true, "0,01", "0.01"},
      {"999", true, "0", "0"},                   {"1234567,6", true, "1,23", "1.23"},
      {"-1235000", true, "-1,24", "-1.24"},      {"-1234999", true, "-1,23", "-1.23"},
      {"1.235.000", true, "1,24", "1.24"},       {"2,5", false, "2.500.000", "2500000"},
      {"2.5", false, "2.500.000", "2500000"},    {"0,01", false, "10.000", "10000"},
  };
  // Its result is checked again at the end, to show that two open converters do not share their
  // amounts.
  TFYTLCevir other;  // a second converter open at the same time
  ASSERT_TRUE(activate(&other));
  other.EYTL->setFocus();
  other.EYTL->selectAll();
  QTest::keyClicks(other.EYTL, "3");
  QTest::keyClick(other.EYTL, Qt::Key_Return);
  EXPECT_EQ(other.ETL->text(), "3.000.000");

  host.answer([&](QDialog* d) {
    auto* f = qobject_cast<TFYTLCevir*>(d);
    EXPECT_TRUE(f && activate(d));
    if (!f) return int(QDialog::Rejected);
    EXPECT_EQ(d->windowTitle(), "TL-YTL Dönüsüm");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      QLineEdit* from = c.fromTl ? f->ETL : f->EYTL;
      QLineEdit* to = c.fromTl ? f->EYTL : f->ETL;
      // Tab moves between the two edits; the focused one is converted from.
      if (QApplication::focusWidget() != from) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), from);
      from->selectAll();
      QTest::keyClicks(from, c.typed);
      QTest::keyClick(from, Qt::Key_Return);
      EXPECT_EQ(to->text(), QString::fromUtf8(c.other));
      // The amount is checked besides the text, which is formatted for display.
      EXPECT_EQ(c.fromTl ? f->YTL() : f->TL(), *Para::parse(QString::fromLatin1(c.exact)));
      // Return leaves the source text selected, so that the next number typed replaces it.
      EXPECT_EQ(from->selectedText(), from->text());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    return d->result();
  });
  TFYTLCevir form;
  DialogHost::instance().exec(&form);
  EXPECT_EQ(other.ETL->text(), "3.000.000");
  // The rates table reads exactly as it did before the conversions.
  EXPECT_EQ(dovizisl(db()), before);
}

TEST(LiraConverter, Rounding) {
  // Halves of a TL go to the even whole TL first.
  EXPECT_EQ(TFYTLCevir::TLdenYTLye(*Para::parse(u"4999.5")), *Para::parse(u"0.01"));  // 5000
  // The mirror of the line above: -4999.5 becomes -5000, which is -0.005 and rounds away from zero
  // to -0.01.
  EXPECT_EQ(TFYTLCevir::TLdenYTLye(*Para::parse(u"-4999.5")), *Para::parse(u"-0.01"));
  EXPECT_EQ(TFYTLCevir::TLdenYTLye(*Para::parse(u"4998.5")), Para());  // 4998
  // 4999.4 goes to 4999 first, which is 0.004999 and rounds to zero. The step to whole lira
  // decides: one lira more would give 0.01.
  EXPECT_EQ(TFYTLCevir::TLdenYTLye(*Para::parse(u"4999.4")), Para());
  EXPECT_EQ(TFYTLCevir::Oku("1.000"), *Para::parse(u"1000"));
  // Text that is a number only at its start is refused as a whole, and not read as 12.
  EXPECT_FALSE(TFYTLCevir::Oku("12a"));
}

}  // namespace
