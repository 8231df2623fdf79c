#include "core/dm/DMServices.h"
#include "core/dm/ConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "core/config/Config.h"
#include "core/config/IniVarsayilanlari.h"
#include "core/data/ConnectionString.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/util/Scrambler.h"
#include "platform/ini/IniFile.h"
#include "platform/os/FileStamp.h"
#include "platform/os/Paths.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Errors.h"

namespace {

const QString kDb = QStringLiteral("Database");
const QString kSS = QStringLiteral("SQL Server Params");
const QString kRapor = QStringLiteral("NORVANE Rapor Sunucusu");
const QString kVarsayilanDosya = QStringLiteral("DB\\NORVANE.sqlite");

// A key read without writing a default back.
QString okuYazmadan(const QString& section, const QString& key) {
  IniFile ini(DatabaseIniYolu());
  if (!ini.load()) return {};
  return ini.readString(section, key);
}

// A default that could not be written back is still used; the user hears why the file
// did not take it.
void yazilamadi(const QString& path, const QString& why) {
  const QString text = SafeFile::message(path, why);
  qWarning("%s", qUtf8Printable(text));
  DurumYaz(text, 0);
}

// The database file key lives in the section with the empty name, which the INI routines
// would turn into "XXX"; it is read here directly, with the same default write-back.
QString emptySectionValue(const QString& key, const QString& def) {
  IniFile ini(DatabaseIniYolu());
  if (!ini.load()) return def;
  if (ini.valueExists(QString(), key)) return ini.readString(QString(), key, def);
  ini.writeString(QString(), key, def);
  if (!ini.save()) yazilamadi(ini.path(), ini.errorString());
  return def;
}

// A file that is there but cannot be read is not "no settings": its defaults would send
// the program to another database, or to the data-source dialog.
void okunabilirMi() {
  IniFile ini(DatabaseIniYolu());
  if (!ini.load())
    throw EError(QStringLiteral("Veritabanı ayarları okunamıyor (%1): %2. Dosyayı okunur yapıp programı yeniden başlatınız.")
                     .arg(QDir::toNativeSeparators(ini.path()), ini.errorString()));
}

// The Windows program lists installed instances from the registry; there is none here,
// so no server is proposed.
QString varsayilanSunucuAdi() { return {}; }

QString sifreOku() {
  const QString numeric = okuYazmadan(kSS, QStringLiteral("Numeric Pswd Encrypted"));
  if (!KurulumInstanceAdi.isEmpty() && SunucuAdi.contains(KurulumInstanceAdi)) {
    if (!numeric.isEmpty()) return numeric;
    // The instance's password is an installation setting; it is never copied into the
    // password keys.
    return MetinCoz(okuYazmadan(kSS, QStringLiteral("Instance Pswd Encrypted")));
  }
  const QString scrambled = DatabaseIniOku(kSS, QStringLiteral("Pswd Encrypted"), QString());
  if (scrambled.isEmpty() && !numeric.isEmpty()) {
    QString s;
    // A password the scrambler cannot write stays where it is rather than being lost.
    if (MetinKaristir(numeric, s)) {
      try {
        DatabaseIniYaz(kSS, QStringLiteral("Pswd Encrypted"), s);
        DatabaseIniYaz(kSS, QStringLiteral("Numeric Pswd Encrypted"), QString());
      } catch (const std::exception&) {
        // A read-only home keeps the plain key; the connection still works.
      }
      DatabaseIniKoru();
    }
    return numeric;
  }
  return MetinCoz(scrambled);
}

bool bareName(const QString& name) {
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('.'));
}


}  // namespace

QString DatabaseIniYolu() { return Paths::local(QStringLiteral("Database.ini")); }

void DatabaseIniKoru() {
  const QString path = DatabaseIniYolu();
  QFile f(path);
  const QFileDevice::Permissions owner =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
  if (!f.exists()) {
    if (Paths::home().isEmpty()) return;
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, owner)) f.close();
    return;
  }
  if (f.permissions() != owner) f.setPermissions(owner);
}

QString SifreBolumuYap(const QString& sifre) {
  return sifre.isEmpty() ? QStringLiteral(";Persist Security Info=False;")
                         : QStringLiteral(";Password=") + ConnectionString::quote(sifre) +
                               QStringLiteral(";Persist Security Info=True;");
}

namespace {
// The last reading of the settings, with the stamp its file had then (settled). The same
// file read again gives the same values: they are taken from here while the stamp stays.
struct Okunan {
  QString path, instance;
  FileStamp stamp;
  bool sqlServer = false, gece = false;
  QString sunucu, sifre, login, sifreBolumu, veritabani;
};
std::optional<Okunan> g_okunan;

bool okunandanAl(const QString& path, const std::optional<FileStamp>& stamp) {
  if (!stamp || !g_okunan || g_okunan->path != path || g_okunan->stamp != *stamp ||
      g_okunan->instance != KurulumInstanceAdi)
    return false;
  SQLServerModu = g_okunan->sqlServer;
  SunucuAdi = g_okunan->sunucu;
  Sifre = g_okunan->sifre;
  LoginAdi = g_okunan->login;
  ProgramTarihiGeceDegissin = g_okunan->gece;
  SifreBolumu = g_okunan->sifreBolumu;
  VeritabaniAdi = g_okunan->veritabani;
  return true;
}
}  // namespace

void BaglantiAyarlariOku() {
  QString cached;
  if (ConfigHafizadanOku(kDb, QStringLiteral("Baglanti Bilgilerini Hafizadan Oku"), cached) &&
      cached == QLatin1String("1") && !SunucuAdi.isEmpty() && !LoginAdi.isEmpty() && !VeritabaniAdi.isEmpty())
    return;
  const QString path = DatabaseIniYolu();
  const std::optional<FileStamp> before = FileStamp::Of(path);
  if (okunandanAl(path, before)) return;
  g_okunan.reset();
  DatabaseIniKoru();
  okunabilirMi();
  // A new home gets its missing connection keys in one save of the file.
  IniVarsayilanKapsami defaults;
  SQLServerModu = DatabaseIniOku(kDb, QStringLiteral("SQL Server 2000"), QStringLiteral("1")) == QLatin1String("1");
  SunucuAdi = DatabaseIniOku(kSS, QStringLiteral("Server Name"), varsayilanSunucuAdi());
  Sifre = sifreOku();
  LoginAdi = DatabaseIniOku(kSS, QStringLiteral("Login Name"), QStringLiteral("SA"));
  ProgramTarihiGeceDegissin =
      DatabaseIniOku(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                     QStringLiteral("1")) == QLatin1String("1");
  SifreBolumu = SifreBolumuYap(Sifre);
  if (SQLServerModu)
    VeritabaniAdi = DatabaseIniOku(kSS, QStringLiteral("Database Name"), QString());
  else
    VeritabaniAdi = emptySectionValue(QStringLiteral("Veri Tabanı Dosyası"), kVarsayilanDosya);
  // Kept only for a file that had settled before it was read and was not written meanwhile
  // (a default or a moved password written back changes it).
  if (before && before->Settled() && FileStamp::Of(path) == before)
    g_okunan = Okunan{path, KurulumInstanceAdi, *before, SQLServerModu, ProgramTarihiGeceDegissin,
                      SunucuAdi, Sifre, LoginAdi, SifreBolumu, VeritabaniAdi};
}

QString BaglantiCumlesi(const QString& database) {
  BaglantiAyarlariOku();
  const QString db = database.isEmpty() ? VeritabaniAdi : database;
  if (LoginAdi.isEmpty() || db.isEmpty() || SunucuAdi.isEmpty()) return {};
  QString cs = QStringLiteral("Provider=SQLOLEDB;User ID=") + ConnectionString::quote(LoginAdi) + SifreBolumu +
               QStringLiteral("Initial Catalog=") + ConnectionString::quote(db) + QStringLiteral(";Data Source=") +
               ConnectionString::quote(SunucuAdi);
  // The login time-out of the site (s); without the key the connection's own.
  const QString timeout = okuYazmadan(kSS, QStringLiteral("Connect Timeout")).trimmed();
  if (!timeout.isEmpty()) cs += QStringLiteral(";Connect Timeout=") + ConnectionString::quote(timeout);
  return cs;
}

bool BaglantiKur(TNorvaneDB& db, const QString& name) {
  db.Close();
  if (SQLServerModu) {
    db.ConnectionString = BaglantiCumlesi(name);
  } else if (!name.isEmpty()) {
    // A bare name is a database beside the company file; the company file itself is a path.
    const bool sibling = bareName(name) && !(FSDM && &db == FSDM->DB);
    const QString file = sibling ? KardesVeritabaniDosyasi(SirketVeritabaniDosyasi(), name) : Paths::local(name);
    db.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + ConnectionString::quote(file) +
                          QStringLiteral(";Persist Security Info=False");
    // The engine's page cache in KiB; without the setting the connection's default holds.
    const QString cache = DatabaseIniOku(kDb, QStringLiteral("SQLite Cache KB"), QString()).trimmed();
    if (!cache.isEmpty()) db.ConnectionString += QStringLiteral(";Cache Size=") + ConnectionString::quote(cache);
    // How long another desk's lock is waited for (ms); without the key the connection's 5 s.
    const QString busy = okuYazmadan(kDb, QStringLiteral("SQLite Busy Timeout MS")).trimmed();
    if (!busy.isEmpty()) db.ConnectionString += QStringLiteral(";Busy Timeout=") + ConnectionString::quote(busy);
  }
  return !db.ConnectionString.isEmpty();
}

QString SirketVeritabaniDosyasi() {
  if (FSDM && FSDM->DB && !FSDM->DB->ConnectionString.isEmpty()) {
    const DriverSettings ds = ConnectionString::translate(FSDM->DB->ConnectionString);
    if (ds.kind == DriverSettings::Sqlite && ds.databaseName != QLatin1String(":memory:")) return ds.databaseName;
  }
  return Paths::local(VeritabaniAdi.isEmpty() || SQLServerModu ? kVarsayilanDosya : VeritabaniAdi);
}

QString KardesVeritabaniDosyasi(const QString& companyFile, const QString& name) {
  const QFileInfo company(companyFile);
  const QString ext = company.suffix().isEmpty() ? QStringLiteral("sqlite") : company.suffix();
  return Paths::local(company.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.') + ext);
}

QString SetupVeritabaniDosyasi() { return KardesVeritabaniDosyasi(SirketVeritabaniDosyasi(), QStringLiteral("DUDEREVIDO")); }

QString NorvaneRaporSunucusuBaglantiCumlesi() {
  DatabaseIniKoru();
  okunabilirMi();
  const QString host = DatabaseIniOku(kRapor, QStringLiteral("Server Name"), QString());
  const QString catalog = DatabaseIniOku(kRapor, QStringLiteral("Database Name"), QString());
  const QString login = DatabaseIniOku(kRapor, QStringLiteral("Login Name"), QString());
  const QString sifre = MetinCoz(DatabaseIniOku(kRapor, QStringLiteral("Pswd Encrypted"), QString()));
  return QStringLiteral("Provider=SQLOLEDB.1;Password=") + ConnectionString::quote(sifre) +
         QStringLiteral(";Persist Security Info=True;User ID=") + ConnectionString::quote(login) +
         QStringLiteral(";Initial Catalog=") + ConnectionString::quote(catalog) + QStringLiteral(";Data Source=") +
         ConnectionString::quote(host);
}

TableDef TransactionLogTablosu(SqlEngine engine) {
  TableDef t;
  t.name = QStringLiteral("TRANSACTION_LOG");
  ColumnDef id = makeColumn(QStringLiteral("ID"), ColumnType::Integer);
  id.identity = true;
  id.notNull = true;
  ColumnDef uuid = makeColumn(QStringLiteral("UUID"), ColumnType::Text, 40);
  uuid.notNull = true;
  ColumnDef baslangic = makeColumn(QStringLiteral("BASLANGIC"), ColumnType::DateTime);
  baslangic.defaultExpr = engine == SqlEngine::SqlServer ? QStringLiteral("GETDATE()")
                                                         : QStringLiteral("(datetime('now','localtime'))");
  t.columns = {id,
               uuid,
               makeColumn(QStringLiteral("PROGRAM"), ColumnType::Text, 100),
               makeColumn(QStringLiteral("KULLANICI"), ColumnType::Text, 100),
               makeColumn(QStringLiteral("BILGISAYAR"), ColumnType::Text, 256),
               baslangic,
               makeColumn(QStringLiteral("BITIS"), ColumnType::DateTime),
               makeColumn(QStringLiteral("SONUC"), ColumnType::Text, 20),
               makeColumn(QStringLiteral("SONUC_LOG"), ColumnType::Memo)};
  t.primaryKey = {QStringLiteral("ID")};
  t.indexes = {{QStringLiteral("IX_TRANSACTION_LOG_UUID"), {QStringLiteral("UUID")}, false}};
  return t;
}

TableDef TransactionSqlsTablosu() {
  TableDef t;
  t.name = QStringLiteral("TRANSACTION_SQLS");
  ColumnDef id = makeColumn(QStringLiteral("ID"), ColumnType::Integer);
  id.identity = true;
  id.notNull = true;
  t.columns = {id, makeColumn(QStringLiteral("UUID"), ColumnType::Text, 40), makeColumn(QStringLiteral("SQL"), ColumnType::Memo),
               makeColumn(QStringLiteral("SAAT"), ColumnType::DateTime)};
  t.primaryKey = {QStringLiteral("ID")};
  t.indexes = {{QStringLiteral("IX_TRANSACTION_SQLS_UUID"), {QStringLiteral("UUID")}, false}};
  return t;
}
