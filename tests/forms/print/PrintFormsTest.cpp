// The raw printer list and chooser, and the output settings form, driven from the keyboard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "core/config/Config.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "forms/print/DosCikti.h"
#include "forms/print/PrnComboBox.h"
#include "forms/print/PrnSetup.h"
#include "forms/textreport/Cikti.h"
#include "platform/print/RawPrinter.h"
#include "platform/print/TranPrn.h"
#include "tests/forms/StdDevFixture.h"

namespace {

const QString kPrinter = QStringLiteral("Printer");

// PCSection turns the section name into the one used in the table, so callers pass just the key.
// The two-argument arg() fills both markers in one pass, so a percent sign in the first value is
// not taken for a marker. The texts go in unquoted, so a key must not hold a single quote.
QString stored(const QString& dbFile, const QString& key) {
  return SqlValue(dbFile, QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='%1' AND KEYNAME='%2'")
                              .arg(PCSection(kPrinter), key))
      .toString();
}

// Shows the dialog, sends the key to its focused widget and answers its result.
ScriptedDialogHost::Answer press(Qt::Key key, std::function<void(QDialog*)> before = {}) {
  // Key and callback are captured by value because the lambda runs later, when press() has already
  // returned.
  return [key, before](QDialog* d) {
    d->show();
    // Runs between showing and the key press, so a test can read or change the controls just
    // before the dialog is closed.
    if (before) before(d);
    // The focus may be nowhere or in another window, such as an open viewer; the key then goes to
    // the dialog itself.
    QWidget* to = QApplication::focusWidget() && d->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : d;
    QTest::keyClick(to, key);
    return d->result();
  };
}

class PrintForms : public StdDevFixture {
 protected:
  // Must stay declared before raw: members are initialised in declaration order, and raw asks dir
  // for its job folder.
  QTemporaryDir dir;
  // Three printers with the second as default, so choosing the default can be told from simply
  // taking the first.
  FileRawPrinterBackend raw{dir.filePath(QStringLiteral("jobs")),
                            {QStringLiteral("Epson LX-300"), QStringLiteral("Oki 320 Mutfak"), QStringLiteral("Bar")},
                            QStringLiteral("Oki 320 Mutfak")};
};

TEST_F(PrintForms, PrinterListSelectsTheDefaultOrTheFirst) {
  {
    // The inner blocks give each case a new box, built after the printer list was changed.
    TPrnComboBox c;
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.currentText(), QStringLiteral("Oki 320 Mutfak"));
    EXPECT_EQ(TPrnComboBox::GetDefaultPrinter(), QStringLiteral("Oki 320 Mutfak"));
  }
  // The default still names a printer that has left the list, so the box falls back to index 0.
  raw.setPrinters({QStringLiteral("Epson LX-300"), QStringLiteral("Bar")}, QStringLiteral("Oki 320 Mutfak"));
  {
    TPrnComboBox c;
    EXPECT_EQ(c.currentIndex(), 0);
    EXPECT_EQ(c.currentText(), QStringLiteral("Epson LX-300"));
  }
  raw.setPrinters({}, {});
  TPrnComboBox c;
  // With no rows there is nothing to fall back to: index -1 and an empty text.
  EXPECT_EQ(c.currentIndex(), -1);
  EXPECT_TRUE(c.currentText().isEmpty());
}

TEST_F(PrintForms, ChooserPrintsOnEnterAndCancelsOnEscape) {
  QString chosen;
  host.answer(press(Qt::Key_Return));
  // An empty name preselects the default printer, and Return accepts it.
  ASSERT_TRUE(Later().DosCiktiYaziciSec(QString(), chosen));
  EXPECT_EQ(chosen, QStringLiteral("Oki 320 Mutfak"));
  ASSERT_EQ(host.shown().back().title, QString::fromUtf8("Yazici Seçimi"));

  // A part of a name preselects that printer; the arrow keys move in the list.
  host.answer(press(Qt::Key_Return));
  // The match ignores case: epson finds Epson LX-300 at index 0. In the next call one Down from
  // there reaches index 1, the Oki.
  ASSERT_TRUE(TFDosCikti::Sec(QStringLiteral("epson"), chosen));
  EXPECT_EQ(chosen, QStringLiteral("Epson LX-300"));
  host.answer(press(Qt::Key_Return, [](QDialog* d) { QTest::keyClick(d->findChild<QComboBox*>("PCB"), Qt::Key_Down); }));
  ASSERT_TRUE(TFDosCikti::Sec(QStringLiteral("epson"), chosen));
  EXPECT_EQ(chosen, QStringLiteral("Oki 320 Mutfak"));

  // Emptied first, since a name left from the last choice would hide whether Escape writes to it.
  chosen.clear();
  host.answer(press(Qt::Key_Escape));
  EXPECT_FALSE(TFDosCikti::Sec(QString(), chosen));
  EXPECT_TRUE(chosen.isEmpty());

  // No printer at all: said so, nothing chosen.
  raw.setPrinters({}, {});
  host.clear();
  // Return would normally accept, so the false result comes from the empty list and not from the
  // key.
  host.answer(press(Qt::Key_Return));
  EXPECT_FALSE(TFDosCikti::Sec(QString(), chosen));
  EXPECT_TRUE(host.texts().join(QLatin1Char('|')).contains(QString::fromUtf8("yazıcı bulunamadı")));

  // Built without being shown, to look at the values the constructor sets.
  TFDosCikti d;
  EXPECT_FALSE(d.TranPrn1->DefaultMessage);
  EXPECT_EQ(d.Label1->text(), QString::fromUtf8("Lütfen &Yaziciyi Seçiniz :"));
}

TEST_F(PrintForms, SettingsKeepStoredValueForAnEmptyBoxAndSaveTheRest) {
  // A stored value is needed first, to show that emptying its box does not overwrite it.
  PCConfigYaz(kPrinter, QString::fromUtf8("Windows Çıktısında Satır Sayısı"), QStringLiteral("60"));
  ListeCiktiTuru = 0;
  host.answer(press(Qt::Key_Return, [](QDialog* d) {
    // The host hands over the settings form itself as the dialog, which is what makes this
    // static_cast valid.
    auto* f = static_cast<TFPrnSetup*>(d);
    EXPECT_EQ(f->WinSatS->currentText(), QStringLiteral("60"));
    // Two emptied boxes behave differently: the line count keeps its stored 60, while the bold
    // command below is saved as an empty text.
    f->WinSatS->setCurrentText(QString());
    f->DosSatS->setCurrentText(QStringLiteral("47"));
    f->DosKoyu->clear();
    // The button's id becomes the value of ListeCiktiTuru, which was set to 0 above so that the
    // change to 3 shows.
    f->RGCiktiItems->button(3)->setChecked(true);
  }));
  QPointer<TFPrnSetup> ref;
  EXPECT_EQ(FormModalAc(ref), int(QDialog::Accepted)) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(stored(db(), QString::fromUtf8("Windows Çıktısında Satır Sayısı")), QStringLiteral("60"));
  EXPECT_EQ(stored(db(), QString::fromUtf8("DOS Çıktı Satır Sayısı")), QStringLiteral("47"));
  EXPECT_EQ(stored(db(), QString::fromUtf8("DOS Çıktı Koyu Yazı Komutu")), QString());  // always written
  EXPECT_EQ(ListeCiktiTuru, 3);

  // Escape leaves everything as stored.
  host.answer(press(Qt::Key_Escape, [](QDialog* d) { static_cast<TFPrnSetup*>(d)->DosSatS->setCurrentText("60"); }));
  EXPECT_EQ(FormModalAc(ref), int(QDialog::Rejected));
  // The box held 60 when Escape was pressed, so finding 47 shows that nothing was saved.
  EXPECT_EQ(stored(db(), QString::fromUtf8("DOS Çıktı Satır Sayısı")), QStringLiteral("47"));
}

TEST_F(PrintForms, EachFormHasItsOwnDefaults) {
  // Copied out while the form is open. No printer setting is written beforehand, so these are the
  // form's own defaults: 8 and Courier New, where the viewer in the next test has 9 and Courier.
  QString winFont, screenFont;
  host.answer(press(Qt::Key_Escape, [&](QDialog* d) {
    auto* f = static_cast<TFPrnSetup*>(d);
    winFont = f->WinFontSize->text();
    screenFont = f->EkranFontName->text();
  }));
  QPointer<TFPrnSetup> ref;
  FormModalAc(ref);
  EXPECT_EQ(winFont, QStringLiteral("8"));
  EXPECT_EQ(screenFont, QStringLiteral("Courier New"));
}

TEST_F(PrintForms, ViewerDefaultsWhenTheKeysAreMissing) {
  TFCikti v;
  v.show();
  EXPECT_EQ(v.EFB->text(), QStringLiteral("9"));
  EXPECT_EQ(v.ESS->text(), QStringLiteral("75"));
  // Opening the viewer also writes its default font name to the table.
  EXPECT_EQ(stored(db(), QString::fromUtf8("Ekran Çıktı Font Adı")), QStringLiteral("Courier"));
  // QFontInfo reports the font really in use, so this also holds where Courier is replaced by
  // another fixed-pitch font.
  EXPECT_TRUE(QFontInfo(v.M->font()).fixedPitch());
}

TEST_F(PrintForms, SavedSettingsGoIntoAnOpenViewer) {
  TFCikti v;
  v.setLines({QStringLiteral("a")});
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
  host.answer(press(Qt::Key_Return, [](QDialog* d) {
    auto* f = static_cast<TFPrnSetup*>(d);
    f->EkranFontSize->setCurrentText(QStringLiteral("14"));
    f->WinSatS->setCurrentText(QStringLiteral("65"));
    f->WinFontSize->setText(QStringLiteral("11"));
  }));
  QTest::keyClick(&v, Qt::Key_F8);
  EXPECT_EQ(host.shown().back().objectName, QStringLiteral("FPrnSetup"));
  EXPECT_EQ(v.M->font().pointSize(), 14);
  EXPECT_EQ(v.ESS->text(), QStringLiteral("65"));
  EXPECT_EQ(v.EFB->text(), QStringLiteral("11"));
  EXPECT_TRUE(v.isVisible());
}

}  // namespace
