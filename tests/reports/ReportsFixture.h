#pragma once
// A demo home with a data module, two cards with money rows on a business day, a printer
// backend that prints into PDF files, a scripted dialog host and a mail client that
// records what it was handed.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/sql/SqlRoutines.h"
#include "platform/mail/MailClient.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

// Installs itself as the mail client for its lifetime and uninstalls on destruction, so only one
// should live at a time.
class RecordingMail : public MailClient {
 public:
  RecordingMail() { MailClient::install(this); }
  ~RecordingMail() override { MailClient::install(nullptr); }
  // Records the message before looking at code, so a send made to fail is found in sent as well.
  int send(const MailMessage& m, QString* error) override {
    sent.push_back(m);
    if (code != 0 && error) *error = QStringLiteral("posta programı yok");
    return code;
  }
  std::vector<MailMessage> sent;
  int code = 0;
};

// Needs pdftotext on the path; the last "-" sends the text to standard output. If the program
// can't start, the result is empty.
inline QString PdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext ends each page with a form feed, so two pages split into three pieces and the blank
// last one is dropped. Empty text gives 0.
inline int PdfPages(const QString& pdf) {
  QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages.size();
}

class ReportsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    sdm->DB->EnsureConnected();
    // Saved before it is overwritten, or TearDown would restore the test's own 1.
    savedLevel = KullaniciSeviyesi;
    KullaniciSeviyesi = 1;
    sdm->User = QStringLiteral("KASA1");
    sdm->UserName = QStringLiteral("Kasiyer Bir");
    const QString db = home.companyDb();
    SqlExec(db, "INSERT INTO RES (KNO, DURUM, ODANO, MADI1) VALUES (1, 'I', 'GISEMO', 'GISEMO Islemleri')");
    // The money rows below point here twice: RECID holds REZKISIID (7, 8) and ENO holds MKARTNO
    // (42, 43).
    SqlExec(db, "INSERT INTO REZKISI (REZKISIID, KNO, MKARTNO, AD, SOYAD, KTIPI, CO, GIZLI) VALUES "
                "(7, 1, '42', 'Ayşe', 'Yılmaz', 'Standart', 0, 0), (8, 1, '43', 'Can', 'Öztürk', 'Çocuk', 1, 0)");
    SqlExec(db, "INSERT INTO PTARIH (TARIH) VALUES ('2024-03-05 00:00:00')");
    // Money paid in is negative and charges or refunds are positive. On 5 March card 7 comes to
    // -100 + 5 - 250.5 = -345.5 and card 8 to -40 + 40 = 0. The -999 lies a day earlier, so a
    // total that ignores the day stands out.
    SqlExec(db,
            "INSERT INTO FOLYOISL (FOLYONO, ILKKNO, RECID, DEPT, GELIRGRUBU, TARIH, SAAT, IADE, BORC, DOVIZTUTAR, ENO, "
            "NOTE, YETKILI) VALUES "
            "(1, 1, 7, '90', NULL, '2024-03-05 00:00:00', '10:15:00', NULL, -100, -100, '42', 'Para Yukleme', 'KASA1'),"
            "(1, 1, 7, '07', '12', '2024-03-05 00:00:00', '10:15:01', NULL, 5, 5, '42', 'Kart Ucreti', 'KASA1'),"
            "(1, 1, 7, '91', NULL, '2024-03-05 00:00:00', '14:40:00', NULL, -250.5, -250.5, '42', 'Para Yukleme', 'KASA1'),"
            "(1, 1, 8, '90', NULL, '2024-03-05 00:00:00', '11:00:00', NULL, -40, -40, '43', 'Para Yukleme', 'KASA1'),"
            "(1, 1, 8, '90', NULL, '2024-03-05 00:00:00', '16:30:00', 'E', 40, 40, '43', 'Para Iade Edildi', 'KASA1'),"
            "(1, 1, 8, '90', NULL, '2024-03-04 00:00:00', '09:00:00', NULL, -999, -999, '43', 'Para Yukleme', 'KASA1')");
  }
  void TearDown() override { KullaniciSeviyesi = savedLevel; }

  // The receipt's data as the desk leaves it: the card row in q, its money rows in q2.
  void loadCard(int id) {
    SQLCalistir(QStringLiteral("SELECT * FROM REZKISI WHERE REZKISIID=0%1").arg(id));
    // TUTAR turns the sign round, so a payment stored as -100 reads 100. The query names no day,
    // so it doesn't narrow the rows to the business day.
    SQLCalistir2(QStringLiteral("SELECT * , BORC*-1 AS TUTAR FROM QFOLYOISL WHERE RECID=0%1").arg(id));
  }
  QString writeDesign(const QString& name, const QByteArray& xml) {
    const QString path = home.file(QStringLiteral("FR3/") + name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    return path;
  }
  // A scripted answer that saves the preview it is shown as a PDF.
  ScriptedDialogHost::Answer savePreview(const QString& pdf) {
    // Takes the path by value, since the answer runs later, when the dialog is shown.
    return [pdf](QDialog* d) {
      auto* pv = qobject_cast<rpt::ReportPreview*>(d);
      EXPECT_TRUE(pv) << "not a preview: " << d->metaObject()->className();
      QString err;
      // EXPECT_TRUE doesn't stop the test, so a wrong dialog must be kept from a null call here.
      if (pv) {
        EXPECT_TRUE(pv->exportTo(QStringLiteral("pdf"), pdf, &err)) << err.toStdString();
      }
      return int(QDialog::Rejected);
    };
  }
  QStringList shownClasses() const {
    QStringList l;
    for (const auto& s : host.shown()) l << s.className;
    return l;
  }

  // Order matters: members are destroyed from the last up, so sdm goes before home, and printer,
  // which is built from out.path(), goes before out.
  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  QTemporaryDir out;
  PdfFilePrinterBackend printer{out.path()};
  ScriptedDialogHost host;
  RecordingMail mail;
  int savedLevel = 0;
};
