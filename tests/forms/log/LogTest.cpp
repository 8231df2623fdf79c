// The change-log viewer: a record deleted through the dataset comes back from its log row,
// value for value; what cannot be restored is refused before anything is written.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QTest>
#include <QTextBlock>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FSifreGir.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormOpeners.h"
#include "core/security/OperationPasswords.h"
#include "forms/log/Log.h"
#include "forms/log/LogGeriAl.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/os/Clock.h"
#include "platform/ui/Errors.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/YazilanMetinler.h"
#include "tests/support/KilitBekleyen.h"
#include "tests/support/SifreYaz.h"

namespace {

class TFUrunListe : public TFStdDev {
  Q_OBJECT
 public:
  TFUrunListe() {
    setWindowTitle(QString::fromUtf8("Ürün Listesi"));
    tDBG->eTableName = QStringLiteral("URUN");
    tDBG->eOrder = QStringLiteral("URUNID");
  }
};

const char* const kTablo =
    "CREATE TABLE URUN (URUNID INTEGER PRIMARY KEY, ADI TEXT COLLATE TURKISH_CI_AS, FIYAT NUMERIC(18,2), ADET INTEGER, "
    "KAYITZAMANI DATETIME, GUN DATE, SAAT TIME, AKTIF BOOLEAN, SIFRESI TEXT, PAROLA TEXT, SILINECEK TEXT)";

class LogListesi : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    SifreAyariYaz(QString::fromUtf8(SistemSifresiAyari), QStringLiteral("Sys!9"));
    SqlExec(db(), QString::fromLatin1(kTablo));
    SqlExec(db(), QString::fromUtf8("INSERT INTO URUN VALUES (7,'Çağrı Şükür İğde',98765.43,12,'2026-03-05 14:20:30',"
                                    "'2026-03-06 00:00:00','10:15:00',1,'gizli','p4ss','x')"));
    FSDM->DB->eUserCode = QStringLiteral("KASA");
    FormKaydet<TFUrunListe>();
    FormKaydet<TFLog>();
  }
  // Deletes the product through the dataset: its LOG row is the one the dataset writes.
  void sil() {
    TDDSet ds;
    ds.eTableName = QStringLiteral("URUN");
    ds.Open();
    ASSERT_TRUE(ds.Locate("URUNID", 7));
    ds.Delete();
    ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 0);
    ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM LOG WHERE ISLEM='SIL' AND [TABLE]='URUN'"), 1);
  }
  // The log, from the menu (the deleted product's list has no row to ask for its history).
  TFLog* gecmis() {
    QPointer<TFLog> ref;
    FormAc(ref);
    EXPECT_TRUE(ref);
    if (!ref) return nullptr;
    ref->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ref));
    return ref;
  }
  void geriAl(TFLog* f, const QString& password = QStringLiteral("Sys!9")) {
    SifreYaz(host, password);
    host.clear();
    f->SpeedButton1->setFocus();
    QTest::keyClick(f->SpeedButton1, Qt::Key_Space);
  }
  // Fills the log row by hand (older logs, broken rows).
  void logSatiri(const QString& islem, const QString& tablo, const QString& icerik) {
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logyaz"));
    {
      c.setDatabaseName(db());
      ASSERT_TRUE(c.open());
      QSqlQuery q(c);
      ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                                           "VALUES ('2026-03-15 09:00:00','09:00:00','KASA',?,?,'7','BD',?)")))
          << q.lastError().text().toStdString();
      q.addBindValue(islem);
      q.addBindValue(tablo);
      q.addBindValue(icerik);
      ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
      c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("logyaz"));
  }
  QString urun(const QString& cols) {
    return SqlValue(db(), QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM URUN")).toString();
  }
};

TEST_F(LogListesi, ADeletedRecordComesBackValueForValue) {
  sil();
  SqlExec(db(), "ALTER TABLE URUN DROP COLUMN SILINECEK");
  auto* f = gecmis();
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->tGrid->Locate("ISLEM", "SIL"));
  f->cxStdGrid->setCurrentRow(f->tGrid->CurrentRow());
  EXPECT_EQ(f->edTABLOADI->text(), "URUN");
  EXPECT_TRUE(f->mmICERIK1->toPlainText().contains(QString::fromUtf8("Çağrı")));
  geriAl(f);
  ASSERT_FALSE(host.texts().isEmpty());
  const QString msg = host.texts().last();
  EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Silinen kayıt tabloya tekrar eklendi."))) << msg.toStdString();
  EXPECT_TRUE(msg.contains("SIFRESI"));
  EXPECT_TRUE(msg.contains("PAROLA"));
  ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 1);
  EXPECT_EQ(urun("ADI"), QString::fromUtf8("Çağrı Şükür İğde"));
  EXPECT_EQ(urun("FIYAT"), "98765.43");
  EXPECT_EQ(urun("ADET || '/' || typeof(ADET)"), "12/integer");
  EXPECT_EQ(urun("KAYITZAMANI"), "2026-03-05 14:20:30");
  EXPECT_EQ(urun("GUN"), "2026-03-06 00:00:00");
  EXPECT_EQ(urun("SAAT"), "10:15:00");
  EXPECT_EQ(urun("AKTIF"), "1");
  EXPECT_EQ(urun("IFNULL(SIFRESI,'-') || '/' || IFNULL(PAROLA,'-')"), "-/-");
  EXPECT_NE(urun("URUNID"), "");
}

// A key the dataset drew from the counter (a plain INTEGER PRIMARY KEY) comes back as it
// was, so a second restore of the same row hits it and writes nothing; only a key the
// engine makes (AUTOINCREMENT) is made anew.
TEST_F(LogListesi, ARestoredRecordKeepsItsKeyAndASecondRestoreWritesNothing) {
  sil();
  auto* f = gecmis();
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->tGrid->Locate("ISLEM", "SIL"));
  geriAl(f);
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().last().startsWith(QString::fromUtf8("Silinen kayıt tabloya tekrar eklendi.")))
      << host.texts().join(" | ").toStdString();
  EXPECT_EQ(urun("URUNID"), "7");
  EXPECT_EQ(urun("ADI"), QString::fromUtf8("Çağrı Şükür İğde"));

  SqlExec(db(), "UPDATE URUN SET ADET = 13");
  geriAl(f);
  ASSERT_FALSE(host.texts().isEmpty());
  const QString shown = host.texts().last();
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : "))) << shown.toStdString();
  EXPECT_TRUE(shown.contains("URUNID")) << "the server's duplicate-key message: " << shown.toStdString();
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 1);
  EXPECT_EQ(urun("ADET"), "13");
  delete f;

  SqlExec(db(), "CREATE TABLE OTOKART (OTOID INTEGER PRIMARY KEY AUTOINCREMENT, ADI TEXT)");
  SqlExec(db(), "INSERT INTO OTOKART VALUES (5, 'Beş')");
  {
    TDDSet ds;
    ds.eTableName = QStringLiteral("OTOKART");
    ds.Open();
    ASSERT_TRUE(ds.Locate("OTOID", 5));
    ds.Delete();
  }
  const QString icerik =
      SqlValue(db(), "SELECT ICERIK1 FROM LOG WHERE ISLEM='SIL' AND [TABLE]='OTOKART'").toString();
  ASSERT_TRUE(icerik.contains("OTOID")) << icerik.toStdString();
  TLogGeriAl::GeriYaz(*FSDM->DB, "OTOKART", icerik);
  EXPECT_EQ(SqlValue(db(), "SELECT OTOID || '/' || ADI FROM OTOKART").toString(), QString::fromUtf8("6/Beş"));
}

// A text keeps its line breaks; where a line of it poses as another field of the table the
// restore writes neither of the two and names both. Rows written by the dataset and rows of
// the same form made by hand (older logs) read alike.
TEST_F(LogListesi, ALineBreakInATextNeverWritesAnotherField) {
  const struct {
    const char* adi;      // ADI of the deleted record
    const char* expAdi;   // ADI restored (NULL: left empty)
    const char* expSil;   // SILINECEK restored
    const char* expAdet;  // ADET restored
    const char* named;    // the fields the closing message names as not told apart
  } cases[] = {
      {"satır bir\nikinci satır: iki\r\nüçüncü", "satır bir\nikinci satır: iki\r\nüçüncü", "x", "12", ""},
      {"satır bir\nSILINECEK : X99", nullptr, nullptr, "12", "ADI, SILINECEK"},
      {"satır bir\rADET        : 99", nullptr, "x", nullptr, "ADI, ADET"},
      {"bir\nSIFRESI : 1234", nullptr, "x", "12", "ADI, SIFRESI"},
      {"bir\r\nPAROLA : 1234", nullptr, "x", "12", "ADI, PAROLA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adi);
    for (const bool elle : {false, true}) {
      SCOPED_TRACE(elle ? "hand-made row" : "the dataset's row");
      SqlExec(db(), "DELETE FROM URUN");
      SqlExec(db(), "DELETE FROM LOG");
      if (elle) {
        logSatiri("SIL", "URUN",
                  QString::fromUtf8("URUNID      : 7\rADI         : ") + QString::fromUtf8(c.adi) +
                      QString::fromUtf8("\rFIYAT       : 98765.43\rADET        : 12\r"
                                        "PAROLA      : *****\rSILINECEK   : x\r"));
      } else {
        SqlExec(db(), QString::fromUtf8("INSERT INTO URUN (URUNID,ADI,FIYAT,ADET,PAROLA,SILINECEK) "
                                        "VALUES (7,'x',98765.43,12,'p4ss','x')"));
        TDDSet ds;
        ds.eTableName = QStringLiteral("URUN");
        ds.Open();
        ASSERT_TRUE(ds.Locate("URUNID", 7));
        ds.Edit();
        ds.FieldByName("ADI")->SetAsString(QString::fromUtf8(c.adi));
        ds.Post();
        ds.Delete();
        ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 0);
      }
      QPointer<TFLog> ref;
      FormAc(ref);
      ASSERT_TRUE(ref);
      ref->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(ref));
      ASSERT_TRUE(ref->tGrid->Locate("ISLEM", "SIL"));
      geriAl(ref);
      const QString shown = host.texts().join(" | ");
      ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 1) << shown.toStdString();
      auto value = [&](const char* col) {
        const QVariant v = SqlValue(db(), QStringLiteral("SELECT %1 FROM URUN").arg(QLatin1String(col)));
        return v.isNull() ? QString("<NULL>") : v.toString();
      };
      auto exp = [](const char* v) { return v ? QString::fromUtf8(v) : QString("<NULL>"); };
      EXPECT_EQ(value("URUNID"), "7");
      EXPECT_EQ(value("ADI"), exp(c.expAdi));
      EXPECT_EQ(value("SILINECEK"), exp(c.expSil));
      EXPECT_EQ(value("ADET"), exp(c.expAdet));
      EXPECT_EQ(value("FIYAT"), "98765.43");
      EXPECT_EQ(value("IFNULL(SIFRESI,'-') || '/' || IFNULL(PAROLA,'-')"), "-/-");
      EXPECT_TRUE(shown.contains(QString::fromUtf8("Silinen kayıt tabloya tekrar eklendi."))) << shown.toStdString();
      const QString ayirt = QString::fromUtf8("ayırt edilemeyen, boş bırakılan alanlar: ");
      if (*c.named) {
        EXPECT_TRUE(shown.contains(ayirt + QString::fromUtf8(c.named))) << shown.toStdString();
      } else {
        EXPECT_FALSE(shown.contains(ayirt)) << shown.toStdString();
      }
      delete ref.data();
    }
  }
}

// A line of a text that names a column the log row did not list (added to the table later,
// or not in the dataset's SELECT) gives that column no value.
TEST_F(LogListesi, ALineOfATextNeverWritesAColumnTheLogDidNotList) {
  const struct {
    const char* sutunlar;  // the deleting dataset's columns (empty: all)
    const char* adi;       // ADI of the deleted record
    const char* sonra;     // run after the deletion
    const char* bos;       // the column that must stay empty
    const char* named;     // the fields the closing message names as not told apart
  } cases[] = {
      {"", "bir\nYENI : sahte", "ALTER TABLE URUN ADD YENI TEXT", "YENI", "ADI, YENI"},
      {"URUNID,ADI,FIYAT,ADET", "bir\rSILINECEK : sahte", "", "SILINECEK", "ADI, SILINECEK"},
      {"URUNID,ADI,FIYAT,ADET", "bir\r\nSILINECEK:sahte", "", "SILINECEK", "ADI, SILINECEK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adi);
    SqlExec(db(), "DELETE FROM URUN");
    SqlExec(db(), "DELETE FROM LOG");
    SqlExec(db(), "INSERT INTO URUN (URUNID,ADI,FIYAT,ADET) VALUES (7,'x',98765.43,12)");
    {
      TDDSet ds;
      ds.eTableName = QStringLiteral("URUN");
      ds.eColumns = QString::fromLatin1(c.sutunlar);
      ds.Open();
      ASSERT_TRUE(ds.Locate("URUNID", 7));
      ds.Edit();
      ds.FieldByName("ADI")->SetAsString(QString::fromUtf8(c.adi));
      ds.Post();
      ds.Delete();
    }
    ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 0);
    if (*c.sonra) SqlExec(db(), QString::fromLatin1(c.sonra));
    TFLog* f = gecmis();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->tGrid->Locate("ISLEM", "SIL"));
    geriAl(f);
    const QString shown = host.texts().join(" | ");
    ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 1) << shown.toStdString();
    EXPECT_EQ(urun(QStringLiteral("IFNULL(%1,'<NULL>')").arg(QLatin1String(c.bos))), "<NULL>");
    EXPECT_EQ(urun("IFNULL(ADI,'<NULL>')"), "<NULL>");
    EXPECT_EQ(urun("URUNID || '/' || FIYAT || '/' || ADET"), "7/98765.43/12");
    EXPECT_TRUE(shown.contains(QString::fromUtf8("ayırt edilemeyen, boş bırakılan alanlar: ") + QString::fromUtf8(c.named)))
        << shown.toStdString();
    delete f;
    if (*c.sonra) SqlExec(db(), "ALTER TABLE URUN DROP COLUMN YENI");
  }
}

TEST_F(LogListesi, RefusalsLeaveTheTableUnchanged) {
  SqlExec(db(), "DELETE FROM URUN");
  const struct {
    const char* islem;
    const char* tablo;
    const char* icerik;
    const char* sifre;
    const char* message;  // part of the message shown
  } cases[] = {
      {"DEG", "URUN", "ADI : Kalem\r", "Sys!9", "Sadece Silinen LOG"},
      {"SIL", "URUN", "ADI : Kalem\r", "yanlis", ""},
      {"SIL", "X; DROP TABLE USERD", "ADI : Kalem\r", "Sys!9", "bulunamadı"},
      {"SIL", "YOKTABLO", "ADI : Kalem\r", "Sys!9", "bulunamadı"},
      {"SIL", "URUN", "ADI : Kalem\rADET : abc\r", "Sys!9", "ADET"},
      {"SIL", "URUN", "ADI : Kalem\rFIYAT : 12x\r", "Sys!9", "FIYAT"},
      {"SIL", "URUN", "ADI : Kalem\rGUN : 31.02.2026\r", "Sys!9", "GUN"},
  };
  for (const auto& c : cases) {
    SqlExec(db(), "DELETE FROM LOG");
    logSatiri(QString::fromLatin1(c.islem), QString::fromLatin1(c.tablo), QString::fromUtf8(c.icerik));
    QPointer<TFLog> ref;
    FormAc(ref);
    ASSERT_TRUE(ref);
    ref->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ref));
    geriAl(ref, QString::fromLatin1(c.sifre));
    EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 0) << c.tablo;
    EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM sqlite_master WHERE name='USERD'"), 1);
    const QString shown = host.texts().join(" | ");
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.message))) << shown.toStdString();
    if (qstrcmp(c.sifre, "Sys!9") == 0 && qstrcmp(c.islem, "SIL") == 0) {
      EXPECT_TRUE(shown.contains(QString::fromUtf8("eklenemedi. Nedeni : "))) << shown.toStdString();
    }
    delete ref.data();
  }
}

TEST_F(LogListesi, OlderLogsAndZeroDateTimes) {
  SqlExec(db(), "DELETE FROM URUN");
  SqlExec(db(), "DELETE FROM LOG");
  logSatiri("SIL", "URUN",
            QString::fromUtf8("ADI         : Kalem\rFIYAT       : 1234,5\rKAYITZAMANI : 30.12.1899 10:15:00\r"
                              "GUN         : 05.03.2021 14:20\rAKTIF       : FALSE\rSILINECEK   : \r"));
  QPointer<TFLog> ref;
  FormAc(ref);
  ASSERT_TRUE(ref);
  ref->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ref));
  geriAl(ref);
  ASSERT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 1) << host.texts().join(" | ").toStdString();
  EXPECT_EQ(urun("FIYAT"), "1234.5");
  EXPECT_EQ(urun("KAYITZAMANI"), "10:15:00");
  EXPECT_EQ(urun("GUN"), "2021-03-05 00:00:00");
  EXPECT_EQ(urun("AKTIF"), "0");
  EXPECT_EQ(urun("IFNULL(SILINECEK,'-')"), "-");
}

// A logged date reads the table of typed texts as every other place does.
TEST_F(LogListesi, LoggedDatesReadAsEverywhere) {
  Clock::set(YazilanMetinler::kBugun);
  for (const YazilanMetinler::Tarih& c : YazilanMetinler::kTarihler) {
    SCOPED_TRACE(c.yazilan);
    SqlExec(db(), "DELETE FROM URUN");
    const QString icerik = QStringLiteral("ADI         : Kalem\rGUN         : ") + QString::fromUtf8(c.yazilan) + "\r";
    if (c.tarih.isValid()) {
      EXPECT_NO_THROW(TLogGeriAl::GeriYaz(*FSDM->DB, "URUN", icerik));
      EXPECT_EQ(urun("GUN"), c.tarih.toString("yyyy-MM-dd") + " 00:00:00");
    } else {
      EXPECT_THROW(TLogGeriAl::GeriYaz(*FSDM->DB, "URUN", icerik), EError);
      EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 0);
    }
  }
  Clock::set({});
}

TEST_F(LogListesi, TheLogIsReadOnlyOnEveryPath) {
  sil();
  QPointer<TFLog> ref;
  FormAc(ref);
  ASSERT_TRUE(ref);
  ref->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ref));
  const int n = SqlCount(db(), "SELECT COUNT(*) FROM LOG");
  ref->cxStdGrid->view()->setFocus();
  host.clear();
  for (Qt::Key k : {Qt::Key_E, Qt::Key_S, Qt::Key_O}) QTest::keyClick(ref->cxStdGrid->view(), k, Qt::AltModifier);
  QTest::keyClick(ref->cxStdGrid->view(), Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_FALSE(ref->cxStdGrid->editable());
  EXPECT_FALSE(ref->AEkle->isEnabled());
  EXPECT_FALSE(ref->ASil->isEnabled());
  EXPECT_EQ(ref->tGrid->state(), TDDSet::dsBrowse);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM LOG"), n);
}

TEST_F(LogListesi, ARestoreWaitsForAnotherDeskWritingTheSameFile) {
  SqlExec(db(), "DELETE FROM URUN");
  // Another desk (a thread with its own connection) holds the write lock, and lets it go
  // only once the restore is waiting for it: the restore can only succeed by waiting.
  KilitBekleyen restore(FSDM->DB->database());
  ASSERT_TRUE(restore.kuruldu());
  std::atomic<bool> locked{false}, releasing{false};
  const QString file = db();
  std::thread other([&] {
    {
      QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("digermasa"));
      c.setDatabaseName(file);
      if (c.open()) {
        QSqlQuery q(c);
        q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        q.exec(QString::fromUtf8("INSERT INTO URUN (ADI) VALUES ('Diğer')"));
        locked = true;
        restore.beklemeyiBekle(10000);
        releasing = true;
        q.exec(QStringLiteral("COMMIT"));
      }
      locked = true;
      c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("digermasa"));
  });
  const QDeadlineTimer bound(10000);
  while (!locked && !bound.hasExpired()) std::this_thread::yield();
  ASSERT_TRUE(locked);
  TLogGeriAl::Sonuc rest;
  EXPECT_NO_THROW(rest = TLogGeriAl::GeriYaz(*FSDM->DB, "URUN", "ADI         : Kalem\r"));
  EXPECT_TRUE(restore.bekledi()) << "the restore did not wait for the other desk";
  EXPECT_TRUE(releasing);
  other.join();
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM URUN"), 2);
  EXPECT_TRUE(rest.yazilmayan.contains("FIYAT"));
}

// The newest-first list and a record's history read a window of the log, not the whole log:
// the count, then one page through the index made for it (no sort of the rows); scrolling on
// reaches every row once, ties of date and time in LOGID order.
TEST_F(LogListesi, TheListReadsWindowsNewestFirstThroughItsIndexes) {
  SqlExec(db(), "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 449) "
                "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK) "
                "SELECT '2099-03-0' || (1 + i / 150) || ' 00:00:00', printf('10:%02d:00', (i % 150) / 3), 'KASA', "
                "'EKLE', 'URUN', i % 40, 'BD' FROM n");
  const int total = SqlCount(db(), "SELECT COUNT(*) FROM LOG");
  auto plan = [](const QString& sql) {
    QVariantList binds;
    for (QChar c : sql)
      if (c == QLatin1Char('?')) binds << (binds.isEmpty() ? QVariant(0) : QVariant(200));
    QSqlQuery q = FSDM->DB->Exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, binds);
    QString out;
    while (q.next()) out += q.value(3).toString() + QLatin1Char('\n');
    return out;
  };
  for (const bool history : {false, true}) {
    SCOPED_TRACE(history ? "history" : "list");
    QStringList statements;
    FSDM->DB->WillExecute = [&statements](TNorvaneDB&, const QString& sql) { statements << sql; };
    QPointer<QWidget> ref;
    FormAc(QStringLiteral("TFLog"), ref, 0, history ? QStringLiteral("KAYITNO='7' AND [TABLOADI]='URUN'") : QString());
    FSDM->DB->WillExecute = nullptr;
    auto* f = qobject_cast<TFLog*>(ref.data());
    ASSERT_TRUE(f);
    TDDSet* ds = f->tDBG;
    EXPECT_TRUE(ds->Windowed());
    EXPECT_LE(ds->RowsHeld(), 200);
    QStringList pages;
    for (const QString& s : statements) {
      if (!s.startsWith("SELECT") || !s.contains("LOGLISTESI")) continue;
      EXPECT_TRUE(s.contains("COUNT(*)") || s.contains("LIMIT")) << "the whole list was read: " << s.toStdString();
      if (s.contains("LIMIT")) pages << s;
    }
    ASSERT_FALSE(pages.isEmpty());
    const QString p = plan(pages.first());
    EXPECT_TRUE(p.contains(history ? "IX_LOG_KAYITNO_TABLE" : "IX_LOG_TARIH_SAAT")) << p.toStdString();
    if (!history) EXPECT_FALSE(p.contains("TEMP B-TREE")) << p.toStdString();

    const QString where = history ? QStringLiteral(" WHERE KAYITNO='7' AND [TABLE]='URUN'") : QString();
    const QString expected =
        SqlValue(db(), "SELECT group_concat(LOGID) FROM (SELECT LOGID FROM LOG" + where +
                           " ORDER BY TARIH DESC, SAAT DESC, LOGID DESC)").toString();
    ASSERT_EQ(ds->RecordCount(), history ? SqlCount(db(), "SELECT COUNT(*) FROM LOG" + where) : total);
    QStringList seen;
    for (ds->First(); !ds->Eof(); ds->Next()) seen << ds->FieldByName("LOGID")->AsString();
    EXPECT_EQ(seen.join(","), expected);
    delete f;
  }
}

// A logged statement goes to the text report designer, its double quotes as single ones;
// a row of another kind sends nothing.
TEST_F(LogListesi, ALoggedStatementGoesToTheReportDesigner) {
  logSatiri("SQL", "SQL", "SELECT \"A\" AS X FROM URUN");
  TFLog* f = gecmis();
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->tGrid->Locate("ISLEM", "SQL"));
  QString first;
  host.clear();
  host.answer([&](QDialog* d) {
    if (auto* mm = d->findChild<QPlainTextEdit*>("MM")) first = mm->document()->firstBlock().text();
    return int(QDialog::Rejected);
  });
  f->RaporTasarmaGnder1->trigger();
  EXPECT_EQ(first, "SELECT 'A' AS X FROM URUN") << host.texts().join(" | ").toStdString();
  logSatiri("DEG", "URUN", "ADI : x");
  f->tGrid->Close();
  f->tGrid->Open();
  ASSERT_TRUE(f->tGrid->Locate("ISLEM", "DEG"));
  host.clear();
  f->RaporTasarmaGnder1->trigger();
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();
  delete f;
}

// A record deleted from a list leaves no row to ask for its history: the history of the
// empty list opens the log of its table, whose deletion opens its record page by the
// keyboard, and the record comes back from there.
TEST_F(LogListesi, ADeletedRecordIsRestoredFromItsListsHistoryByTheKeyboard) {
  sil();
  QPointer<TFUrunListe> liste;
  FormAc(liste);
  ASSERT_TRUE(liste);
  ASSERT_TRUE(liste->tGrid->Active());
  ASSERT_TRUE(liste->tGrid->IsEmpty());
  host.clear();
  liste->AKayitGecmisi->trigger();
  QPointer<TFLog> f = qobject_cast<TFLog*>(FormBul(QStringLiteral("FLOG")));
  ASSERT_TRUE(f) << host.texts().join(" | ").toStdString();
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  ASSERT_TRUE(f->tGrid->Locate("ISLEM", "SIL"));
  f->cxStdGrid->setCurrentRow(f->tGrid->CurrentRow());
  f->cxStdGrid->view()->setFocus();
  host.clear();
  QTest::keyClick(f->cxStdGrid->view(), Qt::Key_Y, Qt::AltModifier);
  ASSERT_EQ(f->Sayfa(), 1) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();
  EXPECT_TRUE(f->SpeedButton1->isVisible());
  EXPECT_EQ(f->edTABLOADI->text(), "URUN");
  EXPECT_EQ(f->tGrid->state(), TDDSet::dsBrowse);
  SifreYaz(host, QStringLiteral("Sys!9"));
  f->SpeedButton1->setFocus();
  QTest::keyClick(f->SpeedButton1, Qt::Key_Space);
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_TRUE(host.texts().last().startsWith(QString::fromUtf8("Silinen kayıt tabloya tekrar eklendi.")))
      << host.texts().join(" | ").toStdString();
  EXPECT_EQ(urun("ADI"), QString::fromUtf8("Çağrı Şükür İğde"));
  // Escape goes back to the list, nothing written to the log.
  const int n = SqlCount(db(), "SELECT COUNT(*) FROM LOG");
  f->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  f->edTARIH->setFocus();
  QTest::keyClick(f->edTARIH, Qt::Key_Escape);
  EXPECT_EQ(f->Sayfa(), 0);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM LOG"), n);
  delete f;
  delete liste;
}

}  // namespace

#include "LogTest.moc"

// A row the older list form wrote: padded names, a tab, ":", quoted values, a change as
// old --> new, and the computer's line at the end. Its values come back without the quotes.
TEST_F(LogListesi, ARowInTheOlderListFormsFormRestoresItsValues) {
  SqlExec(db(), "CREATE TABLE ESKIKART (ESKIID INTEGER PRIMARY KEY, ADI TEXT, ADET INTEGER, NOTU TEXT)");
  const QString icerik = QString::fromUtf8(
      "ESKIID      \t:\"7\"\r\nADI         \t: \"Kalem \"Mavi\"\"\r\nADET        \t: \"3\"\r\n"
      "NOTU        \t: \"eski\"\t-->\t \"iki\r\nsatır\"\r\nHost and IP : KASA1 10.0.0.5");
  TLogGeriAl::GeriYaz(*FSDM->DB, "ESKIKART", icerik);
  EXPECT_EQ(SqlValue(db(), "SELECT ESKIID || '/' || ADI || '/' || ADET || '/' || NOTU FROM ESKIKART").toString(),
            QString::fromUtf8("7/Kalem \"Mavi\"/3/iki\r\nsatır"));
}
