// The data module's small services: status bar, hint balloon, access tracking, the
// form-name list, form sizes, balances, tabs, option lists, choosers, dataset handlers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <optional>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/msg/ConfirmMsgForm.h"
#include "core/schema/StdTables.h"
#include "core/util/Utils.h"
#include "platform/os/Paths.h"
#include "platform/ui/DialogHost.h"
#include "tests/support/TempHome.h"

namespace {

// A main window as the desk and the documents name them, with the status bar "SB".
struct MainWindow {
  // The bar is a child of `w` and dies with it. Names are set here because DurumYaz receives no
  // window; it has to find both window and bar by object name.
  explicit MainWindow(const QString& name) {
    w.setObjectName(name);
    auto* sb = new QStatusBar(&w);
    sb->setObjectName(QStringLiteral("SB"));
    w.setStatusBar(sb);
  }
  QString panel(int i) const {
    auto* l = w.findChild<QLabel*>(QStringLiteral("SBPanel%1").arg(i));
    return l ? l->text() : QStringLiteral("<none>");
  }
  QMainWindow w;
};

// Members are built top down and destroyed bottom up: the temporary home exists before the data
// module is made in it, and the module is gone before its folder is removed.
class DataModuleServices : public ::testing::Test {
 protected:
  // A derived fixture with its own SetUp must call this one first, since the tables it fills are
  // there only after DataModuleCreate.
  void SetUp() override { sdm->DataModuleCreate(); }
  // These are process-wide values, so whatever one test switches on would reach the next. The
  // chooser hook matters most: Choosers stores a lambda there that holds its own `this`, which
  // would dangle once that fixture is destroyed.
  void TearDown() override {
    CeviriAktif = false;
    FormAdiKaydetModu = false;
    SQLServerModu = false;
    SubeID.clear();
    KullaniciSubeleri.clear();
    Later().KodSecimFormu = nullptr;
  }
  // The Sql helpers take this path instead of the module's connection, so the tests check the
  // database itself and not what a dataset has in memory.
  QString db() const { return home.companyDb(); }

  TempHome home;
  std::unique_ptr<TFSDM> sdm = std::make_unique<TFSDM>();
  ScriptedDialogHost host;
};

// ---------------------------------------------------------------- status bar

TEST(StatusBar, ReachesEveryMainFormByNameAndNoOther) {
  // All four windows carry the same bar, so only the window name can decide which ones are written
  // to.
  MainWindow fmain(QStringLiteral("FMain")), fmains(QStringLiteral("FMainS")), desk(AnaFormAdi),
      other(QStringLiteral("FBaska"));
  DurumYaz(QStringLiteral("Kullanıcı S"), 1);
  EXPECT_EQ(fmain.panel(1), "Kullanıcı S");
  EXPECT_EQ(fmains.panel(1), "Kullanıcı S");
  EXPECT_EQ(desk.panel(1), "Kullanıcı S");
  EXPECT_EQ(other.panel(1), "<none>");
  // Panels left of the one written exist, in order.
  auto* sb = fmain.w.findChild<QStatusBar*>(QStringLiteral("SB"));
  // Only panel 1 was written, yet panel 0 must have been made too, or the text would land in the
  // leftmost place.
  auto* p0 = sb->findChild<QLabel*>(QStringLiteral("SBPanel0"));
  auto* p1 = sb->findChild<QLabel*>(QStringLiteral("SBPanel1"));
  ASSERT_TRUE(p0 && p1);
  // Labels get their positions from the bar's layout, which runs when the window is shown; before
  // that the x values say nothing about order.
  fmain.w.show();
  EXPECT_LT(p0->x(), p1->x());
  DurumYaz(QStringLiteral("ikinci"), 1);
  // Writing the same panel again has to reuse its label. A second label of that name would leave
  // the old text standing beside the new one.
  EXPECT_EQ(sb->findChildren<QLabel*>(QStringLiteral("SBPanel1")).size(), 1);
  EXPECT_EQ(fmain.panel(1), "ikinci");
}

TEST(StatusBar, TranslatedRunEmptiesPanelZeroOnly) {
  MainWindow fmain(QStringLiteral("FMain"));
  CeviriAktif = true;
  DurumYaz(QStringLiteral("User : S    Form : X"), 0);
  DurumYaz(QStringLiteral("login"), 1);
  // Reset by hand and before the checks, because a plain TEST has no TearDown to do it.
  CeviriAktif = false;
  EXPECT_EQ(fmain.panel(0), "");
  EXPECT_EQ(fmain.panel(1), "login");
}

TEST(StatusBar, WithoutMainFormNothingHappens) {
  // Holds because each test keeps its main windows on the stack, so none outlives the test that
  // made it.
  EXPECT_TRUE(AnaFormlar().isEmpty());
  DurumYaz(QStringLiteral("x"), 3);  // no crash, nothing to write to
  // The right name but no bar "SB": the call must not add labels to a window that has no place for
  // them.
  QMainWindow noBar;
  noBar.setObjectName(QStringLiteral("FMain"));
  DurumYaz(QStringLiteral("x"), 0);
  EXPECT_EQ(noBar.findChildren<QLabel*>().size(), 0);
}

// ---------------------------------------------------------------- hint balloon

TEST(HintBalloon, DefaultPlaceFromMainFormAndSelfClosing) {
  MainWindow fmain(QStringLiteral("FMain"));
  fmain.w.setGeometry(100, 50, 800, 600);
  fmain.w.show();
  // Read after show(), when the window system has settled the frame around the window.
  const QRect fg = fmain.w.frameGeometry();
  IpucuGoster(-1, -1, QStringLiteral("Mesaj Sistemi"), QStringLiteral("3 Adet Okunmamış Mesajınız Var"), QString(), 1,
              200);
  QWidget* b = IpucuBalonu();
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->isVisible());
  // A position of -1,-1 means 220 left of and 100 above the frame's lower right corner. For a
  // window at 100,50 of 800 x 600 without a frame that is x = 100+800-220 = 680 and y = 50+600-100
  // = 550.
  EXPECT_EQ(b->pos(), QPoint(fg.left() + fg.width() - 220, fg.top() + fg.height() - 100));
  EXPECT_LE(b->width(), 200);
  EXPECT_TRUE(HintTimer()->isActive());
  // The display time is given in seconds and the timer counts milliseconds, so 1 becomes 1000 here
  // and 3 becomes 3000 below.
  EXPECT_EQ(HintTimer()->interval(), 1000);
  // A second call restarts with its own time.
  IpucuGoster(10, 20, QString(), QStringLiteral("t"), QString(), 3, 0);
  // `b` was fetched before this second call, so the check also requires that the one balloon
  // widget is moved and not replaced.
  EXPECT_EQ(b->pos(), QPoint(10, 20));
  EXPECT_EQ(HintTimer()->interval(), 3000);
  IpucuGoster(10, 20, QString(), QStringLiteral("t"), QString(), 1, 0);
  // Polls for at most 60 x 50 ms = 3 s, enough for the one-second timer, and stops as soon as the
  // balloon is hidden.
  for (int i = 0; i < 60 && b->isVisible(); ++i) QTest::qWait(50);
  EXPECT_FALSE(b->isVisible());
  EXPECT_FALSE(HintTimer()->isActive());
}

// ---------------------------------------------------------------- language and dates

TEST(Language, TurkishLocaleIsTurkish) {
  // A default-constructed QLocale is a copy of the current default. It is put back at the end
  // because the default applies to the whole process.
  const QLocale saved;
  struct Case {
    QLocale locale;
    bool turkish;
  };
  const Case cases[] = {{QLocale(QLocale::Turkish, QLocale::Turkey), true},
                        {QLocale(QLocale::English, QLocale::UnitedStates), false},
                        {QLocale(QLocale::German, QLocale::Germany), false}};
  for (const Case& c : cases) {
    QLocale::setDefault(c.locale);
    EXPECT_EQ(DilTurkceMi(), c.turkish) << c.locale.name().toStdString();
  }
  QLocale::setDefault(saved);
}

TEST(Dates, TextToDate) {
  EXPECT_EQ(MetniTariheCevir(QStringLiteral("05.12.2020")), QDate(2020, 12, 5));
  EXPECT_EQ(MetniTariheCevir(QStringLiteral("29.02.2024")), QDate(2024, 2, 29));
  // A day that the month lacks gives an invalid date; it must not roll over into March.
  EXPECT_FALSE(MetniTariheCevir(QStringLiteral("31.02.2024")).isValid());
  EXPECT_FALSE(MetniTariheCevir(QStringLiteral("ab.cd.efgh")).isValid());
}

// ---------------------------------------------------------------- access tracking

TEST_F(DataModuleServices, StartupMakesAccessAndHotelTables) {
  EXPECT_TRUE(StdTables::Exists(*sdm->DB, QStringLiteral("ERISIM")));
  EXPECT_TRUE(StdTables::Exists(*sdm->DB, QStringLiteral("OTEL")));
  // Only ERISIM is dropped, so the call below has to make the missing table while OTEL is already
  // there.
  SqlExec(db(), "DROP TABLE ERISIM");
  ErisimVeOtelTablolariniYarat();
  EXPECT_TRUE(StdTables::Exists(*sdm->DB, QStringLiteral("ERISIM")));
}

TEST_F(DataModuleServices, AccessTrackingKeepsOneRowPerUser) {
  SqlExec(db(), "CREATE TABLE IF NOT EXISTS [USER] (USERID INTEGER PRIMARY KEY, KODU TEXT COLLATE NOCASE)");
  // The code holds a quote: doubled here for the SQL literal, single in `sdm->User` below. Looking
  // the user up must treat it as data, or the statement would end in the middle of the name.
  SqlExec(db(), "INSERT INTO [USER] (USERID,KODU) VALUES (7,'O''Brien'),(8,'S')");
  sdm->User = QStringLiteral("O'Brien");
  SubeID.clear();
  ErisimKaydet(QStringLiteral("P"));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM ERISIM"), 1);
  EXPECT_EQ(SqlValue(db(), "SELECT STATU FROM ERISIM WHERE USERID=7").toString(), "P");
  // A user without a branch writes 0.
  EXPECT_EQ(SqlValue(db(), "SELECT SUBEID FROM ERISIM WHERE USERID=7").toInt(), 0);
  // The first ten characters are the ISO date; a time part after them would not disturb the
  // comparison.
  EXPECT_EQ(SqlValue(db(), "SELECT substr(TARIH,1,10) FROM ERISIM").toString(),
            QDate::currentDate().toString(Qt::ISODate));

  // The second call for the same user has to change the existing row: the count stays 1 while
  // state and branch go from P,0 to A,3.
  SubeID = QStringLiteral("3");
  ErisimKaydet(QStringLiteral("A"));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM ERISIM"), 1);
  EXPECT_EQ(SqlValue(db(), "SELECT STATU || ',' || SUBEID FROM ERISIM WHERE USERID=7").toString(), "A,3");

  sdm->User = QStringLiteral("S");
  ErisimKaydet(QStringLiteral("A"));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM ERISIM"), 2);
}

// Two desks logging the same user in: the other desk's first row lands between this desk's
// look and its own write. One row stays, with this login.
TEST_F(DataModuleServices, AccessTrackingOfASecondDeskOnTheSameFirstRowKeepsOneRow) {
  SqlExec(db(), "CREATE TABLE IF NOT EXISTS [USER] (USERID INTEGER PRIMARY KEY, KODU TEXT COLLATE NOCASE)");
  SqlExec(db(), "INSERT INTO [USER] (USERID,KODU) VALUES (7,'S')");
  sdm->User = QStringLiteral("S");
  SubeID = QStringLiteral("4");
  ErisimVeOtelTablolariniYarat();
  bool other = false;
  // WillExecute sees each statement before it runs, which lets the test slip the other desk's row
  // in at the worst moment. `other` is set before the row is written, so the hook acts once, and
  // it later proves that the hook was reached.
  sdm->DB->WillExecute = [&](TNorvaneDB&, const QString& sql) {
    if (other || !sql.startsWith(QLatin1String("INSERT INTO ERISIM"))) return;
    other = true;
    SqlExec(db(), "INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) VALUES (7,'2026-01-01','2026-01-01',1,'P')");
  };
  EXPECT_NO_THROW(ErisimKaydet(QStringLiteral("A")));
  // The lambda refers to locals of this test, while the module lives on until the fixture is
  // destroyed, so it must be removed here.
  sdm->DB->WillExecute = nullptr;
  // Without this check the test would also pass if no statement began with the expected text and
  // the clash never took place.
  EXPECT_TRUE(other);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM ERISIM"), 1);
  // The planted row said P,1. This desk's later login has to replace both values, not merely
  // survive the key conflict.
  EXPECT_EQ(SqlValue(db(), "SELECT STATU || ',' || SUBEID FROM ERISIM").toString(), "A,4");
}

// Two conditions must hold together. The calls run through server mode off, server mode on with
// the setting at 0, and both on; only the last may write a row.
TEST_F(DataModuleServices, AccessTrackingOnlyInServerModeAndWhenSwitchedOn) {
  SqlExec(db(), "CREATE TABLE IF NOT EXISTS [USER] (USERID INTEGER PRIMARY KEY, KODU TEXT COLLATE NOCASE)");
  SqlExec(db(), "INSERT INTO [USER] (USERID,KODU) VALUES (1,'S')");
  sdm->User = QStringLiteral("S");
  ErisimleriIzle(QStringLiteral("A"));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM ERISIM"), 0);

  SQLServerModu = true;
  ConfigYaz(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("0"));
  ErisimleriIzle(QStringLiteral("A"));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM ERISIM"), 0);
  ConfigYaz(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1"));
  ErisimleriIzle(QStringLiteral("A"));
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM ERISIM WHERE USERID=1 AND STATU='A'"), 1);
}

// ---------------------------------------------------------------- form-name list

TEST_F(DataModuleServices, FormNameListHoldsEachCaptionOnce) {
  const QString file = home.file("Users.Cfg");
  FormAdiKaydet(QStringLiteral("Kart Tanımı"));
  EXPECT_FALSE(QFile::exists(file)) << "off unless FormAdiKaydetModu";
  FormAdiKaydetModu = true;
  FormAdiKaydet(QStringLiteral("Kart Tanımı"));
  FormAdiKaydet(QStringLiteral("Kasa Raporu"));
  FormAdiKaydet(QStringLiteral("Kart Tanımı"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  // Read in binary mode so the line ends show: a new list is UTF-8 with CR LF after every caption,
  // the last one included. Three calls leave two lines because the third caption was already
  // there.
  EXPECT_EQ(QString::fromUtf8(before), "Kart Tanımı\r\nKasa Raporu\r\n");
  // Listed already (the list compares ignoring case): the file stays as it was.
  EXPECT_FALSE(FormAdiListesineEkle(QStringLiteral("KASA RAPORU")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

// A list written on Windows (code page 1254, CR LF) gets the new caption in its own code
// page; the captions there stay readable to the programs that wrote them.
TEST_F(DataModuleServices, FormNameListMadeOnWindowsKeepsItsCodePage) {
  const QString file = home.file("Users.Cfg");
  // Encodes both the starting file and the expected one, so the comparison at the end is made on
  // code page bytes and not on decoded text.
  QStringEncoder cp("windows-1254");
  ASSERT_TRUE(cp.isValid());
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp.encode(QStringLiteral("Kart Tanımı\r\nGünlük Şube Raporu\r\n")));
  }
  // Listed already in another case, Turkish letters and all.
  EXPECT_FALSE(FormAdiListesineEkle(QStringLiteral("GÜNLÜK ŞUBE RAPORU")));
  EXPECT_FALSE(FormAdiListesineEkle(QStringLiteral("KART TANIMI")));
  EXPECT_TRUE(FormAdiListesineEkle(QStringLiteral("Müşteri Listesi")));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Comparing the whole file shows two things at once: the old lines kept their bytes, and the ş
  // and ü of the new caption were written as single code page bytes, not as UTF-8 pairs.
  EXPECT_EQ(f.readAll(), QByteArray(cp.encode(QStringLiteral("Kart Tanımı\r\nGünlük Şube Raporu\r\nMüşteri Listesi\r\n"))));
}

// ---------------------------------------------------------------- form sizes

void makeFormlar(const QString& db) {
  // The key ignores case, so FKartListe and FKARTLISTE are the same row, and a second insert for
  // it fails. The test with two desks depends on that failure.
  SqlExec(db,
          "CREATE TABLE IF NOT EXISTS FORMLAR (FORMADI TEXT COLLATE NOCASE PRIMARY KEY, CAPTION TEXT, WSTATE INTEGER,"
          " WIDTH INTEGER, HEIGHT INTEGER, FLEFT INTEGER, FTOP INTEGER)");
}

TEST_F(DataModuleServices, FormSizeStoredUnderFormNameAndReadBack) {
  makeFormlar(db());
  // A row of another form, there to show that saving one form leaves the others alone.
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI,CAPTION) VALUES ('FDIGER','Diger')");
  QWidget form;
  form.setObjectName(QStringLiteral("FKartListe"));
  form.setGeometry(30, 40, 520, 410);
  FormBoyutlariniKaydet(&form);
  // WSTATE 0 stands for a normal window. The position is taken from the form itself, as the window
  // system may have placed it elsewhere than asked.
  EXPECT_EQ(SqlValue(db(), "SELECT WSTATE||','||WIDTH||','||HEIGHT||','||FLEFT||','||FTOP FROM FORMLAR "
                           "WHERE FORMADI='FKARTLISTE'")
                .toString(),
            QStringLiteral("0,520,410,%1,%2").arg(form.x()).arg(form.y()));
  form.resize(600, 450);
  FormBoyutlariniKaydet(&form);
  // Two rows are FDIGER and FKARTLISTE: saving again updated the row instead of adding a third.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM FORMLAR"), 2);
  EXPECT_EQ(SqlValue(db(), "SELECT WIDTH FROM FORMLAR WHERE FORMADI='FKARTLISTE'").toInt(), 600);
  EXPECT_EQ(SqlValue(db(), "SELECT CAPTION FROM FORMLAR WHERE FORMADI='FDIGER'").toString(), "Diger");

  QWidget again;
  again.setObjectName(QStringLiteral("FKartListe"));
  // Starts from a different size, so the size checked below can only come from the stored row.
  again.resize(100, 100);
  EXPECT_TRUE(FormBoyutlariniYukle(&again));
  EXPECT_EQ(again.size(), QSize(600, 450));

  // With no stored row the function reports false and must leave the designed size as it is.
  QWidget unknown;
  unknown.setObjectName(QStringLiteral("FYok"));
  unknown.resize(123, 77);
  EXPECT_FALSE(FormBoyutlariniYukle(&unknown));
  EXPECT_EQ(unknown.size(), QSize(123, 77));
}

// Two desks close the same form for the first time: the other desk's row is made between
// this desk's look and its own write. No duplicate-key failure, one row, this desk's sizes.
TEST_F(DataModuleServices, FormSizeOfASecondDeskOnTheSameFirstRow) {
  makeFormlar(db());
  QWidget form;
  form.setObjectName(QStringLiteral("FKartListe"));
  form.setGeometry(30, 40, 520, 410);
  bool other = false;
  // Plants the other desk's row of 300 x 200 just before this desk's INSERT, so that INSERT meets
  // a taken key. The save has to recover and still end with 520 x 410.
  sdm->DB->WillExecute = [&](TNorvaneDB&, const QString& sql) {
    if (other || !sql.startsWith(QLatin1String("INSERT INTO FORMLAR"))) return;
    other = true;
    SqlExec(db(), "INSERT INTO FORMLAR (FORMADI,WSTATE,WIDTH,HEIGHT,FLEFT,FTOP) VALUES ('FKARTLISTE',0,300,200,1,1)");
  };
  EXPECT_NO_THROW(FormBoyutlariniKaydet(&form));
  sdm->DB->WillExecute = nullptr;
  EXPECT_TRUE(other);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM FORMLAR"), 1);
  EXPECT_EQ(SqlValue(db(), "SELECT WIDTH||','||HEIGHT FROM FORMLAR WHERE FORMADI='FKARTLISTE'").toString(), "520,410");
}

TEST_F(DataModuleServices, MaximisedStateRestoresMaximisedAndHugeSizeIsLimited) {
  makeFormlar(db());
  // WSTATE 2 is the maximised state. Both rows leave FLEFT and FTOP null, so loading must also
  // cope with a row that has no position.
  SqlExec(db(), "INSERT INTO FORMLAR (FORMADI,WSTATE,WIDTH,HEIGHT) VALUES ('FMAX',2,500,400),"
                "('FBUYUK',0,90000,90000)");
  QWidget m;
  m.setObjectName(QStringLiteral("FMax"));
  FormBoyutlariniYukle(&m);
  EXPECT_TRUE(m.windowState() & Qt::WindowMaximized);
  QWidget b;
  b.setObjectName(QStringLiteral("FBuyuk"));
  FormBoyutlariniYukle(&b);
  // The available area leaves out space the desktop keeps for itself, such as a task bar. A stored
  // 90000 x 90000 must be cut down to it, or the form's edges would be out of reach.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(b.width(), area.width());
  EXPECT_LE(b.height(), area.height());
}

// ---------------------------------------------------------------- balances

TEST_F(DataModuleServices, BalanceSumsAndTheirText) {
  SqlExec(db(), "CREATE TABLE HAREKET (KOD TEXT, BORC NUMERIC, ALACAK NUMERIC)");
  // A gives 100 - 1334.5 = -1234.5. B is chosen for its rounding: in binary floating point 0.1 +
  // 0.2 - 0.3 leaves about 5.6e-17, which must not show up as a balance with a letter.
  SqlExec(db(), "INSERT INTO HAREKET VALUES ('A',100,1334.5),('A',0,0),('B',0.1,0),('B',0.2,0.3),('C',250,0)");
  struct Case {
    const char* where;
    const char* borc;
    const char* alacak;
    double balance;
    QString text;
  };
  // Written as the desk writes amounts, whatever the machine's locale.
  const Case cases[] = {
      {"WHERE KOD='A'", "BORC", "ALACAK", -1234.5, "1.234,50 (A)"},
      {"WHERE KOD='C'", "BORC", "ALACAK", 250, "250,00 (B)"},
      {"WHERE KOD='C'", "", "BORC", -250, "250,00 (A)"},
      // Amounts that cancel out read as zero, whatever the float rest.
      {"WHERE KOD='B'", "BORC", "ALACAK", 0, "0,00 "},
      {"WHERE KOD='X'", "BORC", "ALACAK", 0, "0,00 "},
  };
  // The balance is the first column's sum minus the second's, and an empty column name counts as
  // 0, so C with only the second column gives 0 - 250 = -250. In the text the sign turns into a
  // letter, (A) below zero and (B) above; zero has no letter but keeps the space.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(SQLBakiyeHesapla("HAREKET", c.borc, c.alacak, c.where), Para::fromDouble(c.balance));
    EXPECT_EQ(SQLBakiyeHesaplaBA("HAREKET", c.borc, c.alacak, c.where), c.text);
  }
  // The balance calls must not leave this query of the module open behind them.
  EXPECT_FALSE(sdm->q5->Active());
}

// A balance is written as the desk writes amounts, whatever the machine's locale.
TEST(Balance, GroupSeparatorsInText) {
  const QLocale saved;
  // The locales differ in their separators: Turkish groups with dots, US English with commas, and
  // the C locale stands for a machine with no regional setting. The text must come out the same
  // under all three.
  for (const QLocale& system : {QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale::c()}) {
    SCOPED_TRACE(system.name().toStdString());
    QLocale::setDefault(system);
    EXPECT_EQ(SQLBakiyeMetni(Para::fromDouble(-1234567.5)), "1.234.567,50 (A)");
    EXPECT_EQ(SQLBakiyeMetni(Para::fromDouble(1234.5)), "1.234,50 (B)");
  }
  QLocale::setDefault(saved);
}

// ---------------------------------------------------------------- MDI tabs

TEST(MdiTabs, CloseRequestClosesTheFormAndLeavesTheTab) {
  QTabBar tabs;
  QWidget form;
  form.setWindowTitle(QStringLiteral("Kart Listesi"));
  form.show();
  const int i = tabs.addTab(QStringLiteral("Kart"));
  // The tab knows its form only through this pointer in its data; the hint and the close request
  // both start from it.
  tabs.setTabData(i, QVariant::fromValue<QObject*>(&form));
  // The hint is the form's window title, not the shorter text on the tab.
  EXPECT_EQ(SekmeIpucuVer(&tabs, i), "Kart Listesi");
  SekmeKapatmaIstegi(&tabs, i);
  // The form is on the stack and lacks WA_DeleteOnClose, so closing only hides it and it can still
  // be asked here.
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(tabs.count(), 1);
  // A tab without a form, or out of range: nothing.
  const int j = tabs.addTab(QStringLiteral("Bos"));
  EXPECT_EQ(SekmeIpucuVer(&tabs, j), "");
  SekmeKapatmaIstegi(&tabs, j);
  // Only indexes 0 and 1 exist at this point.
  SekmeKapatmaIstegi(&tabs, 9);
  SekmeKapatmaIstegi(nullptr, 0);
}

// ---------------------------------------------------------------- option lists

TEST_F(DataModuleServices, OptionListFromDesignedItemsThenFromFile) {
  // No list file exists yet, so the designed items become the list and are written to the option
  // folder under the combo's object name.
  QComboBox cb;
  cb.setObjectName(QStringLiteral("cbUnvan"));
  cb.addItems({QStringLiteral("Bay"), QStringLiteral("Bayan")});
  ComboListesiYukle(&cb);
  QFile f(home.file("OPT/cbUnvan.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), "Bay\r\nBayan\r\n");
  f.close();

  // The list is edited outside; a combo with the same name loads it.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Plain LF this time, as an editor might save it; reading has to accept it as well as the CR LF
  // that the program writes.
  f.write("Dr.\nProf.\nBay\n");
  f.close();
  QComboBox other;
  other.setObjectName(QStringLiteral("cbUnvan"));
  // An item that is not in the file. Loading must clear it first, otherwise the count below would
  // be 4.
  other.addItem(QStringLiteral("eski"));
  ComboListesiYukle(&other);
  ASSERT_EQ(other.count(), 3);
  EXPECT_EQ(other.itemText(0), "Dr.");
  EXPECT_EQ(other.itemText(2), "Bay");
}

TEST_F(DataModuleServices, OptionListShippedBesideProgramIsCopiedIntoOptionFolder) {
  QFile shipped(home.file("Uyruk.txt"));
  ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
  // A list of the Windows era in its code page.
  shipped.write("T\xdcRK\r\nALMAN\r\n");
  shipped.close();
  QComboBox cb;
  cb.setObjectName(QStringLiteral("cbX"));
  // The second argument replaces the object name as the list's name, so Uyruk.txt is looked for
  // and not cbX.txt.
  ComboListesiYukle(&cb, QStringLiteral("Uyruk"));
  EXPECT_TRUE(QFile::exists(home.file("OPT/Uyruk.txt")));
  ASSERT_EQ(cb.count(), 2);
  // The file holds Ü as the single byte DC, which is not valid UTF-8 before an R. The right text
  // shows that the list was decoded by the code page.
  EXPECT_EQ(cb.itemText(0), QString::fromUtf8("TÜRK"));
}

// ---------------------------------------------------------------- choosers

class Choosers : public DataModuleServices {
 protected:
  void SetUp() override {
    DataModuleServices::SetUp();
    SqlExec(db(), "INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (1,'A','Merkez'),(2,'B','Sahil'),(3,'C','Dag')");
    // Stands in for the chooser form: it notes what it was offered, then returns false like
    // Cancel, or overwrites the ticks and returns true like OK.
    Later().KodSecimFormu = [this](const QStringList& items, QList<bool>& ticked) {
      shownItems = items;
      shownTicks = ticked;
      if (!answerTicks) return false;
      ticked = *answerTicks;
      return true;
    };
  }
  QStringList shownItems;
  QList<bool> shownTicks;
  // Empty means the user cancels, which is how every test starts; a value is the set of ticks
  // confirmed with OK.
  std::optional<QList<bool>> answerTicks;
};

TEST_F(Choosers, CurrentCodesNeedTheirCommas) {
  struct Case {
    const char* current;
    QList<bool> ticks;
  };
  // A code counts as chosen only if it is found with a comma on both sides. "A,B" contains neither
  // ",A," nor ",B,", so nothing is ticked.
  const Case cases[] = {{",A,B,", {true, true, false}},
                        {"A,B", {false, false, false}},
                        {",C,", {false, false, true}},
                        {"", {false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // Filled beforehand so the check shows that Cancel really writes the current list into it and
    // does not just leave it untouched.
    QString chosen = QStringLiteral("eski");
    SubeSec(QString::fromLatin1(c.current), chosen);
    EXPECT_EQ(shownItems, QStringList({"A Merkez", "B Sahil", "C Dag"}));
    EXPECT_EQ(shownTicks, c.ticks);
    EXPECT_EQ(chosen, QString::fromLatin1(c.current)) << "cancel keeps the current list";
  }
}

TEST_F(Choosers, OkGivesTickedCodesInListOrder) {
  QString chosen;
  answerTicks = QList<bool>{true, false, true};
  SubeSec(QStringLiteral(",B,"), chosen);
  // The result is built from the ticks alone: the earlier B is dropped, and A and C are joined
  // with the outer commas that the next call needs to recognise them.
  EXPECT_EQ(chosen, ",A,C,");
  answerTicks = QList<bool>{false, false, false};
  SubeSec(QStringLiteral(",B,"), chosen);
  // No ticks give an empty text, not a lone comma.
  EXPECT_EQ(chosen, "");
}

TEST_F(Choosers, UserBranchListLimitsTheBranches) {
  KullaniciSubeleri = QStringLiteral(",A,C,");
  // Commas around the code keep a short code from matching inside a longer one. In ",A,C," the
  // search finds ",A," at 1 and ",C," at 3, while ",B," gives 0 and is left out.
  EXPECT_EQ(SubeSecSQL(), "SELECT SUBEKODU+' '+SUBEADI FROM SUBELER WHERE CHARINDEX(','+SUBEKODU+',',',A,C,')>0");
  QString chosen;
  SubeSec(QString(), chosen);
  EXPECT_EQ(shownItems, QStringList({"A Merkez", "C Dag"}));
  // A quote in the list stays data.
  KullaniciSubeleri = QStringLiteral(",A',");
  SubeSec(QString(), chosen);
  // No branch has the code A', so the chooser is offered an empty list. The two items of the
  // previous call are gone, which shows that the query ran and the form was called.
  EXPECT_TRUE(shownItems.isEmpty());
}

TEST_F(Choosers, WithoutTheChooserFormTheCurrentListStays) {
  Later().KodSecimFormu = nullptr;
  QString chosen;
  KodSecimListesi(QStringLiteral("SELECT SUBEKODU FROM SUBELER"), QStringLiteral(",A,"), chosen);
  EXPECT_EQ(chosen, ",A,");
}

// ---------------------------------------------------------------- data module handlers

TEST(SkinExclusions, ReportDialogsAndTwoFormsHaveNoSkin) {
  // Letter case decides here: TfrxPreviewForm falls under the report dialogs, while TFrxLike with
  // its capital F keeps the skin.
  EXPECT_FALSE(dxSkinCSkinForm("TFNrvBloke"));
  EXPECT_FALSE(dxSkinCSkinForm("TFGirisCikis"));
  EXPECT_FALSE(dxSkinCSkinForm("TfrxPreviewForm"));
  EXPECT_TRUE(dxSkinCSkinForm("TFGisemoKart"));
  EXPECT_TRUE(dxSkinCSkinForm("TFrxLike"));
}

TEST_F(DataModuleServices, FieldCountGoesToTheInformationBox) {
  ExcelRprGetFieldCount(12);
  ASSERT_EQ(host.texts().size(), 1);
  EXPECT_EQ(host.texts().first(), "12");
}

class DatasetHandlers : public DataModuleServices {
 protected:
  // With no connection given the company database is used. The caller owns the dataset and holds
  // it in the test body, so it is destroyed before the fixture takes the connection down.
  std::unique_ptr<TDDSet> open(const QString& sql, TNorvaneDB* conn = nullptr) {
    auto ds = std::make_unique<TDDSet>();
    ds->SetConnection(conn ? conn : sdm->DB);
    ds->CommandText = sql;
    ds->Open();
    return ds;
  }
};

TEST_F(DatasetHandlers, NewRecordDefaults) {
  // A message table with a location column besides (the demo home's MESAJ has none).
  SqlExec(db(), "CREATE TABLE MESAJ_YER (MESAJID INTEGER PRIMARY KEY, OKUNDU INTEGER, GONDEREN TEXT, TARIH TEXT, "
                "MESAJ TEXT, REFTYPE INTEGER)");
  sdm->User = QStringLiteral("S");
  auto ds = open(QStringLiteral("SELECT * FROM MESAJ_YER"));
  // The handler fills fields of the record being added, so the dataset has to be in that state
  // first.
  ds->Append();
  tMesajNewRecord(*ds);
  EXPECT_EQ(ds->FieldByName("GONDEREN")->AsString(), "S");
  EXPECT_EQ(ds->FieldByName("OKUNDU")->AsInteger(), 0);
  // OKUNDU must hold a real 0, not a null that merely reads as 0.
  EXPECT_FALSE(ds->FieldByName("OKUNDU")->IsNull());
  EXPECT_LE(qAbs(ds->FieldByName("TARIH")->AsDateTime().secsTo(QDateTime::currentDateTime())), 5);
  LocationOnNewRecord(*ds, 3);
  EXPECT_EQ(ds->FieldByName("REFTYPE")->AsInteger(), 3);
  ds->Cancel();

  auto noRef = open(QStringLiteral("SELECT MESAJID, MESAJ FROM MESAJ_YER"));
  noRef->Append();
  LocationOnNewRecord(*noRef, 3);  // no REFTYPE field: nothing
  noRef->Cancel();

  SqlExec(db(), "CREATE TABLE DOVIZISL (DOVIZISLID INTEGER PRIMARY KEY, KODU TEXT, TARIH TEXT)");
  auto kur = open(QStringLiteral("SELECT * FROM DOVIZISL"));
  kur->Append();
  tKurGirNewRecord(*kur);
  // The rate's date comes from the PTARIH table, not from the computer's clock. Only the day is
  // compared.
  EXPECT_EQ(kur->FieldByName("TARIH")->AsDateTime().date(), SqlValue(db(), "SELECT date(TARIH) FROM PTARIH").toDate());
  kur->Cancel();
}

TEST_F(DatasetHandlers, CurrencySeedOnlyForTheWholeEmptyTable) {
  SqlExec(db(), "CREATE TABLE IF NOT EXISTS DOVIZ (DOVIZID INTEGER PRIMARY KEY, KODU TEXT COLLATE NOCASE, ADI TEXT)");
  SqlExec(db(), "DELETE FROM DOVIZ");
  // This result is empty because of its condition. The handler must see the difference from an
  // empty table, or any search without a hit would add the currencies.
  auto filtered = open(QStringLiteral("SELECT * FROM DOVIZ WHERE KODU='USD'"));
  tDovizAfterOpen(*filtered);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM DOVIZ"), 0);
  auto all = open(QStringLiteral("SELECT * FROM DOVIZ"));
  tDovizAfterOpen(*all);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM DOVIZ"), 4);
  // The test does not reopen the dataset, so the handler itself has to make the new rows visible
  // in it.
  EXPECT_EQ(all->RecordCount(), 4);
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM DOVIZ WHERE KODU IN ('TL','USD','EURO','GBP')"), 4);
  tDovizAfterOpen(*all);  // not empty now
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM DOVIZ"), 4);
}

TEST_F(DatasetHandlers, BranchItemsAndCompanyFilter) {
  // The numbers run against the order of the codes, so an item list that mixed up rows or sorted
  // by SUBEID would be noticed.
  SqlExec(db(), "INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (4,'M','Merkez'),(2,'S','Sahil')");
  auto ds = open(QStringLiteral("SELECT * FROM SUBELER ORDER BY SUBEKODU"));
  const QList<SubeSecenegi> items = tSubeAfterOpen(*ds);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].SUBEADI, "Merkez");
  EXPECT_EQ(items[0].SUBEKODU, "M");
  EXPECT_EQ(items[0].SUBEID, 4);
  EXPECT_EQ(items[1].SUBEID, 2);

  // Never opened and without a connection: the handler only has to set the filter that the next
  // opening will use.
  TDDSet sirketler;
  tSIRKETLERBeforeOpen(sirketler);
  EXPECT_EQ(sirketler.eFilter, "MODUL IS NULL OR MODUL=0");
}

TEST_F(DatasetHandlers, LocationWithChildrenIsNotDeleted) {
  TNorvaneDB& setup = *sdm->DBSetup;
  // The locations are kept in the setup database, so its connection is made sure of before
  // statements go to it directly.
  setup.EnsureConnected();
  setup.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS LOCATIONS (ID INTEGER PRIMARY KEY, REFTYPE INTEGER, "
                            "REFID INTEGER, NAME TEXT)"));
  setup.Exec(QStringLiteral("DELETE FROM LOCATIONS"));
  // A child holds its parent's ID in REFID and a REFTYPE one higher. Antalya (2,1) therefore
  // belongs to Türkiye, and Yunanistan has nothing below it.
  setup.Exec(QStringLiteral("INSERT INTO LOCATIONS (ID,REFTYPE,REFID,NAME) VALUES (1,1,-1,'Türkiye'),(2,1,-1,'Yunanistan'),"
                            "(10,2,1,'Antalya')"));
  auto ds = open(QStringLiteral("SELECT * FROM LOCATIONS ORDER BY ID"), &setup);
  // Türkiye has a city under it.
  EXPECT_THROW(ForeignCheck(*ds, 1), EAbort);
  ASSERT_FALSE(host.texts().isEmpty());
  EXPECT_EQ(host.texts().last(), "Tanımlı alt kayıtlar olduğundan bu kaydı silemezsiniz.");
  // Drops the first message, so the final check sees only what the second call says.
  host.clear();
  ds->Next();
  EXPECT_NO_THROW(ForeignCheck(*ds, 1));
  EXPECT_TRUE(host.texts().isEmpty());
}

}  // namespace
