// The standard list form's tools and the rest of its keys on a company database: the
// system password before its design rows go, the paste from a spreadsheet, the SQL view,
// the operations menu's level rule, closing with a pending change and Delete on a lookup
// combo, with the effects read back through a second connection.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/data/NorvaneDB.h"
#include "core/forms/FormOpeners.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "forms/belge/StdBelge.h"
#include "forms/help/Manual.h"
#include "forms/lang/AdoXml.h"
#include "forms/std/StdDev.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogHost.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/DosyaSec.h"
#include "tests/support/TempHome.h"
#include "tests/support/SifreYaz.h"

namespace {

// Dialog results for Yes and No. Tests queue them in the order the questions come, so a new
// question in a command shifts the answers that follow it.
constexpr int mrYes = 6;
constexpr int mrNo = 7;
// The message shown when the system password is wrong.
const QString kRefusal = QString::fromUtf8("Bu İşlemi Yapmak İçin Yetkiniz Yok !");

// Cards with a record page: the code as a lookup combo, the name as an edit.
class TFKartAraclar : public TFStdDev {
  Q_OBJECT
 public:
  TFKartAraclar() {
    // The title is the name the rights are granted under. Design rows go by another one,
    // FKARTARACLAR: the class name without its T, in capitals.
    setWindowTitle(QStringLiteral("Kart Araçları"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
    auto* lay = new QVBoxLayout(Panel3);
    cbKODU = new QComboBox(Panel3);
    cbKODU->setObjectName(QStringLiteral("cbKODU"));
    // The list shows texts such as "K1 kartı" but carries the bare code as item data, and that
    // code is what the KODU field holds.
    for (const char* k : {"K1", "K2", "K3", "K4", "K5", "K7"}) cbKODU->addItem(QString::fromLatin1(k) + " kartı", QString::fromLatin1(k));
    edADI = new QLineEdit(Panel3);
    edADI->setObjectName(QStringLiteral("edADI"));
    lay->addWidget(cbKODU);
    lay->addWidget(edADI);
    binder = new FieldBinder(tDBG, this);
    binder->bind(cbKODU, QStringLiteral("KODU"));
    binder->bind(edADI, QStringLiteral("ADI"));
  }
  QComboBox* cbKODU;
  QLineEdit* edADI;
  FieldBinder* binder;
};

// Opens TFKartAraclar on a fresh company database with three cards. Counts in the tests start from
// those three.
class StdDevAraclar : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    // The detail table for the SQL view test, tied to the cards by KARTID.
    SqlExec(db(), QStringLiteral("CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, KARTID INTEGER)"));
    SqlExec(db(), QString::fromUtf8("INSERT INTO KART VALUES (1,'K1','Işık',10,'2026-03-15 14:30:00'),"
                                    "(2,'K2','Çınar',20.5,'2026-03-01 00:00:00'),(3,'K3','Ayşe',12.99,NULL)"));
    FormKaydet<TFKartAraclar>();
  }
  // Each grant replaces the rights rows before it.
  void grant(const QString& form, const QString& flags) {
    // Tests that open the form several times under different rights depend on this. Otherwise the
    // earlier row would stay beside the new one for the same form.
    SqlExec(db(), QStringLiteral("DELETE FROM USERD"));
    StdDevFixture::grant(form, flags);
  }
  TFKartAraclar* ac() { return StdDevFixture::ac<TFKartAraclar>(); }
  // Takes the table name with its condition, as in "KART WHERE KODU='K9'", or the name alone to
  // count every row.
  int satir(const QString& where) { return SqlCount(db(), QStringLiteral("SELECT COUNT(*) FROM ") + where); }
};

// ---------------------------------------------------------------- form design rows

TEST_F(StdDevAraclar, DeletingTheFormDesignTakesTheSystemPassword) {
  SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("Sys!9"));
  auto* f = ac();
  ASSERT_TRUE(f);
  // The design rows are kept under the form's object name in capitals.
  const QString ad = f->objectName().toUpper();
  // Two rows of this form and one of another, so the test can tell deleting by form name from
  // emptying the table.
  SqlExec(db(), QStringLiteral("INSERT INTO FORMDETAY (FORMDETAYID, FORMADI, ALANADI) VALUES (1,'%1','KODU'),(2,'%1','ADI'),"
                               "(3,'BASKAFORM','X')")
                    .arg(ad));
  // Writes a column layout file where the form expects its own, so there is something for the last
  // question to delete.
  QFile tnm(f->TnmFile2);
  ASSERT_TRUE(tnm.open(QIODevice::WriteOnly));
  tnm.write("[DBG]\n");
  tnm.close();

  // A wrong password: no question, nothing deleted.
  host.clear();
  SifreYaz(host, QStringLiteral("yanlis"));
  f->AFormSil->trigger();
  // Two texts, the password dialog and the refusal. A third would mean that the question about
  // deleting was still asked.
  EXPECT_EQ(host.texts().size(), 2) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(host.texts().value(1), kRefusal);
  EXPECT_EQ(satir(QStringLiteral("FORMDETAY WHERE FORMADI='%1'").arg(ad)), 2);
  // The test adds no FORMLAR row itself. The form's row is there once the form has been opened,
  // and it must outlive the refusal.
  EXPECT_EQ(satir(QStringLiteral("FORMLAR WHERE FORMADI='%1'").arg(ad)), 1);
  // Cancelling the password dialog is a refusal too.
  host.clear();
  host.answer(QDialog::Rejected);
  f->AFormSil->trigger();
  EXPECT_EQ(satir(QStringLiteral("FORMLAR WHERE FORMADI='%1'").arg(ad)), 1);

  // The right one: the form's rows go, another form's stay, the layout too on request.
  host.clear();
  // Three answers for three steps: the password, the question whether to delete the design, and
  // the one about the column layout. The fourth text is a plain notice.
  SifreYaz(host, QStringLiteral("Sys!9"));
  host.answer(mrYes);
  host.answer(mrYes);
  f->AFormSil->trigger();
  const QStringList shown = host.texts();
  ASSERT_EQ(shown.size(), 4) << shown.join(" | ").toStdString();
  EXPECT_EQ(shown[1], QString::fromUtf8("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?"));
  EXPECT_EQ(shown[2], QString::fromUtf8("Kolon Tasarımları da Silinsin mi ?"));
  EXPECT_EQ(shown[3], QString::fromUtf8("Lütfen Formu Kapatıp Tekrar Açınız"));
  EXPECT_EQ(satir(QStringLiteral("FORMDETAY WHERE FORMADI='%1'").arg(ad)), 0);
  EXPECT_EQ(satir(QStringLiteral("FORMLAR WHERE FORMADI='%1'").arg(ad)), 0);
  EXPECT_EQ(satir(QStringLiteral("FORMDETAY WHERE FORMADI='BASKAFORM'")), 1);
  // The layout file goes because the second question was answered with Yes.
  EXPECT_FALSE(QFile::exists(f->TnmFile2));
}

// ---------------------------------------------------------------- SQL view

TEST_F(StdDevAraclar, TheSqlViewShowsTheListTheDetailTheDatabaseAndTheForm) {
  SqlExec(db(), "INSERT INTO HAREKET VALUES (1, 2)");
  // Written before the form is opened, which then finds HAREKET as its detail, joined on KARTID.
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, DBASLIK, DETAYTABLO, DETAYKEY, MASTERKEY) VALUES "
                "('FKARTARACLAR', 'Kartlar', 'Hareketler', 'HAREKET', 'KARTID', 'KARTID')");
  auto* f = ac();
  ASSERT_TRUE(f);
  host.clear();
  f->AShowSQL->trigger();
  ASSERT_EQ(host.texts().size(), 1);
  // The view is one message of four lines: the list's SQL, the detail's SQL with its state, the
  // database and the form name.
  QStringList lines = host.texts()[0].split('\n');
  ASSERT_EQ(lines.size(), 4) << host.texts()[0].toStdString();
  EXPECT_TRUE(lines[0].startsWith("SELECT")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains("KART")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("Detay : (Kapalı) SELECT"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains("HAREKET")) << lines[1].toStdString();
  // The list may have a connection of its own; otherwise the data module's shared one is in use.
  // The expected name follows the same choice.
  TNorvaneDB* c = f->tGrid->Connection() ? f->tGrid->Connection() : sdm->DB;
  EXPECT_EQ(lines[2], QStringLiteral("DB: ") + (c->DefaultDatabase.isEmpty() ? c->database().databaseName() : c->DefaultDatabase));
  EXPECT_GT(lines[2].size(), 4);
  EXPECT_EQ(lines[3], QStringLiteral("FormName ") + f->objectName());
  // On the detail page the detail is open.
  f->ADetay->trigger();
  // Page 0 is the list, 1 the record and 2 the detail.
  ASSERT_EQ(f->Sayfa(), 2);
  host.clear();
  f->AShowSQL->trigger();
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].split('\n').value(1).startsWith(QString::fromUtf8("Detay : (Acık) "))) << host.texts()[0].toStdString();
}

// ---------------------------------------------------------------- operations menu

TEST_F(StdDevAraclar, ServiceItemsNeedTheConfiguredUserLevel) {
  // The level is kept as text in the settings. A user at the level or above it gets the service
  // items: 4 against 5 is refused, 5 against 5 passes. "abc" is no number and blocks nobody, not
  // even a user of level 0.
  struct Durum {
    const char* level;
    int user;
    bool enabled;
  } const durumlar[] = {{"5", 4, false}, {"5", 5, true}, {"abc", 0, true}, {"0", 0, true}};
  for (const Durum& d : durumlar) {
    ConfigYaz("Genel", "Yetki Seviyesi - Servisler", d.level);
    // A global, set together with the setting before the form is opened.
    KullaniciSeviyesi = d.user;
    auto* f = ac();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->bbislem);
    // "SERVIS" here and "Servisler" in the submenu show that the word is found in either case,
    // inside a longer text and below the top level. The second item is the control and must stay
    // enabled.
    QAction* servis = f->bbislem->addAction(QStringLiteral("Kart SERVIS Tanımları"));
    QAction* diger = f->bbislem->addAction(QStringLiteral("Kart Tanımları"));
    QMenu* alt = f->bbislem->addMenu(QStringLiteral("Alt"));
    QAction* altServis = alt->addAction(QStringLiteral("Servisler"));
    // The items were added after the form was built, so their state is read only once the menu has
    // been brought up.
    f->bbislem->popup(f->mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(servis->isEnabled(), d.enabled) << d.level << " " << d.user;
    EXPECT_EQ(altServis->isEnabled(), d.enabled) << d.level << " " << d.user;
    EXPECT_TRUE(diger->isEnabled());
    f->bbislem->hide();
    delete f;
    // Carries out the deletes still waiting, so that the next case opens its form without
    // leftovers of this one.
    flushDeletes();
  }
}

// ---------------------------------------------------------------- paste

class StdDevYapistir : public StdDevAraclar {
 protected:
  // Answers the paste's two questions (go on, headers) and runs it.
  // Then the answers given in more, in order.
  void yapistir(TFStdDev* f, const QString& text, bool headers = true, const std::vector<int>& more = {}) {
    // The text must be on the clipboard and the answers queued before the trigger, because the
    // paste runs to its end inside that call.
    QApplication::clipboard()->setText(text);
    host.answer(mrYes);
    host.answer(headers ? mrYes : mrNo);
    for (int a : more) host.answer(a);
    f->AExceldenOku->trigger();
  }
};

TEST_F(StdDevYapistir, AHeaderWithoutAFieldIsAskedAboutOnEachDataLine) {
  auto* f = ac();
  ASSERT_TRUE(f);
  host.clear();
  // Two data lines under an unknown header mean two more questions, hence the two extra Yes
  // answers. KODU and ADI are still filled; the cells under YOK ALAN are dropped.
  yapistir(f, QString::fromUtf8("KODU\tYOK ALAN\tADI\r\nK7\tx\tYedi\r\nK8\ty\tSekiz\r\n"), true, {mrYes, mrYes});
  const QString soru = QString::fromUtf8("Aşağıdaki alanlar bulunamadı. Bu alanlar aktarılmadan devam edilsin mi ?\n\n [YOK ALAN]");
  EXPECT_EQ(host.texts().count(soru), 2) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KODU='K7'").toString(), "Yedi");
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KODU='K8'").toString(), "Sekiz");
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  EXPECT_EQ(f->Sayfa(), 0);

  // No on the second line's question ends the paste; the first line stays.
  host.clear();
  // The first extra answer lets K9 in and the second stops at K10. The last line has no line break
  // at its end and must still count as a line.
  yapistir(f, QString::fromUtf8("KODU\tYOK ALAN\r\nK9\tx\r\nK10\ty"), true, {mrYes, mrNo});
  EXPECT_EQ(host.texts().last(), QString::fromUtf8("Kullanıcı İsteği İle İptal Edildi."));
  EXPECT_EQ(satir("KART WHERE KODU='K9'"), 1);
  EXPECT_EQ(satir("KART WHERE KODU='K10'"), 0);
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
}

TEST_F(StdDevYapistir, CellsAreCutToAHundredCharactersAndLinesWithoutHeadersFollowTheColumns) {
  auto* f = ac();
  ASSERT_TRUE(f);
  const QString uzun = QString(60, QChar(0x15F)) + QString(60, QLatin1Char('b'));  // "ş" x60 + "b" x60
  yapistir(f, QStringLiteral("KODU\tADI\nK7\t") + uzun + QLatin1Char('\n'));
  const QString adi = SqlValue(db(), "SELECT ADI FROM KART WHERE KODU='K7'").toString();
  // The limit counts characters and not bytes: 60 of "ş" and 40 of "b" remain. In UTF-8 a "ş"
  // takes two bytes, so a cut at 100 bytes would leave just 50 letters.
  EXPECT_EQ(adi, uzun.left(100));
  // Without headers the cells go to the visible columns in their order.
  yapistir(f, QStringLiteral("9\tK9\tDokuz\t4,5"), false);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KODU='K9'").toString(), "Dokuz");
  // "4,5" is read with a decimal comma. Multiplying by 100 lets the stored amount be compared as
  // the whole number 450.
  EXPECT_EQ(SqlValue(db(), "SELECT CAST(TUTAR*100 AS INTEGER) FROM KART WHERE KODU='K9'").toInt(), 450);
}

TEST_F(StdDevYapistir, TheFirstRefusedRowStopsThePasteAndIsReported) {
  // Makes ADI mandatory for this form. The list of fields ends each name with a comma.
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, ZORUNLUALAN) VALUES ('FKARTARACLAR', 'Kartlar', 'ADI,')");
  struct Durum {
    const char* name;
    const char* text;
    const char* reason;
  } const durumlar[] = {
      {"mandatory", "KODU\tADI\nK7\tYedi\nK8\t\nK9\tDokuz\n", "Zorunludur"},
      {"not a number", "KODU\tADI\tTUTAR\nK7\tYedi\t1\nK8\tSekiz\tbir lira\nK9\tDokuz\t3\n", ""},
  };
  for (const Durum& d : durumlar) {
    // Removes what the case before pasted and keeps the three cards of the set-up, whose keys are
    // 1 to 3.
    SqlExec(db(), "DELETE FROM KART WHERE KARTID > 3");
    auto* f = ac();
    ASSERT_TRUE(f);
    host.clear();
    yapistir(f, QString::fromUtf8(d.text));
    const QStringList shown = host.texts();
    // The reason for the refusal and the summary after it are separate messages. They are read
    // from the end, as the paste's own questions come first.
    ASSERT_GE(shown.size(), 2) << d.name;
    EXPECT_EQ(shown.last(), QString::fromUtf8("3. satır aktarılamadı; aktarım durduruldu. Aktarılan satır sayısı: 1"))
        << d.name << ": " << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[shown.size() - 2].contains(QString::fromUtf8(d.reason))) << d.name << ": " << shown.join(" | ").toStdString();
    EXPECT_EQ(satir("KART WHERE KODU='K7'"), 1) << d.name;
    // K9 is a valid row, but the paste stops at K8 and does not get to it.
    EXPECT_EQ(satir("KART WHERE KODU IN ('K8','K9')"), 0) << d.name;
    // No half row is left behind in the list.
    EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse) << d.name;
    // The three cards of the set-up and K7.
    EXPECT_EQ(f->tGrid->RecordCount(), 4) << d.name;
    delete f;
    flushDeletes();
  }
}

TEST_F(StdDevYapistir, AnEmptyClipboardIsRefusedBeforeAnythingIsAdded) {
  auto* f = ac();
  ASSERT_TRUE(f);
  // A line break alone counts as empty, although the clipboard does hold text.
  QApplication::clipboard()->setText(QStringLiteral("\r\n"));
  host.clear();
  // One answer is enough: the refusal comes after the question whether to go on and before the one
  // about headers.
  host.answer(mrYes);
  f->AExceldenOku->trigger();
  EXPECT_EQ(host.texts().last(), QString::fromUtf8(
                                     "Önce aktarmak istediğiniz satırları excelden kolon başlıkları ile birlikte hafızaya kopyalayınız!"));
  EXPECT_EQ(satir("KART"), 3);
}

TEST_F(StdDevYapistir, CopiedRowsPasteBackWithTheirHeaders) {
  auto* f = ac();
  ASSERT_TRUE(f);
  // Rows count from 0, so this is the second card, K2.
  f->cxStdGrid->setCurrentRow(1);
  f->ACopyClip->trigger();
  const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << QApplication::clipboard()->text().toStdString();
  // The headers are the field names, which is what the paste looks for, so copied rows can be
  // pasted back as they are.
  EXPECT_TRUE(lines[0].startsWith("KARTID\tKODU\tADI")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("2\tK2\tÇınar"))) << lines[1].toStdString();
}

// ---------------------------------------------------------------- read from file

class StdDevDosyadanOku : public StdDevAraclar {
 protected:
  void SetUp() override {
    StdDevAraclar::SetUp();
    SqlExec(db(), QStringLiteral("CREATE TABLE KALEM (KALEMID INTEGER PRIMARY KEY, ACIKLAMA TEXT, TUTAR NUMERIC, "
                                 "TARIH DATETIME, ADET INTEGER)"));
    // A row with key 1 is there already. Counts in these tests start from it, and new keys have to
    // avoid it.
    SqlExec(db(), QStringLiteral("INSERT INTO KALEM VALUES (1,'var olan',5,NULL,1)"));
    // The form's own list stays on KART. Reading from a file fills this separate dataset, which a
    // test hands over with SettRec.
    rec.eTableName = QStringLiteral("KALEM");
    rec.eOrder = QStringLiteral("KALEMID");
    rec.Open();
  }
  void TearDown() override {
    // Closed before the base class takes its set-up down, while the database is still there.
    rec.Close();
    StdDevAraclar::TearDown();
  }
  // A recordset file as a Windows desk saves it: byte order mark, CRLF, the column's own
  // name in rs:name beside the attribute's.
  QString dosya(const QString& rows) {
    const QString path = QDir(home.path()).filePath(QStringLiteral("kalem.xml"));
    // The head declares six columns for the given rows. ACIKLAMA appears in the rows as c1 and is
    // known by its rs:name, while YOKALAN has no field in KALEM, so a reading always has a column
    // to ask about.
    QString x = QString::fromUtf8(
        "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
        "\txmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>\n"
        "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>\n"
        "<s:AttributeType name='KALEMID' rs:number='1'><s:datatype dt:type='int' dt:maxLength='4'/></s:AttributeType>\n"
        "<s:AttributeType name='c1' rs:name='ACIKLAMA' rs:number='2'><s:datatype dt:type='string' dt:maxLength='50'/></s:AttributeType>\n"
        "<s:AttributeType name='TUTAR' rs:number='3'><s:datatype dt:type='number' rs:dbtype='currency'/></s:AttributeType>\n"
        "<s:AttributeType name='TARIH' rs:number='4'><s:datatype dt:type='dateTime'/></s:AttributeType>\n"
        "<s:AttributeType name='ADET' rs:number='5'><s:datatype dt:type='i2'/></s:AttributeType>\n"
        "<s:AttributeType name='YOKALAN' rs:number='6'><s:datatype dt:type='string'/></s:AttributeType>\n"
        "<s:extends type='rs:rowbase'/></s:ElementType></s:Schema>\n<rs:data>\n") +
        rows + QStringLiteral("</rs:data>\n</xml>\n");
    x.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte order mark goes in front of the UTF-8 text. The file is closed when f goes out of
    // scope, so it is complete before the caller reads it.
    f.write("\xEF\xBB\xBF" + x.toUtf8());
    return path;
  }
  // Finds the command by its object name and gives null if the form has none, which is why the
  // first test asserts it.
  QAction* oku(TFStdDev* f) { return f->findChild<QAction*>(QStringLiteral("BBDosyadanOku")); }
  TDDSet rec;
};

TEST(AdoXmlDeger, TheFilesTextsAreTypedByTheirColumnNeverByTheDesksLocale) {
  // The column's type decides how a text is read. "1.000" is 1 in a number column but is refused
  // for i4, where it would be neither a whole number nor a group of thousands. A decimal comma and
  // a date written 15.03.2026 are refused, while "00042" stays text with its zeros.
  struct Durum {
    const char* tur;
    const char* metin;
    QVariant beklenen;  // invalid: refused
  } const durumlar[] = {
      {"int", "42", QVariant(qlonglong(42))},
      {"i2", " -7 ", QVariant(qlonglong(-7))},
      {"i4", "1.000", QVariant()},
      {"number", "1.000", QVariant(1.0)},
      {"float", "1234.5", QVariant(1234.5)},
      {"r8", "1,5", QVariant()},
      {"fixed.14.4", "12.3400", QVariant(12.34)},
      {"boolean", "True", QVariant(true)},
      {"boolean", "0", QVariant(false)},
      {"boolean", "evet", QVariant()},
      {"dateTime", "2026-03-15T14:30:00", QVariant(QDateTime(QDate(2026, 3, 15), QTime(14, 30)))},
      {"date", "2026-03-15", QVariant(QDateTime(QDate(2026, 3, 15), QTime(0, 0)))},
      {"dateTime", "15.03.2026", QVariant()},
      {"time", "08:05:09", QVariant(QTime(8, 5, 9))},
      {"bin.hex", "00ff41", QVariant(QByteArray("\x00\xff\x41", 3))},
      {"bin.hex", "0f4", QVariant()},
      {"string", "00042", QVariant(QStringLiteral("00042"))},
  };
  for (const Durum& d : durumlar) {
    const QString tur = QString::fromLatin1(d.tur), metin = QString::fromUtf8(d.metin);
    // An expected value that is invalid means the text must raise EError. There is nothing to
    // compare then, so the loop goes on.
    if (!d.beklenen.isValid()) {
      EXPECT_THROW(TAdoXml::Deger(metin, tur), EError) << d.tur << " " << d.metin;
      continue;
    }
    QVariant v;
    EXPECT_NO_THROW(v = TAdoXml::Deger(metin, tur)) << d.tur << " " << d.metin;
    EXPECT_EQ(v, d.beklenen) << d.tur << " " << d.metin << " -> " << v.toString().toStdString();
  }
}

TEST_F(StdDevDosyadanOku, TheRowsOfARecordsetFileBecomeNewRecordRows) {
  auto* f = ac();
  ASSERT_TRUE(f);
  ASSERT_TRUE(oku(f));
  // Makes rec the target of the reading. It belongs to the fixture, so the form is given null
  // again at the end.
  f->SettRec(&rec);
  // The first row fills every column. The second leaves out TARIH and ADET, to show what becomes
  // of a column the file does not give.
  const QString path = dosya(QString::fromUtf8(
      "<z:row KALEMID='99' c1='Şişe &amp; kapak' TUTAR='1234.5' TARIH='2026-03-15T14:30:00' ADET='3' YOKALAN='x'/>\n"
      "<z:row KALEMID='100' c1='boş tarih' TUTAR='1.000'/>\n"));
  DosyaSec(host, path);
  host.answer(mrYes);  // go on without YOKALAN
  // Drops the texts recorded so far. The file choice and the Yes queued above are still taken by
  // the trigger below.
  host.clear();
  oku(f)->trigger();
  EXPECT_TRUE(host.texts().join(" | ").contains(QStringLiteral("[YOKALAN]"))) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(rec.state(), TDDSet::dsBrowse);
  // Read back through another connection: new keys from the counter, the file's values
  // as the file means them ("1.000" is one, the file's decimal point is '.').
  EXPECT_EQ(satir("KALEM"), 3);
  // The keys 99 and 100 from the file are not kept, so a file read into another database cannot
  // bring keys that are taken there.
  EXPECT_EQ(satir("KALEM WHERE KALEMID IN (99,100)"), 0);
  // Found by the end of its text, and 1234.5 is multiplied by 10 to compare it as a whole number.
  EXPECT_EQ(SqlValue(db(), "SELECT CAST(TUTAR*10 AS INTEGER) FROM KALEM WHERE ACIKLAMA LIKE '%kapak'").toInt(), 12345);
  // The &amp; of the file must arrive as a plain & and the Turkish letters unchanged.
  EXPECT_EQ(SqlValue(db(), "SELECT ACIKLAMA FROM KALEM WHERE ADET=3").toString(), QString::fromUtf8("Şişe & kapak"));
  EXPECT_TRUE(SqlValue(db(), "SELECT TARIH FROM KALEM WHERE ADET=3").toString().startsWith("2026-03-15 14:30"));
  EXPECT_EQ(SqlValue(db(), QString::fromUtf8("SELECT TUTAR FROM KALEM WHERE ACIKLAMA='boş tarih'")).toDouble(), 1.0);
  // A column the row leaves out is no value; the dataset's rule makes a number of it zero.
  EXPECT_EQ(SqlValue(db(), QString::fromUtf8("SELECT quote(TARIH)||'/'||quote(ADET) FROM KALEM WHERE ACIKLAMA='boş tarih'"))
                .toString(),
            "NULL/0");

  // No on the question of the missing columns adds nothing.
  DosyaSec(host, path);
  // The question comes before the first row is added, so No leaves the count at 3.
  host.answer(mrNo);
  oku(f)->trigger();
  EXPECT_EQ(satir("KALEM"), 3);
  // Escape on the file dialog neither.
  host.answer(int(QDialog::Rejected));
  oku(f)->trigger();
  EXPECT_EQ(satir("KALEM"), 3);
  f->SettRec(nullptr);
}

TEST_F(StdDevDosyadanOku, AWrongValueStopsAtItsRowAndAnotherFileIsNamed) {
  auto* f = ac();
  ASSERT_TRUE(f);
  f->SettRec(&rec);
  // The second row has words in a number column. The rows before and after it are good, which
  // shows that the first stays and the third is not tried.
  DosyaSec(host, dosya(QString::fromUtf8("<z:row c1='bir' TUTAR='1'/>\n<z:row c1='iki' TUTAR='bir lira'/>\n<z:row c1='üç' TUTAR='3'/>\n")));
  host.answer(mrYes);
  host.clear();
  oku(f)->trigger();
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_EQ(host.texts().last(), QString::fromUtf8("2. satır aktarılamadı; aktarım durduruldu. Aktarılan satır sayısı: 1"))
      << host.texts().join(" | ").toStdString();
  EXPECT_EQ(satir("KALEM"), 2);
  EXPECT_EQ(satir(QString::fromUtf8("KALEM WHERE ACIKLAMA IN ('iki','üç')")), 0);
  EXPECT_EQ(rec.state(), TDDSet::dsBrowse);

  // A file of another kind is refused by name, before anything is added.
  const QString other = QDir(home.path()).filePath(QStringLiteral("liste.xml"));
  QFile o(other);
  ASSERT_TRUE(o.open(QIODevice::WriteOnly));
  // Well-formed XML, but not a recordset, so it is the kind of file that is refused and not a
  // reading error.
  o.write("<liste><satir/></liste>");
  o.close();
  DosyaSec(host, other);
  host.clear();
  oku(f)->trigger();
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().last().contains(other)) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(satir("KALEM"), 2);

  // A form without a record dataset says so.
  f->SettRec(nullptr);
  host.clear();
  oku(f)->trigger();
  // Without a record dataset the command ends with this message. No file choice is queued, as no
  // dialog is expected.
  EXPECT_EQ(host.texts().value(0), QString::fromUtf8("Bu formda dosyadan okunacak kayıt tablosu yok."));
}

// ---------------------------------------------------------------- closing

TEST_F(StdDevAraclar, ClosingWithAPendingChangeSavesThroughTheChecksOrKeepsTheForm) {
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI, LBASLIK, ZORUNLUALAN) VALUES ('FKARTARACLAR', 'Kartlar', 'ADI,')");
  auto* f = ac();
  ASSERT_TRUE(f);
  // Turns null when the form is destroyed, so the test can tell a form that stayed open from one
  // that is gone, without touching a dead pointer.
  QPointer<TFKartAraclar> guard(f);
  // Alt+Y opens the current card on the record page for changing.
  tus(f, Qt::Key_Y, Qt::AltModifier);
  ASSERT_EQ(f->Sayfa(), 1);
  f->edADI->setFocus();
  f->edADI->selectAll();
  // Empties ADI, which the row above made mandatory, so saving has to fail.
  QTest::keyClick(f->edADI, Qt::Key_Backspace);
  // Yes to saving, but the checks refuse: the form stays open with the change.
  host.clear();
  host.answer(mrYes);
  f->close();
  ASSERT_TRUE(guard);
  EXPECT_TRUE(f->isVisible());
  // The question whether to save and then the reason why it failed. The form must not close after
  // a failed save, or the change would be lost.
  ASSERT_EQ(host.texts().size(), 2) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(host.texts()[1].contains("Zorunludur")) << host.texts()[1].toStdString();
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsEdit);
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=1").toString(), QString::fromUtf8("Işık"));
  // Not saving, then not sure: still open.
  host.clear();
  // The first No means do not save; the second answers "are you sure". Together they cancel the
  // closing, and the dataset stays in edit.
  host.answer(mrNo);
  host.answer(mrNo);
  f->close();
  ASSERT_TRUE(guard);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(host.texts().value(1), QString::fromUtf8("Kaydetmeden kapatıyorsunuz. Emin misiniz?"));
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsEdit);
  // Typed in again and saved on closing.
  QTest::keyClicks(f->edADI, "Nur");
  host.clear();
  host.answer(mrYes);
  f->close();
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=1").toString(), "Nur");
  // Closing leaves the delete of the form to the event loop, so it is carried out here before the
  // guard is checked.
  flushDeletes();
  EXPECT_TRUE(guard.isNull());
}

TEST_F(StdDevAraclar, GivingUpAChangeOnClosingNeedsBothAnswers) {
  auto* f = ac();
  ASSERT_TRUE(f);
  QPointer<TFKartAraclar> guard(f);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  f->edADI->setFocus();
  QTest::keyClicks(f->edADI, "X");
  host.clear();
  // No to saving, then Yes to closing without it: just this pair gives the change up.
  host.answer(mrNo);
  host.answer(mrYes);
  f->close();
  EXPECT_EQ(host.texts().size(), 2);
  // The typed X never reached the table.
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=1").toString(), QString::fromUtf8("Işık"));
  flushDeletes();
  EXPECT_TRUE(guard.isNull());
}

// ---------------------------------------------------------------- Delete on a lookup combo

TEST_F(StdDevAraclar, DeleteOnALookupComboEmptiesTheFieldOnlyThroughTheRightsAndChecks) {
  // Read-only: the record is shown, Delete changes nothing.
  grant(QString::fromUtf8("Kart Araçları"), "LISTE");
  auto* f = ac();
  ASSERT_TRUE(f);
  // Alt+G shows the record without starting a change, which the list right alone allows.
  tus(f, Qt::Key_G, Qt::AltModifier);
  ASSERT_EQ(f->Sayfa(), 1);
  f->cbKODU->setFocus();
  ASSERT_EQ(f->cbKODU->currentData().toString(), "K1");
  host.clear();
  tus(f, Qt::Key_Delete);
  EXPECT_EQ(host.texts(), QStringList({"Yetkiniz Yok"}));
  // A refused Delete must not even put the dataset into edit, or closing the form would ask about
  // a change nobody made.
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  EXPECT_EQ(f->tGrid->FieldByName("KODU")->AsString(), "K1");
  EXPECT_EQ(f->cbKODU->currentData().toString(), "K1");
  delete f;
  flushDeletes();

  // With the change right the field becomes NULL and is saved so.
  grant(QString::fromUtf8("Kart Araçları"), "LISTE,YENILE");
  f = ac();
  ASSERT_TRUE(f);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  f->cbKODU->setFocus();
  host.clear();
  tus(f, Qt::Key_Delete);
  EXPECT_EQ(host.texts(), QStringList());
  // The field is truly NULL and not an empty text, and the combo then has no entry chosen.
  EXPECT_TRUE(f->tGrid->FieldByName("KODU")->IsNull());
  EXPECT_EQ(f->cbKODU->currentIndex(), -1);
  // Alt+K saves the record, so the NULL can be read back from the table.
  tus(f, Qt::Key_K, Qt::AltModifier);
  EXPECT_TRUE(SqlValue(db(), "SELECT KODU FROM KART WHERE KARTID=1").isNull());
  delete f;
  flushDeletes();

  // A mandatory field is not emptied.
  SqlExec(db(), "UPDATE FORMLAR SET ZORUNLUALAN='KODU,' WHERE FORMADI='FKARTARACLAR'");
  f = ac();
  ASSERT_TRUE(f);
  // Card 1 lost its KODU in the step before, so the refusal is tried on card 2, which still has
  // one.
  f->cxStdGrid->setCurrentRow(1);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  f->cbKODU->setFocus();
  host.clear();
  tus(f, Qt::Key_Delete);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_TRUE(host.texts()[0].contains("Zorunludur")) << host.texts()[0].toStdString();
  EXPECT_EQ(f->tGrid->FieldByName("KODU")->AsString(), "K2");
}

// ---------------------------------------------------------------- save and new, solar dates, navigators

TEST_F(StdDevAraclar, SaveAndNewNeedsTheAddRightAndKeepsTheChangeWithoutIt) {
  grant(QString::fromUtf8("Kart Araçları"), "LISTE,YENILE");
  auto* f = ac();
  ASSERT_TRUE(f);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  f->edADI->setFocus();
  f->edADI->selectAll();
  QTest::keyClicks(f->edADI, "Yeni");
  host.clear();
  // Ctrl+Insert saves the record and starts a new one. The user may change but not add here.
  tus(f, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(host.texts(), QStringList({"Yetkiniz Yok"}));
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->edADI->text(), "Yeni");
  // The add right is checked before anything is saved. Otherwise the first half would go through
  // and the second be refused.
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=1").toString(), QString::fromUtf8("Işık"));
  delete f;
  flushDeletes();

  grant(QString::fromUtf8("Kart Araçları"), "LISTE,YENILE,EKLE");
  f = ac();
  ASSERT_TRUE(f);
  tus(f, Qt::Key_Y, Qt::AltModifier);
  f->edADI->setFocus();
  f->edADI->selectAll();
  QTest::keyClicks(f->edADI, "Yeni");
  host.clear();
  tus(f, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(host.texts(), QStringList());
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM KART WHERE KARTID=1").toString(), "Yeni");
  // With the right, the change is in the table and a new record has been started on the same page.
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsInsert);
  EXPECT_EQ(f->Sayfa(), 1);
}

TEST_F(StdDevAraclar, LeavingASolarPickerStoresItsDateInTheFieldItNames) {
  auto* f = ac();
  ASSERT_TRUE(f);
  auto* picker = new QDateEdit(f->TSG);
  picker->setObjectName("PERS_TARIH");
  // The tooltip holds the name of the field the picker writes to.
  picker->setToolTip("TARIH");
  picker->setDate(QDate(2026, 4, 1));
  f->TSG->layout()->addWidget(picker);
  // Entered in the form's list of solar pickers. The form takes them up when it is shown, so it is
  // hidden and shown again; the property checked below marks a picker that has been taken up.
  f->ML->SemsiTakvim << picker;
  f->hide();
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  EXPECT_TRUE(picker->property("_stdDevExit").toBool());
  auto leave = [picker] {
    // The event is sent straight to the picker, so leaving it does not depend on where the focus
    // is at that moment.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(picker, &out);
  };
  leave();
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->tGrid->FieldByName("TARIH")->AsDateTime().date(), QDate(2026, 4, 1));
  // A picker naming no field of the list changes nothing.
  f->tGrid->Cancel();
  // YOK is no field of the list, so the same exit must not start a change.
  picker->setToolTip("YOK");
  leave();
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
}

TEST_F(StdDevAraclar, TheRecordGridNavigatorTogglesWidthsAndTheFilterRow) {
  auto* f = ac();
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->cxStdRGrid);
  // The starting state is read and not assumed; the checks below compare with it.
  const bool row = f->cxStdRGrid->filterRowVisible();
  auto* w15 = f->findChild<QAction*>("RDBDNavigator15");
  auto* w13 = f->findChild<QAction*>("RDBDNavigator13");
  ASSERT_TRUE(w15 && w13);
  w15->trigger();
  EXPECT_EQ(f->cxStdRGrid->filterRowVisible(), !row);
  // Calling the handler with 15 does the same as the action named 15, so a second toggle brings
  // the first state back.
  f->RDBDNavigatorButtonsButtonClick(15);
  EXPECT_EQ(f->cxStdRGrid->filterRowVisible(), row);
}

// The record grid's navigator steps through its rows and tells where it stands.
TEST_F(StdDevAraclar, TheRecordGridNavigatorStepsAndCounts) {
  auto* f = ac();
  ASSERT_TRUE(f);
  // The model lives on the stack and the grid does not own it, so it is taken off the grid at the
  // end, before it is destroyed.
  QStandardItemModel m(3, 1);
  for (int r = 0; r < 3; ++r) m.setItem(r, 0, new QStandardItem(QString::number(r + 1)));
  m.setHeaderData(0, Qt::Horizontal, "NO");
  f->cxStdRGrid->setModel(&m);
  f->cxStdRGrid->setColumns({GridColumn{"NO", "No"}});
  auto* info = f->findChild<QLabel*>("RDBDNavigatorBilgi");
  ASSERT_TRUE(info);
  // The buttons are named by number: 0 first, 1 prior, 2 next, 3 last.
  auto press = [&](int i) {
    auto* a = f->findChild<QAction*>(QString("RDBDNavigatorGit%1").arg(i));
    ASSERT_TRUE(a);
    a->trigger();
  };
  press(3);  // last
  EXPECT_EQ(f->cxStdRGrid->currentRow(), 2);
  // The label counts from 1 and currentRow from 0, so row 2 is shown as 3 of 3.
  EXPECT_EQ(info->text(), "3 /  3");
  press(1);  // prior
  EXPECT_EQ(info->text(), "2 /  3");
  press(0);  // first
  press(1);  // prior at the first row stays
  EXPECT_EQ(info->text(), "1 /  3");
  press(2);  // next
  EXPECT_EQ(f->cxStdRGrid->currentRow(), 1);
  // Its filter row asks for a search.
  f->cxStdRGrid->setFilterRowVisible(true);
  ASSERT_TRUE(f->cxStdRGrid->header()->filterEditor(0));
  EXPECT_EQ(f->cxStdRGrid->header()->filterEditor(0)->placeholderText(), QStringLiteral("Aramak Için Buraya Yaziniz"));
  // Removing the rows from the model has to refresh the label by itself, with no button pressed.
  m.removeRows(0, 3);
  EXPECT_EQ(info->text(), "0 /  0");
  f->cxStdRGrid->setModel(nullptr);
}

// ---------------------------------------------------------------- forms of other parts

TEST_F(StdDevAraclar, ToolsOfFormsNotInTheProgramSaySoAndDocumentsStayInTheirFolder) {
  auto* f = ac();
  ASSERT_TRUE(f);
  // "Manual" opens the manual, whose table is made on its first opening.
  FormKaydet<TFManual>();
  QAction* manual = f->findChild<QAction*>("Manual1");
  ASSERT_TRUE(manual);
  host.clear();
  manual->trigger();
  QWidget* m = FormBul("FManual");
  EXPECT_TRUE(qobject_cast<TFManual*>(m)) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM sqlite_master WHERE name='MANUAL'"), 1);
  // The window is deleted directly here, so its question on closing is taken off first.
  if (auto* ml = TFormML::of(m)) ml->OnCloseQuery = nullptr;
  delete m;
  // An empty maker takes the manual off the register again. That register outlives this test.
  FormKaydet(QStringLiteral("TFManual"), {});

  // The text report designer opens on the list's SQL as its first line.
  QString first, title;
  host.clear();
  host.answer([&](QDialog* d) {
    // Title and first line are copied out while the dialog is there; both are compared after the
    // trigger has returned.
    title = d->windowTitle();
    if (auto* mm = d->findChild<QPlainTextEdit*>(QStringLiteral("MM"))) first = mm->document()->firstBlock().text();
    return int(QDialog::Rejected);
  });
  f->ARaporlama->trigger();
  EXPECT_EQ(title, QStringLiteral("Rapor Tasarim ")) << host.texts().join(" | ").toStdString();
  // The list's SQL is its own command text if it has one, and otherwise the select composed from
  // its table.
  EXPECT_EQ(first, f->tGrid->CommandText.trimmed().isEmpty() ? f->tGrid->ComposeSelect() : f->tGrid->CommandText);

  // A record key that looks like a path makes one folder under the form's documents.
  FormKaydet(QStringLiteral("TFStdBelge"), [] { return new QWidget; });
  f->tGrid->Close();
  // Every row gets "../x/y" in its NO column, which the folder is named after. The dataset is
  // closed before its table is changed and opened after.
  f->tGrid->eTableName = QStringLiteral("(SELECT '../x/y' AS NO, * FROM KART) K");
  f->tGrid->Open();
  host.clear();
  f->ABelgeler->trigger();
  QWidget* belge = FormBul("FStdBelge");
  ASSERT_TRUE(belge) << host.texts().join(" | ").toStdString();
  const QString klasor = belge->property("HedefDizin").toString();
  // "../x/y" becomes the single name "__x_y". With slashes and dots kept, the path would lead out
  // of the form's own folder.
  EXPECT_TRUE(klasor.endsWith(QStringLiteral("/BELGELER/") + f->objectName() + QStringLiteral("/__x_y/"))) << klasor.toStdString();
  EXPECT_TRUE(QDir(klasor).exists());
  EXPECT_EQ(belge->property("HdfFilterFileExt").toString(), QString());
  // Deleted so that the next FormBul finds the window opened for the next key and not this one.
  delete belge;
  // The folder name follows the one rule of names made of data, as an export's file does.
  f->tGrid->Close();
  f->tGrid->eTableName = QStringLiteral("(SELECT 'Kasa: 1.' AS NO, * FROM KART) K");
  f->tGrid->Open();
  f->ABelgeler->trigger();
  belge = FormBul("FStdBelge");
  ASSERT_TRUE(belge) << host.texts().join(" | ").toStdString();
  // In "Kasa: 1." the colon turns into an underscore and the dot at the end is dropped, which
  // gives "Kasa_ 1".
  EXPECT_TRUE(belge->property("HedefDizin").toString().endsWith(QStringLiteral("/BELGELER/") + f->objectName() +
                                                                QStringLiteral("/Kasa_ 1/")))
      << belge->property("HedefDizin").toString().toStdString();
  delete belge;
  // Registers the real documents window in place of the plain widget used above.
  FormKaydet<TFStdBelge>();

  // With the documents window in the program, "&Belgeler" opens it without a word.
  host.clear();
  f->ABelgeler->trigger();
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();
  auto* pencere = qobject_cast<TFStdBelge*>(FormBul("FStdBelge"));
  ASSERT_TRUE(pencere);
  EXPECT_TRUE(pencere->isVisible());
  delete pencere;
}

}  // namespace

#include "StdDevAraclarTest.moc"
