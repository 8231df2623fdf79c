// Translation of stored OLE DB connection strings to the Qt drivers, and masking.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>

#include "core/data/ConnectionString.h"
#include "core/data/NorvaneDB.h"
#include "tests/support/TempHome.h"

namespace {

// One stored string and its outcome. The kind decides how expected is read, so a refused string
// must carry DriverSettings::None.
struct Case {
  const char* name;
  const char* oledb;
  DriverSettings::Kind kind;
  const char* expected;  // the ODBC string for SQL Server, a part of the error otherwise
};

class ConnectionStringTranslate : public ::testing::TestWithParam<Case> {};

// A translation has either a driver string and no error, or an error and no driver string.
// Checking both sides keeps a half-translated string from being opened.
TEST_P(ConnectionStringTranslate, GivesDriverStringOrClearError) {
  const Case& c = GetParam();
  // 45 is the login time-out and 300 the query time-out; the second one is the 300 that ends each
  // expected string.
  const DriverSettings s = ConnectionString::translate(QString::fromUtf8(c.oledb), 45, 300);
  ASSERT_EQ(s.kind, c.kind) << s.error.toStdString();
  if (c.kind == DriverSettings::SqlServer) {
    EXPECT_EQ(s.driver, "QODBC");
    EXPECT_EQ(s.databaseName, QString::fromUtf8(c.expected));
    EXPECT_TRUE(s.error.isEmpty());
  } else {
    EXPECT_TRUE(s.error.contains(QString::fromUtf8(c.expected))) << s.error.toStdString();
    EXPECT_TRUE(s.databaseName.isEmpty());
  }
}

// A macro and not a constant, because the compiler joins adjacent string literals and can't do
// that with a variable.
#define TAIL ";TDS_Version=auto;ClientCharset=UTF-8;Timeout=300"

// PORT=1433 is added when the source names neither port nor instance. SRV\KAVROSQL gets no port,
// and where both are given, as in db.local\INST, 1500, the port wins and the instance is dropped.
// Values are unquoted and then quoted again for ODBC only where needed: "a;b""c" means a;b"c and
// is written {a;b"c}, while it's stays bare. Inside braces a closing brace is doubled. The refused
// cases each check a telling part of the message.
INSTANTIATE_TEST_SUITE_P(
    SqlServer, ConnectionStringTranslate,
    ::testing::Values(
        Case{"BuiltByTheSettings",
             "Provider=SQLOLEDB;User ID=SA;Password=x;Persist Security Info=True;Initial Catalog=OTEL;Data "
             "Source=SRV\\KAVROSQL",
             DriverSettings::SqlServer, "DRIVER={FreeTDS};SERVER=SRV\\KAVROSQL;DATABASE=OTEL;UID=SA;PWD=x" TAIL},
        Case{"NoPasswordPart", "Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=OTEL;Data Source=SRV",
             DriverSettings::SqlServer, "DRIVER={FreeTDS};SERVER=SRV;PORT=1433;DATABASE=OTEL;UID=SA" TAIL},
        Case{"HostCommaPort", "Provider=SQLOLEDB.1;User ID=u;Password=p;Initial Catalog=D;Data Source=10.0.0.5,1444",
             DriverSettings::SqlServer, "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1444;DATABASE=D;UID=u;PWD=p" TAIL},
        Case{"TcpPrefixAndInstanceWithPort", "Provider=SQLNCLI11;UID=u;PWD=p;Database=D;Server=tcp:db.local\\INST, 1500",
             DriverSettings::SqlServer, "DRIVER={FreeTDS};SERVER=db.local;PORT=1500;DATABASE=D;UID=u;PWD=p" TAIL},
        Case{"LocalAliases", "Provider=MSOLEDBSQL;User ID=u;Initial Catalog=D;Data Source=(local)\\SQLEXPRESS",
             DriverSettings::SqlServer, "DRIVER={FreeTDS};SERVER=localhost\\SQLEXPRESS;DATABASE=D;UID=u" TAIL},
        Case{"DotIsLocal", "Provider=SQLOLEDB;User ID=u;Data Source=.", DriverSettings::SqlServer,
             "DRIVER={FreeTDS};SERVER=localhost;PORT=1433;UID=u" TAIL},
        Case{"DoubleQuotedPasswordWithSemicolon",
             "Provider=SQLOLEDB;User ID=SA;Password=\"a;b\"\"c\";Initial Catalog=D;Data Source=S", DriverSettings::SqlServer,
             "DRIVER={FreeTDS};SERVER=S;PORT=1433;DATABASE=D;UID=SA;PWD={a;b\"c}" TAIL},
        Case{"SingleQuotedValues", "Provider=SQLOLEDB;User ID='sa';Password='it''s';Initial Catalog='My DB';Data Source=S",
             DriverSettings::SqlServer, "DRIVER={FreeTDS};SERVER=S;PORT=1433;DATABASE=My DB;UID=sa;PWD=it's" TAIL},
        Case{"BracedValueWithClosingBrace", "Provider=SQLOLEDB;User ID=SA;Password={x;y}}z};Data Source=S",
             DriverSettings::SqlServer, "DRIVER={FreeTDS};SERVER=S;PORT=1433;UID=SA;PWD={x;y}}z}" TAIL},
        Case{"KeysInAnyCaseAndBlanks", "  provider = sqloledb ; user id = SA ; data source = S ; initial catalog = D ",
             DriverSettings::SqlServer, "DRIVER={FreeTDS};SERVER=S;PORT=1433;DATABASE=D;UID=SA" TAIL},
        Case{"NoProviderMeansSqlServer", "Server=S;Database=D;UID=u;PWD=p", DriverSettings::SqlServer,
             "DRIVER={FreeTDS};SERVER=S;PORT=1433;DATABASE=D;UID=u;PWD=p" TAIL},
        Case{"MissingServer", "Provider=SQLOLEDB;User ID=SA;Initial Catalog=D", DriverSettings::None, "sunucu adı"},
        Case{"ServerOnlyPort", "Provider=SQLOLEDB;User ID=SA;Data Source=,1433", DriverSettings::None, "sunucu adı"},
        Case{"MissingUser", "Provider=SQLOLEDB;Password=p;Data Source=S", DriverSettings::None, "User ID"},
        Case{"WindowsLogin", "Provider=SQLOLEDB;Integrated Security=SSPI;Data Source=S;User ID=x", DriverSettings::None,
             "Integrated Security"},
        Case{"BadPort", "Provider=SQLOLEDB;User ID=u;Data Source=S,14x3", DriverSettings::None, "port"},
        Case{"PortOutOfRange", "Provider=SQLOLEDB;User ID=u;Data Source=S,70000", DriverSettings::None, "port"},
        Case{"NamedPipes", "Provider=SQLOLEDB;User ID=u;Data Source=np:\\\\S\\pipe\\sql\\query", DriverSettings::None,
             "TCP"},
        Case{"UnterminatedQuote", "Provider=SQLOLEDB;User ID=u;Password=\"abc;Data Source=S", DriverSettings::None,
             "kapanmamış"},
        Case{"TextAfterQuote", "Provider=SQLOLEDB;User ID=\"u\"x;Data Source=S", DriverSettings::None, "tırnaktan sonra"},
        Case{"NotKeyValue", "Provider=SQLOLEDB;garbage;Data Source=S", DriverSettings::None, "anahtar=değer"},
        Case{"UnknownProvider", "Provider=OraOLEDB.Oracle;Data Source=X;User ID=u", DriverSettings::None,
             "Tanınmayan veritabanı sağlayıcısı: OraOLEDB.Oracle"},
        Case{"Empty", "   ", DriverSettings::None, "boş"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionStringTranslate, LoginAndQueryTimeouts) {
  // A query time-out of 0 means none was asked for, so the part is left out and not written as
  // Timeout=0.
  DriverSettings s = ConnectionString::translate("Provider=SQLOLEDB;User ID=u;Data Source=S", 45, 0);
  EXPECT_EQ(s.loginTimeout, 45);
  EXPECT_FALSE(s.databaseName.contains("Timeout")) << "no query time-out asked for";
  // A Connect Timeout in the stored string takes precedence over the argument: 7 is used and not
  // 45.
  s = ConnectionString::translate("Provider=SQLOLEDB;User ID=u;Data Source=S;Connect Timeout=7", 45, 60);
  EXPECT_EQ(s.loginTimeout, 7);
  EXPECT_TRUE(s.databaseName.endsWith(";Timeout=60"));
}

TEST(ConnectionStringTranslate, FileProvidersOpenSqliteFilesInTheHome) {
  TempHome home(false);
  struct FileCase {
    const char* oledb;
    QString file;
  };
  // Relative paths are resolved against the home directory and backslashes become slashes. Jet and
  // ACE strings open an SQLite file under the stored name, even one ending in .MDB. The name
  // :memory: is not a path and must pass through untouched.
  const FileCase cases[] = {
      {"Provider=SQLite;Data Source=DB\\X.sqlite", home.path() + "/DB/X.sqlite"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\NORVANE.MDB;Persist Security Info=False",
       home.path() + "/DB/NORVANE.MDB"},
      {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=\"DB\\a;b.sqlite\"", home.path() + "/DB/a;b.sqlite"},
      {"Provider=SQLite;Data Source=:memory:", ":memory:"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.oledb);
    const DriverSettings s = ConnectionString::translate(QString::fromUtf8(c.oledb));
    EXPECT_EQ(s.kind, DriverSettings::Sqlite) << s.error.toStdString();
    EXPECT_EQ(s.driver, "QSQLITE");
    EXPECT_EQ(s.databaseName, c.file);
  }
  EXPECT_TRUE(ConnectionString::translate("Provider=SQLite;Persist Security Info=False").error.contains("Data Source"));
  // The Jet provider also serves spreadsheets, so the provider alone doesn't decide: Extended
  // Properties naming Excel must lead to an error.
  EXPECT_TRUE(ConnectionString::translate(
                  "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.xls;Extended Properties=\"Excel 8.0;HDR=Yes\"")
                  .error.contains("Excel"));
}

TEST(ConnectionStringQuote, EveryValueReadsBackUnchanged) {
  // Each value holds something that could end or alter an unquoted one: separators, either quote,
  // braces, an equals sign, outer blanks, or nothing at all. The one with both kinds of quote
  // can't be solved by simply choosing the other kind.
  const QString values[] = {"plain",  "a;b",     "\"q\"",     "'x",          "{y}", " lead",
                            "trail ", "mix\";'", "Şifre=1;", QString(),      "a\"b", "x}y"};
  for (const QString& v : values) {
    SCOPED_TRACE(v.toStdString());
    QString err;
    // The second part, N=1, shows that the quoted value ends where it should. If quoting failed to
    // close, N would be swallowed or read wrongly.
    const auto parts = ConnectionString::parse("K=" + ConnectionString::quote(v) + ";N=1", &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_EQ(parts.value("K"), v);
    EXPECT_EQ(parts.value("N"), "1");
  }
  EXPECT_EQ(ConnectionString::quote("SRV\\INST"), "SRV\\INST") << "ordinary values stay as written";
}

TEST(ConnectionStringMasked, NoPasswordSurvivesInAnyForm) {
  struct MaskCase {
    const char* text;
    // Where the password contains a separator or a quote, this is the piece after it. For gi;zli3
    // a mask that stops at the semicolon would leave zli3 behind.
    const char* secret;
  };
  // The last two strings are malformed, one with an open quote and one with a part that has no
  // equals sign. They must be masked all the same, because a string that can't be parsed may still
  // end up in a message.
  const MaskCase cases[] = {
      {"Provider=SQLOLEDB;User ID=SA;Password=gizli1;Data Source=S", "gizli1"},
      {"Provider=SQLOLEDB;password = gizli2 ;Data Source=S", "gizli2"},
      {"Provider=SQLOLEDB;Password=\"gi;zli3\";Data Source=S", "zli3"},
      {"Provider=SQLOLEDB;Password='gi''zli4';Data Source=S", "zli4"},
      {"DRIVER={FreeTDS};SERVER=S;UID=u;PWD={gi;zli5}}x};TDS_Version=auto", "zli5"},
      {"Provider=SQLOLEDB;Password=\"gizli6", "gizli6"},
      {"Provider=SQLOLEDB;User ID=u;junk;Password=gizli7", "gizli7"},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.text);
    const QString m = ConnectionString::masked(QString::fromUtf8(c.text));
    EXPECT_FALSE(m.contains(QString::fromUtf8(c.secret))) << m.toStdString();
    // Requires the stars as well, since an empty result would also pass the check for the secret.
    EXPECT_TRUE(m.contains("*****")) << m.toStdString();
  }
  // Everything but the password value stays as written, so the masked text is still useful for
  // finding a wrong server or user.
  EXPECT_EQ(ConnectionString::masked("Provider=SQLOLEDB;User ID=SA;Password=x;Data Source=S"),
            "Provider=SQLOLEDB;User ID=SA;Password=*****;Data Source=S");
}

}  // namespace

namespace {

// The translated string reaches FreeTDS through QODBC: a refused port gives a clear
// connection error (not a missing driver), and the password is nowhere in it.
TEST(SqlServerConnection, RefusedServerGivesClearErrorWithoutPassword) {
  quint16 port;
  {
    // Listening without a port number lets the system choose a free one. The probe closes at the
    // end of the block, which leaves a port that was just free and has no listener.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
  }
  TNorvaneDB db("SS");
  // Keeps the test short if the connection attempt hangs instead of being refused.
  db.ConnectionTimeout = 3;
  // The password has a semicolon and needs its quotes. Its first half, Gizli, is what the message
  // is searched for, so a password cut at the semicolon would be noticed too.
  db.ConnectionString = QStringLiteral("Provider=SQLOLEDB;User ID=sa;Password=\"Gizli;Sifre9\";Initial Catalog=OTEL;"
                                       "Data Source=127.0.0.1,%1")
                            .arg(port);
  try {
    db.Open();
    FAIL() << "connected to a closed port";
  } catch (const EDatabaseError& e) {
    // The refusal must be classed as a lost connection, so that callers can tell it from an error
    // in a statement.
    EXPECT_EQ(e.errorClass(), SqlErrorClass::LostConnection);
    EXPECT_TRUE(e.message().startsWith("SQL Server bağlantısı kurulamadı")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("[FreeTDS]")) << "the driver itself answered: " << e.message().toStdString();
    EXPECT_FALSE(e.message().contains("Gizli")) << e.message().toStdString();
  }
  EXPECT_FALSE(db.Connected());
  // The engine is known from the connection string, even though no connection was made.
  EXPECT_EQ(db.engine(), SqlEngine::SqlServer);
}

}  // namespace
