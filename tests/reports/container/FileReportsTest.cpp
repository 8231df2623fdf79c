// The file-report routines: missing designs, the design password, designs that cannot be
// prepared, foreign files, the output question, page-by-page printing, printers that fail,
// mail, detail queries that may only read, FTP updates through the hook and the default
// text layouts.
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include "core/dm/LaterServices.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlRoutines.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportXml.h"
#include "reports/container/FastReport3.h"
#include "core/textreport/TsrSablonu.h"
#include "reports/container/FileReports.h"
#include "reports/dialogs/RSor.h"
#include "platform/ui/ActionGuard.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/SifreYaz.h"

namespace {

// One page: the card's holder and a detail line per money row.
QByteArray smallDesign(const QString& detailText = QStringLiteral("[frDB2.\"NOTE\"] [frDB2.\"TUTAR\" #n#,##0.00]")) {
  // Several tests reach into this design by object name: "Ad" is edited in the designer, "Satir"
  // must appear in an error message and "Ozet" receives a further text. Renaming one of them
  // breaks those tests.
  rpt::Report r;
  rpt::Page* p = r.addPage(QStringLiteral("Page1"));
  rpt::Band* m = p->addBand(rpt::BandKind::MasterData, QStringLiteral("MasterData1"));
  // The routines bind their data sets by position: the first one passed is frDB, the master, and
  // the second is frDB2, its detail.
  m->dataSet = QStringLiteral("frDB");
  m->addText(QStringLiteral("Ad"), 0, 0, 400, 18, QStringLiteral("Kart sahibi: [frDB.\"AD\"]"));
  rpt::Band* d = p->addBand(rpt::BandKind::DetailData, QStringLiteral("DetailData1"));
  d->dataSet = QStringLiteral("frDB2");
  d->addText(QStringLiteral("Satir"), 0, 0, 600, 18, detailText);
  rpt::Band* s = p->addBand(rpt::BandKind::ReportSummary, QStringLiteral("Ozet"));
  s->addText(QStringLiteral("Yetkili"), 0, 0, 300, 18, QStringLiteral("-"));
  // Empty in the design. The text of RaporKosullari is filled in here at print time, which lets a
  // test see whether a filled value survives into the next print.
  s->addText(QStringLiteral("Kosullar"), 300, 0, 300, 18, QString());
  return rpt::ReportXml::write(r);
}

// Gives the position of the first dialog of that class, or -1 when none was shown. Callers use it
// to check the order of dialogs as well as their presence.
int shownIndexOf(const ScriptedDialogHost& h, const char* cls) {
  for (size_t i = 0; i < h.shown().size(); ++i)
    if (h.shown()[i].className == QLatin1String(cls)) return static_cast<int>(i);
  return -1;
}

}  // namespace

using FileReports = ReportsFixture;

TEST_F(FileReports, MissingDesignOpensTheDesignerOnlyPastThePassword) {
  loadCard(7);
  const QString path = home.file(QStringLiteral("FR3/Yok.fr3"));
  // No design password set: the designer opens on a new design; closing it unsaved leaves
  // no file behind, and nothing is printed.
  host.answer(int(QDialog::Rejected));
  Guarded([&] { FR3RaporYazdir(QStringLiteral("Yok.fr3"), {sdm->q, sdm->q2}); });
  // Position 0 means the designer was the very first dialog, so no password question came before
  // it.
  ASSERT_EQ(shownIndexOf(host, "rpt::ReportDesigner"), 0) << host.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(printer.files().isEmpty());
  // Saving in the designer writes the design.
  host.clear();
  // The answer runs on the live dialog and plays the user: it adds a title band, puts a text on it
  // and saves. Its return value becomes the result of the dialog.
  host.answer([](QDialog* d) {
    auto* dlg = qobject_cast<rpt::ReportDesigner*>(d);
    rpt::Band* b = dlg->addBand(rpt::BandKind::ReportTitle);
    dlg->addText(b, 0, 0, QStringLiteral("Yeni dekont"));
    QString err;
    EXPECT_TRUE(dlg->save(&err)) << err.toStdString();
    return int(QDialog::Accepted);
  });
  Guarded([&] { FR3RaporYazdir(QStringLiteral("Yok.fr3"), {sdm->q, sdm->q2}); });
  ASSERT_TRUE(QFileInfo::exists(path));
  rpt::Report saved;
  QString err;
  ASSERT_TRUE(rpt::ReportXml::load(path, &saved, &err)) << err.toStdString();
  // The designer names a new band after its kind with a number, so the first title band is stored
  // as ReportTitle1.
  EXPECT_TRUE(saved.findBand(QStringLiteral("ReportTitle1")));
  // The design just saved has to go, or the next call would find it and never come to the
  // password.
  QFile::remove(path);
  // With a design password, a wrong one refuses and says the design is missing.
  SifreAyariYaz(QStringLiteral("FR Rapor Tasarım"), QStringLiteral("tasarim"));
  host.clear();
  // The stored password is "tasarim", so "yanlis" is turned down. This time the call is
  // FR3RaporAlDetay, which has to refuse in the same way as the direct print.
  host.answer(SifreCevabi(QStringLiteral("yanlis")));
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Yok.fr3"), {sdm->q, sdm->q2}); });
  EXPECT_EQ(shownIndexOf(host, "rpt::ReportDesigner"), -1);
  EXPECT_TRUE(host.texts().join(QLatin1Char('|')).contains(QStringLiteral("Rapor tasarımı bulunamadı: ") + path))
      << host.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(QFileInfo::exists(path));
  // FR3RaporAl asks first; "no" does nothing more.
  host.clear();
  host.answer(TFConfirmMsgForm::mrNo);
  Guarded([&] { FR3RaporAl(QStringLiteral("Yok.fr3"), sdm->q); });
  // A single dialog in all: after "no" there is neither a password question nor a message.
  ASSERT_EQ(host.shown().size(), 1u);
  EXPECT_TRUE(host.shown()[0].text.startsWith(QStringLiteral("FR3 dizaynı bulunmadı")));
}

TEST_F(FileReports, DesignsThatCannotBeReadOrPreparedAreReported) {
  loadCard(7);
  // The design itself is well formed, but its detail text asks for a field that the data set does
  // not have. The fault therefore appears only when the report is prepared.
  writeDesign(QStringLiteral("Bozuk.fr3"), smallDesign(QStringLiteral("[frDB2.\"YOKALAN\"]")));
  Guarded([&] { FR3RaporYazdir(QStringLiteral("Bozuk.fr3"), {sdm->q, sdm->q2}); });
  EXPECT_TRUE(printer.files().isEmpty());
  ASSERT_FALSE(host.shown().empty());
  const QString msg = host.shown().back().text;
  // The message has to lead the user to the spot, so it names the design, the object and the
  // unknown field.
  EXPECT_TRUE(msg.contains(QStringLiteral("Bozuk.fr3")) && msg.contains(QStringLiteral("Satir")) &&
              msg.contains(QStringLiteral("YOKALAN")))
      << msg.toStdString();
  // A design of the Windows report library is refused by name.
  const QString win = writeDesign(QStringLiteral("Eski.fr3"), "<?xml version=\"1.0\"?><TfrxReport Version=\"4\"/>");
  host.clear();
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Eski.fr3"), {sdm->q}); });
  ASSERT_FALSE(host.shown().empty());
  EXPECT_TRUE(host.shown().back().text.contains(win)) << host.shown().back().text.toStdString();
  EXPECT_TRUE(host.shown().back().text.contains(QStringLiteral("Windows rapor kütüphanesinin")));
  // A failing printer is reported, never taken as printed.
  writeDesign(QStringLiteral("Iyi.fr3"), smallDesign());
  // Only the next job fails, with this text. The user must see the printer's own words unchanged,
  // hence the exact comparison below.
  printer.failNext(1, QStringLiteral("Yazıcı kapalı"));
  host.clear();
  Guarded([&] { FR3RaporYazdir(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}); });
  ASSERT_FALSE(host.shown().empty());
  EXPECT_EQ(host.shown().back().text, QStringLiteral("Yazıcı kapalı"));
}

// A receipt printed at every load: a design changed on disk since (here by another desk,
// written over in place at once, to the same size) prints as it now stands, and the
// objects filled for one print do not stay in the next.
TEST_F(FileReports, EachPrintReadsTheDesignAsItStandsOnDisk) {
  loadCard(7);
  const QString path = writeDesign(QStringLiteral("Iyi.fr3"), smallDesign());
  RaporKosullari = QStringLiteral("Kosul bir");
  Guarded([&] { FR3RaporYazdir(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}); });
  // The second print runs with the conditions emptied. If "Kosul bir" still showed there, it could
  // only come from objects kept from the first print.
  RaporKosullari.clear();
  ASSERT_EQ(printer.files().size(), 1);
  const QString first = PdfText(printer.files()[0]);
  EXPECT_TRUE(first.contains(QStringLiteral("Kart sahibi: Ayşe"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("Kosul bir")));
  // Only the case of one word changes, so the byte count stays the same. A check for changes that
  // compared nothing but the file size would miss it.
  QByteArray changed = smallDesign();
  changed.replace("Kart sahibi", "Kart SAHIBI");
  ASSERT_EQ(changed.size(), smallDesign().size());
  {
    // The block closes the file before the next print, so the new bytes are written out by the
    // time the design is read again.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(changed);
  }
  Guarded([&] { FR3RaporYazdir(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}); });
  ASSERT_EQ(printer.files().size(), 2);
  const QString second = PdfText(printer.files()[1]);
  EXPECT_TRUE(second.contains(QStringLiteral("Kart SAHIBI: Ayşe"))) << second.toStdString();
  EXPECT_FALSE(second.contains(QStringLiteral("Kosul bir")));
}

TEST_F(FileReports, OutputQuestionAndPreviewSwitch) {
  loadCard(7);
  writeDesign(QStringLiteral("Iyi.fr3"), smallDesign());
  // Above level 5 the user is asked where the output should go. The last part of this test drops
  // to 5 to skip that question.
  KullaniciSeviyesi = 9;
  // 12: nothing; 14: printed with the print dialog; 13: the designer after the password.
  host.answer(TFRSor::Vazgec);
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}); });
  EXPECT_EQ(host.shown().size(), 1u);
  EXPECT_EQ(host.shown()[0].className, QStringLiteral("TFRSor"));
  EXPECT_TRUE(printer.files().isEmpty());
  host.clear();
  host.answer(TFRSor::Yazdir);
  host.answer(int(QDialog::Accepted));  // the print dialog
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}); });
  ASSERT_EQ(printer.files().size(), 1);
  EXPECT_TRUE(PdfText(printer.files().first()).contains(QStringLiteral("Kart sahibi: Ayşe")));
  // Position 0 is the output question, so the print dialog comes directly after it.
  EXPECT_EQ(host.shown()[1].objectName, QStringLiteral("TRptPrintDialog"));
  host.clear();
  host.answer(TFRSor::Dizayn);
  host.answer(int(QDialog::Rejected));
  Guarded([&] { FR3RaporAlDonustur(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}); });
  // Position 1 puts the designer straight after the output question. No design password is set in
  // this test, so nothing is asked in between.
  EXPECT_EQ(shownIndexOf(host, "rpt::ReportDesigner"), 1);
  // A user of level 5 or less is not asked; the receipt previews with "Once Ekranda Goster".
  KullaniciSeviyesi = 5;
  ConfigYaz(QStringLiteral("Adisyon"), QStringLiteral("Once Ekranda Goster"), QStringLiteral("1"));
  host.clear();
  const QString pdf = out.filePath(QStringLiteral("onizleme.pdf"));
  // Level 5 means no output question, so this answer goes to the preview, which is the first and
  // only dialog. Its pages are kept in a PDF to be read below.
  host.answer(savePreview(pdf));
  Guarded([&] { FR3RaporYazdir(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}); });
  EXPECT_EQ(shownClasses(), QStringList{QStringLiteral("rpt::ReportPreview")});
  // The one file is still the earlier print. Showing the receipt on screen sent nothing to the
  // printer.
  EXPECT_EQ(printer.files().size(), 1);
  EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Para Yukleme 250,50")));
}

TEST_F(FileReports, PreviewOffersTheDesignerOnlyWhenSwitchedOn) {
  loadCard(7);
  writeDesign(QStringLiteral("Iyi.fr3"), smallDesign());
  // Starts as true, so the check below also fails if the preview never opens and the answer never
  // runs.
  bool designVisible = true;
  host.answer([&](QDialog* d) {
    // isHidden() reports whether the button itself was hidden. isVisible() would also be false
    // merely because the dialog is not on screen yet.
    designVisible = !d->findChild<QToolButton*>(QStringLiteral("btnTasarla"))->isHidden();
    return int(QDialog::Rejected);
  });
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}); });
  EXPECT_FALSE(designVisible);
  ConfigYaz(QStringLiteral("Rapor"), QStringLiteral("FR Rapor Görüntüleri Değiştirilebilsin"), QStringLiteral("1"));
  host.clear();
  // Three answers are queued in the order the dialogs open: preview, designer, preview again. Here
  // the click on the design button sets the result of the preview, and returning d->result() hands
  // that on unchanged.
  host.answer([](QDialog* d) {
    QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("btnTasarla")), Qt::LeftButton);
    return d->result();
  });
  host.answer([](QDialog* d) {
    auto* dlg = qobject_cast<rpt::ReportDesigner*>(d);
    EXPECT_TRUE(dlg);
    // Changes the designer's working copy without saving it, so the second preview must still show
    // the old text.
    if (dlg) dlg->working().find<rpt::Text>(QStringLiteral("Ad"))->text = QStringLiteral("Değişti [frDB.\"AD\"]");
    return int(QDialog::Rejected);
  });
  const QString pdf = out.filePath(QStringLiteral("yeniden.pdf"));
  host.answer(savePreview(pdf));
  host.setDefaultResult(QMessageBox::No);  // the designer's question: not saved
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}); });
  EXPECT_EQ(shownClasses(), (QStringList{QStringLiteral("rpt::ReportPreview"), QStringLiteral("rpt::ReportDesigner"),
                                         QStringLiteral("rpt::ReportPreview")}));
  // Unsaved designer changes do not reach the report.
  EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Kart sahibi: Ayşe")));
}

TEST_F(FileReports, PageByPagePrintingAsksForEachSheet) {
  // A three-page ADISYON.FR3: each page printed alone after its notice; another design
  // prints as one job.
  rpt::Report r;
  rpt::Page* p = r.addPage(QStringLiteral("Page1"));
  rpt::Band* m = p->addBand(rpt::BandKind::MasterData, QStringLiteral("MasterData1"));
  m->dataSet = QStringLiteral("frDB");
  // Every row starts a new sheet. Card 7 has three money rows, so the report comes out at three
  // pages.
  m->startNewPage = true;
  // Line# is the row number, which marks each sheet: the first one reads "Satır 1", the third
  // "Satır 3".
  m->addText(QStringLiteral("No"), 0, 0, 300, 18, QStringLiteral("Satır [Line#]"));
  writeDesign(QStringLiteral("ADISYON.FR3"), rpt::ReportXml::write(r));
  // The same bytes under another name, so any difference in behaviour comes from the name alone.
  writeDesign(QStringLiteral("Baska.fr3"), rpt::ReportXml::write(r));
  SQLCalistir(QStringLiteral("SELECT * FROM FOLYOISL WHERE RECID = 7"));
  // The last argument asks for page-by-page printing. It takes effect for ADISYON.FR3 but not for
  // Baska.fr3 further down.
  Guarded([&] { FR3RaporYazdir(QStringLiteral("ADISYON.FR3"), {sdm->q}, true); });
  EXPECT_EQ(host.texts(), (QStringList{QStringLiteral("1/3 sayfayı takınız."), QStringLiteral("2/3 sayfayı takınız."),
                                       QStringLiteral("3/3 sayfayı takınız.")}));
  ASSERT_EQ(printer.files().size(), 3);
  // One job for each sheet, in page order: file 0 holds only "Satır 1", file 1 only "Satır 2" and
  // file 2 only "Satır 3".
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PdfPages(printer.files()[i]), 1);
    EXPECT_TRUE(PdfText(printer.files()[i]).contains(QStringLiteral("Satır %1").arg(i + 1)));
  }
  host.clear();
  // The flag is set here as well, yet no notice appears. The last argument names the printer and
  // must reach the backend as given.
  Guarded([&] { FR3RaporYazdir(QStringLiteral("Baska.fr3"), {sdm->q}, true, QStringLiteral("PDF")); });
  EXPECT_TRUE(host.texts().isEmpty());
  // Three files from the single sheets plus one for this job, and that one holds all three pages.
  ASSERT_EQ(printer.files().size(), 4);
  EXPECT_EQ(PdfPages(printer.files().last()), 3);
  EXPECT_EQ(printer.requestedPrinters().last(), QStringLiteral("PDF"));
}

TEST_F(FileReports, MailCarriesThePdfAndAFailureIsReported) {
  loadCard(7);
  writeDesign(QStringLiteral("Iyi.fr3"), smallDesign());
  // The design sets no mail details of its own, so the recipient comes from the data module.
  sdm->RaporuMaileEmailAt = QStringLiteral("misafir@example.com");
  // The last argument sends the report by mail. No dialog opens on the way, as the check on the
  // shown list confirms.
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}, false, true); });
  ASSERT_EQ(mail.sent.size(), 1u) << host.texts().join(QLatin1Char('|')).toStdString();
  const MailMessage& m = mail.sent[0];
  EXPECT_EQ(m.recipients, QStringList{QStringLiteral("misafir@example.com")});
  // With no subject given, one is built from the file name of the design.
  EXPECT_EQ(m.subject, QStringLiteral("Norvane Iyi.fr3 Çıktısı"));
  // No sender is configured, and none may be made up in its place.
  EXPECT_TRUE(m.senderAddress.isEmpty());
  ASSERT_EQ(m.attachments.size(), 1);
  EXPECT_TRUE(PdfText(m.attachments[0]).contains(QStringLiteral("Kart sahibi: Ayşe")));
  EXPECT_TRUE(host.shown().empty());
  // The mail program fails: whoever asked is told.
  mail.code = 3;
  // The code returned by the mail program, 3 here, appears in brackets in the message, so the user
  // can pass it on.
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}, false, true); });
  ASSERT_FALSE(host.shown().empty());
  EXPECT_TRUE(host.shown().back().text.startsWith(QStringLiteral("Error sending mail (3).")))
      << host.shown().back().text.toStdString();
}

TEST_F(FileReports, SetMailExportInfoReadsSettingsWithoutBuiltInAccounts) {
  loadCard(7);
  rpt::Report r;
  // The small design is read back into objects so that one more text can be added to its summary
  // band.
  rpt::ReportXml::read(smallDesign(), &r, nullptr);
  // The call sits in a text of the summary band and is evaluated while the report is prepared.
  // Recipient, subject and body are therefore known before the mail is built.
  r.findBand(QStringLiteral("Ozet"))
      ->addText(QStringLiteral("Mail"), 0, 20, 10, 10,
                QStringLiteral("[SetMailExportInfo('muhasebe@example.com', 'Dekont', 'Ekte dekontunuz var', '')]"));
  writeDesign(QStringLiteral("Posta.fr3"), rpt::ReportXml::write(r));
  // Stored only so that the last check of this test can prove the password never turns up in a
  // message.
  ConfigYaz(QStringLiteral("MailServer"), QStringLiteral("Mail Server Password"), QStringLiteral("gizli-parola"));
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Posta.fr3"), {sdm->q, sdm->q2}, false, true); });
  ASSERT_EQ(mail.sent.size(), 1u) << host.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(mail.sent[0].recipients, QStringList{QStringLiteral("muhasebe@example.com")});
  EXPECT_EQ(mail.sent[0].subject, QStringLiteral("Dekont"));
  EXPECT_EQ(mail.sent[0].body, QStringLiteral("Ekte dekontunuz var"));
  // After the mail these settings are still absent or empty, so reading them has not stored a
  // default account.
  for (const char* key : {"Mail Server Host", "Mail Server UserName", "Standart GÖnderen Email Adresi"})
    EXPECT_EQ(SqlValue(home.companyDb(), QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='MailServer' AND "
                                                        "KEYNAME='%1'").arg(QString::fromUtf8(key)))
                  .toString(),
              QString())
        << key;
  // A port that is not a number stops the mail before anything is sent, and says why.
  ConfigYaz(QStringLiteral("MailServer"), QStringLiteral("Mail Server Port"), QStringLiteral("58x"));
  host.clear();
  Guarded([&] { FR3RaporAlDetay(QStringLiteral("Posta.fr3"), {sdm->q, sdm->q2}, false, true); });
  // Still the one mail from before: "58x" stopped the second one.
  EXPECT_EQ(mail.sent.size(), 1u);
  ASSERT_FALSE(host.shown().empty());
  EXPECT_TRUE(host.shown().back().text.contains(QStringLiteral("Mail Server Port"))) << host.shown().back().text.toStdString();
  for (const QString& t : host.texts()) EXPECT_FALSE(t.contains(QStringLiteral("gizli-parola")));
}

TEST_F(FileReports, DetailQueriesOfDesignsOnlyRead) {
  // The master query returns every card. The detail query covers all cards as well, so the split
  // per card has to come from the field link below.
  SQLCalistir(QStringLiteral("SELECT * FROM REZKISI ORDER BY REZKISIID"));
  rpt::Report r;
  rpt::ReportXml::read(smallDesign(QStringLiteral("[frDB2.\"NOTE\"] [frDB2.\"BORC\"]")), &r, nullptr);
  // A variable holds an expression, so the whole statement is a quoted string and its inner quotes
  // are doubled: ''2024-03-05 00:00:00'' reaches the database with single quotes.
  r.setVariable(QStringLiteral("SQLD"), QStringLiteral("'SELECT RECID, NOTE, BORC FROM FOLYOISL WHERE TARIH = ''2024-03-05 00:00:00'' ORDER BY SAAT'"));
  // MFIELD names the key in the master and DFIELD the matching column in the detail. A row prints
  // under the card whose REZKISIID equals its RECID.
  r.setVariable(QStringLiteral("MFIELD"), QStringLiteral("'REZKISIID'"));
  r.setVariable(QStringLiteral("DFIELD"), QStringLiteral("'RECID'"));
  writeDesign(QStringLiteral("Detay.fr3"), rpt::ReportXml::write(r));
  const QString pdf = out.filePath(QStringLiteral("detay.pdf"));
  host.answer(savePreview(pdf));
  // Only the master is passed in. The rows for frDB2 come from the SQLD statement of the design.
  Guarded([&] { FR3RaporAl(QStringLiteral("Detay.fr3"), sdm->q); });
  const QString t = PdfText(pdf).simplified();
  // Each card lists only its own rows.
  EXPECT_TRUE(t.contains(QStringLiteral("Kart sahibi: Ayşe Para Yukleme -100 Kart Ucreti 5 Para Yukleme -250,5 Kart sahibi: Can Para Yukleme -40 Para Iade Edildi 40")))
      << t.toStdString();
  // A detail query that would write is refused and runs nothing.
  const int before = SqlCount(home.companyDb(), "SELECT COUNT(*) FROM FOLYOISL");
  // Three ways to write: a second statement after a harmless SELECT, a plain DELETE, and a SELECT
  // that creates a table through INTO. The first and last begin with SELECT, so looking at the
  // first word is not enough.
  for (const char* sql : {"'SELECT 1 AS RECID; DELETE FROM FOLYOISL'", "'DELETE FROM FOLYOISL'",
                          "'SELECT * INTO YEDEK FROM FOLYOISL'"}) {
    // The report object is reused. Setting SQLD again replaces the statement, and the file is then
    // written anew.
    r.setVariable(QStringLiteral("SQLD"), QString::fromLatin1(sql));
    writeDesign(QStringLiteral("Detay.fr3"), rpt::ReportXml::write(r));
    host.clear();
    Guarded([&] { FR3RaporAl(QStringLiteral("Detay.fr3"), sdm->q); });
    ASSERT_FALSE(host.shown().empty()) << sql;
    EXPECT_TRUE(host.shown().back().text.contains(QStringLiteral("yalnızca tek bir SELECT"))) << sql;
  }
  // The row count is unchanged, so neither DELETE has run.
  EXPECT_EQ(SqlCount(home.companyDb(), "SELECT COUNT(*) FROM FOLYOISL"), before);
  // A design without MFIELD is told so and still runs.
  r.setVariable(QStringLiteral("SQLD"), QStringLiteral("'SELECT RECID, NOTE, BORC FROM FOLYOISL'"));
  r.variables.removeIf([](const rpt::Variable& v) { return v.name == QLatin1String("MFIELD"); });
  writeDesign(QStringLiteral("Detay.fr3"), rpt::ReportXml::write(r));
  host.clear();
  // Used for every dialog without an answer of its own: both the message about MFIELD and the
  // preview after it are simply closed.
  host.setDefaultResult(QDialog::Rejected);
  Guarded([&] { FR3RaporAl(QStringLiteral("Detay.fr3"), sdm->q); });
  EXPECT_EQ(host.texts().value(0), QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"));
  // The message comes first and the preview second, so the missing link field is a warning and
  // does not stop the report.
  EXPECT_EQ(shownIndexOf(host, "rpt::ReportPreview"), 1);
}

TEST_F(FileReports, FtpUpdateGoesThroughTheHookAndRemembersTheVersion) {
  ConfigYaz(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("1"));
  QStringList asked;
  // Stands in for the download: it notes which files were asked for, writes the design where a
  // real fetch would put it and reports success.
  Later().FtpDosyaIndir = [&](const QString& files) {
    asked << files;
    QFile f(home.file(QStringLiteral("FR3/Yeni.fr3")));
    f.open(QIODevice::WriteOnly);
    f.write(smallDesign());
    return true;
  };
  EXPECT_TRUE(RaporFtpGuncelle(QStringLiteral("Yeni.fr3"), QStringLiteral("FR3"), QStringLiteral("1.0")));
  // The folder is joined with a backslash, whatever the system the program runs on.
  EXPECT_EQ(asked, QStringList{QStringLiteral("FR3\\Yeni.fr3")});
  // The version is stored under the file name after a successful fetch. The next call compares
  // against it.
  EXPECT_EQ(ConfigOku(QStringLiteral("Rapor Versiyon"), QStringLiteral("Yeni.fr3")), QStringLiteral("1.0"));
  // Present in the wanted version: not fetched again; another version is.
  EXPECT_FALSE(RaporFtpGuncelle(QStringLiteral("Yeni.fr3"), QStringLiteral("FR3"), QStringLiteral("1.0")));
  // The folder may already end in a backslash, and it is not doubled. Each name in the semicolon
  // list gets the folder in front, and version 1.1 differs from the stored 1.0, so the fetch goes
  // ahead.
  EXPECT_TRUE(RaporFtpGuncelle(QStringLiteral("Yeni.fr3;Yeni.rpr"), QStringLiteral("FR3\\"), QStringLiteral("1.1")));
  EXPECT_EQ(asked.last(), QStringLiteral("FR3\\Yeni.fr3;FR3\\Yeni.rpr"));
  // The hook captures locals of this test by reference and would outlive them, so it is taken out
  // before the test ends.
  Later().FtpDosyaIndir = nullptr;
}

TEST_F(FileReports, LanguageCopiesOfDesigns) {
  writeDesign(QStringLiteral("Iyi.fr3"), smallDesign());
  CeviriAktif = true;
  // The language code goes into the folder name in lower case: EN gives FR3_en.
  sdm->DB->eUserLang = QStringLiteral("EN");
  DilTasarimKopyala(QStringLiteral("Iyi.fr3"), QStringLiteral("FR3"));
  EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("FR3_en/Iyi.fr3"))));
  // Another language takes the English copy when there is one.
  QFile en(home.file(QStringLiteral("FR3_en/Iyi.fr3")));
  ASSERT_TRUE(en.open(QIODevice::WriteOnly));
  // A marker in place of a real design tells the English copy apart from the original in FR3.
  en.write("english");
  en.close();
  sdm->DB->eUserLang = QStringLiteral("DE");
  DilTasarimKopyala(QStringLiteral("Iyi.fr3"), QStringLiteral("FR3"));
  QFile de(home.file(QStringLiteral("FR3_de/Iyi.fr3")));
  ASSERT_TRUE(de.open(QIODevice::ReadOnly));
  // The German copy carries the marker, so it was made from FR3_en and not from FR3.
  EXPECT_EQ(de.readAll(), QByteArray("english"));
  // A global switch, turned off again for the tests that follow.
  CeviriAktif = false;
}

TEST_F(FileReports, MenuReportsOpenTheTextReportRunner) {
  Guarded([&] { MenuRaporuCalistir(QStringLiteral("YOK.Rpr"), QStringLiteral("1.0")); });
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].endsWith(QStringLiteral("YOK.Rpr Dosyası Bulunamadı"))) << host.texts()[0].toStdString();
  // The demo home has the desk's daily reports; the runner opens on them, modally.
  host.clear();
  Guarded([&] { MenuRaporuAc(QStringLiteral("GunlukGisemo.Rpr")); });
  ASSERT_EQ(host.shown().size(), 1u) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(host.shown()[0].className, "TFFilitre");
  EXPECT_EQ(host.shown()[0].objectName, "FFilitre");
}

TEST_F(FileReports, ALongBandKeepsItsSlotsWhole) {
  // 30 columns of 40 characters: the band would be 1229 long; it takes the slots that fit
  // in 1000 whole, and every column keeps its caption and dashes.
  QList<TSRKolon> cols;
  // A width of 320 gives 40 characters, so 8 units make one character. The last value is true for
  // the even columns, whose slots carry the ">" mark.
  for (int i = 0; i < 30; ++i) cols << TSRKolon{QStringLiteral("ALAN%1").arg(i), QStringLiteral("Alan %1").arg(i), 320, i % 2 == 0};
  const QStringList lines = TSRSablonSatirlari(cols, QStringLiteral("UZUN LİSTE"));
  ASSERT_EQ(lines.size(), 9);
  const QString band = lines[8];
  EXPECT_TRUE(band.startsWith(QLatin1Char('{')) && band.endsWith(QStringLiteral("]}"))) << band.toStdString();
  // With its space a slot takes 41 characters, so 24 slots need 24 * 41 - 1 = 983 while 25 would
  // need 1024, past the limit of 1000. The two braces come on top, hence 1002.
  EXPECT_LE(band.size(), 1002);
  EXPECT_EQ(band.count(QLatin1Char('[')), 24);
  EXPECT_EQ(band.count(QLatin1Char(']')), 24);
  // The slot is exactly 40 long: 8 characters for "[>ALAN22", 31 spaces and the closing bracket.
  EXPECT_TRUE(band.contains(QStringLiteral("[>ALAN22") + QString(31, QLatin1Char(' ')) + QLatin1Char(']')));
  // Columns count from 0, so the last of the 24 slots is ALAN23.
  EXPECT_FALSE(band.contains(QStringLiteral("ALAN24")));
  // The caption line is not cut: 30 columns, each 40 wide with one space in front, make 1230.
  EXPECT_EQ(lines[6].size(), 30 * 41);
  EXPECT_TRUE(lines[6].endsWith(QStringLiteral("Alan 29").leftJustified(40)));
  // Builds the expected line from 30 spaces, each replaced by a space and 40 dashes. That is one
  // run of dashes per column, including those without a slot.
  EXPECT_EQ(lines[7], QString(30, QLatin1Char(' ')).replace(QLatin1String(" "), QLatin1Char(' ') + QString(40, QLatin1Char('-'))));
}

TEST_F(FileReports, TheOutputQuestionAnswersFromTheKeyboard) {
  // Enter takes the focused button (screen first), Tab walks the buttons, Escape cancels.
  struct Case {
    // How often Tab is pressed before the final key. 0 leaves the focus on the button that has it
    // when the dialog opens.
    int tabs;
    int key;
    int expected;
  };
  // The Tab order follows from the cases: screen, print, mail, design, cancel. Return and the
  // keypad's Enter are different keys in Qt, so both appear.
  const Case cases[] = {{0, Qt::Key_Return, TFRSor::Ekran}, {0, Qt::Key_Escape, TFRSor::Vazgec},
                        {1, Qt::Key_Return, TFRSor::Yazdir}, {2, Qt::Key_Enter, TFRSor::EMail},
                        {3, Qt::Key_Return, TFRSor::Dizayn}, {4, Qt::Key_Return, TFRSor::Vazgec}};
  for (const Case& c : cases) {
    host.answer([c](QDialog* d) {
      d->show();
      // Only an active window has a focus widget. Without these waits focusWidget() could be null
      // and the key presses would have no target.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
      QApplication::setActiveWindow(d);
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      // The focus widget is looked up again for every press, because each Tab moves it.
      for (int i = 0; i < c.tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key));
      return d->result();
    });
    EXPECT_EQ(RaporCiktisiSor(), c.expected) << c.tabs << " " << c.key;
  }
}

TEST_F(FileReports, ContainerFunctionsAndVariables) {
  // Creates the container, reachable through the global FFastReport3, and gives it the record
  // number that GetRecordId returns in the text below.
  TFFastReport3::PrepareForm(1234);
  ASSERT_TRUE(FFastReport3);
  sdm->UserID = QStringLiteral("17");
  TFFastReport3* c = FFastReport3;
  // A reference into the container, valid only until the container is deleted at the end of the
  // test.
  rpt::Report& r = c->fr;
  rpt::Band* t = r.page(0)->addBand(rpt::BandKind::ReportTitle, QStringLiteral("ReportTitle1"));
  t->addText(QStringLiteral("Deger"), 0, 0, 700, 18,
             QStringLiteral("[GetRecordId] [AktifUserID] [AktifDonemYil] [USER] [Yaziyla(12)]"));
  // This band carries the name SubeFooter, and it is the one that disappears once the setting
  // below is switched on.
  rpt::Band* sube = r.page(0)->addBand(rpt::BandKind::ReportSummary, QStringLiteral("SubeFooter"));
  sube->addText(QStringLiteral("SubeMetni"), 0, 0, 300, 18, QStringLiteral("ŞUBE"));
  QString err;
  ASSERT_TRUE(c->PrepareReport(&err)) << err.toStdString();
  QString text;
  for (const auto& it : c->prepared->pages[0].items) text += it.text + QLatin1Char('|');
  // The values follow the order of the expressions: record 1234, user id 17, period year 0, user
  // KASA1, and 12 spelled out in words with its currency.
  EXPECT_TRUE(text.startsWith(QStringLiteral("1234 17 0 KASA1 On iki TL"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("ŞUBE")));
  ConfigYaz(QStringLiteral("Raporlar"), QStringLiteral("Raporlarda Sube Grup/Master/Footer Gorunmesin"), QStringLiteral("1"));
  // The same report is prepared a second time, so the setting must be read at each preparation and
  // not just when the container is created.
  ASSERT_TRUE(c->PrepareReport(&err));
  text.clear();
  for (const auto& it : c->prepared->pages[0].items) text += it.text;
  EXPECT_FALSE(text.contains(QStringLiteral("ŞUBE")));
  delete c;
  // Deleting the container also clears the global, so later code does not find a dangling pointer
  // there.
  EXPECT_EQ(FFastReport3, nullptr);
}

TEST(DesignSql, OnlyOneSelect) {
  struct Case {
    const char* sql;
    bool ok;
  };
  // Semicolons and keywords inside quotes, brackets or comments do not count, and one closing
  // semicolon is allowed. A WITH must lead into a SELECT, a SELECT with INTO is refused, and a
  // comment in front does not hide an UPDATE. Empty text is not a SELECT either.
  const Case cases[] = {
      {"SELECT * FROM FOLYOISL", true},
      {"  select a, 'x;y' from t;", true},
      {"SELECT [DELETE] FROM T -- DELETE\n", true},
      {"WITH a AS (SELECT 1 x) SELECT x FROM a", true},
      {"SELECT 1; SELECT 2", false},
      {"SELECT 1; DELETE FROM T", false},
      {"DELETE FROM T", false},
      {"SELECT * INTO B FROM T", false},
      {"WITH a AS (SELECT 1) DELETE FROM T", false},
      {"EXEC sp_who", false},
      {"/* x */ UPDATE T SET A=1", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TekSelectMi(QString::fromLatin1(c.sql)), c.ok) << c.sql;
}

// A band report printed through Qt's printing and CUPS: the private scheduler's PDF queue
// receives its pages.
TEST_F(FileReports, PrintsThroughCupsToThePdfQueue) {
  PrivateCups cups;
  ASSERT_TRUE(cups.ok()) << cups.why().toStdString();
  loadCard(7);
  writeDesign(QStringLiteral("Iyi.fr3"), smallDesign());
  PrinterBackend::install(nullptr);  // the system's printers, here the private scheduler's
  Guarded([&] { FR3RaporYazdir(QStringLiteral("Iyi.fr3"), {sdm->q, sdm->q2}, false, PrivateCups::pdfQueue()); });
  // Put back before the checks: a failing ASSERT leaves the test at once, and the system's
  // printers would otherwise stay installed.
  PrinterBackend::install(&printer);
  // The test's own backend saw nothing, so the pages really went through CUPS.
  EXPECT_TRUE(printer.files().isEmpty());
  QString err;
  const QByteArray pdf = cups.take(PrivateCups::pdfQueue(), &err);
  ASSERT_TRUE(err.isEmpty()) << err.toStdString();
  // On failure both the messages shown to the user and the scheduler's log are printed, since the
  // cause can lie on either side.
  ASSERT_TRUE(pdf.startsWith("%PDF")) << host.texts().join(" | ").toStdString() << cups.log().toStdString();
  EXPECT_TRUE(pdftest::textOf(pdf).contains(QString::fromUtf8("Kart sahibi: Ayşe")));
}
