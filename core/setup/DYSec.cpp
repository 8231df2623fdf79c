/*
 * Runs the dialog that picks or creates the company database, as an SQLite file or on an SQL
 * Server, and moves the program's connections to it. Tab index 0 is SQLite and 1 is SQL Server,
 * and the same number goes into the settings. Both paths check the input first, then write the
 * settings, drop the cached ones and connect. listeAcik_ tells that the server's list was fetched,
 * which picking a server database requires. The code after each HataGoster call counts on it not
 * returning, so the button handlers run their work inside Guarded.
 */
#include "core/setup/DYSec.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "core/config/Config.h"
#include "core/data/ConnectionString.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/dm/VeritabaniHatasi.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/login/FLogin2.h"
#include "core/msg/Messages.h"
#include "core/schema/SchemaRoutines.h"
#include "core/security/OperationPasswords.h"
#include "core/setup/DatabaseIniYazici.h"
#include "core/setup/KullaniciDenetimi.h"
#include "core/setup/KurulumVeritabani.h"
#include "core/setup/OnBuroTablolari.h"
#include "core/setup/SqliteSirket.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Scrambler.h"
#include "core/util/Utils.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

const QString kSS = QStringLiteral("SQL Server Params");

// The static lives inside the function, so it is built on first use, whatever the start-up order
// of other globals. An empty function means that sunucudanListele queries the server.
TFDYSec::VeritabaniListesi& listeSeam() {
  static TFDYSec::VeritabaniListesi fn;
  return fn;
}

QStringList sunucudanListele(TNorvaneDB& dbc) {
  dbc.Open();
  // The ids 1 to 4 belong to the server's own databases master, tempdb, model and msdb, which are
  // no companies. The list stops at 1000 names.
  QSqlQuery q = dbc.Exec(QStringLiteral("SELECT TOP 1000 name FROM sysdatabases WHERE dbid>4 "));
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  return names;
}

// Messages of the dialog come in Turkish or English by the system's language.
QString trEn(const char* tr, const char* en) {
  return DilTurkceMi() ? QString::fromUtf8(tr) : QString::fromUtf8(en);
}


// Databases the system keeps beside a company file; none of them is a company.
bool kardesVeritabani(const QString& fileName) {
  // The folder and the last extension are dropped and case is ignored, so "DB/AutoLog.db" counts
  // as AUTOLOG, while "AUTOLOG2.db" does not.
  const QString base = QFileInfo(fileName).completeBaseName();
  return base.compare(QLatin1String("DUDEREVIDO"), Qt::CaseInsensitive) == 0 ||
         base.compare(QLatin1String("AUTOLOG"), Qt::CaseInsensitive) == 0;
}

// A file that cannot be the company database is refused before the settings name it.
void secilecekDosyayiDenetle(const QString& file) {
  // The header is looked at first, so a damaged file is reported as damaged and not as one that
  // lacks parts of a company database.
  const QString damage = VeritabaniHatasi::SqliteBaslikDenetle(file);
  if (!damage.isEmpty()) HataGoster(VeritabaniHatasi::Metin(SqlErrorClass::Damaged, damage, file));
  const QStringList missing = SqliteSirketDosyasiEksikleri(file);
  if (!missing.isEmpty()) HataGoster(SirketVeritabaniDegilMesaji(file, missing));
}

}  // namespace

// The function is shared by all instances of the dialog and stays set until replaced. Passing an
// empty one brings the server query back.
void TFDYSec::VeritabaniListesiAyarla(VeritabaniListesi fn) { listeSeam() = std::move(fn); }

TFDYSec::TFDYSec(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FDYSec"));
  setWindowTitle(QStringLiteral("Database Operations"));
  // Returns the widget with its own type, so creating, naming and assigning it fit in one
  // expression.
  auto named = [](auto* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  auto* root = new QVBoxLayout(this);

  PC = named(new QTabWidget(this), "PC");
  // This page must be added before the server page: the handlers compare currentIndex with 0 and
  // 1, and the number is also what the settings hold.
  auto* page0 = named(new QWidget, "tsSQLite");
  auto* p0 = new QVBoxLayout(page0);
  FLB = named(new QListWidget(page0), "FLB");
  FLB->setSelectionMode(QAbstractItemView::SingleSelection);
  p0->addWidget(FLB);
  PC->addTab(page0, QStringLiteral("SQLite"));

  auto* page1 = named(new QWidget, "tsSQLServer");
  auto* p1 = new QVBoxLayout(page1);
  gbSQLServer = named(new QGroupBox(QStringLiteral("MS SQL Server Params"), page1), "gbSQLServer");
  auto* g = new QGridLayout(gbSQLServer);
  lblSQLServerName = named(new QLabel(QStringLiteral("SQL &Server Name / IP"), gbSQLServer), "lblSQLServerName");
  lblSQLServerUser = named(new QLabel(QStringLiteral("SQL &User Name"), gbSQLServer), "lblSQLServerUser");
  lblSQLServerPsd = named(new QLabel(QStringLiteral("SQL User &Password"), gbSQLServer), "lblSQLServerPsd");
  ESQLServerName = named(new QLineEdit(gbSQLServer), "ESQLServerName");
  ESQLServerUser = named(new QLineEdit(gbSQLServer), "ESQLServerUser");
  ESQLServerPsd = named(new QLineEdit(gbSQLServer), "ESQLServerPsd");
  ESQLServerPsd->setEchoMode(QLineEdit::Password);
  lblSQLServerName->setBuddy(ESQLServerName);
  lblSQLServerUser->setBuddy(ESQLServerUser);
  lblSQLServerPsd->setBuddy(ESQLServerPsd);
  RServer = named(new QPushButton(QStringLiteral("Show &DBs "), gbSQLServer), "RServer");
  g->addWidget(lblSQLServerName, 0, 0);
  g->addWidget(ESQLServerName, 0, 1);
  g->addWidget(lblSQLServerUser, 1, 0);
  g->addWidget(ESQLServerUser, 1, 1);
  g->addWidget(lblSQLServerPsd, 2, 0);
  g->addWidget(ESQLServerPsd, 2, 1);
  g->addWidget(RServer, 2, 2);
  p1->addWidget(gbSQLServer);
  dbg = named(new QTableWidget(0, 1, page1), "dbg");
  dbg->setHorizontalHeaderLabels({QStringLiteral("NAME")});
  dbg->horizontalHeader()->setStretchLastSection(true);
  dbg->verticalHeader()->hide();
  dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbg->setSelectionMode(QAbstractItemView::SingleSelection);
  dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
  p1->addWidget(dbg);
  PC->addTab(page1, QStringLiteral("MS SQL Server"));
  root->addWidget(PC);

  gbCreateNewDatabase = named(new QGroupBox(QStringLiteral("Create A New Database"), this), "gbCreateNewDatabase");
  auto* c = new QHBoxLayout(gbCreateNewDatabase);
  lblYeniDBAdi = named(new QLabel(QStringLiteral("Na&me"), gbCreateNewDatabase), "lblYeniDBAdi");
  EDBName = named(new QLineEdit(gbCreateNewDatabase), "EDBName");
  lblYeniDBAdi->setBuddy(EDBName);
  YSKur = named(new QPushButton(QStringLiteral("&Create"), gbCreateNewDatabase), "YSKur");
  PB = named(new QProgressBar(gbCreateNewDatabase), "PB");
  // The three steps are set in yeniVeritabaniYarat: settings written, database created, connection
  // open with the status line written.
  PB->setRange(0, 3);
  PB->setValue(0);
  c->addWidget(lblYeniDBAdi);
  c->addWidget(EDBName, 1);
  c->addWidget(YSKur);
  c->addWidget(PB);
  root->addWidget(gbCreateNewDatabase);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnPost = named(new QPushButton(QStringLiteral("&Select"), this), "BtnPost");
  BtnVazgec = named(new QPushButton(QStringLiteral("&Cancel"), this), "BtnVazgec");
  buttons->addWidget(BtnPost);
  buttons->addWidget(BtnVazgec);
  root->addLayout(buttons);

  // Used for listing alone, so trying out a server leaves the company connection FSDM->DB as it
  // is. The dialog is its parent and deletes it.
  DBC = new TNorvaneDB(QStringLiteral("DBC"), this);
  DBC->ConnectionTimeout = 50;
  DBC->CommandTimeout = 100;
  DBC->KeepConnection = false;

  connect(RServer, &QPushButton::clicked, this, &TFDYSec::RServerClick);
  connect(BtnPost, &QPushButton::clicked, this, &TFDYSec::BtnPostClick);
  connect(BtnVazgec, &QPushButton::clicked, this, &TFDYSec::BtnVazgecClick);
  connect(YSKur, &QPushButton::clicked, this, &TFDYSec::YSKurClick);
  connect(PC, &QTabWidget::currentChanged, this, &TFDYSec::RGDBClick);
  // Enter works the field it is pressed in; it never reaches the dialog's buttons.
  for (QWidget* w : {static_cast<QWidget*>(ESQLServerName), static_cast<QWidget*>(ESQLServerUser),
                     static_cast<QWidget*>(ESQLServerPsd), static_cast<QWidget*>(EDBName), static_cast<QWidget*>(FLB),
                     static_cast<QWidget*>(dbg)})
    w->installEventFilter(this);
  // A QLabel has no clicked signal, so eventFilter catches the mouse release on it.
  lblYeniDBAdi->installEventFilter(this);
  resize(520, 460);

  ML = new TFormML(this);
  // The dialog comes up while the company database may be unreachable: no stored size.
  ML->BoyutlariHatirla = false;
  ML->CagiranSerbestBirakir = true;
  ML->OnShow = [this] { Guarded([this] { FormShow(); }); };
  // Has to come last, since it uses ML and rewrites texts of the widgets made above.
  FormCreate();
}

TFDYSec::~TFDYSec() = default;

void TFDYSec::FormCreate() {
  ML->FormCreate();
  // The constructor has already set the English texts, so any other language keeps them.
  if (!DilTurkceMi()) return;
  lblSQLServerName->setText(QStringLiteral("SQL &Server Adı"));
  lblSQLServerUser->setText(QStringLiteral("SQL &Kullanıcı Adı"));
  lblSQLServerPsd->setText(QStringLiteral("SQL Kullanıcı Şi&fresi"));
  RServer->setText(QStringLiteral("Göster"));
  gbCreateNewDatabase->setTitle(QStringLiteral("Yeni bir veritabanı yarat"));
  lblYeniDBAdi->setText(QStringLiteral("A&dı"));
  BtnPost->setText(QStringLiteral("&Seç"));
  BtnVazgec->setText(QStringLiteral("&Vazgeç"));
}

void TFDYSec::FormShow() {
  ML->FormShow();
  // The settings are read again before the fields are filled, so that a dialog shown a second time
  // does not start from old values.
  BaglantiAyarlariOku();
  ESQLServerName->setText(SunucuAdi);
  ESQLServerUser->setText(LoginAdi);
  ESQLServerPsd->setText(Sifre);
  bool ok = false;
  // A missing entry reads as "1". A text that is no number, or a number such as 2, falls back to
  // the server page as well.
  int page = DatabaseIniOku(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")).toInt(&ok);
  if (!ok || page < 0 || page > 1) page = 1;
  {
    // Without the block a change of page would fire RGDBClick and fill the file list twice. The
    // call below fills it once, whether or not the page changed.
    const QSignalBlocker block(PC);
    PC->setCurrentIndex(page);
  }
  dosyaListesiniDoldur();
  // Showing the dialog does not contact the server, so the stored name can be selected only while
  // an earlier listing is still in the table.
  if (page == 1 && listeAcik_) {
    const QString want = DatabaseIniOku(kSS, QStringLiteral("Database Name"), QStringLiteral("SERVER"));
    for (int r = 0; r < dbg->rowCount(); ++r)
      if (dbg->item(r, 0)->text() == want) dbg->selectRow(r);
  }
  if (page == 1 && ESQLServerName->text().isEmpty()) ESQLServerName->setFocus();
  else if (page == 0) FLB->setFocus();
}

// Turning to either page reads the folder again, so files added in the meantime appear.
void TFDYSec::RGDBClick() { dosyaListesiniDoldur(); }

void TFDYSec::dosyaListesiniDoldur() {
  // The name is taken before clear(), which deletes the items. With nothing selected it comes from
  // the stored path, whose backslashes are turned round so that QFileInfo can split it on every
  // platform: "DB\ABC.db" becomes "ABC.db".
  const QString current = FLB->currentItem() ? FLB->currentItem()->text() : QFileInfo(VeriTabaniDosyasiOku().replace(
                                                                                QLatin1Char('\\'), QLatin1Char('/')))
                                                                                .fileName();
  FLB->clear();
  const QDir dir(Paths::local(QStringLiteral("DB")));
  const QStringList files =
      dir.entryList({DosyaMaskesi()}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  for (const QString& f : files)
    if (!kardesVeritabani(f)) FLB->addItem(f);
  // MatchFixedString ignores case, so a stored name in other letter case still finds its file.
  // When the file is gone, nothing is picked here.
  const auto found = FLB->findItems(current, Qt::MatchFixedString);
  if (!found.isEmpty()) FLB->setCurrentItem(found.first());
}

QStringList TFDYSec::listedekiAdlar() const {
  QStringList names;
  if (PC->currentIndex() == 0) {
    // File names lose their extension because a new name is typed without one: "ABC" has to
    // collide with "ABC.db".
    for (int i = 0; i < FLB->count(); ++i) names << QFileInfo(FLB->item(i)->text()).completeBaseName();
  } else {
    for (int r = 0; r < dbg->rowCount(); ++r) names << dbg->item(r, 0)->text();
  }
  return names;
}

void TFDYSec::RServerClick() {
  Guarded([this] { veritabanlariniListele(); });
}

// Returns true once the table holds the server's current list, even an empty one. A failed
// connection or query is shown as a message and gives false, while a missing user name leaves by
// way of HataGoster.
bool TFDYSec::veritabanlariniListele() {
  const QString server = ESQLServerName->text().trimmed();
  const QString user = ESQLServerUser->text().trimmed();
  if (server.isEmpty()) {
    ESQLServerName->setFocus();
    MesajGoster(trEn("Lütfen SQL Server Adını veya IP Adresini Giriniz", "Please Enter Server Name or IP Address"));
    // The listing goes on: no name is this computer's own server.
  }
  if (user.isEmpty()) {
    ESQLServerUser->setFocus();
    HataGoster(trEn("Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz.", "Please Enter SQL User Name and Password"));
  }
  // The old list goes before the attempt, so a failure leaves no rows of another server to pick,
  // and secimYap refuses until a listing succeeds.
  listeAcik_ = false;
  dbg->setRowCount(0);
  DBC->Close();
  // User and server are quoted because a ';' inside a value would otherwise end its part of the
  // string. An empty server name becomes "(local)".
  DBC->ConnectionString = SchemaSql::MasterBaglantisi(ConnectionString::quote(user),
                                                      SifreBolumuYap(ESQLServerPsd->text()),
                                                      ConnectionString::quote(server.isEmpty() ? QStringLiteral("(local)") : server));
  QStringList names;
  try {
    // A function set through VeritabaniListesiAyarla takes the place of the query and must then
    // open the connection itself if it needs one.
    names = listeSeam() ? listeSeam()(*DBC) : sunucudanListele(*DBC);
  } catch (const EAbort&) {
    // Passed on to Guarded, where the handler below would turn it into a message and a plain
    // false.
    throw;
  } catch (const std::exception& e) {
    DBC->Close();
    // An error text may repeat the connection string with its password, so it is masked before it
    // is shown.
    MesajGoster(ConnectionString::masked(HataMetni(e)));
    return false;
  }
  DBC->Close();
  // The rows must exist before setItem can fill them. The table takes ownership of the items.
  dbg->setRowCount(int(names.size()));
  for (int r = 0; r < names.size(); ++r) dbg->setItem(r, 0, new QTableWidgetItem(names[r]));
  listeAcik_ = true;
  if (dbg->rowCount() > 0) dbg->selectRow(0);
  dbg->setFocus();
  return true;
}

void TFDYSec::BtnPostClick() {
  Guarded([this] { secimYap(); });
}

// The base class is named on purpose: a plain reject() would call the override below, which leads
// back here without end.
void TFDYSec::BtnVazgecClick() { QDialog::reject(); }

// Escape and the window's close button arrive here, so they take the same path as the Cancel
// button.
void TFDYSec::reject() { BtnVazgecClick(); }

// Takes the password already scrambled, so that both callers find out whether it can be written
// before they touch the settings.
void TFDYSec::sunucuAyarlariniYaz(const QString& scrambled) {
  DatabaseIniYaz(kSS, QStringLiteral("Server Name"), ESQLServerName->text().trimmed());
  DatabaseIniYaz(kSS, QStringLiteral("Pswd Encrypted"), scrambled);
  DatabaseIniYaz(kSS, QStringLiteral("Login Name"), ESQLServerUser->text().trimmed());
  DatabaseIniKoru();
}

// Up to the confirmation nothing is closed or written, so a refusal or a No leaves the program on
// its present database. After it the order counts: close, write, forget what was cached, read
// again, open.
void TFDYSec::secimYap() {
  const int page = PC->currentIndex();
  if (page == 1) {
    if (ESQLServerName->text().trimmed().isEmpty()) HataGoster(DilCevir(QStringLiteral("Önce Server Adını Yazınız")));
    if (ESQLServerUser->text().trimmed().isEmpty()) HataGoster(DilCevir(QStringLiteral("Önce User Adını Yazınız")));
    if (!listeAcik_) HataGoster(DilCevir(QStringLiteral("Önce Databaseleri Seçiniz")));
  }
  QString name;
  if (page == 1) {
    // item() gives null for a cell that was never filled, so the row number alone is not enough.
    if (dbg->currentRow() >= 0 && dbg->item(dbg->currentRow(), 0)) name = dbg->item(dbg->currentRow(), 0)->text();
  } else if (FLB->currentItem()) {
    name = FLB->currentItem()->text();
  }
  if (name.isEmpty()) HataGoster(DilCevir(QStringLiteral("Önce Databaseleri Seçiniz")));
  if (page == 0) secilecekDosyayiDenetle(Paths::local(QStringLiteral("DB/") + name));
  // A password the scrambler cannot write is refused before anything is written.
  QString scrambled;
  if (page == 1 && !MetinKaristir(ESQLServerPsd->text(), scrambled))
    HataGoster(DilCevir(QStringLiteral("Şifrede kullanılamayan bir karakter var!")));
  if (!EvetHayirSor(DilCevir(QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : ")) + name + QLatin1Char('\r') +
                    DilCevir(QStringLiteral(
                        "Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?"))))
    return;

  // Both connections are closed while the old settings still hold, so the next opening has to go
  // to the newly chosen database.
  FSDM->DB->Close();
  FSDM->DBSetup->Close();
  DatabaseIniYaz(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QString::number(page));
  SQLServerModu = page == 1;
  // A database chosen for this run goes before the one the settings name, so it must be cleared
  // for the new choice to count.
  SecilenVeritabani.clear();
  if (page == 1) {
    sunucuAyarlariniYaz(scrambled);
    DatabaseIniYaz(kSS, QStringLiteral("Database Name"), name);
    AksiyonKaydet(QStringLiteral("Sistem.Act"), FSDM->User + QStringLiteral(" Db:") + name + QStringLiteral(" Degistirdi."));
  } else {
    VeriTabaniDosyasiYaz(QStringLiteral("DB\\") + name);
  }
  // Cached values stem from the old company. They go before the connection settings are read again
  // and the database is opened, so nothing of the old one is carried over.
  ConfigHafizaTemizle();
  SecilenBaglantiCumlesi.clear();
  SecilenVeritabani.clear();
  BaglantiAyarlariOku();
  FSDM->DB->Open();
  YetkiKontrolAktif = true;
  // The status line shows the business date, which lives in the front office's PTARIH.
  if (!onBuroUyarisi().contains(QStringLiteral("PTARIH"))) DurumSatiriniYaz();
  // Needs the new connection open, because the user is checked against the company just chosen.
  kullaniciyiDenetle();
  accept();
}

void TFDYSec::YSKurClick() {
  Guarded([this] { yeniVeritabaniYarat(); });
}

void TFDYSec::yeniVeritabaniYarat() {
  const int page = PC->currentIndex();
  if (page == 1) {
    // The list is fetched anew so that the name is compared with what exists now. If that fails, a
    // duplicate could not be noticed, so the creation stops.
    if (!veritabanlariniListele()) return;
  } else {
    dosyaListesiniDoldur();
  }
  const QString name = EDBName->text().trimmed();
  if (name.isEmpty()) {
    EDBName->setFocus();
    HataGoster(QStringLiteral("Please Enter New Database Name"));
  }
  // Database names and file names on this side compare without case.
  if (listedekiAdlar().contains(name, Qt::CaseInsensitive)) {
    EDBName->clear();
    EDBName->setFocus();
    HataGoster(QStringLiteral("Please Enter A Different Database Name"));
  }
  if (!GecerliVeritabaniAdi(name))
    HataGoster(QStringLiteral("Veritabanı adı yalnızca harf, rakam ve alt çizgi içerebilir: ") + name);
  QString scrambled;
  if (page == 1 && !MetinKaristir(ESQLServerPsd->text(), scrambled))
    HataGoster(DilCevir(QStringLiteral("Şifrede kullanılamayan bir karakter var!")));

  // The checks of the input stand above this line, since nothing below takes the written settings
  // back.
  DatabaseIniYaz(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QString::number(page));
  SQLServerModu = page == 1;
  SecilenVeritabani.clear();
  if (page == 1) sunucuAyarlariniYaz(scrambled);
  ConfigHafizaTemizle();
  PB->setValue(1);

  // The new database is the one this run works on, whatever "Database.ini" names; the
  // setup connection follows it.
  FSDM->DBSetup->Close();
  // The name is set before the creation, so that the work runs against the new database, and again
  // after it, so that it holds whatever the creation did to it. A false result leaves the dialog
  // open with the bar at 1.
  if (page == 1) {
    SecilenVeritabani = name;
    if (!DMDatabaseYarat(name, QStringLiteral("null"), QStringLiteral("0"))) return;
    SecilenVeritabani = name;
  } else if (!SqliteDatabaseYarat(name, QStringLiteral("null"), QStringLiteral("0"))) {
    return;
  }
  PB->setValue(2);
  // Must precede the steps below, which work on the new database.
  FSDM->DB->EnsureConnected();
  DilDeposunuHazirla();
  YetkiKontrolAktif = true;
  DurumSatiriniYaz();
  PB->setValue(3);
  FSDM->DatabaseGenelBakimYapilmali = true;
  if (!FSDM->User.isEmpty()) kullaniciyiDenetle();
  accept();
}

// The caller gets the missing names so that it can leave out what depends on them: secimYap does
// not write the status line when PTARIH is among them. They cause a warning and do not stop the
// choice. Without a connection nothing can be looked up, and the list is empty.
QStringList TFDYSec::onBuroUyarisi() {
  if (!FSDM->DB->Connected()) return {};
  const QStringList missing = EksikOnBuroNesneleri(FSDM->DB);
  if (!missing.isEmpty()) UyariGoster(EksikOnBuroMesaji(missing, BaglantiVeritabaniAdi(*FSDM->DB)));
  return missing;
}

// A user logged in under the previous company is checked again on the new one, and the login form
// opens when that check gives false.
void TFDYSec::kullaniciyiDenetle() {
  // At start-up nobody is logged in yet: the login comes next anyway.
  if (FSDM->User.isEmpty() || KullaniciYenidenDenetle()) return;
  // Opened as every form is, modally; the login forms need no right to open.
  QPointer<TFLogin2> login;
  FormAc(login, 0, QString(), true);
}

// Reached by a mouse release on the name label. After the system password it asks for a scrambled
// text and shows what MetinCoz makes of it.
void TFDYSec::lblYeniDBAdiClick() {
  Guarded([] {
    // The system password can only be checked on an open company database.
    if (!FSDM || !FSDM->DB->Connected() || !SistemSifresiSor()) return;
    QInputDialog dlg;
    dlg.setObjectName(QStringLiteral("DecodeEdilecek"));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(QStringLiteral("Decode Edilecek"));
    dlg.setLabelText(QStringLiteral("Sifre"));
    if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return;
    QString plain;
    // Spaces and line ends picked up when the text was pasted are cut off, as they are not part of
    // it.
    if (!MetinCoz(dlg.textValue().trimmed(), plain))
      HataGoster(QStringLiteral("Bu metin şifrelenmiş bir şifre değil."));
    MesajGoster(plain);
  });
}

// Enter lists the databases from the server name and password fields, moves from the user name to
// the password, creates from the new name and selects from either list. Other keys and events go
// on to QDialog.
bool TFDYSec::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblYeniDBAdi && event->type() == QEvent::MouseButtonRelease) {
    lblYeniDBAdiClick();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // The cast is valid because the line above has let through key presses only.
  auto* ke = static_cast<QKeyEvent*>(event);
  if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
  if (watched == ESQLServerName || watched == ESQLServerPsd) RServerClick();
  else if (watched == ESQLServerUser) ESQLServerPsd->setFocus();
  else if (watched == EDBName) YSKurClick();
  else if (watched == FLB || watched == dbg) BtnPostClick();
  else return QDialog::eventFilter(watched, event);
  // Reporting the event as handled keeps QDialog from also pressing its default button.
  return true;
}
