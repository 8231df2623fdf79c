// The older standard form over a company database: its definition file, the column
// filters as SQL (golden on SQL Server, rows on SQLite), tabs, the extra filter, the
// search box and the life cycle, driven by keys through the scripted dialog host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include "core/audit/AuditLog.h"
#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/DDSetModel.h"
#include "core/data/DDTransaction.h"
#include "core/data/FieldBinder.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/rights/Rights.h"
#include "forms/std/StdDev.h"
#include "platform/os/TextFile.h"
#include "reports/dialogs/RPFSec.h"
#include <QListWidget>
#include <QMenuBar>
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/sql/SqlRoutines.h"
#include "core/textreport/TextReport.h"
#include "core/util/Utils.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Clock.h"
#include "platform/os/Paths.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/ActionGuard.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/YazilanMetinler.h"

namespace {

// The close question is answered with plain result numbers: 6 here means store the pending change,
// and the same test later answers 7 to drop it. Other questions in these tests take
// QMessageBox::Yes, which is a different number (0x4000).
constexpr int mrYes = 6;

// A list of products with text, integer, decimal, date-time and lookup columns.
class TFUrunAdo : public TFStdAdo {
  Q_OBJECT
 public:
  // The flag decides whether Panel3 gets a control of its own. With edKODU on it the form keeps
  // its record page and Sayfa() can be 1; without it the page is dropped and records are edited in
  // the grid, so a test that needs the record page must pass true.
  explicit TFUrunAdo(bool kayitSayfasi = false) {
    setObjectName(QStringLiteral("FUrunAdo"));
    setWindowTitle(QString::fromUtf8("Ürün Listesi"));
    tDBG->eTableName = QStringLiteral("URUN");
    // A fixed order by key is what lets the tests compare whole lists such as K1 to K6, and it is
    // the order a second title click has to return to.
    tDBG->eOrder = QStringLiteral("URUNID");
    tDBG->AddField(QStringLiteral("URUNID"), ftInteger);
    // Required is what puts KODU under "Zorunlu Alanlar" when the form writes its first definition
    // file; none of the other fields carries it.
    tDBG->AddField(QStringLiteral("KODU"), ftWideString, 20)->Required = true;
    tDBG->AddField(QStringLiteral("ADI"), ftWideString, 50)->DisplayLabel = QString::fromUtf8("Ürün Adı");
    tDBG->AddField(QStringLiteral("ADET"), ftInteger);
    tDBG->AddField(QStringLiteral("FIYAT"), ftBCD, 2);
    tDBG->AddField(QStringLiteral("TARIH"), ftDateTime);
    tDBG->AddField(QStringLiteral("SEHIR"), ftWideString, 20);
    // MADI1 and MADI2 belong together for the filter: a text typed for MADI1 is searched in both,
    // joined with OR. So "ali" also finds K2, whose MADI1 is Can but whose MADI2 is Ali Rıza.
    tDBG->AddField(QStringLiteral("MADI1"), ftWideString, 30);
    tDBG->AddField(QStringLiteral("MADI2"), ftWideString, 30);
    tDBG->AddField(QStringLiteral("GRUPID"), ftInteger);
    // URUN has no such column; the name comes from GRUP through GRUPID. A filter on it must
    // therefore become a subselect on GRUP, and a title click on it must leave the order alone.
    tDBG->AddField(QStringLiteral("GRUPADI"), ftWideString, 30, fkLookup);
    tGRUP = new TDDSet(this);
    tGRUP->eTableName = QStringLiteral("GRUP");
    LookupTanimla(QStringLiteral("GRUPADI"),
                  {QStringLiteral("GRUPID"), QStringLiteral("GRUPID"), QStringLiteral("GRUPADI"), tGRUP});
    if (kayitSayfasi) {
      auto* lay = new QVBoxLayout(Panel3);
      edKODU = new QLineEdit(Panel3);
      edKODU->setObjectName(QStringLiteral("edKODU"));
      lay->addWidget(edKODU);
      (new FieldBinder(tDBG, this))->bind(edKODU, QStringLiteral("KODU"));
    }
  }
  TDDSet* tGRUP;
  // Stays null unless the form was built with the record page, so tests that type into it
  // construct TFUrunAdo(true) or the detail form.
  QLineEdit* edKODU = nullptr;
};

// A second form of its own name, for what one form's file must not do to another.
class TFIkinciAdo : public TFStdAdo {
  Q_OBJECT
 public:
  // Declares no fields, so the dataset learns them when it opens. That makes this form the check
  // for filters that must be composed before any field is known. Its file is "FIkinciA", since
  // eight characters of the object name are used.
  TFIkinciAdo() {
    setObjectName(QStringLiteral("FIkinciAdo"));
    setWindowTitle(QStringLiteral("Ikinci"));
    tDBG->eTableName = QStringLiteral("URUN");
    tDBG->eOrder = QStringLiteral("URUNID");
  }
};

// The product list with its movements on the detail page and its lines on the record page
// (a batch held on the form until the record is saved).
class TFUrunDetayAdo : public TFUrunAdo {
  Q_OBJECT
 public:
  TFUrunDetayAdo() : TFUrunAdo(true) {
    // Replaces the name the base constructor set, which gives this form its own definition file,
    // FUrunDet.tnm. It must happen before the form shows, as the file is looked up by this name.
    setObjectName(QStringLiteral("FUrunDet"));
    tHAR = new TDDSet(this);
    tHAR->setObjectName(QStringLiteral("tHAR"));
    tHAR->eTableName = QStringLiteral("HAREKET");
    tHAR->eOrder = QStringLiteral("HAREKETID");
    cxDBD->setModel(new DDSetModel(tHAR, this));
    tSATIR = new TDDSet(this);
    tSATIR->setObjectName(QStringLiteral("tSATIR"));
    tSATIR->eTableName = QStringLiteral("URUNSATIR");
    tSATIR->eOrder = QStringLiteral("SATIRID");
    batch = new TDDTransaction(this);
    // With cached updates a Post on tSATIR keeps the line in memory, and the lines go to the
    // database together with the record when that is saved. The tests rely on this: two posted
    // lines leave URUNSATIR empty if the save fails.
    batch->SetCachedUpdates(true);
    batch->AddDataSet(tSATIR);
    cxRDBD->setModel(new DDSetModel(tSATIR, this));
  }
  TDDSet *tHAR, *tSATIR;
  TDDTransaction* batch;
};

// Gives each test a small product database and the helpers that write a definition file, show a
// form, type a filter and read back the listed codes. The usual order is tanim, then goster,
// because the form reads its file while it is being shown; a tanim call after that does not reach
// a form already on screen.
class StdAdo : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    SqlExec(db(), QStringLiteral("CREATE TABLE GRUP (GRUPID INTEGER PRIMARY KEY, GRUPADI TEXT COLLATE TURKISH_CI_AS)"));
    SqlExec(db(), QString::fromUtf8("INSERT INTO GRUP VALUES (1,'İçecek'),(2,'Yiyecek')"));
    // Text columns carry a Turkish case-insensitive collation, so lists sort Armut, Ayran, ayva,
    // and a lower-case text typed in a filter or in the search box is expected to find a
    // capitalised value.
    SqlExec(db(), QStringLiteral("CREATE TABLE URUN (URUNID INTEGER PRIMARY KEY, KODU TEXT COLLATE TURKISH_CI_AS, "
                                 "ADI TEXT COLLATE TURKISH_CI_AS, ADET INTEGER, FIYAT NUMERIC(18,2), TARIH DATETIME, "
                                 "SEHIR TEXT COLLATE TURKISH_CI_AS, MADI1 TEXT COLLATE TURKISH_CI_AS, "
                                 "MADI2 TEXT COLLATE TURKISH_CI_AS, GRUPID INTEGER)"));
    // The rows are picked to tell near misses apart. K1, K2 and K4 share 15 March at midnight,
    // 14:30 and 23:59, so a whole-day filter finds three and an exact one finds K1. Prices 12.5
    // and 12.55 separate a rounded compare from an exact one, the O' values need their quote
    // doubled, and K5 has no date, no group and a city that looks like a number.
    SqlExec(db(), QString::fromUtf8(
                      "INSERT INTO URUN VALUES "
                      "(1,'K1','Ayran',3,12.5,'2026-03-15 00:00:00','ANKARA','Ali','Veli',1),"
                      "(2,'K2','O''Brien Çay',5,12.55,'2026-03-15 14:30:00','O''Hara','Can','Ali Rıza',1),"
                      "(3,'K3','ayva',7,20,'2026-03-14 09:00:00','İZMİR','Cem',NULL,2),"
                      "(4,'K4','Börek',12,7.25,'2026-03-15 23:59:00','ANKARA','Deniz','Eda',2),"
                      "(5,'K5','Armut',1,3,NULL,'12','Ece',NULL,NULL),"
                      "(6,'K6','Elma',9,4.5,'2026-02-01 10:00:00','İZMİR','Ali','Fatma',2)"));
    // Used to compose conditions as text, so the SQL Server form can be compared without a server;
    // the lists themselves run on SQLite.
    mssql = SqlDialect::create(SqlEngine::SqlServer);
    // The typed texts and several expected captions are Turkish, such as "12,5" with a decimal
    // comma. The default locale is global to the process, so TearDown sets it back to C.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  }
  void TearDown() override {
    // Guarded pointers, because deleting one form may take another of the collected ones with it;
    // a plain pointer would then dangle, while a QPointer turns null and is skipped below.
    QList<QPointer<TFStdAdo>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TFStdAdo*>(w)) forms << f;
    for (const auto& f : forms) {
      if (!f) continue;
      // A form left with a pending change must not ask about it on the way out.
      f->ML->OnCloseQuery = nullptr;
      // Forms go before the base fixture is taken down, since their datasets still use its
      // database.
      delete f.data();
    }
    flushDeletes();
    QLocale::setDefault(QLocale::c());
    StdDevFixture::TearDown();
  }

  QString tnm(const QString& name = QStringLiteral("FUrunAdo")) const {
    // Found however the form spelled it.
    return Paths::local(QStringLiteral("Tnm\\") + name + QStringLiteral(".tnm"));
  }
  // A definition file written before the form first shows.
  void tanim(const QList<QStringList>& rows, const QString& name = QStringLiteral("FUrunAdo")) {
    // The folder has to exist first, as the file is written before any form has run.
    QDir().mkpath(home.file(QStringLiteral("Tnm")));
    IniFile ini(tnm(name));
    ini.load();
    // The default columns are added just when the file has no column section yet. A second call
    // therefore adds to what an earlier one wrote, which the detail tests use after their SetUp,
    // while a test that brings its own columns writes "Alanlar" itself. The order here is the
    // grid's column order: KODU is 0, ADI 1, GRUPADI 5, MADI1 6.
    if (!ini.sectionExists(QStringLiteral("Alanlar")))
      for (const char* f : {"KODU=Kod,60", "ADI=Adı,120", "ADET=Adet,50", "FIYAT=Fiyat,60", "TARIH=Tarih,90", "GRUPADI=Grup,80",
                            "MADI1=İsim,80"}) {
        const QString kv = QString::fromUtf8(f);
        // Splits at the first equals sign: "KODU=Kod,60" gives the key KODU and the value
        // "Kod,60", which the form reads as caption and width.
        ini.writeString(QStringLiteral("Alanlar"), kv.section('=', 0, 0), kv.section('=', 1));
      }
    // Each row is section, key, value, in that order, and must hold all three, since the list is
    // indexed without a check.
    for (const QStringList& r : rows) ini.writeString(r[0], r[1], r[2]);
    // ASSERT leaves this helper but not the calling test, which would go on with the old file
    // after a failed save.
    ASSERT_TRUE(ini.save());
  }
  template <class T = TFUrunAdo>
  T* goster(T* f = nullptr) {
    // With no form passed a default one is built. Tests that must set something before the first
    // list, such as AP or the window size, build the form themselves and pass it in.
    if (!f) f = new T;
    f->show();
    f->activateWindow();
    // Key events and focus depend on the window being active, so the helper waits for it. EXPECT
    // is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    return f;
  }
  static QStringList kodlar(TFStdAdo* f) {
    QStringList out;
    TDDSet* ds = f->ListeVeriSeti();
    // Reads by row number instead of stepping the current record, so tests can look at the list
    // between two cursor moves. On a list read in windows this walks through all the windows.
    for (int r = 0; r < ds->RecordCount(); ++r) out << ds->RowValue(r, ds->FieldByName("KODU")->Index()).toString();
    return out;
  }
  QStringList filtrele(TFStdAdo* f, const QString& field, const QString& text) {
    // All filter edits are emptied first, the date one included, so the result shows the effect of
    // this one text and not of what an earlier case typed.
    for (QLineEdit* e : f->PFilter->findChildren<QLineEdit*>()) e->clear();
    QLineEdit* e = f->FiltreEdit(field);
    EXPECT_TRUE(e) << field.toStdString();
    if (!e) return {};
    e->setText(text);
    // Called directly and not through a key; the route by Enter has its own keyboard test.
    f->Filitrele();
    return kodlar(f);
  }

  std::unique_ptr<SqlDialect> mssql;
};

// ---------------------------------------------------------------- definition file

TEST_F(StdAdo, AMissingDefinitionFileIsWrittenFromTheGridAndAnEditedOneIsUsedNextTime) {
  auto* f = goster();
  ASSERT_TRUE(QFile::exists(tnm()));
  {
    IniFile ini(tnm());
    ASSERT_TRUE(ini.load());
    // The columns follow the order in which the constructor added the fields, with the lookup
    // among them.
    EXPECT_EQ(ini.keys("Alanlar"), QStringList({"URUNID", "KODU", "ADI", "ADET", "FIYAT", "TARIH", "SEHIR", "MADI1", "MADI2",
                                                "GRUPID", "GRUPADI"}));
    // The caption is the field's DisplayLabel, not its name, and the 50-character field is written
    // with a width of 300.
    EXPECT_EQ(ini.readString("Alanlar", "ADI"), QString::fromUtf8("Ürün Adı,300"));
    EXPECT_EQ(ini.keys("Zorunlu Alanlar"), QStringList({"KODU"}));
    // Nothing else is read, so nothing else is written on the first pass.
    EXPECT_FALSE(ini.sectionExists(QString::fromUtf8("Başlık")));
  }
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2", "K3", "K4", "K5", "K6"}));
  // The form must go before the file is edited: a new form has to read the changed file from the
  // start.
  delete f;

  {
    IniFile ini(tnm());
    ASSERT_TRUE(ini.load());
    // The whole section is dropped, not just overwritten, or the eleven keys of the first pass
    // would stay as columns beside the new ones.
    ini.eraseSection("Alanlar");
    // The four entries cover the ways a value can be odd: a width that is no number, a second
    // comma, a number with no caption, and a field the list does not have.
    ini.writeString("Alanlar", "ADI", QStringLiteral("Ad,abc"));
    ini.writeString("Alanlar", "KODU", QStringLiteral("Kod, Kısa,70"));
    ini.writeString("Alanlar", "FIYAT", QStringLiteral("80"));
    ini.writeString("Alanlar", "YOKALAN", QStringLiteral("Yok,40"));
    ASSERT_TRUE(ini.save());
  }
  f = goster();
  const QList<GridColumn> cols = f->cxDBG->columns();
  ASSERT_EQ(cols.size(), 4);
  struct Beklenen {
    const char* alan;
    // A null or zero here would be read by the loop; for KODU the 0 means that its width is
    // checked separately below, and the empty caption of FIYAT is a real expectation, as "80"
    // alone is taken as the width.
    const char* baslik;
    int genislik;
  } const beklenen[] = {{"ADI", "Ad", 30}, {"KODU", "Kod", 0}, {"FIYAT", "", 80}, {"YOKALAN", "Yok", 40}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cols[i].fieldName, beklenen[i].alan);
    EXPECT_EQ(cols[i].caption, QString::fromUtf8(beklenen[i].baslik)) << i;
    if (beklenen[i].genislik) EXPECT_EQ(cols[i].width, beklenen[i].genislik) << i;
  }
  // "Kod, Kısa,70": split at the first comma, so " Kısa,70" is no number.
  EXPECT_EQ(cols[1].width, 30);
  // A column whose field is gone is a disabled placeholder, not a crash.
  ASSERT_TRUE(f->FiltreEdit("YOKALAN"));
  // The column is still shown, but its filter edit is disabled, so no condition can be built on a
  // field that does not exist.
  EXPECT_FALSE(f->FiltreEdit("YOKALAN")->isEnabled());
  EXPECT_TRUE(f->DBGKolonlar[3].yerTutucu);
  EXPECT_TRUE(f->FiltreEdit("ADI")->isEnabled());
  // The second pass reads the rest and writes its defaults back.
  IniFile ini(tnm());
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString(QString::fromUtf8("Başlık"), QString::fromUtf8("Liste Başlığı")), QString::fromUtf8("Ürün Listesi"));
  EXPECT_EQ(ini.readString("Genel", "Listeden Bilgi Girilemesin"), "0");
  EXPECT_EQ(f->Panel1->title(), QString::fromUtf8("Ürün Listesi"));
  // The search box starts on the first column of the file, which is now ADI and no longer KODU.
  EXPECT_EQ(f->LBul->text(), "ADI");
}

TEST_F(StdAdo, AWindowsMadeFileIsReadAndWrittenBackInItsCodePage) {
  QDir().mkpath(home.file("Tnm"));
  const QString text = QString::fromUtf8("[Alanlar]\r\nKODU=Kod,60\r\nADI=Ürün Adı Şekli,120\r\n[Başlık]\r\nListe Başlığı=Çeşitli Ürünler\r\n");
  // Written in capitals although the form is called FUrunAdo: where file names are case-sensitive
  // the form must still find this one and not start a second file.
  QFile out(home.file("Tnm/FURUNADO.TNM"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // Raw bytes without a byte order mark, so the reader has to recognise the code page from the
  // content.
  out.write(QByteArray(QStringEncoder("windows-1254").encode(text)));
  out.close();
  auto* f = goster();
  ASSERT_EQ(f->cxDBG->columns().size(), 2);
  EXPECT_EQ(f->cxDBG->columns()[1].caption, QString::fromUtf8("Ürün Adı Şekli"));
  EXPECT_EQ(f->Panel1->title(), QString::fromUtf8("Çeşitli Ürünler"));
  // The same file (however spelled) got the defaults, still in the Windows code page.
  EXPECT_FALSE(QFile::exists(home.file("Tnm/FUrunAdo.tnm")));
  QFile in(home.file("Tnm/FURUNADO.TNM"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  // The two checks work because the encodings differ in their bytes: Ü is the single byte DC in
  // windows-1254 and the pair C3 9C in UTF-8. The old caption must be there in the first form and
  // no Ü word in the second.
  EXPECT_TRUE(bytes.contains(QByteArray(QStringEncoder("windows-1254").encode(QString::fromUtf8("Ürün Adı Şekli")))));
  EXPECT_TRUE(bytes.contains("Listeden Bilgi Girilemesin=0"));
  EXPECT_FALSE(bytes.contains(QString::fromUtf8("Ürün").toUtf8()));
}

TEST_F(StdAdo, TheGenericFormNamesItsFileAfterItsCaptionButKeepsItsCreationKeysByName) {
  auto* f = new TFIkinciAdo;
  // FGeneric is the name that makes the form use its caption for the file. Both names are set
  // before showing, as "Geçici Liste" must already be there when it is cut to its first eight
  // characters, "Geçici L".
  f->setObjectName("FGeneric");
  f->setWindowTitle(QString::fromUtf8("Geçici Liste"));
  goster(f);
  EXPECT_TRUE(QFile::exists(home.file(QString::fromUtf8("Tnm/Geçici L.tnm"))));
  IniFile byName(tnm("FGeneric"));
  ASSERT_TRUE(byName.load());
  // The row limit is kept under the object name and the columns under the caption, so one generic
  // form ends up with two files.
  EXPECT_TRUE(byName.valueExists("Max", QString::fromUtf8("Açılırken Max Kayıt")));
  EXPECT_FALSE(byName.sectionExists("Alanlar"));
}

// ---------------------------------------------------------------- column filters

TEST_F(StdAdo, ColumnFiltersBecomeTheListsConditions) {
  // The first key turns the date filter on. The second says the field holds times, which makes the
  // condition cut the time off the column before comparing; the next test leaves it out.
  tanim({{"Genel", "Tarih Filitresi Aktif", "1"}, {"Genel", QString::fromUtf8("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"), "1"}});
  auto* f = new TFUrunAdo;
  f->AP = 1;  // no date picked for the first list
  goster(f);
  // Each text is checked twice, as SQL Server text and as rows from SQLite. "12,5" becomes 12.5
  // and finds K1 alone, as K2 costs 12.55; "<12.55" then keeps K1 and drops K2. An empty golden
  // means the text could not be read, so no condition is added and all six rows stay.
  struct Case {
    const char* field;
    const char* text;
    const char* golden;  // SQL Server form
    QStringList rows;    // on SQLite
  } const cases[] = {
      {"ADET", ">=5", "[ADET]  >= 5", {"K2", "K3", "K4", "K6"}},
      {"ADET", "abc", "", {"K1", "K2", "K3", "K4", "K5", "K6"}},
      {"ADI", "A", "[ADI] LIKE 'A%'", {"K1", "K3", "K5"}},
      {"ADI", "=ayran", "[ADI]  = 'ayran'", {"K1"}},
      {"ADI", "O'Brien", "[ADI] LIKE 'O''Brien%'", {"K2"}},
      {"FIYAT", "12,5", "[FIYAT]  = 12.5", {"K1"}},
      {"FIYAT", "<12.55", "[FIYAT]  < 12.55", {"K1", "K4", "K5", "K6"}},
      {"FIYAT", "on iki", "", {"K1", "K2", "K3", "K4", "K5", "K6"}},
      {"TARIH", "15.03.2026", "CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME)  = '2026-03-15'", {"K1", "K2", "K4"}},
      {"TARIH", ">=14.03.2026", "CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME)  >= '2026-03-14'", {"K1", "K2", "K3", "K4"}},
      {"GRUPADI", "iç", "(GRUPID IN (SELECT GRUPID FROM GRUP WHERE [GRUPADI] LIKE 'iç%'))", {"K1", "K2"}},
      {"MADI1", "ali", "([MADI1] LIKE '%ali%' OR [MADI2] LIKE '%ali%')", {"K1", "K2", "K6"}},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    bool bad = false;
    // KolonKosulu composes and reports through the flag but does not touch the list, so it can be
    // asked in the SQL Server dialect while filtrele below runs the same text on SQLite.
    EXPECT_EQ(f->KolonKosulu(c.field, text, *mssql, &bad), QString::fromUtf8(c.golden)) << c.field << " " << c.text;
    // The flag must be set exactly when the condition came back empty.
    EXPECT_EQ(bad, QByteArray(c.golden).isEmpty()) << c.text;
    EXPECT_EQ(filtrele(f, c.field, text), c.rows) << c.field << " " << c.text;
    // A text that added nothing is marked on its edit.
    EXPECT_EQ(f->FiltreEdit(c.field)->property("okunamadi").toBool(), bad) << c.text;
  }
  // The WHERE the list used, the designed filter first.
  filtrele(f, "ADET", ">=5");
  EXPECT_EQ(f->AllFilter, "[ADET]  >= 5");
}

TEST_F(StdAdo, ADateWithoutTimeMatchesOnlyMidnightAndTheSameFilterDoesNotReopen) {
  tanim({{"Genel", "Tarih Filitresi Aktif", "1"}});
  auto* f = new TFUrunAdo;
  f->AP = 1;
  goster(f);
  bool bad = false;
  // Without the time key the column is compared as it is. K2 at 14:30 and K4 at 23:59 do not equal
  // midnight, so K1 is the one row left of that day.
  EXPECT_EQ(f->KolonKosulu("TARIH", "15.03.2026", *mssql, &bad), "[TARIH]  = '2026-03-15'");
  EXPECT_EQ(filtrele(f, "TARIH", "15.03.2026"), QStringList({"K1"}));
  int opens = 0;
  // Counting opens shows what the row list cannot: a repeated filter would give the same rows
  // whether or not it went to the database again.
  f->tDBG->AfterOpen = [&](TDDSet&) { ++opens; };
  f->Filitrele();
  f->Filitrele();
  EXPECT_EQ(opens, 0);
  f->FiltreEdit("TARIH")->setText("<15.03.2026");
  f->Filitrele();
  // A changed text gives a changed statement and just one open. K5 has no date, and a null does
  // not satisfy the comparison, so it is missing besides the rows of the 15th.
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(kodlar(f), QStringList({"K3", "K6"}));
}

// The column filters read the table of typed texts as every other place does; a text that
// is none adds no condition and is marked.
TEST_F(StdAdo, ColumnFiltersReadTypedDatesAndNumbersAsEverywhere) {
  // The table of typed dates was made for a given today, so the clock must stand on that day
  // before the texts are read.
  Clock::set(YazilanMetinler::kBugun);
  tanim({});
  auto* f = new TFUrunAdo;
  f->AP = 1;
  goster(f);
  for (const YazilanMetinler::Tarih& c : YazilanMetinler::kTarihler) {
    const QString text = QString::fromUtf8(c.yazilan);
    bool bad = false;
    const QString kosul = f->KolonKosulu("TARIH", text, *mssql, &bad);
    // An invalid date in the table marks a text that must be refused; the condition is then
    // expected to be empty as well.
    EXPECT_EQ(bad, !c.tarih.isValid()) << c.yazilan;
    // A short text is a moment: the date at midnight.
    const QString literal = text.trimmed().size() < 6 ? mssql->dateTimeLiteral(QDateTime(c.tarih, QTime(0, 0)))
                                                      : mssql->dateLiteral(c.tarih);
    EXPECT_EQ(kosul, c.tarih.isValid() ? "[TARIH]  = " + literal : QString()) << c.yazilan;
  }
  // Here a null sql plays the part of the invalid date. The literal in the table is what must
  // follow the equals sign, with its two spaces.
  for (const YazilanMetinler::Sayi& c : YazilanMetinler::kSayilar) {
    bool bad = false;
    const QString kosul = f->KolonKosulu("FIYAT", QString::fromUtf8(c.yazilan), *mssql, &bad);
    EXPECT_EQ(bad, c.sql == nullptr) << c.yazilan;
    EXPECT_EQ(kosul, c.sql ? QStringLiteral("[FIYAT]  = ") + QString::fromLatin1(c.sql) : QString()) << c.yazilan;
  }
  // A whole-number column takes a typed thousand and refuses a fraction.
  bool bad = false;
  // In Turkish style the dot groups thousands, so "1.000" is 1000. "1.000,50" reads as a thousand
  // and a half, which a whole-number column cannot hold, so it adds no condition at all and is not
  // rounded.
  EXPECT_EQ(f->KolonKosulu("ADET", "1.000", *mssql, &bad), "[ADET]  = 1000");
  EXPECT_EQ(f->KolonKosulu("ADET", "1.000,50", *mssql, &bad), "");
  EXPECT_TRUE(bad);
  // The clock is set through a static call and outlives the form, so the table's day must not stay
  // on for the next test.
  Clock::set({});
}

TEST_F(StdAdo, TheRowLimitIsLiftedByAColumnConditionAndComesBackWhenCleared) {
  tanim({{"Max", QString::fromUtf8("Açılırken Max Kayıt"), "2"}});
  auto* f = goster();
  // The limit from the file arrives in the dataset as text, and an empty text means no limit, as
  // the check after the filter shows.
  EXPECT_EQ(f->tDBG->eTop, "2");
  EXPECT_TRUE(f->SonSorgu.contains("TOP 2")) << f->SonSorgu.toStdString();
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2"}));
  EXPECT_EQ(f->LCount->text(), QString::fromUtf8("İlk 2 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
  // "%" matches each filled KODU, so it narrows nothing; it serves as the user's way to ask for
  // the whole list. Any condition on a column lifts the limit: 2 rows become 6.
  EXPECT_EQ(filtrele(f, "KODU", "%"), QStringList({"K1", "K2", "K3", "K4", "K5", "K6"}));
  EXPECT_EQ(f->tDBG->eTop, "");
  EXPECT_EQ(f->LCount->text(), QString::fromUtf8("Toplam : 6 Kayıt"));
  // Clearing the filters also lists again, so the limit is back in the statement without a further
  // step: 6 rows become 2.
  f->SBSil->click();
  EXPECT_EQ(f->tDBG->eTop, "2");
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2"}));
}

// A list without designed fields has none until it opens: the texts of its filter edits
// (the date filter's today on the first show) must still reach its first statement.
TEST_F(StdAdo, TheFirstListOfAFormWithoutDesignedFieldsKeepsItsFilters) {
  tanim({{"Genel", "Tarih Filitresi Aktif", "1"},
         {"Genel", QString::fromUtf8("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"), "1"}},
        "FIkinciA");
  // The file was written under "FIkinciA", the first eight characters of FIkinciAdo; under the
  // full name it would not be found and the date filter would stay off.
  auto* f = goster<TFIkinciAdo>();
  EXPECT_EQ(f->FiltreEdit("TARIH")->text(), "15.03.2026");
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2", "K4"}));
  // Compared as a whole, since a lost filter would otherwise just look like a longer list. The
  // date is written with its midnight time here, while a column known as a date-time field gives
  // the short form in the tests above.
  EXPECT_EQ(f->SonSorgu, "SELECT  * FROM [URUN] WITH(NOLOCK )  WHERE ( (CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME)  "
                         "= '2026-03-15 00:00:00') ) ORDER BY URUNID ");

  // The same on a form set up by hand, its list closed when the text is typed.
  auto* g = new TFIkinciAdo;
  g->AP = 1;  // no date of today
  // Does by hand what showing does, but stops before the list opens. The column file has to be
  // read before FiltreEdit can return an edit.
  g->FormCreate();
  g->AlanlariOku();
  ASSERT_FALSE(g->ListeVeriSeti()->Active());
  g->FiltreEdit("ADI")->setText("A");
  g->Filitrele();
  EXPECT_EQ(g->ListeVeriSeti()->ComposeSelect(),
            "SELECT  * FROM [URUN] WITH(NOLOCK )  WHERE ( ([ADI] LIKE 'A%') ) ORDER BY URUNID ");
  EXPECT_EQ(kodlar(g), QStringList({"K1", "K3", "K5"}));
  // The typed condition reached the statement without being stored in eFilter, so clearing the
  // edit is enough to be rid of it.
  EXPECT_EQ(g->ListeVeriSeti()->eFilter, "");
  delete g;
}

// The row limit and the windows together: TOP from the limit, the windows' own paging.
TEST_F(StdAdo, AListReadInWindowsKeepsItsRowLimit) {
  tanim({{"Max", QString::fromUtf8("Açılırken Max Kayıt"), "3"}}, "FIkinciA");
  auto* f = new TFIkinciAdo;
  // Set before the form shows, because the first open already has to read in windows.
  f->tDBG->eWindowRows = 2;
  f->tDBG->eWindowsKept = 1;
  goster(f);
  EXPECT_TRUE(f->tDBG->Windowed());
  // The statement kept for the user names the limit of 3 and nothing of the windows, although the
  // rows are fetched two at a time.
  EXPECT_EQ(f->SonSorgu, "SELECT TOP 3  * FROM [URUN] WITH(NOLOCK )  ORDER BY URUNID ");
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2", "K3"}));
  EXPECT_EQ(f->LCount->text(), QString::fromUtf8("İlk 3 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
  EXPECT_EQ(filtrele(f, "KODU", "%").size(), 6);
  EXPECT_TRUE(f->tDBG->Windowed());
  // One window kept besides the cursor's makes two windows of 2 rows, hence at most 4 of the 6
  // rows in memory even after all were read.
  EXPECT_LE(f->tDBG->RowsHeld(), 4);  // the cursor's window and one more
}

TEST_F(StdAdo, ATitleClickSortsByThatColumnAndASecondOneReturnsToTheDesignedOrder) {
  tanim({});
  auto* f = goster();
  // Title clicks work as a switch on one column: the first sorts by it, a second on the same
  // column restores the designed order, and a click on another column moves the sort and the
  // colour there.
  f->DBGTitleClick("ADI");
  EXPECT_EQ(f->tDBG->eOrder, "ADI");
  EXPECT_EQ(f->DBGKolonlar[1].renk, AdoRenk::Siralama);
  EXPECT_EQ(kodlar(f).first(), "K5");  // Armut
  f->DBGTitleClick("ADET");
  // The column sorted before must lose its colour, or two columns would look sorted.
  EXPECT_EQ(f->DBGKolonlar[1].renk, AdoRenk::Pencere);
  // Ascending by ADET: 1, 3, 5, 7, 9, 12.
  EXPECT_EQ(kodlar(f), QStringList({"K5", "K1", "K2", "K3", "K6", "K4"}));
  f->DBGTitleClick("ADET");
  EXPECT_EQ(f->tDBG->eOrder, "URUNID");
  // A lookup column does not sort, and keeps its colour.
  f->DBGTitleClick("GRUPADI");
  EXPECT_EQ(f->tDBG->eOrder, "URUNID");
  // Index 5 is GRUPADI in the default columns. A list cannot be ordered by it in SQL, since URUN
  // has no such column.
  EXPECT_EQ(f->DBGKolonlar[5].renk, AdoRenk::Lookup);
}

// ---------------------------------------------------------------- tabs and the extra filter

TEST_F(StdAdo, TabsFromKeysQuoteTheirValuesAndANumericValueGoesUnquoted) {
  const QString sec = "Ilk Formdaki Tab Ayarlari";
  // In a tab value a single colon separates the value from its caption, and a double colon asks
  // for the value without quotes. That is granted just for a number: "12:: On iki" gives SEHIR=12,
  // while "1 OR 1=1:: sneaky" is no number and stays a quoted text that matches no city.
  tanim({{sec, "Tab de kullanilacak Alan", "SEHIR"}, {sec, "1", "ANKARA"}, {sec, "2", "O'Hara: with a quote"}, {sec, "3", "12:: On iki"},
         {sec, "4", "1 OR 1=1:: sneaky"}});
  auto* f = goster();
  ASSERT_FALSE(f->TabG->isHidden());
  // Four keys and the tab for all rows, which the form adds in front as number 0.
  ASSERT_EQ(f->TabG->count(), 5);
  EXPECT_EQ(f->TabG->tabText(0), "&0 HEPSI");
  struct Case {
    int tab;
    const char* filter;
    QStringList rows;
  } const cases[] = {{1, "SEHIR='ANKARA'", {"K1", "K4"}},
                     {2, "SEHIR='O''Hara'", {"K2"}},
                     {3, "SEHIR=12", {"K5"}},
                     {4, "SEHIR='1 OR 1=1'", {}},
                     {0, "", {"K1", "K2", "K3", "K4", "K5", "K6"}}};
  // The form opens on tab 0, so the cases begin with 1 and end with 0. Selecting the tab already
  // current would send no signal, and going back at the end shows that the condition is really
  // removed. SEHIR=12 finds K5 because SQLite turns the number into text to compare it with a text
  // column.
  for (const Case& c : cases) {
    f->TabG->setCurrentIndex(c.tab);
    EXPECT_EQ(f->TabFilitresi, c.filter) << c.tab;
    EXPECT_EQ(kodlar(f), c.rows) << c.tab;
  }
}

// A date tab holds the whole day, rows with a time of day included, as in the newer form.
TEST_F(StdAdo, ADateTabListsTheRowsOfTheWholeDay) {
  const QString sec = "Ilk Formdaki Tab Ayarlari";
  tanim({{sec, "Tab de kullanilacak Alan", "TARIH"}, {sec, "1", "15.03.2026"}, {sec, "2", "14.03.2026"}});
  auto* f = goster();
  ASSERT_EQ(f->TabG->count(), 3);
  f->TabG->setCurrentIndex(1);
  // The times 00:00, 14:30 and 23:59 are all in, so the condition spans the day; no time key is
  // set in the file for this.
  EXPECT_EQ(kodlar(f), QStringList({"K1", "K2", "K4"}));
  f->TabG->setCurrentIndex(2);
  EXPECT_EQ(kodlar(f), QStringList({"K3"}));
}

TEST_F(StdAdo, OnlyTheWordHepsiClearsTheTabConditionAsInTheNewerForm) {
  const QString sec = "Ilk Formdaki Tab Ayarlari";
  // Two of the values merely begin like the words that stand for all rows and must stay ordinary
  // values. "Hepsi" in mixed case and "all" before its colon do mean all rows.
  tanim({{sec, "Tab de kullanilacak Alan", "SEHIR"}, {sec, "1", "ALLIANZ"}, {sec, "2", "HEPSIBURADA"}, {sec, "3", "ANKARA"},
         {sec, "4", QString::fromUtf8("Hepsi")}, {sec, "5", "all: every row"}});
  auto* f = goster();
  ASSERT_EQ(f->TabG->count(), 6);
  struct Case {
    int tab;
    const char* filter;
    QStringList rows;
  } const cases[] = {{3, "SEHIR='ANKARA'", {"K1", "K4"}},
                     {1, "SEHIR='ALLIANZ'", {}},
                     {2, "SEHIR='HEPSIBURADA'", {}},
                     {4, "", {"K1", "K2", "K3", "K4", "K5", "K6"}},
                     {3, "SEHIR='ANKARA'", {"K1", "K4"}},
                     {5, "", {"K1", "K2", "K3", "K4", "K5", "K6"}}};
  // A city tab comes before each of the two clearing tabs, so an empty TabFilitresi there is a
  // change and not a leftover from the start.
  for (const Case& c : cases) {
    f->TabG->setCurrentIndex(c.tab);
    EXPECT_EQ(f->TabFilitresi, c.filter) << c.tab;
    EXPECT_EQ(kodlar(f), c.rows) << c.tab;
  }
}

// A query may fill the tabs if it is one SELECT. A query without rows gives no tabs, not even the
// one for all rows, and the bar is hidden; a DELETE or a second statement is not run, which the
// row count at the end proves.
TEST_F(StdAdo, TabsFromAQueryRunOnlyForASingleSelect) {
  const QString sec = "Ilk Formdaki Tab Ayarlari";
  struct Case {
    const char* sql;
    QStringList tabs;
  } const cases[] = {
      {"SELECT DISTINCT SEHIR FROM URUN WHERE SEHIR<>'12' ORDER BY SEHIR", {"&0 HEPSI", "&1 ANKARA", "&2 İZMİR", "&3 O'Hara"}},
      {"SELECT SEHIR FROM URUN WHERE 1=0", {}},
      {"DELETE FROM URUN", {}},
      {"SELECT SEHIR FROM URUN; DELETE FROM URUN", {}},
  };
  for (const Case& c : cases) {
    // tanim keeps what is in the file, so it is removed for each case to start from the defaults.
    QFile::remove(tnm());
    tanim({{sec, "Tab de kullanilacak Alan", "SEHIR"}, {sec, "SQL", c.sql}});
    auto* f = goster();
    QStringList tabs;
    for (int i = 0; i < f->TabG->count(); ++i) tabs << f->TabG->tabText(i);
    EXPECT_EQ(tabs, c.tabs) << c.sql;
    EXPECT_EQ(f->TabG->isHidden(), c.tabs.isEmpty()) << c.sql;
    delete f;
  }
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 6);
}

TEST_F(StdAdo, ATabFieldThatIsNoFieldOfTheListIsRefused) {
  const QString sec = "Ilk Formdaki Tab Ayarlari";
  // The field name goes into the condition without quotes, unlike the value. It is therefore
  // compared with the fields of the list, and "SEHIR=1 OR 1" is none of them.
  tanim({{sec, "Tab de kullanilacak Alan", "SEHIR=1 OR 1"}, {sec, "1", "ANKARA"}});
  auto* f = goster();
  EXPECT_TRUE(f->TabG->isHidden());
  EXPECT_TRUE(host.texts().join("|").contains(QString::fromUtf8("Sekme alanı listenin alanı değil"))) << host.texts().join("|").toStdString();
}

TEST_F(StdAdo, TheExtraFilterIsTheUsersConditionButNeverASecondStatement) {
  tanim({});
  auto* f = goster();
  // The answer is queued before the click, because the click opens a modal box and does not return
  // until that is closed. The text is captured by value, since the answer runs later than the line
  // that makes it.
  auto yaz = [&](const QString& text) {
    host.answer([text](QDialog* d) {
      auto* in = qobject_cast<QInputDialog*>(d);
      EXPECT_TRUE(in);
      if (in) in->setTextValue(text);
      return int(QDialog::Accepted);
    });
    f->SBEkFilitre->click();
  };
  yaz("ADET > 5 OR ADET = 1");
  // ADET is 7, 12 and 9 for K3, K4 and K6 and 1 for K5, so the OR has to stay whole inside the
  // statement.
  EXPECT_EQ(kodlar(f), QStringList({"K3", "K4", "K5", "K6"}));
  EXPECT_FALSE(f->EkFilitre->isHidden());
  EXPECT_EQ(f->AllFilter, "ADET > 5 OR ADET = 1");
  // Each text would reach beyond its own condition: a second statement, a comment that swallows
  // the rest, a closing bracket that escapes the form's brackets, and an open block comment. The
  // filter entered before must stay in force after each refusal.
  for (const char* bad : {"1=1; DELETE FROM URUN", "1=1 --", "1=1) OR (1=1", "1=1 /* cut"}) {
    // Earlier messages are dropped, so the text found below belongs to this case.
    host.clear();
    yaz(QString::fromLatin1(bad));
    EXPECT_TRUE(host.texts().join("|").contains(QString::fromUtf8("tek bir koşul"))) << bad;
    EXPECT_EQ(f->EkFilitre->text(), "ADET > 5 OR ADET = 1") << bad;
  }
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 6);
  // Cancelling the box keeps the filter.
  host.answer(QDialog::Rejected);
  f->SBEkFilitre->click();
  EXPECT_EQ(kodlar(f), QStringList({"K3", "K4", "K5", "K6"}));
}

// ---------------------------------------------------------------- keys and search

TEST_F(StdAdo, FilterEditsAndTheSearchBoxWorkByKeyboard) {
  tanim({});
  auto* f = goster();
  QLineEdit* kod = f->FiltreEdit("KODU");
  kod->setFocus();
  QTest::keyClicks(kod, "k4");
  // Typing alone does not list; Enter applies the edits.
  QTest::keyClick(kod, Qt::Key_Return);
  EXPECT_EQ(kodlar(f), QStringList({"K4"}));
  kod->clear();
  QTest::keyClick(kod, Qt::Key_Return);
  EXPECT_EQ(kodlar(f).size(), 6);

  // The date edit: Up and Down step a day; an empty one takes today.
  QLineEdit* tarih = f->FiltreEdit("TARIH");
  // The tag 99 marks the edit of a date column, the kind for which Up and Down step through days.
  EXPECT_EQ(tarih->property("Tag").toInt(), 99);
  tarih->setFocus();
  QTest::keyClick(tarih, Qt::Key_Up);
  // From an empty edit the first key just fills in today, 15 March, without stepping. Up then goes
  // back a day to the 14th, and two Downs lead to the 16th.
  EXPECT_EQ(tarih->text(), "15.03.2026");
  QTest::keyClick(tarih, Qt::Key_Up);
  EXPECT_EQ(tarih->text(), "14.03.2026");
  QTest::keyClick(tarih, Qt::Key_Down);
  QTest::keyClick(tarih, Qt::Key_Down);
  EXPECT_EQ(tarih->text(), "16.03.2026");
  tarih->clear();

  // The search box finds the first column's value, case-insensitively, from its start.
  f->EAra->setFocus();
  f->EAra->setText(QString());
  QTest::keyClicks(f->EAra, "k3");
  QTest::keyClick(f->EAra, Qt::Key_Return);
  EXPECT_EQ(f->tDBG->FieldByName("KODU")->AsString(), "K3");
  f->EAra->setText("zz");
  QTest::keyClick(f->EAra, Qt::Key_Return);
  // A search without a hit leaves the current record where it was, on K3.
  EXPECT_EQ(f->tDBG->FieldByName("KODU")->AsString(), "K3");
  // End, Up and the like are typed in the search box but move the list, so the user need not leave
  // it.
  QTest::keyClick(f->EAra, Qt::Key_End);
  EXPECT_EQ(f->tDBG->FieldByName("KODU")->AsString(), "K6");
  QTest::keyClick(f->EAra, Qt::Key_Up);
  EXPECT_EQ(f->tDBG->FieldByName("KODU")->AsString(), "K5");

  // A date search needs a whole date.
  f->LBul->setText("TARIH");
  host.clear();
  // Day and month alone are no whole date, so the search asks for one instead of looking for a
  // part of it.
  f->EAra->setText("32.13");
  QTest::keyClick(f->EAra, Qt::Key_Return);
  EXPECT_TRUE(host.texts().join("|").contains(QString::fromUtf8("Tarihi Lütfen Tam Giriniz !")));
}

TEST_F(StdAdo, ALongListIsNotSearchedWhileTyping) {
  // Ids 7 to 150 with codes X7 to X150, which makes 150 rows with the six of the fixture: too long
  // to search at each key.
  for (int i = 7; i <= 150; ++i) SqlExec(db(), QStringLiteral("INSERT INTO URUN (URUNID, KODU) VALUES (%1, 'X%1')").arg(i));
  tanim({});
  auto* f = goster();
  EXPECT_EQ(f->LCount->text(), QString::fromUtf8("Toplam : 150 Kayıt"));
  f->EAra->setFocus();
  QTest::keyClicks(f->EAra, "x99");
  // Three keys typed and no Enter: the list must still stand on its first record.
  EXPECT_EQ(f->tDBG->FieldByName("KODU")->AsString(), "K1");
  SqlExec(db(), "DELETE FROM URUN WHERE URUNID > 60");
  f->SBSil->click();
  // The form does not list again for an unchanged statement. Forgetting the last one makes
  // Filitrele reopen, and so notice that 60 rows are left.
  f->SonSorgu.clear();
  f->Filitrele();
  f->EAra->clear();
  QTest::keyClicks(f->EAra, "x5");
  // With 60 rows the search follows the typing. There is no X5, since ids up to 6 have K codes, so
  // the first code that starts with x5 is X50.
  EXPECT_EQ(f->tDBG->FieldByName("KODU")->AsString(), "X50");
}

TEST_F(StdAdo, TheDateFilterStartsOnTodayAndItsBoxSwitchesItOff) {
  tanim({{"Genel", "Tarih Filitresi Aktif", "1"}});
  auto* f = goster();
  ASSERT_FALSE(f->cbTarihFiltreVar->isHidden());
  QDateEdit* dtp = f->TarihSecici();
  ASSERT_TRUE(dtp);
  EXPECT_EQ(dtp->objectName(), "dtpTARIH");
  EXPECT_EQ(f->FiltreEdit("TARIH")->text(), "15.03.2026");
  // Today's list holds K1 alone, because the file does not say that the field has times, and K2
  // and K4 are later on that day.
  EXPECT_EQ(kodlar(f), QStringList({"K1"}));
  // Switching the box off must also remove the date condition, not just hide the picker: all six
  // rows return. Switching it on starts from today again.
  f->cbTarihFiltreVar->click();
  EXPECT_TRUE(dtp->isHidden());
  EXPECT_EQ(kodlar(f).size(), 6);
  f->cbTarihFiltreVar->click();
  EXPECT_EQ(f->FiltreEdit("TARIH")->text(), "15.03.2026");
  dtp->setDate(QDate(2026, 3, 14));
  dtp->setFocus();
  QTest::keyClick(dtp, Qt::Key_Return);
  EXPECT_EQ(f->FiltreEdit("TARIH")->text(), "14.03.2026");
  EXPECT_EQ(kodlar(f), QStringList());  // K3 is at 09:00, the field holds no time by the file
}

// ---------------------------------------------------------------- life cycle

TEST_F(StdAdo, AListThatFailsForAMissingColumnGetsItAndOpens) {
  // The definition file still names the fields of the form, so the first statement of the list
  // fails on MADI2.
  SqlExec(db(), "ALTER TABLE URUN DROP COLUMN MADI2");
  tanim({});
  // Queued before the form exists, as the question whether to add the column comes up while goster
  // opens the list.
  host.answer(QMessageBox::Yes);
  auto* f = goster();
  EXPECT_TRUE(f->tDBG->Active()) << host.texts().join("|").toStdString();
  EXPECT_EQ(kodlar(f).size(), 6);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM pragma_table_info('URUN') WHERE name='MADI2'"), 1);
}

TEST_F(StdAdo, AListOpenedBeforeTheFormStaysOpenAfterIt) {
  tanim({});
  auto* f = new TFUrunAdo;
  // The caller opened the list, so the form notes it in tAcik and must not close on its way out
  // what it did not open.
  f->tDBG->Open();
  goster(f);
  EXPECT_TRUE(f->tAcik);
  f->close();
  EXPECT_TRUE(f->tDBG->Active());
}

TEST_F(StdAdo, OneFormsRowLimitDoesNotChangeAnotherFormsList) {
  tanim({{"Max", QString::fromUtf8("Açılırken Max Kayıt"), "2"}});
  auto* a = goster();
  EXPECT_EQ(kodlar(a).size(), 2);
  auto* b = goster<TFIkinciAdo>();
  // The second form has no file yet and writes the default, 1000, into its own. If the first
  // form's limit of 2 had been put into the shared default, it would show up here and in the
  // global checked last.
  EXPECT_EQ(b->MaxKayit, "1000");
  EXPECT_EQ(kodlar(b).size(), 6);
  IniFile ini(tnm("FIkinciA"));
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString("Max", QString::fromUtf8("Açılırken Max Kayıt")), "1000");
  EXPECT_EQ(ListelerdeStdKayitSayisi, "1000");
}

TEST_F(StdAdo, ClosingWithAnInvalidPendingRecordKeepsTheFormOpenWithTheChange) {
  tanim({{"Zorunlu Alanlar", "KODU", "Kod"}});
  auto* f = goster();
  f->tDBG->First();
  f->tDBG->Edit();
  f->tDBG->FieldByName("ADI")->SetValue("Yeni Ad");
  // Two changes are made: a new name worth keeping and an emptied required code that blocks the
  // save.
  f->tDBG->FieldByName("KODU")->SetValue(QVariant());
  host.answer(mrYes);  // save it
  f->close();
  // The failed save must stop the closing, with the record still in edit and the new name in it,
  // so that the user can mend it. The database still holds the old name.
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->tDBG->FieldByName("ADI")->AsString(), "Yeni Ad");
  EXPECT_TRUE(host.texts().join("|").contains("Zorunludur")) << host.texts().join("|").toStdString();
  EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM URUN WHERE URUNID=1").toString(), "Ayran");
  // Giving it up closes.
  host.answer(7);
  f->close();
  EXPECT_FALSE(f->isVisible());
}

TEST_F(StdAdo, AFormWithoutDesignedControlsLosesItsRecordAndDetailPages) {
  tanim({});
  auto* plain = goster();
  EXPECT_EQ(plain->PC->count(), 1);
  auto* designed = goster(new TFUrunAdo(true));
  // The list and the record page: the control on Panel3 keeps that page, while the detail page
  // goes in this case too, as nothing was put on it.
  EXPECT_EQ(designed->PC->count(), 2);
  EXPECT_TRUE(designed->TSR);
}

// ---------------------------------------------------------------- rights, records, log

TEST_F(StdAdo, RightsComeFromTheUserdRowOrTheLevelAndHoldForKeysToo) {
  tanim({});
  // Without this switch no rights are checked. It is global, so it is turned off again at the end
  // of each test that turns it on.
  YetkiKontrolAktif = true;
  struct Case {
    int level;
    const char* flags;  // a USERD row for the caption's key, or none
    // The first three cases have no USERD row and go by level: change needs 3, delete needs 4. In
    // the last one a row exists and decides alone, so level 4 has neither add, delete nor choose.
    bool ekle, yenile, sil, sec;
  } const cases[] = {{2, nullptr, true, false, false, true},
                     {3, nullptr, true, true, false, true},
                     {4, nullptr, true, true, true, true},
                     {4, "LISTE,YENILE", false, true, false, false}};
  for (const Case& c : cases) {
    // Removes the row of the case before, which would otherwise take precedence over the level.
    SqlExec(db(), "DELETE FROM USERD");
    // The key is the window title in plain capitals: "Ürün Listesi" is looked up as URUN LISTESI.
    if (c.flags) grant("URUN LISTESI", c.flags);
    KullaniciSeviyesi = c.level;
    auto* f = goster();
    EXPECT_EQ(f->NewRec->isEnabled(), c.ekle) << c.level;
    EXPECT_EQ(f->EditRec->isEnabled(), c.yenile) << c.level;
    EXPECT_EQ(f->DeleteRec->isEnabled(), c.sil) << c.level;
    EXPECT_EQ(f->SelectRec->isEnabled(), c.sec) << c.level;
    // The operations themselves refuse, whatever reached them.
    host.clear();
    // Disabled buttons do not cover calls from keys, so the operation is called directly. Guarded
    // stands in for the event loop, where a refusal ends quietly instead of failing the test.
    Guarded([&] { f->NewRecClick(); });
    EXPECT_EQ(f->tDBG->state() == TDDSet::dsInsert, c.ekle) << c.level;
    if (f->tDBG->state() != TDDSet::dsBrowse) f->tDBG->Cancel();
    if (!c.ekle) EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok"));
    delete f;
  }
  YetkiKontrolAktif = false;
}

TEST_F(StdAdo, AddingSavesThroughTheChecksOnTheRecordPage) {
  tanim({{"Zorunlu Alanlar", "KODU", "Kod"}});
  auto* f = goster(new TFUrunAdo(true));
  f->NewRecClick();
  // Page numbers used throughout: 0 is the list, 1 the record page, 2 the detail page.
  ASSERT_EQ(f->Sayfa(), 1);
  host.clear();
  // KODU is still empty, so the save must stop at the check and leave the new record in insert on
  // the same page.
  Guarded([&] { f->BtnKaydetClick(); });
  // The field by its name, the request on a line of its own.
  EXPECT_TRUE(host.texts().join("|").contains(QRegularExpression(
      QString::fromUtf8("KODU Alanı Doldurulması Zorunludur[\\r\\n]+Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"))))
      << host.texts().join("|").toStdString();
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsInsert);
  f->edKODU->setFocus();
  // Typed into the bound edit, not set on the field, so the save also proves that the text in the
  // control reaches the record.
  QTest::keyClicks(f->edKODU, "K9");
  f->tDBG->FieldByName("URUNID")->SetValue(9);
  host.clear();
  Guarded([&] { f->BtnKaydetClick(); });
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join("|").toStdString();
  EXPECT_EQ(SqlValue(db(), "SELECT KODU FROM URUN WHERE URUNID=9").toString(), "K9");
  EXPECT_EQ(f->Sayfa(), 0);
  Guarded([&] {
    f->NewRecClick();
    f->BtnVazgecClick();
  });
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsBrowse);
  // The six rows of the fixture and K9; the record begun and given up left nothing behind.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 7);
}

TEST_F(StdAdo, SaveAndNewOpenedOnTheRecordPageAndChoosingGiveTheCallerItsValue) {
  tanim({});
  // "Kaydet ve Yeni": stored, and the next record begun on the record page.
  auto* f = goster(new TFUrunAdo(true));
  Guarded([&] { f->NewRecClick(); });
  f->tDBG->FieldByName("URUNID")->SetValue(9);
  f->edKODU->setFocus();
  QTest::keyClicks(f->edKODU, "K9");
  host.clear();
  f->BitBtn10->click();
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join("|").toStdString();
  EXPECT_EQ(SqlValue(db(), "SELECT KODU FROM URUN WHERE URUNID=9").toString(), "K9");
  // After the save the dataset is in insert again and the record page stays, ready for the next
  // entry; the empty record is cancelled before the form goes.
  EXPECT_EQ(f->tDBG->state(), TDDSet::dsInsert);
  EXPECT_EQ(f->Sayfa(), 1);
  f->tDBG->Cancel();
  delete f;

  // Opened on the record page (AP 1): the saved record's first field goes back and the form closes.
  auto* g = new TFUrunAdo(true);
  g->AP = 1;
  g->tDBG->Open();
  g->tDBG->First();
  // The caller opens the list and puts the record in edit before the form shows; the form then
  // starts on the record page and returns once that record is saved.
  g->tDBG->Edit();
  goster(g);
  g->edKODU->setFocus();
  // Moves the caret to the end without selecting, so that X is appended to K1 and does not replace
  // it.
  g->edKODU->end(false);
  QTest::keyClicks(g->edKODU, "X");
  g->BtnKaydet->click();
  // The choice is handed over in a global as text, with the first field as the value, and
  // ModalResult tells the caller how the form ended: 1 after a save, 99 after a choice from the
  // list.
  EXPECT_EQ(SecimSonucu, "1");
  EXPECT_EQ(g->property("ModalResult").toInt(), 1);
  EXPECT_FALSE(g->isVisible());
  EXPECT_EQ(SqlValue(db(), "SELECT KODU FROM URUN WHERE URUNID=1").toString(), "K1X");
  delete g;

  // Selection mode: the current row's first field and 99.
  auto* h = new TFUrunAdo;
  h->SecModu = true;
  goster(h);
  h->tDBG->First();
  h->tDBG->Next();
  h->SelectRec->setFocus();
  QTest::keyClick(h->SelectRec, Qt::Key_Return);
  EXPECT_EQ(SecimSonucu, "2");
  EXPECT_EQ(h->property("ModalResult").toInt(), 99);
  EXPECT_TRUE(h->Secildi());
}

TEST_F(StdAdo, DeletingAsksTheCountAndAForeignKeyLeavesEveryRow) {
  SqlExec(db(), "CREATE TABLE SATIS (SATISID INTEGER PRIMARY KEY, URUNID INTEGER REFERENCES URUN(URUNID))");
  // The sale refers to product 3, so of the six selected rows one cannot be deleted.
  SqlExec(db(), "INSERT INTO SATIS VALUES (1, 3)");
  tanim({});
  auto* f = goster();
  f->cxDBG->setCurrentRow(1);
  f->cxDBG->selectAll();
  host.answer(QMessageBox::Yes);
  Guarded([&] { f->KayitSil(); });
  const QStringList texts = host.texts();
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_EQ(texts.first(), QString::fromUtf8("6 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
  EXPECT_TRUE(texts.join("|").contains(QString::fromUtf8("İlişkili tablo: SATIS"))) << texts.join("|").toStdString();
  // K1 and K2 come before the refused K3, so finding all six rows means the deletion is one
  // transaction and not row by row.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 6);
}

TEST_F(StdAdo, TheChangeLogRowShowsOldAndNewValuesAndMasksSecrets) {
  tanim({});
  auto* f = goster();
  f->tDBG->First();
  f->IslemMode = "YENILE";
  // The old values are normally kept when a change begins; here they are filled by hand, in field
  // order, because the log compares OldRecord with the fields by index. SEHIR gets "A" so that the
  // expected text is short.
  f->OldRecord.assign(size_t(f->tDBG->FieldCount()), QVariant());
  for (int i = 0; i < f->tDBG->FieldCount(); ++i) f->OldRecord[size_t(i)] = f->tDBG->Fields(i)->Value();
  f->OldRecord[size_t(f->tDBG->FieldByName("SEHIR")->Index())] = "A";
  f->tDBG->Edit();
  f->tDBG->FieldByName("SEHIR")->SetValue("B");
  const LogSatiri row = f->LogSatiriHazirla(f->tDBG);
  EXPECT_EQ(row.Degisiklik, "A->B ");
  EXPECT_EQ(row.KayitNo, "1");
  EXPECT_EQ(row.Islem, "YENILE");
  // Names are padded to twelve characters before the tab. The first field, the key, has no blank
  // after its colon while the others have one. An unchanged field shows its value once, a changed
  // one shows both with an arrow.
  EXPECT_TRUE(row.Icerik1.startsWith("URUNID      \t:\"1\"\r\nKODU        \t: \"K1\"")) << row.Icerik1.toStdString();
  EXPECT_TRUE(row.Icerik1.contains("SEHIR       \t: \"A\"\t-->\t \"B\"")) << row.Icerik1.toStdString();
  f->tDBG->Cancel();
}

// Cashiers with a password column: three fields.
class TFKasiyerAdo : public TFStdAdo {
  Q_OBJECT
 public:
  // Has no fields of its own declared, so the masking of SIFRE must work from what the table
  // supplies.
  TFKasiyerAdo() {
    setObjectName(QStringLiteral("FKasiyer"));
    setWindowTitle(QStringLiteral("Kasiyerler"));
    tDBG->eTableName = QStringLiteral("KASIYER");
    tDBG->eOrder = QStringLiteral("KASIYERID");
  }
};

// What a descendant gets from LogTut after its save, as another connection reads LOG.
TEST_F(StdAdo, TheChangeLogRowIsGoldenKeepsPasswordsOutAndTheSwitchTurnsItOff) {
  SqlExec(db(), "CREATE TABLE KASIYER (KASIYERID INTEGER PRIMARY KEY, ADI TEXT, SIFRE TEXT)");
  SqlExec(db(), "INSERT INTO KASIYER VALUES (1,'A','gizli1')");
  auto* f = goster(new TFKasiyerAdo);
  QString hostName, ip, err;
  // The log row ends with a line for the machine if its name and address can be found out. The
  // expected text is built by the same call, so the test also holds on a machine where that fails.
  const QString hostSatiri =
      BilgisayarAdiVeIp(hostName, ip, err) && !hostName.isEmpty() ? "\r\nHost and IP : " + hostName + " " + ip : QString();
  // Our rows only (the dataset writes its own audit rows of a change too).
  const QString bizim = "FROM LOG WHERE ICERIK1 LIKE 'KASIYERID   ' || char(9) || ':%'";
  // Newest row by LOGID among those that start with the padded key name. Callers pass [TABLE] and
  // [USER] in brackets because the bare names are SQL keywords.
  auto son = [&](const char* col) {
    return SqlValue(db(), QStringLiteral("SELECT %1 %2 ORDER BY LOGID DESC LIMIT 1").arg(QLatin1String(col), bizim)).toString();
  };
  // A null adi or sifre means that field is left as it is, and a null icerik means that no log row
  // may appear. The cases build on each other: the second starts from the B of the first.
  struct Case {
    const char* islem;
    bool acik;  // the log switch
    const char *adi, *sifre;
    const char* icerik;  // before the host line
    const char* degisiklik;
  } const cases[] = {
      {"YENILE", true, "B", nullptr,
       "KASIYERID   \t:\"1\"\r\nADI         \t: \"A\"\t-->\t \"B\"\r\nSIFRE       \t: \"*****\"", "A->B "},
      {"YENILE", true, nullptr, "gizli2",
       "KASIYERID   \t:\"1\"\r\nADI         \t: \"B\"\r\nSIFRE       \t: \"*****\"\t-->\t \"*****\"", "*****->***** "},
      {"EKLE", true, "C", "gizli3", "KASIYERID   \t:\"2\"\r\nADI         \t: \"C\"\r\nSIFRE       \t: \"*****\"", ""},
      {"YENILE", false, "D", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.islem) + " " + (c.adi ? c.adi : "") + (c.acik ? "" : " off"));
    LogTutmaAktif = c.acik;
    const int once = SqlCount(db(), "SELECT COUNT(*) " + bizim);
    if (QLatin1String(c.islem) == QLatin1String("EKLE")) {
      Guarded([&] { f->NewRecClick(); });
      f->tDBG->FieldByName("KASIYERID")->SetValue(2);
    } else {
      // An added cashier leaves the cursor on the new row, so a change goes back to the first
      // record each time.
      f->tDBG->First();
      Guarded([&] { f->EditRecClick(); });
    }
    ASSERT_NE(f->tDBG->state(), TDDSet::dsBrowse);
    if (c.adi) f->tDBG->FieldByName("ADI")->SetValue(QString::fromUtf8(c.adi));
    if (c.sifre) f->tDBG->FieldByName("SIFRE")->SetValue(QString::fromUtf8(c.sifre));
    // The record is posted before LogTut is called, the order a descendant uses: the log describes
    // a change already stored.
    f->tDBG->Post();
    host.clear();
    f->LogTut();
    EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join("|").toStdString();
    if (!c.icerik) {
      EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) " + bizim), once);
      continue;
    }
    // One row more than before this case shows that LogTut wrote once; the contents are then read
    // from that newest row. For a password both sides are stars, so the log tells that it changed
    // but not from what to what.
    ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) " + bizim), once + 1);
    EXPECT_EQ(son("ICERIK1"), QString::fromUtf8(c.icerik) + hostSatiri);
    EXPECT_EQ(son("DEGISIKLIK"), QString::fromUtf8(c.degisiklik));
    EXPECT_EQ(son("ISLEM"), c.islem);
    EXPECT_EQ(son("[TABLE]"), "KASIYER");
    EXPECT_EQ(son("KAYITNO"), c.islem == QLatin1String("EKLE") ? "2" : "1");
    EXPECT_EQ(son("[USER]"), FSDM->User);
  }
  LogTutmaAktif = false;
  // The change made with the switch off is in the table, so the switch stops the log and not the
  // save.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM KASIYER WHERE ADI='D'"), 1);
  // No row of the log, ours or the dataset's own, holds a password.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM LOG WHERE ICERIK1 LIKE '%gizli%' OR DEGISIKLIK LIKE '%gizli%'"), 0);
}

// ---------------------------------------------------------------- detail page, master and detail

class StdAdoDetay : public StdAdo {
 protected:
  void SetUp() override {
    StdAdo::SetUp();
    // The movements of all products together give 107,10, 40,05 and a balance of 67,05: 100.10 +
    // 7, then 40.05, then the difference.
    SqlExec(db(), "CREATE TABLE HAREKET (HAREKETID INTEGER PRIMARY KEY, URUNID INTEGER, BORC NUMERIC(18,2), ALACAK NUMERIC(18,2))");
    SqlExec(db(), "INSERT INTO HAREKET VALUES (1,1,100.10,0),(2,1,0,40.05),(3,2,7,0)");
    // The CHECK on ADET lets a test make one line fail in the database itself, after the checks of
    // the form have passed.
    SqlExec(db(), "CREATE TABLE URUNSATIR (SATIRID INTEGER PRIMARY KEY, URUNID INTEGER, ADET INTEGER NOT NULL CHECK (ADET > 0))");
    tanim({{QString::fromUtf8("Başlık"), QString::fromUtf8("Detay Başlığı"), "Hareketler :KODU - :ADI"}}, "FUrunDet");
  }
};

TEST_F(StdAdoDetay, TheDetailPageShowsItsCaptionAndBalanceAndItsButtonsFollowTheRights) {
  auto* f = goster(new TFUrunDetayAdo);
  f->tDBG->First();
  // The names after the colons are replaced with the values of the current record, so the caption
  // follows the row the detail page is opened from.
  EXPECT_EQ(f->CTSD_Olustur(), "Hareketler K1 - Ayran");
  Guarded([&] { f->BtnDetayClick(); });
  ASSERT_EQ(f->Sayfa(), 2);
  EXPECT_EQ(f->Panel1->title(), "Hareketler K1 - Ayran");
  EXPECT_TRUE(f->tHAR->Active());
  EXPECT_EQ(f->DBakiye->text(), QString::fromUtf8("Borç :107,10  Alacak :40,05  Bakiye :67,05"));
  // Without the add right neither the button nor the dataset adds a row.
  f->YetkiEkle = false;
  host.clear();
  Guarded([&] { f->BtnAddClick(); });
  EXPECT_EQ(f->tHAR->state(), TDDSet::dsBrowse);
  EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok"));
  // Code that skips the button meets the same refusal, here as the exception that Guarded would
  // have swallowed.
  EXPECT_THROW(f->tHAR->Append(), EAbort);
  f->YetkiEkle = true;
  // Two rows deleted after the count question; all or none.
  f->cxDBD->selectAll();
  // All three movements are selected, which is the count the question must name.
  host.clear();
  host.answer(QMessageBox::Yes);
  Guarded([&] { f->BitBtn4Click(); });
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_EQ(host.texts().first(), QString::fromUtf8("3 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM HAREKET"), 0);
  Guarded([&] { f->BitBtn1Click(); });
  EXPECT_EQ(f->Sayfa(), 0);
  // Going back to the list closes the movements that opening the page had opened.
  EXPECT_FALSE(f->tHAR->Active());
}

TEST_F(StdAdoDetay, ADoubleClickOnADetailRowChangesIt) {
  tanim({{QString::fromUtf8("Başlık"), QString::fromUtf8("Detay Başlığı"), "Hareketler"},
         {"Genel", "Detay Listeden Bilgi Girilemesin", "1"}},
        "FUrunDet");
  auto* f = goster(new TFUrunDetayAdo);
  f->tDBG->First();
  Guarded([&] { f->BtnDetayClick(); });
  ASSERT_EQ(f->Sayfa(), 2);
  // With typing into the detail grid switched off by the file, a double click cannot mean opening
  // a cell, so it starts the change of the row.
  ASSERT_FALSE(f->cxDBD->editable());
  GridView* v = f->cxDBD->view();
  // The click lands on row index 1, the second movement, although the cursor is on the first, so
  // the id checked below shows that the clicked row is the one changed.
  const QRect r = v->visualRect(v->model()->index(1, f->cxDBD->columnIndex("BORC")));
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_EQ(f->tHAR->state(), TDDSet::dsEdit);
  EXPECT_EQ(f->tHAR->FieldByName("HAREKETID")->AsInteger(), 2);
  f->tHAR->Cancel();
  // Without the change right it stays as it is.
  f->YetkiYenile = false;
  host.clear();
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  EXPECT_EQ(f->tHAR->state(), TDDSet::dsBrowse);
  EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok")) << host.texts().join("|").toStdString();
}

TEST_F(StdAdoDetay, ADetailRowThatFailsLeavesNothingStoredAndBothOnTheForm) {
  auto* f = goster(new TFUrunDetayAdo);
  Guarded([&] { f->NewRecClick(); });
  ASSERT_EQ(f->Sayfa(), 1);
  // The lines are opened together with the record page, ready to take rows before the record
  // itself is stored.
  ASSERT_TRUE(f->tSATIR->Active());
  f->tDBG->FieldByName("URUNID")->SetValue(9);
  f->tDBG->FieldByName("KODU")->SetValue("K9");
  for (int i = 1; i <= 2; ++i) {
    f->tSATIR->Append();
    f->tSATIR->FieldByName("SATIRID")->SetValue(i);
    f->tSATIR->FieldByName("URUNID")->SetValue(9);
    if (i == 1) f->tSATIR->FieldByName("ADET")->SetValue(4);  // the second keeps 0 and breaks the CHECK
    // No error here even for the second line: a Post goes into the batch, and the CHECK is met
    // when the record is saved.
    f->tSATIR->Post();
  }
  host.clear();
  // Record and lines are stored as one. The second line fails, so neither the record nor the valid
  // first line may remain, while the form keeps all of it for another try.
  Guarded([&] { f->BtnKaydetClick(); });
  EXPECT_TRUE(host.texts().join("|").contains(QString::fromUtf8("Kayıt yapılamadı"))) << host.texts().join("|").toStdString();
  // A second connection sees neither the record nor its lines.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN WHERE URUNID=9"), 0);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUNSATIR"), 0);
  EXPECT_EQ(f->Sayfa(), 1);
  EXPECT_EQ(f->tDBG->FieldByName("KODU")->AsString(), "K9");
  EXPECT_EQ(f->tSATIR->RecordCount(), 2);
  // Mended, the next try stores both.
  f->tSATIR->Last();
  f->tSATIR->Edit();
  f->tSATIR->FieldByName("ADET")->SetValue(1);
  f->tSATIR->Post();
  host.clear();
  Guarded([&] { f->BtnKaydetClick(); });
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join("|").toStdString();
  EXPECT_EQ(SqlValue(db(), "SELECT KODU FROM URUN WHERE URUNID=9").toString(), "K9");
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUNSATIR WHERE URUNID=9"), 2);
  // The save may not leave the list in batch mode, or later changes to it would wait in memory
  // instead of being stored.
  EXPECT_NE(f->tDBG->LockType, ltBatchOptimistic);
}

// ---------------------------------------------------------------- rights of menus and keys

TEST_F(StdAdo, MenuItemsFollowTheirColumnsAndTheLastOnesFollowRapor) {
  tanim({});
  YetkiKontrolAktif = true;
  KullaniciSeviyesi = 4;
  auto* f = new TFUrunAdo;
  f->setWindowTitle(QString::fromUtf8("Ürün'ler"));  // a quote in the key
  // Eleven items, added before the form shows because the rights are applied then, by position and
  // not by name.
  for (int i = 0; i < 11; ++i) f->StdMenu->addAction(QStringLiteral("M%1").arg(i));
  grant("URUN''LER", "LISTE,EKLE");
  grant("URUN''LER MENU", "LISTE,RAPOR");
  goster(f);
  EXPECT_TRUE(f->NewRec->isEnabled());
  EXPECT_FALSE(f->EditRec->isEnabled());  // the row decides, not the level
  QList<bool> on;
  for (QAction* a : f->StdMenu->actions()) on << a->isEnabled();
  // With LISTE and RAPOR granted, positions 0, 7, 9 and 10 are on and the other seven off.
  EXPECT_EQ(on, QList<bool>({true, false, false, false, false, false, false, true, false, true, true}));
  // Without a menu row the level decides: 2 and above.
  SqlExec(db(), "DELETE FROM USERD");
  // Rights read once are remembered. The row was deleted directly in the table, so without this
  // call the old answer would still be used.
  YetkiHafizaTemizle();
  for (int level : {1, 2}) {
    KullaniciSeviyesi = level;
    f->Yetkilendirme("KASA", f->windowTitle(), f->StdMenu);
    for (QAction* a : f->StdMenu->actions()) EXPECT_EQ(a->isEnabled(), level >= 2) << level;
  }
  YetkiKontrolAktif = false;
}

TEST_F(StdAdo, KeysThatAddOrChangeAreRefusedWithoutTheirRight) {
  tanim({});
  YetkiKontrolAktif = true;
  grant("URUN LISTESI", "LISTE,YENILE");  // change, no add
  auto* f = goster();
  ASSERT_TRUE(f->cxDBG->editable());
  // On the last record the step past the last column has no next row to go to, which is the case
  // where a new row would be added.
  f->tDBG->Last();
  const int last = f->cxDBG->columns().size() - 1;
  f->cxDBG->view()->setFocus();
  f->cxDBG->view()->setCurrentIndex(f->cxDBG->view()->model()->index(f->tDBG->CurrentRow(), 0));
  // Enter walks the columns...
  host.clear();
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Return);
  EXPECT_EQ(f->cxDBG->view()->currentIndex().column(), 1);
  // ...and after the last one would append a row: no add right, no row.
  f->cxDBG->view()->setCurrentIndex(f->cxDBG->view()->model()->index(f->tDBG->CurrentRow(), last));
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Return);
  EXPECT_NE(f->tDBG->state(), TDDSet::dsInsert);
  EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok")) << host.texts().join("|").toStdString();
  // Both the state and the count are checked: no insert begun and none stored.
  EXPECT_EQ(f->tDBG->RecordCount(), 6);

  // Del on the lookup column empties its key with the change right...
  const int grup = f->cxDBG->columnIndex("GRUPADI");
  ASSERT_GE(grup, 0);
  f->tDBG->First();
  f->cxDBG->view()->setCurrentIndex(f->cxDBG->view()->model()->index(0, grup));
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Delete);
  EXPECT_TRUE(f->tDBG->FieldByName("GRUPID")->IsNull());
  // Undoes the emptied key, so that K1 has its group 1 again for the second half.
  f->tDBG->Cancel();
  // ...and not without it.
  f->YetkiYenile = false;
  host.clear();
  QTest::keyClick(f->cxDBG->view(), Qt::Key_Delete);
  EXPECT_EQ(f->tDBG->FieldByName("GRUPID")->AsInteger(), 1);
  EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok"));
  YetkiKontrolAktif = false;
}

// A form without designed controls is edited in its grid: F2, the text, Enter, and moving to
// another row stores it. Without the change right the cell does not open; a right taken away
// after the grid opened is still refused where the row is stored.
TEST_F(StdAdo, AChangedGridCellIsStoredOnlyWithTheChangeRight) {
  tanim({});
  YetkiKontrolAktif = true;
  struct Case {
    const char* flags;
    bool sonraAlinir;      // the change right is taken away once the form is open
    bool acilir;           // the cell opens for typing
    const char* saklanan;  // ADI of the first row as another connection reads it
  } const cases[] = {{"LISTE,YENILE", false, true, "Yeni Ad"},
                     {"LISTE,EKLE", false, false, "Ayran"},
                     {"LISTE,YENILE", true, true, "Ayran"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flags) + (c.sonraAlinir ? " taken away" : ""));
    SqlExec(db(), "DELETE FROM USERD");
    // The first case stores a new name, so the old one is put back for the cases after it.
    SqlExec(db(), "UPDATE URUN SET ADI='Ayran' WHERE URUNID=1");
    grant("URUN LISTESI", c.flags);
    auto* f = goster();
    // The grid was already opened for typing at this point, so just the check at storing is left
    // to refuse the change.
    if (c.sonraAlinir) f->YetkiYenile = false;
    GridView* v = f->cxDBG->view();
    const int adi = f->cxDBG->columnIndex("ADI");
    ASSERT_GE(adi, 0);
    f->tDBG->First();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(0, adi));
    host.clear();
    QTest::keyClick(v, Qt::Key_F2);
    // An opened cell moves the focus to its editor; if the focus is still on the grid, the cell
    // did not open.
    QWidget* editor = QApplication::focusWidget();
    EXPECT_EQ(editor && editor != v, c.acilir);
    if (editor && editor != v) {
      // Selects the old text so that the typing replaces it.
      QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(editor, "Yeni Ad");
      QTest::keyClick(editor, Qt::Key_Return);
    }
    v->setFocus();
    // Enter in the editor ends the typing; leaving the row is what stores it, and where the right
    // is checked for the last time.
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(SqlValue(db(), "SELECT ADI FROM URUN WHERE URUNID=1").toString(), QString::fromUtf8(c.saklanan));
    if (c.sonraAlinir) EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok")) << host.texts().join("|").toStdString();
    // A refused store leaves the record in edit, which is given up before the form is deleted.
    if (f->tDBG->state() != TDDSet::dsBrowse) f->tDBG->Cancel();
    delete f;
  }
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 6);
  YetkiKontrolAktif = false;
}

TEST_F(StdAdo, CtrlInsertOnTheRecordPageNeedsTheAddRight) {
  tanim({});
  YetkiKontrolAktif = true;
  grant("URUN LISTESI", "LISTE,YENILE");
  auto* f = goster(new TFUrunAdo(true));
  f->tDBG->First();
  Guarded([&] { f->EditRecClick(); });
  ASSERT_EQ(f->Sayfa(), 1);
  f->edKODU->setFocus();
  host.clear();
  // The key is pressed while an allowed change is open. It would begin a new record, so it needs
  // the add right and not the change right.
  QTest::keyClick(f->edKODU, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_TRUE(host.texts().join("|").contains("Yetkiniz Yok"));
  EXPECT_NE(f->tDBG->state(), TDDSet::dsInsert);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 6);
  f->tDBG->Cancel();
  YetkiKontrolAktif = false;
}

// ---------------------------------------------------------------- copying

class TFBuyukAdo : public TFStdAdo {
  Q_OBJECT
 public:
  TFBuyukAdo() {
    setObjectName(QStringLiteral("FBuyukAd"));
    tDBG->eTableName = QStringLiteral("BUYUK");
    tDBG->eOrder = QStringLiteral("KAYITID");
  }
};

TEST_F(StdAdo, ACopyOfA320FieldRecordLeavesItsKeysEmpty) {
  QString cols = QStringLiteral("KAYITID INTEGER PRIMARY KEY, OTOIDNO INTEGER");
  QString vals = QStringLiteral("1, 77");
  // A2 to A319 make 318 columns, with the two keys 320 in all. The last one is checked after the
  // copy, so a copy that stops at some fixed number of fields would be noticed.
  for (int i = 2; i < 320; ++i) {
    cols += QStringLiteral(", A%1 TEXT").arg(i);
    vals += QStringLiteral(", 'v%1'").arg(i);
  }
  SqlExec(db(), "CREATE TABLE BUYUK (" + cols + ")");
  SqlExec(db(), "INSERT INTO BUYUK VALUES (" + vals + ")");
  auto* f = goster(new TFBuyukAdo);
  ASSERT_EQ(f->tDBG->FieldCount(), 320);
  Guarded([&] { f->CloneRecClick(); });
  ASSERT_EQ(f->tDBG->state(), TDDSet::dsInsert);
  // Not the source's key: the new row gets its own, as every new row does.
  EXPECT_NE(f->tDBG->FieldByName("KAYITID")->AsInteger(), 1);
  // Unlike KAYITID, which a new row gets filled, OTOIDNO has nothing to take the place of the
  // source's 77 and must be empty.
  EXPECT_TRUE(f->tDBG->FieldByName("OTOIDNO")->IsNull());
  EXPECT_EQ(f->tDBG->FieldByName("A319")->AsString(), "v319");
  f->tDBG->Cancel();
}

// ---------------------------------------------------------------- printing and templates

class StdAdoCikti : public StdAdo {
 protected:
  void SetUp() override {
    StdAdo::SetUp();
    // The hooks are global, so they are kept before the two below are replaced and are put back in
    // TearDown. The replacements capture this fixture and must not outlive it.
    kayitliLater = Later();
    ListeCiktiTuru = 0;
    // What the text viewer is handed: the layout's name and its filled lines.
    Later().MetinRaporuGoster = [this](const QString& layout, const QStringList& lines) {
      runs << layout;
      shown = lines;
    };
    Later().FR3RaporAlDetay = [this](const QString& file, const QList<TDDSet*>& ds, bool, bool) {
      runs << file;
      fr3Sets = ds;
    };
  }
  void TearDown() override {
    Later() = kayitliLater;
    // Takes back the chooser that one of the tests registers, so the next test starts without it.
    FormKaydet(QStringLiteral("TFRPFSec"), {});
    StdAdo::TearDown();
  }
  QString oku(const QString& section, const QString& key) {
    // Reads the file anew at each call, since the form may have written to it in between.
    IniFile ini(tnm());
    EXPECT_TRUE(ini.load());
    return ini.readString(section, key);
  }
  // A text layout in "Tsr" whose band prints the codes of the rows it runs over.
  void kodYerlesimi(const QString& name) {
    const QString path = TFStdAdo::TsrYolu(name);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    TextFile::Content c;
    // The first line is a heading, and the part in braces is the band repeated for each row, with
    // [KODU] replaced by that row's code.
    c.text = "KODLAR\r\n\r\n\r\n{[KODU]}\r\n";
    ASSERT_TRUE(TextFile::write(path, c));
  }
  // The codes the band printed, in order.
  QStringList kodlar() const {
    // Takes no form and reads the captured lines. It hides the kodlar(form) of the base fixture in
    // these tests. The heading KODLAR begins with K too and is left out by name.
    QStringList out;
    for (const QString& l : shown)
      if (l.trimmed().startsWith('K') && l.trimmed() != "KODLAR") out << l.trimmed();
    return out;
  }
  QStringList runs, shown;
  QList<TDDSet*> fr3Sets;
  LaterServices kayitliLater;
};

TEST_F(StdAdoCikti, OneReportKeyPrintsWithoutAskingAndTheDesignKeyChoosesThePath) {
  tanim({{"Raporlar", QString::fromUtf8("Ürün Formu"), "FUrunAdo"}});
  auto* f = goster();
  f->tDBG->First();
  host.clear();
  Guarded([&] { f->PrintRecClick(); });
  // The key was missing: written "1", the design path runs through its hook.
  EXPECT_EQ(runs, QStringList({"FUrunAdo.FR3"}));
  // The list comes first among the datasets handed over; the report needs it as its master.
  EXPECT_EQ(fr3Sets.value(0), f->tDBG);
  EXPECT_EQ(oku(QString::fromUtf8("Yazdır"), QString::fromUtf8("FRF Dizaynı Kullan")), "1");
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join("|").toStdString();
  // "0": the text layout with the list as master and detail.
  {
    IniFile ini(tnm());
    ASSERT_TRUE(ini.load());
    ini.writeString(QString::fromUtf8("Yazdır"), QString::fromUtf8("FRF Dizaynı Kullan"), "0");
    ASSERT_TRUE(ini.save());
  }
  runs.clear();
  kodYerlesimi("FUrunAdo.Rpf");
  Guarded([&] { f->PrintRecClick(); });
  EXPECT_EQ(runs, QStringList({"FUrunAdo.Rpf"})) << host.texts().join("|").toStdString();
  EXPECT_EQ(kodlar(), QStringList({"K1", "K2", "K3", "K4", "K5", "K6"})) << shown.join("|").toStdString();
  // Printing walks through the list with its controls switched off; they must be on again
  // afterwards or the grid would no longer follow the data.
  EXPECT_FALSE(f->tDBG->ControlsDisabled());
}

// The real text output: what the viewer shows, read off its text box.
TEST_F(StdAdoCikti, TheRecordPrintAndTheListOutputHoldTheListRows) {
  tanim({{"Raporlar", QString::fromUtf8("Ürün Formu"), "FUrunAdo"},
         {QString::fromUtf8("Yazdır"), QString::fromUtf8("FRF Dizaynı Kullan"), "0"}});
  auto* f = goster();
  // Puts the real viewer back in place of the recording hook of SetUp, as this test wants the text
  // that appears on the screen.
  Later().MetinRaporuGoster = kayitliLater.MetinRaporuGoster;
  EkranCiktisiKilitli = true;
  ListeCiktiTuru = 0;
  PCConfigYaz(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"), QStringLiteral("0"));
  // A bare dialog stands in for the choice of output. It has no buttons; the result comes from the
  // scripted answer.
  FormKaydet(QStringLiteral("TFLCTuru"), [] {
    auto* d = new QDialog;
    d->setObjectName(QStringLiteral("FLCTURU"));
    return static_cast<QWidget*>(d);
  });
  QString ekran;
  auto ekraniOku = [&] {
    // The text is copied while the viewer is open, inside the answer, because the box may be gone
    // once the call that opened it returns.
    host.answer([&](QDialog* d) {
      auto* m = d->findChild<QPlainTextEdit*>(QStringLiteral("M"));
      EXPECT_TRUE(m) << d->metaObject()->className() << host.texts().join("|").toStdString();
      ekran = m ? m->toPlainText() : QString();
      return int(QDialog::Rejected);
    });
  };
  const QStringList kodlar = {"K1", "K2", "K3", "K4", "K5", "K6"};
  const QStringList adlar = QString::fromUtf8("Ayran|O'Brien Çay|ayva|Börek|Armut|Elma").split('|');
  // Each list row on a line of its own, in the list's order.
  auto satirlar = [&](const QString& text) {
    QStringList out;
    // A row counts when code and name of the same product stand in one line, so swapped columns of
    // two rows or a broken line would not pass.
    for (const QString& line : text.split('\n'))
      for (int i = 0; i < kodlar.size(); ++i)
        if (line.contains(" " + kodlar[i] + " ") && line.contains(adlar[i])) out << kodlar[i];
    return out;
  };

  // The record print on its text layout (list as master and detail).
  const QString rpf = TFStdAdo::TsrYolu("FUrunAdo.Rpf");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(rpf).absolutePath()));
  TextFile::Content c;
  c.text = "URUNLER\r\n{[KODU][ADI           ]}\r\n";
  ASSERT_TRUE(TextFile::write(rpf, c));
  host.clear();
  ekraniOku();
  Guarded([&] { f->PrintRecClick(); });
  EXPECT_EQ(satirlar(ekran), kodlar) << ekran.toStdString() << host.texts().join("|").toStdString();
  EXPECT_TRUE(ekran.startsWith("URUNLER")) << ekran.toStdString();

  // The list output on the layout made from the grid.
  ekran.clear();
  host.clear();
  // The answers are used up in the order of the questions: the output, here 1, then a yes, then
  // the viewer. The check for none pending at the end shows that all three were asked.
  host.answer(1);  // the screen
  host.answer(QMessageBox::Yes);
  ekraniOku();
  Guarded([&] { f->ReportClick(); });
  EXPECT_EQ(satirlar(ekran), kodlar) << ekran.toStdString() << host.texts().join("|").toStdString();
  // A field the grid does not show is not printed.
  EXPECT_FALSE(ekran.contains("ANKARA")) << ekran.toStdString();
  EXPECT_EQ(host.pending(), 0u);
  FormKaydet(QStringLiteral("TFLCTuru"), {});
  EkranCiktisiKilitli = false;
}

TEST_F(StdAdoCikti, TwoReportKeysOpenTheChooserAndAPathIsRefused) {
  // The form opens the chooser by its registered name, so it has to be registered before printing.
  FormKaydet<TFRPFSec>();
  tanim({{"Raporlar", "Birinci", "URUNA"}, {"Raporlar", "Ikinci", "URUNB"}, {QString::fromUtf8("Yazdır"), QString::fromUtf8("FRF Dizaynı Kullan"), "0"}});
  auto* f = goster();
  // Just the second layout exists, and row 1 is picked below, so the name in runs proves that the
  // choice and not the first key was used.
  kodYerlesimi("URUNB.Rpf");
  QStringList offered;
  host.answer([&](QDialog* d) {
    auto* lb = d->findChild<QListWidget*>("LB");
    for (int i = 0; lb && i < lb->count(); ++i) offered << lb->item(i)->text();
    if (lb) lb->setCurrentRow(1);
    return int(TFRPFSec::Hazirla);
  });
  Guarded([&] { f->PrintRecClick(); });
  EXPECT_EQ(offered, QStringList({"Birinci", "Ikinci"}));
  EXPECT_EQ(runs, QStringList({"URUNB.Rpf"}));
  // Cancelled: nothing printed.
  runs.clear();
  host.answer(int(TFRPFSec::Vazgec));
  Guarded([&] { f->PrintRecClick(); });
  EXPECT_TRUE(runs.isEmpty());
  // A name that climbs out of the layout folder is refused, naming it.
  {
    IniFile ini(tnm());
    ASSERT_TRUE(ini.load());
    ini.eraseSection("Raporlar");
    // A single key, so no chooser comes between, and the name itself must be refused before any
    // layout is looked up or written.
    ini.writeString("Raporlar", "Tek", "..\\x");
    ASSERT_TRUE(ini.save());
  }
  host.clear();
  Guarded([&] { f->PrintRecClick(); });
  EXPECT_TRUE(runs.isEmpty());
  EXPECT_TRUE(host.texts().join("|").contains("..\\x")) << host.texts().join("|").toStdString();
}

TEST_F(StdAdoCikti, TheListTemplateIsWrittenOnceAndAnUnreadableLayoutIsLeftAlone) {
  TDDSet ds;
  ds.AddField("TUTAR", ftInteger);
  ds.AddField("TARIH", ftDateTime);
  DataGrid grid;
  GridColumn a, b;
  a.fieldName = "TUTAR";
  a.caption = "Tutar";
  // The widths show both rules of the template: 160 gives a column of 20 characters, while 40
  // would be too narrow for a date and gives 10.
  a.width = 160;
  b.fieldName = "TARIH";
  b.caption = "Tarih";
  b.width = 40;
  grid.setColumns({a, b});
  tanim({});
  auto* f = goster();
  const QStringList tr = f->ListeSablonu(&grid, &ds);
  ASSERT_EQ(tr.size(), 9);
  EXPECT_EQ(tr[1], " " + QString("Norvane").leftJustified(85) + " Tarih : [BUGUN   ]");
  // The brackets count as part of the width: two brackets, the six letters of UNVAN1 and 77 blanks
  // make 85, the same as the company line above, so the right-hand parts stand below each other.
  EXPECT_EQ(tr[2], " [UNVAN1" + QString(77, ' ') + "] Saat  : [>BUSAAT ]");
  EXPECT_EQ(tr[3], " [UNVAN2" + QString(77, ' ') + "] Yetki.: [PYETKILI]");
  EXPECT_EQ(tr[6], " " + QString("Tutar").leftJustified(20) + " " + QString("Tarih").leftJustified(10));
  EXPECT_EQ(tr[7], " " + QString(20, '-') + " " + QString(10, '-'));
  // The brackets and the mark in front of a number take room as well: 2 + 1 + 5 letters + 12
  // blanks is 20, as wide as the heading and the dashes above.
  EXPECT_EQ(tr[8], "{[>TUTAR" + QString(12, ' ') + "] [TARIH   ]}");
  // The words and the number mark depend on the default locale at the time of the call: ">" and
  // "Tarih" in Turkish, "|" and "Date" otherwise. It is set back at once, as the rest of the test
  // expects Turkish.
  QLocale::setDefault(QLocale::c());
  const QStringList en = f->ListeSablonu(&grid, &ds);
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  EXPECT_EQ(en[8], "{[|TUTAR" + QString(12, ' ') + "] [TARIH   ]}");
  EXPECT_TRUE(en[1].endsWith("Date  : [BUGUN   ]"));

  // Written when missing; an existing layout is kept as it is.
  const QString path = TFStdAdo::TsrYolu("FUrunAdo.Lst");
  f->RaporOlustur(f->cxDBG);
  TextFile::Content c;
  ASSERT_EQ(TextFile::read(path, c), TextFile::Read::Ok);
  EXPECT_TRUE(c.text.contains("[KODU"));
  c.text = "kendi dizaynim\r\n";
  ASSERT_TRUE(TextFile::write(path, c));
  // A layout changed by the user must survive a second call; the template is for the first time
  // only.
  f->RaporOlustur(f->cxDBG);
  ASSERT_EQ(TextFile::read(path, c), TextFile::Read::Ok);
  EXPECT_EQ(c.text, "kendi dizaynim\r\n");
  // One that cannot be read is reported and not replaced.
  ASSERT_TRUE(QFile::remove(path));
  // A folder of the same name is there but cannot be read as a file, which must not be taken for a
  // missing layout.
  ASSERT_TRUE(QDir().mkpath(path));
  host.clear();
  Guarded([&] { f->RaporOlustur(f->cxDBG); });
  EXPECT_TRUE(QFileInfo(path).isDir());
  EXPECT_TRUE(host.texts().join("|").contains("FUrunAdo.Lst")) << host.texts().join("|").toStdString();
}

// A long list read in windows: a record far past the first window changed on the record page
// with its lines stores that record and its lines, and no other record.
TEST_F(StdAdoDetay, ARecordFarDownAWindowedListIsStoredWithItsLinesAndNothingElse) {
  // Ids 7 to 600 join the six rows for 600 in all, each with a code of K and its id, which the
  // check after the save depends on.
  SqlExec(db(), "WITH RECURSIVE N(I) AS (SELECT 7 UNION ALL SELECT I + 1 FROM N WHERE I < 600) "
                "INSERT INTO URUN (URUNID, KODU, ADI, ADET) SELECT I, 'K' || I, 'Urun' || I, I FROM N");
  auto* f = new TFUrunDetayAdo;
  f->tDBG->eWindowRows = 20;
  f->tDBG->eWindowsKept = 2;
  goster(f);
  ASSERT_TRUE(f->tDBG->Windowed());
  ASSERT_EQ(f->tDBG->RecordCount(), 600);
  // With windows of 20 rows and two kept, record 450 is far outside what the first open read.
  f->tDBG->SetRecNo(450);
  ASSERT_EQ(f->tDBG->FieldByName("URUNID")->AsInteger(), 450);
  Guarded([&] { f->EditRecClick(); });
  ASSERT_EQ(f->Sayfa(), 1);
  ASSERT_TRUE(f->tSATIR->Active());
  f->edKODU->setFocus();
  f->edKODU->end(false);
  QTest::keyClicks(f->edKODU, "X");
  for (int i = 1; i <= 2; ++i) {
    f->tSATIR->Append();
    f->tSATIR->FieldByName("SATIRID")->SetValue(i);
    f->tSATIR->FieldByName("URUNID")->SetValue(450);
    f->tSATIR->FieldByName("ADET")->SetValue(i);
    f->tSATIR->Post();
  }
  host.clear();
  Guarded([&] { f->BtnKaydetClick(); });
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join("|").toStdString();
  EXPECT_EQ(SqlValue(db(), "SELECT KODU FROM URUN WHERE URUNID=450").toString(), "K450X");
  // Each untouched record still has K plus its id, so exactly one difference means that no other
  // record got the changed code.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN WHERE KODU <> 'K' || URUNID"), 1);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUNSATIR WHERE URUNID=450"), 2);
  // The list must stand on the same record after the save, although saving may read the window
  // again.
  EXPECT_EQ(f->tDBG->FieldByName("URUNID")->AsInteger(), 450);
  EXPECT_NE(f->tDBG->LockType, ltBatchOptimistic);
}

TEST_F(StdAdoDetay, TheDetailPrintWritesItsTemplateUnderTheNameItPrints) {
  // This fixture does not restore the hooks itself, and the one set below captures a local
  // variable, so they are kept here and put back before the test ends.
  const LaterServices kept = Later();
  ListeCiktiTuru = 0;
  QStringList runs;
  Later().MetinRaporuGoster = [&](const QString& layout, const QStringList&) { runs << layout; };
  auto* f = goster(new TFUrunDetayAdo);
  f->tDBG->First();
  Guarded([&] { f->BtnDetayClick(); });
  host.answer(QMessageBox::Yes);
  Guarded([&] { f->BitBtn7Click(); });
  Later() = kept;
  // The detail layout is D and the form's name, cut to eight characters: DFUrunDet becomes
  // DFUrunDe.
  EXPECT_EQ(runs, QStringList({"DFUrunDe.Rpf"}));
  TextFile::Content c;
  ASSERT_EQ(TextFile::read(TFStdAdo::TsrYolu("DFUrunDe.Rpf"), c), TextFile::Read::Ok);
  EXPECT_TRUE(c.text.startsWith(QString("HAREKETID").leftJustified(20) + " : [HAREKETID]")) << c.text.toStdString();
}

}  // namespace

#include "StdAdoTest.moc"
