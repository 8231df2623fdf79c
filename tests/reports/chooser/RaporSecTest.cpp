// The file report chooser opened by a standard list's print action: one output per
// selected row with that row's detail, previews in and out of grid mode, the keyboard,
// copy/delete/rename that never replace a file, mail through the mail program and over
// SMTP, the upload access code, the design commands below level 5 and the printer pins.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/mail/FMailForm.h"
#include "core/mail/MailGonder.h"
#include "core/security/UploadErisimKodu.h"
#include "tests/reports/UploadKoduYaz.h"
#include "core/util/Utils.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportXml.h"
#include "reports/chooser/RaporSec.h"
#include "reports/RaporlarKur.h"
#include "tests/core/mail/SmtpPeer.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/SifreYaz.h"

namespace {

// The list form whose print action opens the chooser. Its grid is ordered by KARTID, so with the
// fixture's rows grid row r shows card r + 1, and the tests pick cards by row index. The name
// matters: the report folder and the FORMLAR row both use FSECIMLISTE, so a rename here has to
// reach them too. Q_OBJECT in a .cpp file is also why the moc file is included at the end.
class TFSecimListe : public TFStdDev {
  Q_OBJECT
 public:
  TFSecimListe() {
    setWindowTitle(QStringLiteral("Kart Listesi"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
  }
};

// Offers a second printer name beside "PDF", so that the pin test has something to tell apart.
// Only the list of names differs from the base class.
class IkiYazici : public PdfFilePrinterBackend {
 public:
  using PdfFilePrinterBackend::PdfFilePrinterBackend;
  QStringList printers() const override { return {QStringLiteral("PDF"), QStringLiteral("Depo")}; }
};

// The row's name in the title, its detail lines in the data band.
rpt::Report kartTasarimi() {
  rpt::Report r;
  rpt::Page* p = r.addPage(QStringLiteral("Page1"));
  rpt::Band* t = p->addBand(rpt::BandKind::ReportTitle, QStringLiteral("ReportTitle1"));
  // The title band prints the master row's name, which tells the tests whose report a PDF is.
  t->addText(QStringLiteral("Memo1"), 0, 0, 500, 18, QStringLiteral("Ad: [frDB.\"ADI\"]"));
  rpt::Band* m = p->addBand(rpt::BandKind::MasterData, QStringLiteral("MasterData1"));
  // Bound to the detail dataset, so the band repeats for each detail row: card 1 gives "Not:
  // bir-a" and "Not: bir-b", card 2 only "Not: iki-a".
  m->dataSet = QStringLiteral("frDB3");
  m->addText(QStringLiteral("Memo2"), 0, 0, 400, 18, QStringLiteral("Not: [frDB3.\"NOTU\"]"));
  return r;
}

// Makes an answer that types text into the next input box and accepts it. The text is captured by
// value because the answer runs later, when the box opens. A dialog of another kind is recorded as
// a failure and rejected, so the test goes on instead of using a null pointer.
ScriptedDialogHost::Answer girdi(const QString& text) {
  return [text](QDialog* d) {
    auto* in = qobject_cast<QInputDialog*>(d);
    EXPECT_TRUE(in) << d->metaObject()->className();
    if (!in) return int(QDialog::Rejected);
    EXPECT_EQ(in->windowTitle(), "Kavro");
    in->setTextValue(text);
    return int(QDialog::Accepted);
  };
}

// The usual course of a test is liste() to choose the rows, then yazdir() to trigger the print
// action and work the chooser. Answers for the dialogs that the chooser itself opens are queued
// inside the function given to yazdir(), before the click that opens them.
class RaporSecTest : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    // Copied before anything in the test can replace a service; TearDown puts this copy back.
    kept_ = Later();
    RaporlarKur();
    FormKaydet<TFSecimListe>();
    SqlExec(db(), "CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, KARTID INTEGER, NOTU TEXT)");
    SqlExec(db(), "INSERT INTO KART VALUES (1, 'K1', 'Ayşe Yılmaz', 10, '2021-03-05 10:00:00'), "
                  "(2, 'K2', 'Can Öztürk', 20, '2021-03-05 10:00:00'), (3, 'K3', 'Işık Çınar', 30, '2021-03-05 10:00:00')");
    // Each note's text tells its card, so a line printed in the wrong report shows where it came
    // from. Card 1 has two lines, to prove that the whole detail is printed and not just its first
    // row.
    SqlExec(db(), "INSERT INTO HAREKET VALUES (1, 1, 'bir-a'), (2, 1, 'bir-b'), (3, 2, 'iki-a'), (4, 3, 'uc-a')");
    // This row ties the list to its detail table: HAREKET rows belong to the card with the same
    // KARTID.
    SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, DBASLIK, DETAYTABLO, DETAYKEY, MASTERKEY) VALUES "
                  "('FSECIMLISTE', 'Kart Listesi', 'KODU', 'HAREKET', 'KARTID', 'KARTID')");
    dir = home.path() + "/RPRTSR/FSECIMLISTE/";
    QDir().mkpath(dir);
    QString err;
    ASSERT_TRUE(rpt::ReportXml::save(kartTasarimi(), dir + "Kart.fr3", &err)) << err.toStdString();
  }
  void TearDown() override {
    TFRaporSec::Birak();
    flushDeletes();
    // The upload test installs lambdas that refer to its own local lists. Those lists are gone by
    // now, so without this line a later test that uses the services would write into dead objects.
    Later() = kept_;
    StdDevFixture::TearDown();
  }
  // Writes a file into the report folder, replacing one of the same name. The default content
  // serves tests where only the name counts.
  void dosya(const QString& name, const QByteArray& bytes = "x") {
    QFile f(dir + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file that is missing or can't be opened reads as empty bytes, so a check against expected
  // content fails plainly. Compare with something that is not empty, or a missing file would pass.
  QByteArray oku(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Opens the form on the first call and keeps it afterwards, so that later calls only change the
  // selection. The old selection is cleared first, then each row is added whole; an empty list
  // leaves nothing selected. Returns null when the form did not open, which is why callers assert
  // on the result.
  TFSecimListe* liste(const QList<int>& rows) {
    if (!form) form = ac<TFSecimListe>();
    if (!form) return nullptr;
    QItemSelectionModel* sel = form->cxStdGrid->view()->selectionModel();
    sel->clearSelection();
    for (int r : rows)
      sel->select(form->cxStdGrid->view()->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return form;
  }
  // The print action with the chooser worked by fn; the chooser then closes.
  void yazdir(const std::function<void(TFRaporSec*)>& fn) {
    ASSERT_TRUE(form);
    // Without this flag a chooser that did not open would skip every check inside fn and the test
    // would pass.
    bool ran = false;
    // Capturing by reference is allowed here because trigger() below works the dialog before it
    // returns, while ran and fn still exist.
    host.answer([&](QDialog* d) {
      auto* c = qobject_cast<TFRaporSec*>(d);
      EXPECT_TRUE(c) << d->metaObject()->className();
      if (!c) return int(QDialog::Rejected);
      ran = true;
      fn(c);
      return int(QDialog::Rejected);
    });
    form->AYazdir->trigger();
    EXPECT_TRUE(ran) << host.texts().join(" | ").toStdString();
  }
  // Makes the file the current one. The match has to be exact, since "Kart.fr3" is also the start
  // of "Kart.fr3 Kopya 1". The assertion leaves only this helper, not the calling test.
  static void sec(TFRaporSec* c, const QString& file) {
    const auto items = c->RFLB->findItems(file, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << file.toStdString();
    c->RFLB->setCurrentItem(items.first());
  }
  // The names come in the order of the list, so comparing them checks the sorting as well.
  static QStringList dosyalar(TFRaporSec* c) {
    QStringList l;
    for (int i = 0; i < c->RFLB->count(); ++i) l << c->RFLB->item(i)->text();
    return l;
  }
  // Counts the previews among all dialogs shown since the last host.clear(). A test that counts
  // twice has to clear in between.
  int onizlemeler() const {
    int n = 0;
    for (const auto& s : host.shown()) n += s.className == "rpt::ReportPreview";
    return n;
  }

  QString dir;
  // Turns null by itself when the form is deleted, so liste() then opens a new one instead of
  // using a dead pointer.
  QPointer<TFSecimListe> form;
  // Must stay above printer, whose initialiser takes this folder's path; members are initialised
  // in the order of their declaration.
  QTemporaryDir out;
  IkiYazici printer{out.path()};
  RecordingMail mail;
  LaterServices kept_;
};

}  // namespace

TEST_F(RaporSecTest, ThePrinterGetsOneJobPerSelectedRowWithThatRowsDetail) {
  ASSERT_TRUE(liste({0, 1, 2}));
  yazdir([&](TFRaporSec* c) {
    EXPECT_EQ(c->windowTitle(), "Rapor Seç");
    EXPECT_EQ(c->setup_altdizin, "RPRTSR/FSECIMLISTE/");
    EXPECT_EQ(dosyalar(c), QStringList({"Kart.fr3"}));
    c->CBPrinter->setCurrentText("PDF");
    c->SBYazdir->click();
  });
  ASSERT_EQ(printer.files().size(), 3) << host.texts().join(" | ").toStdString();
  const QStringList names = {"Ayşe Yılmaz", "Can Öztürk", "Işık Çınar"};
  // The index is the card's place in names, so notes[j] are the lines that belong in file j and in
  // no other.
  const QList<QStringList> notes = {{"bir-a", "bir-b"}, {"iki-a"}, {"uc-a"}};
  for (int i = 0; i < 3; ++i) {
    const QString text = PdfText(printer.files()[i]);
    EXPECT_TRUE(text.contains("Ad: " + names[i])) << i << text.toStdString();
    // Every file is checked against all three cards. File 0 must hold "bir-a" and "bir-b" (i == j)
    // but neither "iki-a" nor "uc-a", so rows that leak between jobs are caught as well as rows
    // that are missing.
    for (int j = 0; j < 3; ++j) {
      if (j != i) EXPECT_FALSE(text.contains(names[j])) << i << text.toStdString();
      for (const QString& n : notes[j]) EXPECT_EQ(text.contains("Not: " + n), i == j) << i << n.toStdString();
    }
  }
  EXPECT_EQ(AktifRaporDosyasi, dir + "Kart.fr3");

  // No selection: the focused row.
  ASSERT_TRUE(liste({}));
  form->cxStdGrid->view()->selectionModel()->clearSelection();
  form->cxStdGrid->setCurrentRow(1);
  // Cleared again after the move, so that the focus on row 1 is all that is left even if moving
  // there selected the row.
  form->cxStdGrid->view()->selectionModel()->clearSelection();
  yazdir([&](TFRaporSec* c) {
    c->CBPrinter->setCurrentText("PDF");
    c->SBYazdir->click();
  });
  // The files of both prints add up: three from the selection and one from the focused row.
  ASSERT_EQ(printer.files().size(), 4);
  const QString text = PdfText(printer.files()[3]);
  EXPECT_TRUE(text.contains("Ad: Can Öztürk")) << text.toStdString();
  EXPECT_TRUE(text.contains("Not: iki-a"));
  EXPECT_FALSE(text.contains("bir-a"));
}

TEST_F(RaporSecTest, TheScreenShowsOnePreviewPerRowInGridModeAndEnterIsTheScreen) {
  ASSERT_TRUE(liste({0, 1, 2}));
  form->cxStdGrid->setFooterVisible(false);  // grid mode
  yazdir([&](TFRaporSec* c) { c->btnekran->click(); });
  EXPECT_EQ(onizlemeler(), 3) << host.texts().join(" | ").toStdString();

  // Drops the three previews counted so far; otherwise the next count would start from 3.
  host.clear();
  form->cxStdGrid->setFooterVisible(true);
  ASSERT_TRUE(liste({0, 1, 2}));
  yazdir([&](TFRaporSec* c) { c->btnekran->click(); });
  // Three rows are selected again, but outside grid mode they give a single preview.
  EXPECT_EQ(onizlemeler(), 1);

  // Enter on the file list previews; Escape closes the chooser.
  host.clear();
  // Read inside the function, right after Escape. Once the function returns, the scripted answer
  // rejects the chooser anyway, so a later look could not tell whether the key closed it.
  bool closed = false;
  yazdir([&](TFRaporSec* c) {
    c->show();
    c->activateWindow();
    // Focus and key handling need an active window. If it doesn't become active the function ends
    // here, closed stays false and the check after yazdir() fails too.
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    EXPECT_EQ(QApplication::focusWidget(), c->RFLB);
    QTest::keyClick(c->RFLB, Qt::Key_Return);
    EXPECT_EQ(onizlemeler(), 1);
    QTest::keyClick(c->RFLB, Qt::Key_Escape);
    closed = !c->isVisible();
  });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(printer.files().isEmpty());
}

TEST_F(RaporSecTest, CopyDeleteAndRenameNeverReplaceAFile) {
  KullaniciSeviyesi = 5;
  // Number 1 is taken beforehand, so the copy has to move on to 2 and leave this content alone.
  dosya("Kart.fr3 Kopya 1", "eski kopya");
  dosya("A.fr3", "ilk");
  dosya("B.fr3", "bee");
  QDir().mkpath(dir + "ALT");
  ASSERT_TRUE(liste({0}));
  yazdir([&](TFRaporSec* c) {
    EXPECT_EQ(dosyalar(c), QStringList({"A.fr3", "B.fr3", "Kart.fr3", "Kart.fr3 Kopya 1"}));  // no folders
    sec(c, "Kart.fr3");
    c->Kopyala->trigger();
    EXPECT_EQ(oku(dir + "Kart.fr3 Kopya 2"), oku(dir + "Kart.fr3"));
    EXPECT_EQ(oku(dir + "Kart.fr3 Kopya 1"), "eski kopya");

    // The same name deleted twice: numbers 1 and 2 under SIL/.
    for (const char* body : {"ilk", "ikinci"}) {
      // The second round writes other content under the same name, so the two files in SIL/ show
      // which deletion made which number.
      dosya("A.fr3", body);
      // The file was written behind the chooser's back; unless the list is read again, sec() can't
      // find it in the second round.
      c->ListeyiYenile();
      sec(c, "A.fr3");
      host.answer(int(QMessageBox::Yes));
      c->RaporSil->trigger();
      EXPECT_FALSE(QFileInfo::exists(dir + "A.fr3"));
    }
    EXPECT_EQ(oku(dir + "SIL/A.fr3 Sil-1"), "ilk");
    EXPECT_EQ(oku(dir + "SIL/A.fr3 Sil-2"), "ikinci");
    EXPECT_FALSE(dosyalar(c).contains("SIL"));

    // Refused renames leave the file where it is and say why.
    sec(c, "B.fr3");
    // A path upwards, a path into a folder, a name already taken, and the same name in other
    // capitals, which counts as taken even where the file system tells the two apart.
    for (const char* answer : {"../x", "alt/x", "Kart.fr3", "kart.FR3"}) {
      host.clear();
      host.answer(girdi(QString::fromUtf8(answer)));
      host.answer(int(QMessageBox::Ok));
      c->AdDegistir->trigger();
      EXPECT_EQ(oku(dir + "B.fr3"), "bee") << answer;
      // The input box and the message with the reason, counted from the clear above.
      EXPECT_EQ(host.shown().size(), 2u) << answer;
      // From RPRTSR/FSECIMLISTE/ the answer "../x" would land at RPRTSR/x, so that is where a
      // stray file would show.
      EXPECT_FALSE(QFileInfo::exists(home.path() + "/RPRTSR/x")) << answer;
    }
    EXPECT_EQ(oku(dir + "Kart.fr3").left(5), "<?xml");
    host.answer(girdi("C.fr3"));
    c->AdDegistir->trigger();
    EXPECT_EQ(oku(dir + "C.fr3"), "bee");
    EXPECT_EQ(c->RFLB->currentItem()->text(), "C.fr3");
  });
}

TEST_F(RaporSecTest, TheDesignerSavesAsANewFileOfTheFolderAndKeepsTheOneItCameFrom) {
  KullaniciSeviyesi = 5;
  const QByteArray before = oku(dir + "Kart.fr3");
  ASSERT_TRUE(liste({0}));
  yazdir([&](TFRaporSec* c) {
    sec(c, "Kart.fr3");
    // The designer: a title added, then "Farklı Kaydet" (a taken name refused with its
    // reason), then "Kaydet", which now goes to the new file.
    host.answer([&](QDialog* d) {
      auto* dlg = qobject_cast<rpt::ReportDesigner*>(d);
      EXPECT_TRUE(dlg) << d->metaObject()->className();
      if (!dlg) return int(QDialog::Rejected);
      rpt::Band* b = dlg->working().page(0)->bands().front().get();
      b->addText(QStringLiteral("YeniBaslik"), 0, 0, 100, 18, QStringLiteral("Yatay"));
      auto* as = dlg->findChild<QToolButton*>(QStringLiteral("btnFarkliKaydet"));
      // isHidden() instead of isVisible(): a button in a window that is not on screen is not
      // visible, even when nobody has hidden it.
      EXPECT_TRUE(as && !as->isHidden());
      if (!as) return int(QDialog::Rejected);
      as->click();
      // Added after the first save, so finding it in the new file proves that "Kaydet" wrote
      // there, while the original still equals its earlier bytes.
      b->addText(QStringLiteral("IkinciBaslik"), 0, 20, 100, 18, QStringLiteral("Ikinci"));
      dlg->findChild<QToolButton*>(QStringLiteral("btnKaydet"))->click();
      return int(QDialog::Accepted);
    });
    // These three answers are used up while the designer's answer is running: a taken name, the
    // message that refuses it, then a free name. They must be queued before the trigger, in this
    // order.
    host.answer(girdi("Kart.fr3"));
    host.answer(int(QMessageBox::Ok));
    host.answer(girdi("Kart Yatay"));
    c->Tasarla->trigger();
    EXPECT_TRUE(host.texts().contains("Bu adda bir dosya zaten var: Kart.fr3")) << host.texts().join(" | ").toStdString();
    EXPECT_EQ(oku(dir + "Kart.fr3"), before);
    // The name was typed without an extension; ".fr3" is added to it.
    const QByteArray saved = oku(dir + "Kart Yatay.fr3");
    EXPECT_TRUE(saved.contains("YeniBaslik"));
    EXPECT_TRUE(saved.contains("IkinciBaslik"));
    EXPECT_TRUE(dosyalar(c).contains("Kart Yatay.fr3"));
  });
}

TEST_F(RaporSecTest, MailOverSmtpKeepsThePdfAndTheMailProgramGetsItOtherwise) {
  SmtpPeer peer{SmtpPeer::Options()};
  ASSERT_TRUE(peer.started()) << peer.log().toStdString();
  ConfigYaz("MailServer", "Mail Server Host", "127.0.0.1");
  ConfigYaz("MailServer", "Mail Server Port", QString::number(peer.port()));
  ConfigYaz("MailServer", "Standart GÖnderen Email Adresi", "kasa@tesis.test");
  // "0" sends over SMTP, straight to the peer above; "1", further down, hands the PDF to the mail
  // program.
  ConfigYaz("Fast Report Mail", "Standart Bir Mail Programi Kullaniliyor", "0");
  ASSERT_TRUE(liste({}));
  form->cxStdGrid->setCurrentRow(1);  // one row or none selected: the focused row
  // A value the form can't be expected to show, so that "the form did not come" differs from "the
  // recipient was empty".
  QString asked = "?";
  yazdir([&](TFRaporSec* c) {
    // No "EMAIL" field: the mail form asks the recipient.
    host.answer([&](QDialog* d) {
      auto* m = qobject_cast<TFMailForm*>(d);
      EXPECT_TRUE(m) << d->metaObject()->className();
      if (!m) return int(QDialog::Rejected);
      asked = m->Kime->text();
      m->Kime->setText("muhasebe@otel.test");
      return int(QDialog::Accepted);
    });
    c->SBMail->click();
  });
  MailIstemcisiniBirak();
  EXPECT_EQ(asked, "");
  const QStringList pdfs = QDir(home.path() + "/EXPORT").entryList({"Kart.fr3_*.pdf"}, QDir::Files);
  ASSERT_EQ(pdfs.size(), 1) << host.texts().join(" | ").toStdString();
  // the clock's time, pinned at 10:00:00 and running on (a loaded machine may pass a second or more)
  EXPECT_TRUE(QRegularExpression("^Kart\\.fr3_10_0\\d_\\d\\d\\.pdf$").match(pdfs[0]).hasMatch()) << pdfs[0].toStdString();
  EXPECT_TRUE(PdfText(home.path() + "/EXPORT/" + pdfs[0]).contains("Ad: Can Öztürk"));
  const QJsonArray sent = peer.messages();
  ASSERT_EQ(sent.size(), 1) << host.texts().join(" | ").toStdString();
  bool attached = false;
  // The message may have several parts, so it is enough that one carries the name of the PDF kept
  // in EXPORT.
  for (const auto& p : sent[0].toObject().value("parts").toArray())
    attached |= p.toObject().value("filename").toString() == pdfs[0];
  EXPECT_TRUE(attached);
  EXPECT_TRUE(mail.sent.empty());

  // "1": the mail program gets the PDF.
  ConfigYaz("Fast Report Mail", "Standart Bir Mail Programi Kullaniliyor", "1");
  // The focus is still on row 1, so the same card is expected. No answer for a mail form is queued
  // this time.
  yazdir([&](TFRaporSec* c) { c->SBMail->click(); });
  ASSERT_EQ(mail.sent.size(), 1u) << host.texts().join(" | ").toStdString();
  ASSERT_EQ(mail.sent[0].attachments.size(), 1);
  EXPECT_TRUE(PdfText(mail.sent[0].attachments[0]).contains("Ad: Can Öztürk"));
}

TEST_F(RaporSecTest, UploadNeedsTheAccessCodeAndLevelFourFindsNoDesignCommands) {
  QStringList uploads, downloads;
  // Stands in for the transfer: it notes what would be sent as "files|folder" and reports success.
  // It refers to the local lists, which is safe only because TearDown restores the services.
  Later().FtpDosyaYukle = [&](const QString& files, const QString& folder) {
    uploads << files + "|" + folder;
    return true;
  };
  Later().FtpDizinIndir = [&](const QString& remote, const QString& local) {
    downloads << remote + "|" + local;
    return true;
  };
  // Level 4: hidden and disabled, shortcuts and clicks included.
  ASSERT_TRUE(liste({0}));
  yazdir([&](TFRaporSec* c) {
    c->show();
    // Means something only after show(), since nothing inside an unshown window is visible.
    EXPECT_FALSE(c->TasPanel->isVisible());
    for (QAction* a : {c->AdDegistir, c->RaporSil, c->Kopyala, c->Tasarla, c->YeniRapor})
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(c->btnUpload->isEnabled());
    // Calls the handlers directly, past the disabled buttons, so the handlers must refuse by
    // themselves.
    c->btnUploadClick();
    c->btnguncelleClick();
    c->Kopyala->trigger();
  });
  EXPECT_TRUE(uploads.isEmpty());
  EXPECT_TRUE(downloads.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dir + "Kart.fr3 Kopya 1"));

  // Set before the chooser is opened again, since the commands are checked on a newly opened one.
  KullaniciSeviyesi = 5;
  KodKutusu asked;
  yazdir([&](TFRaporSec* c) {
    EXPECT_FALSE(c->TasPanel->isHidden());
    EXPECT_EQ(c->btnguncelle->toolTip(), "RPRTSR/FSECIMLISTE/ Dizinindeki dosyalar gunceller.");
    c->btnUpload->click();  // no code set: nothing asked or sent
    UploadErisimKoduYaz("4711");
    // A wrong code: the box is answered, yet nothing may be uploaded.
    host.answer(SifreCevabi("1234"));
    c->btnUpload->click();
    EXPECT_TRUE(uploads.isEmpty());
    host.answer(UploadKoduYaz("4711", &asked));
    c->btnUpload->click();
    // No answer is queued for this click: updating from the server asks for no code.
    c->btnguncelle->click();
  });
  // Three clicks, one upload: only the click with the right code got through. Both paths are
  // relative to the home folder.
  EXPECT_EQ(uploads, QStringList({"RPRTSR/FSECIMLISTE/Kart.fr3|RPRTSR/FSECIMLISTE/"}));
  EXPECT_EQ(asked.baslik, "Kavro");
  EXPECT_EQ(asked.soru, QString::fromUtf8("ftp upload şifresi"));
  EXPECT_TRUE(asked.maskeli);
  EXPECT_EQ(downloads, QStringList({"RPRTSR/FSECIMLISTE/|RPRTSR/FSECIMLISTE/"}));
}

TEST_F(RaporSecTest, PinnedPrintersPerFileAndPerComputer) {
  dosya("Z.fr3");
  ASSERT_TRUE(liste({0}));
  const QString pc = BilgisayarAdiAl();
  ConfigYaz("Rapor Seç", "Form Adı bazinda Yazici Sabitlensin", "1");
  yazdir([&](TFRaporSec* c) {
    sec(c, "Kart.fr3");
    c->CBPrinter->setCurrentText("Depo");
    c->PrnYaziciSabitle->trigger();
    sec(c, "Z.fr3");
    // Chosen for Z.fr3 but not pinned. Going back to Kart.fr3 must bring "Depo" back from that
    // file's own pin.
    c->CBPrinter->setCurrentText("PDF");
    sec(c, "Kart.fr3");
    EXPECT_EQ(c->CBPrinter->currentText(), "Depo");
  });
  const QString key = pc + " RPRTSR/FSECIMLISTE/ RPRTSR/FSECIMLISTE/Kart.fr3 Std Yazıcı";
  EXPECT_EQ(PCConfigOku("StdPrinter", key), "Depo");
  EXPECT_LE(key.size(), 200);
  // The key holds the relative path only, so a pin doesn't depend on where the home folder lies.
  EXPECT_FALSE(key.contains(home.path()));

  // Flag off: the computer's pin, whatever the file.
  ConfigYaz("Rapor Seç", "Form Adı bazinda Yazici Sabitlensin", "0");
  PCConfigYaz("StdPrinter", pc + " Std Yazıcı", "Depo");
  yazdir([&](TFRaporSec* c) {
    EXPECT_EQ(c->CBPrinter->currentText(), "Depo");
    // Choosing a printer for one job leaves the pin alone: this print goes to "PDF", and the next
    // chooser starts on "Depo" again.
    c->CBPrinter->setCurrentText("PDF");
    c->SBYazdir->click();
  });
  yazdir([&](TFRaporSec* c) { EXPECT_EQ(c->CBPrinter->currentText(), "Depo"); });
  EXPECT_EQ(printer.requestedPrinters(), QStringList({"PDF"}));
}

#include "RaporSecTest.moc"
