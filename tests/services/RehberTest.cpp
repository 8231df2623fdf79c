// The phone book: its table, the record page, the group list file, the import of account
// cards, the mail and web addresses it opens, label printing, the opener of the standard
// forms, and the bulk SMS send from the selected rows end to end.
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/rights/Rights.h"
#include "core/schema/SchemaRoutines.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/os/FileOpener.h"
#include "platform/print/PrinterBackend.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportXml.h"
#include "services/phonebook/Rehber.h"
#include "services/phonebook/RehberBaglantilari.h"
#include "services/phonebook/RehberTablosu.h"
#include "services/sms/SendSMS.h"
#include "services/sms/SmsGunlugu.h"
#include "tests/support/KimlikDegerleri.h"
#include "tests/support/PdfText.h"
#include "tests/services/SmsFixture.h"

namespace {

// Builds on the SMS fixture, whose home, database, dialog host and data module are used here. It
// adds a signed-in user, removes the standard forms a test leaves open, and gives helpers to open
// the book, select rows and find one by name.
class RehberTest : public SmsFixture {
 protected:
  // The base comes first because the lines below write to its data module and its database.
  void SetUp() override {
    SmsFixture::SetUp();
    // Rights remembered from an earlier test must not count for the user set below.
    YetkiHafizaTemizle();
    sdm->UserG = QStringLiteral("KASA");
    sdm->User = QStringLiteral("KASA");
    // This name comes back as the body of the message in the mail test: "Kasiyer%20Bir".
    sdm->UserName = QStringLiteral("Kasiyer Bir");
    KullaniciSeviyesi = 4;
    MDISistemAktif = true;
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
  }
  void TearDown() override {
    // Guarded pointers, since deleting one form may take another in the list with it. The list is
    // made first because deleting changes the set of top-level widgets.
    QList<QPointer<QWidget>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TFStdDev*>(w)) forms << w;
    for (const auto& f : forms) {
      if (!f) continue;
      // The close query is taken off first, so that it can't be called while the form is being
      // removed.
      if (auto* s = qobject_cast<TFStdDev*>(f.data()); s && s->ML) s->ML->OnCloseQuery = nullptr;
      delete f.data();
    }
    // Deferred deletions are carried out now, while the fixture below is still complete; the base
    // is torn down last.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    YetkiHafizaTemizle();
    KullaniciSeviyesi = 0;
    SmsFixture::TearDown();
  }
  QString db() const { return home.companyDb(); }
  // The book with four rows: one without a mobile number, two sharing one.
  void dortKisi() {
    // Makes the table beforehand, because the rows are inserted before a book has been opened.
    TabloKontrol(RehberTablosu());
    // Each row serves several tests. Ali has good addresses; Banu has a mail address but no
    // number, and a file address; Cem has no mail address and a script address; Deniz has a mail
    // address with a parameter and shares Cem's number.
    SqlExec(db(), QStringLiteral("INSERT INTO REHBER (ADISOYADI, CEPTEL, EMAIL, WEB) VALUES "
                                 "('Ali', '5551', 'ali@example.com', 'www.example.com/yol?q=1'), "
                                 "('Banu', NULL, 'banu@example.org', 'file:///etc/passwd'), "
                                 "('Cem', '5553', NULL, 'javascript:x'), "
                                 "('Deniz', '5553', 'a@b.c?attach=~/.ssh/id_rsa', NULL)"));
  }
  // Opens the book and waits until its window is active, as key presses would otherwise not reach
  // it. Answers null when the form didn't open, so callers assert on the result.
  TFRehber* ac() {
    QPointer<TFRehber> ref;
    FormAc(ref);
    EXPECT_TRUE(ref) << host.texts().join(" | ").toStdString();
    if (!ref) return nullptr;
    ref->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ref));
    return ref;
  }
  // Selects rows first..last of the list with the keyboard.
  static void sec(TFRehber* f, int first, int last) {
    // first and last count from 0. For 2 and 3: Ctrl+Home goes to the first row, two Downs to row
    // 2, and one Shift+Down extends the selection to row 3.
    QAbstractItemView* v = f->cxStdGrid->view();
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < first; ++i) QTest::keyClick(v, Qt::Key_Down);
    for (int i = first; i < last; ++i) QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
  }
  // Searches by name, so a test doesn't depend on the order of the list. The answer is -1 when no
  // row has the name.
  int satirBul(TFRehber* f, const QString& name) {
    for (int r = 0; r < f->tGrid->RecordCount(); ++r)
      if (f->SatirDegeri(r, "ADISOYADI") == name) return r;
    return -1;
  }
};

}  // namespace

TEST_F(RehberTest, TableIsMadeOnAFreshDatabaseAndNotRoundTrips) {
  // The base fixture makes no phone book table, so its presence after ac() is the work of opening
  // the form.
  ASSERT_FALSE(TabloVar("REHBER"));
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  ASSERT_TRUE(TabloVar("REHBER"));
  // The field list in the code is the measure: each field it names must exist as a column.
  for (const RehberAlani& a : RehberAlanlari()) EXPECT_TRUE(KolonVar("REHBER", QString::fromLatin1(a.name))) << a.name;
  // These two are left out of the data set the form works with.
  EXPECT_FALSE(f->tGrid->FindField("ADRESTUR"));
  EXPECT_FALSE(f->tGrid->FindField("FIRMAID"));
  EXPECT_EQ(f->tGrid->FieldByName("ADISOYADI")->DisplayLabel, QString::fromUtf8("Adı Soyadı"));

  // A row typed on the record page: the note memo is written to the bracketed column.
  f->AEkle->trigger();
  // The edits of the record page are looked up by object name, which carries the column's name
  // after "DB".
  auto* ad = f->findChild<QLineEdit*>("DBADISOYADI");
  ASSERT_TRUE(ad);
  QTest::keyClicks(ad, QStringLiteral("Sule"));
  QTest::keyClicks(f->DBNotlar, QStringLiteral("ilk not"));
  f->AKaydet->trigger();
  // NOT is a keyword of SQL, so the column needs brackets in each statement that names it; the
  // data set knows the field as plain "NOT".
  EXPECT_EQ(SqlValue(db(), "SELECT [NOT] FROM REHBER WHERE ADISOYADI='Sule'").toString(), "ilk not")
      << host.texts().join(" | ").toStdString();
  // The row has received a number of its own, though none was typed.
  EXPECT_GT(SqlValue(db(), "SELECT COUNTER FROM REHBER WHERE ADISOYADI='Sule'").toInt(), 0);
  // Changed elsewhere, read back into the memo.
  SqlExec(db(), "UPDATE REHBER SET [NOT]='ikinci' WHERE ADISOYADI='Sule'");
  // The change was made past the data set, which goes on showing the old text until it is opened
  // again.
  f->tGrid->Close();
  f->tGrid->Open();
  EXPECT_EQ(f->DBNotlar->toPlainText(), "ikinci");
  EXPECT_EQ(f->tGrid->FieldByName("NOT")->AsString(), "ikinci");
}

// Types the date key by key, as a user would, and follows it to the column and back to the edit.
// The cases share one form, so each has to leave it ready for the next.
TEST_F(RehberTest, ABirthDateIsTypedAsEveryDateAndANonDateIsRefused) {
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  struct Case {
    const char* name;
    const char* typed;
    const char* stored;  // empty: refused, the row not written
  };
  // Three spellings are accepted: with dots, with single digits and as eight digits without dots.
  // The refused ones are a day that February doesn't have, a word, and a month 13.
  const Case cases[] = {
      {"Sule", "15.03.1985", "1985-03-15"},
      {"Ayse", "1.2.1990", "1990-02-01"},
      {"Emre", "15031985", "1985-03-15"},
      {"Can", "31.02.1985", ""},
      {"Deniz", "yarin", ""},
      {"Ece", "15.13.1985", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Drops the boxes of the case before, so that the last text seen below belongs to this one.
    host.clear();
    f->AEkle->trigger();
    auto* ad = f->findChild<QLineEdit*>("DBADISOYADI");
    auto* dt = f->findChild<QLineEdit*>("DBDTARIHI");
    ASSERT_TRUE(ad && dt);
    QTest::keyClicks(ad, QString::fromUtf8(c.name));
    dt->setFocus();
    QTest::keyClicks(dt, QString::fromUtf8(c.typed));
    EXPECT_EQ(dt->text(), QString::fromUtf8(c.typed));  // the dots stay as typed
    f->AKaydet->trigger();
    // Each case uses another name, so the condition finds just the row of this case.
    const QString where = QStringLiteral("FROM REHBER WHERE ADISOYADI='%1'").arg(QString::fromUtf8(c.name));
    if (*c.stored) {
      // The first ten characters are the date; a time part, should there be one, is cut off.
      EXPECT_EQ(SqlValue(db(), "SELECT DTARIHI " + where).toString().left(10), QString::fromLatin1(c.stored))
          << host.texts().join(" | ").toStdString();
      // After saving, the edit shows the full form: "1.2.1990" is stored as 1990-02-01 and shown
      // as 01.02.1990.
      EXPECT_EQ(dt->text(), QDate::fromString(QString::fromLatin1(c.stored), Qt::ISODate).toString("dd.MM.yyyy"));
    } else {
      // Told in Turkish, the text kept to be corrected, nothing saved without the date.
      EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) " + where), 0);
      ASSERT_FALSE(host.texts().isEmpty());
      EXPECT_TRUE(host.texts().last().contains(QString::fromUtf8("bir tarih değil"))) << host.texts().join(" | ").toStdString();
      EXPECT_EQ(dt->text(), QString::fromUtf8(c.typed));
      // The refused row is still being entered. Cancelling returns the data set to browsing,
      // without which the next case couldn't begin a new row cleanly.
      f->BtnVazgecClick();
      EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
    }
  }
}

TEST_F(RehberTest, OpeningTheBookLeavesNoWaitBox) {
  // The table is made at the first opening and checked at the next.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    TFRehber* f = ac();
    ASSERT_TRUE(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either state is right: the box is destroyed, or it exists but is hidden.
    EXPECT_TRUE(FBekle.isNull() || !FBekle->isVisible());
    // Removed so that the second round opens a new form and goes through the table check again.
    delete f;
  }
}

// The list lives in a text file under the home, one entry a line. The test follows it from its
// creation at the first opening, through an edit in place, to a file put in its place.
TEST_F(RehberTest, GroupListFileIsMadeFromTheBuiltInsAndEditsAppearWithoutReopening) {
  const QString file = home.file("OPT/TelGrup.txt");
  ASSERT_FALSE(QFile::exists(file));
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  ASSERT_TRUE(QFile::exists(file));
  // The built-in list has 13 entries. The one at index 8 holds letters outside ASCII, which shows
  // that the text survived being written and read.
  EXPECT_EQ(f->DBGrup->count(), 13);
  EXPECT_EQ(f->DBGrup->itemText(8), QString::fromUtf8("ÖĞRENCİ"));
  EXPECT_EQ(f->DBCins->count(), 2);
  EXPECT_TRUE(QFile::exists(home.file("OPT/Cins.txt")));
  EXPECT_EQ(f->DBYazisma->count(), 3);

  // The button beside the list opens the file in the editor; the edit shows up at once.
  f->btnGrup->click();
  // The opening is recorded and not carried out, so the test edits the file itself in the next
  // step.
  EXPECT_EQ(editorActi(), QStringList{QFileInfo(file).absoluteFilePath()});
  {
    QFile w(file);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
    w.write("KULUP\nAILE\n");
  }
  // The form learns of the change through the event loop, so the test waits for the new count
  // instead of reading it at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return f->DBGrup->count() == 2; }, 5000)) << f->DBGrup->count();
  EXPECT_EQ(f->DBGrup->itemText(1), "AILE");
  // An editor that saves by replacing the file is followed too.
  {
    QFile w(file + ".new");
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write("TEK\n");
  }
  // QFile::rename() doesn't replace an existing file, so the old one has to go first. For a moment
  // the name doesn't exist, and the form must still pick up the new file.
  QFile::remove(file);
  QFile::rename(file + ".new", file);
  EXPECT_TRUE(QTest::qWaitFor([&] { return f->DBGrup->count() == 1; }, 5000)) << f->DBGrup->count();
}

// The import compares names, which is where two rows could mislead it: one without a name, and one
// that differs from its account card just in case.
TEST_F(RehberTest, AccountImportAddsWhatIsMissingOnceEvenWithANamelessRow) {
  TabloKontrol(RehberTablosu());
  // In SQL a NOT IN against a list that holds a NULL is true for no value. The nameless row would
  // thus keep every card out if the names were compared that way.
  SqlExec(db(), "INSERT INTO REHBER (ADISOYADI) VALUES (NULL), ('ayşe kaya')");
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->ACariEkle->isVisible());
  // Without the accounting view: one clear message, nothing changed.
  host.answer(TFConfirmMsgForm::mrYes);
  f->ACariEkle->trigger();
  // Two boxes: the question, then the message naming the view that isn't there.
  ASSERT_EQ(host.texts().size(), 2);
  EXPECT_TRUE(host.texts()[1].contains("QMUH_HESAP")) << host.texts()[1].toStdString();
  // The failed import must leave the list open and usable.
  EXPECT_TRUE(f->tGrid->Active());

  SqlExec(db(), "CREATE TABLE MUH (UNVANI TEXT, ADRES1 TEXT, ADRES2 TEXT, EMAIL TEXT, GSM TEXT, FAX TEXT, TEL1 TEXT, "
                "TEL2 TEXT, GRUBU TEXT, STATUSU TEXT)");
  // Of three cards, Ayşe Kaya is in the book already, Bora Tan is new and the last has no name.
  // One row is added to the two in the book, which makes three.
  SqlExec(db(), "INSERT INTO MUH VALUES ('Ayşe Kaya', 'a1', 'a2', 'ayse@x.org', '5550', NULL, NULL, NULL, 'G', 'S'), "
                "('Bora Tan', 'b1', 'b2', 'bora@x.org', '5552', '1', '2', '3', 'G', 'AKTIF'), "
                "(NULL, 'c1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  SqlExec(db(), "CREATE VIEW QMUH_HESAP AS SELECT * FROM MUH");
  // The second round meets a book that already has Bora Tan, so the count stays at three.
  for (int run = 0; run < 2; ++run) {
    host.clear();
    host.answer(TFConfirmMsgForm::mrYes);
    f->ACariEkle->trigger();
    // Just the question: a successful import shows no further box.
    EXPECT_EQ(host.texts().size(), 1) << host.texts().join(" | ").toStdString();
    EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM REHBER"), 3) << run;
    // The status of the card ends up in this column of the book.
    EXPECT_EQ(SqlValue(db(), "SELECT ISADRES3 FROM REHBER WHERE ADISOYADI='Bora Tan'").toString(), "AKTIF");
    EXPECT_EQ(f->tGrid->RecordCount(), 3);
  }
  // "No" adds nothing.
  SqlExec(db(), "DELETE FROM REHBER WHERE ADISOYADI='Bora Tan'");
  host.clear();
  host.answer(TFConfirmMsgForm::mrNo);
  f->ACariEkle->trigger();
  // Bora Tan has been deleted and would be added again by an import, so a count of two shows that
  // the answer was respected.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM REHBER"), 2);
}

// Checks the address routines by themselves, without a form. Whatever can't be turned into an http
// or https address gives an invalid one, and a mail address must not carry anything beyond itself.
TEST_F(RehberTest, WebAddressesAreOnlyEverHttp) {
  struct Durum {
    const char* value;
    const char* url;  // empty: refused
  } const cases[] = {
      {"www.example.com/yol?q=1", "http://www.example.com/yol?q=1"},
      {"https://ornek.com.tr/a", "https://ornek.com.tr/a"},
      {"localhost:8080/a", "http://localhost:8080/a"},
      {"file:///etc/passwd", ""},
      {"javascript:x", ""},
      {"/usr/share/applications/x.desktop", ""},
      {"~/bin/betik.sh", ""},
      {"ftp://ornek.com", ""},
      {"http://a b", ""},
      {"", ""},
  };
  // An invalid address is compared as an empty text. Note "localhost:8080/a": the part before the
  // colon is a host here, not a scheme, while "javascript:x" is refused.
  for (const Durum& c : cases) {
    const QUrl u = RehberWebAdresi(QString::fromUtf8(c.value));
    EXPECT_EQ(u.isValid() ? QString::fromUtf8(u.toEncoded()) : QString(), QString::fromUtf8(c.url)) << c.value;
  }
  // Refused are added parameters, spaces, a line break followed by another header, two addresses
  // in one, and a missing or doubled part around the "@".
  const char* const bad[] = {"a@b.c?attach=~/.ssh/id_rsa", "a@b.c&body=x", "a b@c.d", "a@b.c\r\nBcc: x@y.z",
                             "a@b.c,d@e.f", "ab.c", "@b.c", "a@", "a@@b.c"};
  for (const char* a : bad) EXPECT_FALSE(RehberEpostaGecerli(QString::fromUtf8(a))) << a;
  EXPECT_TRUE(RehberEpostaGecerli("ali.veli+is@ornek.com.tr"));
  // The letter Ş becomes its two UTF-8 bytes. The characters "&", "?", "=", "+" and "#" are
  // encoded as well, since they would otherwise split or end the body.
  EXPECT_EQ(QString::fromUtf8(RehberMailAdresi({"a@b.c"}, QString::fromUtf8("Ş & ?x=1+2 #")).toEncoded()),
            "mailto:a@b.c?body=%C5%9E%20%26%20%3Fx%3D1%2B2%20%23");
  // Without recipients the bare scheme remains and no parameter is added.
  EXPECT_EQ(QString::fromUtf8(RehberMailAdresi({}).toEncoded()), "mailto:");
}

TEST_F(RehberTest, MailAndWebCommandsGoToTheOpenerWithEncodedAddresses) {
  dortKisi();
  // Records what would be opened, so no mail program or browser starts during the test.
  RecordingFileOpener opener;
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->tGrid->RecordCount(), 4);
  // F4: the selected rows' addresses from the last to the first, empty ones skipped.
  sec(f, 0, 2);
  QTest::keyClick(f->cxStdGrid->view(), Qt::Key_F4);
  EXPECT_EQ(opener.urls(), QStringList{"mailto:banu@example.org,ali@example.com"}) << host.texts().join(" | ").toStdString();
  // A stored address that adds parameters is refused.
  sec(f, 2, 3);
  host.clear();
  QTest::keyClick(f->cxStdGrid->view(), Qt::Key_F4);
  EXPECT_EQ(opener.urls().size(), 1);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains("a@b.c?attach=")) << host.texts()[0].toStdString();

  // The mail button sends to the current row and puts the user's name in the body, the web button
  // opens the row's address. An empty url means one message and nothing opened.
  struct Dugme {
    const char* row;
    QPushButton* button;
    const char* url;  // empty: refused with a message
  } const cases[] = {
      {"Ali", f->btnEmail, "mailto:ali@example.com?body=Kasiyer%20Bir"},
      {"Deniz", f->btnEmail, ""},
      {"Ali", f->btnWeb, "http://www.example.com/yol?q=1"},
      {"Banu", f->btnWeb, ""},
      {"Cem", f->btnWeb, ""},
  };
  for (const Dugme& c : cases) {
    f->SatiraGit(satirBul(f, c.row));
    // The recorder keeps the addresses of earlier cases, so each case compares with the count
    // before its click.
    const int before = opener.urls().size();
    host.clear();
    c.button->click();
    if (*c.url) {
      ASSERT_EQ(opener.urls().size(), before + 1) << c.row << host.texts().join(" | ").toStdString();
      EXPECT_EQ(opener.urls().back(), QString::fromLatin1(c.url));
    } else {
      EXPECT_EQ(opener.urls().size(), before) << c.row;
      EXPECT_EQ(host.texts().size(), 1) << c.row;
    }
  }
  // Addresses and files are recorded apart; the file address of Banu must not have been opened as
  // a file either.
  EXPECT_TRUE(opener.opened().isEmpty());
}

TEST_F(RehberTest, LabelsPrintTheListThroughTheReportDesign) {
  dortKisi();
  // The design is built in code, with one text on a band that repeats for each record. The data
  // set name must be "frDB", the name under which the report finds the list.
  rpt::Report r;
  rpt::Page* p = r.addPage(QStringLiteral("Page1"));
  rpt::Band* m = p->addBand(rpt::BandKind::MasterData, QStringLiteral("MasterData1"));
  m->dataSet = QStringLiteral("frDB");
  m->addText(QStringLiteral("Ad"), 0, 0, 400, 18, QStringLiteral("Etiket: [frDB.\"ADISOYADI\"]"));
  {
    // The design lies in the FR3 folder under the name "Etiket", without an extension, which is
    // where the command looks for it.
    QFile d(home.file("FR3/Etiket"));
    QDir().mkpath(home.file("FR3"));
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(rpt::ReportXml::write(r));
  }
  QTemporaryDir pdfs;
  // Takes the place of a printer and leaves one PDF for each print job, whose text can then be
  // read.
  PdfFilePrinterBackend printer(pdfs.path());
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  host.answer(TFConfirmMsgForm::mrYes);
  // Prints from inside the preview, as its print button would. The print dialog comes up during
  // this call and takes the third answer, so that one has to be queued before the command is
  // triggered.
  host.answer([](QDialog* d) {
    auto* pv = qobject_cast<rpt::ReportPreview*>(d);
    EXPECT_TRUE(pv) << d->metaObject()->className();
    if (pv && pv->onPrint) pv->onPrint();
    return int(QDialog::Rejected);
  });
  host.answer(int(QDialog::Accepted));  // the print dialog
  f->EtiketBas1->trigger();
  // An ASSERT, because the first file is read next.
  ASSERT_EQ(printer.files().size(), 1) << host.texts().join(" | ").toStdString();
  const QString text = pdftest::text(printer.files().first());
  for (const char* name : {"Etiket: Ali", "Etiket: Banu", "Etiket: Cem", "Etiket: Deniz"})
    EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << name << text.toStdString();
  // "No" prints nothing; a missing envelope design is reported by name.
  host.clear();
  host.answer(TFConfirmMsgForm::mrNo);
  f->KucukZarfBas1->trigger();
  EXPECT_EQ(host.texts().size(), 1);
  // Still the one file from the labels: the envelope command printed nothing.
  EXPECT_EQ(printer.files().size(), 1);
}

TEST_F(RehberTest, StandardFormsOpenTheBookModally) {
  dortKisi();
  // The book itself is a standard form: its Ctrl+Shift+F11 opens another book modally.
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  bool sawBook = false;
  // Looks for a book inside the dialog while it is open, then rejects it; afterwards the dialog
  // may be gone. It is the dialog's child that counts, not the book already open.
  host.answer([&](QDialog* d) {
    sawBook = d->findChild<TFRehber*>() != nullptr;
    return int(QDialog::Rejected);
  });
  QTest::keyClick(f->cxStdGrid->view(), Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(sawBook) << host.texts().join(" | ").toStdString();
  // The tools item does the same.
  sawBook = false;
  host.answer([&](QDialog* d) {
    sawBook = d->findChild<TFRehber*>() != nullptr;
    return int(QDialog::Rejected);
  });
  f->findChild<QAction*>("elefonRehberi1")->trigger();
  EXPECT_TRUE(sawBook) << host.texts().join(" | ").toStdString();
}

// ---------------------------------------------------------------- bulk SMS

class RehberSmsTest : public RehberTest {
 protected:
  // Directs the sending to the fake gateway and fills the book, both before a test opens it.
  void SetUp() override {
    RehberTest::SetUp();
    ConfigYaz("CRMSMS", "SMS Gateway Adresi", fake.url("/gw"));
    ConfigYaz("SMS", "SMS Şirket", "FIRMA");
    dortKisi();
  }
  // F2 on the book with rows first..last selected, answered Yes, the message typed and
  // sent, the password typed into its masked box.
  void gonder(TFRehber* f, int first, int last, const QString& message, bool sifreSorulur = true) {
    // Selects the rows, queues an answer for each box in the order they come up, and starts
    // everything with F2 at the end. All boxes are answered during that last key press.
    sec(f, first, last);
    host.answer(QMessageBox::Yes);
    host.answer([this, message](QDialog* d) {
      auto* sms = qobject_cast<TFSendSMS*>(d);
      EXPECT_TRUE(sms) << d->metaObject()->className();
      if (!sms) return int(QDialog::Rejected);
      // Keys reach the message field once the dialog is visible and active, so both are done here
      // before typing.
      sms->show();
      QApplication::setActiveWindow(sms);
      EXPECT_TRUE(QTest::qWaitForWindowActive(sms));
      sms->memMsg->setFocus();
      QTest::keyClicks(sms->memMsg, message);
      EXPECT_EQ(sms->memMsg->toPlainText(), message);
      // The mnemonic clicks the button after its animation; the send runs in that click.
      const size_t before = host.shown().size();
      QTest::keyClick(sms->memMsg, Qt::Key_M, Qt::AltModifier);
      EXPECT_TRUE(QTest::qWaitFor([&] { return host.shown().size() > before; }, 10000));
      return sms->result();
    });
    host.answer(TFConfirmMsgForm::mrYes);
    // Queued when the password box is expected. With a stored password the box doesn't come, and
    // an answer left over would go to some later box.
    if (sifreSorulur) host.answer([this](QDialog* d) {
      auto* in = qobject_cast<QInputDialog*>(d);
      EXPECT_TRUE(in);
      if (!in) return int(QDialog::Rejected);
      EXPECT_EQ(in->textEchoMode(), QLineEdit::Password);
      in->setTextValue(sifre);
      return int(QDialog::Accepted);
    });
    QTest::keyClick(f->cxStdGrid->view(), Qt::Key_F2);
  }
  // Collects the numbers in the order of sending. Requests with Action 0 carry a message; the
  // credit query has another action and is left out.
  QStringList numaralar() const {
    QStringList out;
    for (const auto& r : fake.requests())
      if (XmlOgesi(r.body, "Action") == "0") out << XmlOgesi(r.body, "Numbers");
    return out;
  }
  QString sifre = QStringLiteral("K4p!");
};

TEST_F(RehberSmsTest, BulkSendGoesFromTheLastSelectedToTheFirstAndLogsEachOutcome) {
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  // The queued reply is used once, by the credit query that comes first; the reply set on the next
  // line answers the messages after it.
  fake.queueReply(200, "900\nORIG\n");
  fake.reply(200, QByteArray("MSG-1"));
  // Three rows are selected, Ali, Banu and Cem, but Banu has no number. The first box speaks of 3,
  // while two messages go out: Cem's 5553, then Ali's 5551.
  gonder(f, 0, 2, QStringLiteral("Kampanya & <indirim>"));
  EXPECT_EQ(host.shown().front().text.left(2), "3 ");
  EXPECT_EQ(numaralar(), QStringList({"5553", "5551"})) << host.texts().join(" | ").toStdString();
  ASSERT_FALSE(fake.requests().empty());
  EXPECT_EQ(XmlOgesi(fake.requests()[0].body, "Action"), "4");
  // The typed text holds "&" and angle brackets, which must be escaped in the XML request and come
  // back unchanged when it is read.
  EXPECT_EQ(XmlOgesi(fake.requests()[1].body, "Mesgbody"), "Kampanya & <indirim>");
  const QString log = gunluk(SmsGecerliGunluk());
  ASSERT_FALSE(log.isEmpty());
  const QStringList expected = {"Kampanya & <indirim>", QString::fromUtf8("5553 Gönderildi: MSG-1"),
                                QString::fromUtf8("5551 Gönderildi: MSG-1"),
                                QString::fromUtf8("2 gönderildi, 0 gönderilemedi")};
  // Each text is searched from where the one before was found, so an outcome logged in the wrong
  // order isn't found and fails the check.
  qsizetype at = 0;
  for (const QString& e : expected) {
    const qsizetype i = log.indexOf(e, at);
    EXPECT_GE(i, 0) << e.toStdString() << "\n" << log.toStdString();
    if (i >= 0) at = i;
  }
  EXPECT_EQ(editorActi(), QStringList{home.file("Actions/" + SmsGecerliGunluk())});
  // Searched in all the logs, not just the current one, and in each box shown.
  EXPECT_FALSE(gunlukler().contains(sifre));
  for (const QString& t : host.texts()) EXPECT_FALSE(t.contains(sifre));
}

TEST_F(RehberSmsTest, TheStoredPasswordOfEachFormIsSentAsTyped) {
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  for (const KimlikDegeri& c : KimlikDegerleri()) {
    SCOPED_TRACE(c.stored.toStdString());
    // With the password stored, gonder() is called without the password box. The request must
    // carry c.sent, the form that was typed, and not the stored one.
    ConfigYaz("SMS", QString::fromUtf8("SMS Şifre"), c.stored);
    const size_t before = fake.requests().size();
    // The message dialog of the round before took the activation; without this the keys wouldn't
    // reach the book.
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    fake.queueReply(200, "900\nORIG\n");
    fake.reply(200, QByteArray("MSG-1"));
    gonder(f, 0, 0, QStringLiteral("Merhaba"), false);
    // One row is selected, so two requests are added: the credit query and one message.
    ASSERT_EQ(fake.requests().size(), before + 2) << host.texts().join(" | ").toStdString();
    for (size_t i = before; i < fake.requests().size(); ++i)  // the credit query and the message
      EXPECT_EQ(XmlOgesi(fake.requests()[i].body, "PassWord"), c.sent);
    // No scripted answer is left over, which shows that no box was skipped and that the next round
    // starts with an empty queue.
    EXPECT_EQ(host.pending(), 0u);
    editorActi();
  }
}

TEST_F(RehberSmsTest, OneProviderCodeIsShownOnceForTheWholeSend) {
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  fake.queueReply(200, "900\nORIG\n");
  fake.reply(200, QByteArray("02"));
  // All four rows are selected and Banu has no number, which leaves three messages. Cem and Deniz
  // share a number and both count.
  gonder(f, 0, 3, QStringLiteral("Merhaba"));
  EXPECT_EQ(numaralar().size(), 3);
  // Counts boxes whose whole text is this one. The log, in contrast, has a line for each of the
  // three refusals.
  EXPECT_EQ(host.texts().count(QString::fromUtf8("Yetersiz kredi")), 1) << host.texts().join(" | ").toStdString();
  const QString log = gunluk(SmsGecerliGunluk());
  EXPECT_EQ(log.count(QString::fromUtf8("Gönderilemedi: 02 Yetersiz kredi")), 3) << log.toStdString();
  EXPECT_TRUE(log.contains(QString::fromUtf8("0 gönderildi, 3 gönderilemedi")));
  editorActi();
}

TEST_F(RehberSmsTest, APeerClosingMidwayEndsWithTheErrorBoxAndTheSummary) {
  TFRehber* f = ac();
  ASSERT_TRUE(f);
  fake.queueReply(200, "900\nORIG\n");
  fake.reply(200, QByteArray("MSG-1"));
  fake.closeAfter(2);  // the credit query and the first number
  // From last to first, Deniz is sent before the peer closes; Cem and Ali then fail. That gives
  // one sent and two not sent.
  gonder(f, 0, 3, QStringLiteral("Merhaba"));
  const QString log = gunluk(SmsGecerliGunluk());
  EXPECT_TRUE(log.contains(QString::fromUtf8("5553 Gönderildi: MSG-1"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QString::fromUtf8("1 gönderildi, 2 gönderilemedi"))) << log.toStdString();
  ASSERT_FALSE(host.texts().isEmpty());
  // The last box holds the error and the summary together, so a broken send still tells how far it
  // came.
  EXPECT_TRUE(host.texts().back().contains(QString::fromUtf8("Sorgu bilgisi gönderilemedi. (285)")))
      << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(host.texts().back().contains(QString::fromUtf8("1 gönderildi, 2 gönderilemedi")));
  EXPECT_EQ(editorActi(), QStringList{home.file("Actions/" + SmsGecerliGunluk())});
}
