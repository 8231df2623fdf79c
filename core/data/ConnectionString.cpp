/*
 * Translates an OLE DB style connection text into the settings of Qt's SQLite or ODBC driver, and
 * masks passwords in such texts for display. Both uses rest on tokenize(), which returns each
 * value unquoted together with its place in the text: parse() keeps the values for lookup,
 * masked() needs the places. translate() picks the driver by the provider, checks the parts in
 * turn and stops at the first problem with its text in error, so callers must look at error before
 * using the rest.
 */
#include "core/data/ConnectionString.h"

#include <QList>

#include "platform/os/Paths.h"

namespace {

// The span is half open and takes in the quotes or braces around the value, so replacing it
// removes the value whole. value itself has the doubled quotes already reduced.
struct Token {
  QString key;    // upper case
  QString value;  // unquoted
  int from = 0;   // raw span of the value in the text
  int to = 0;
};

// Splits "k=v;k='v';k={v}" into tokens. On a malformed part error is set and the
// tokens read so far are returned; an unterminated quote still yields its token, its
// span running to the end, so masking covers it.
QList<Token> tokenize(const QString& text, QString* error) {
  QList<Token> out;
  const int n = int(text.size());
  int i = 0;
  while (i < n) {
    while (i < n && (text[i] == QLatin1Char(';') || text[i].isSpace())) ++i;
    if (i >= n) break;
    const int eq = int(text.indexOf(QLatin1Char('='), i));
    const int semi0 = int(text.indexOf(QLatin1Char(';'), i));
    // A part is malformed when no '=' comes before its ';': in "A;B=1" the ';' at 1 precedes the
    // '=' at 3.
    if (eq < 0 || (semi0 >= 0 && semi0 < eq)) {
      if (error) *error = QStringLiteral("Bağlantı cümlesinde anahtar=değer biçiminde olmayan bölüm var");
      return out;
    }
    Token t;
    t.key = text.mid(i, eq - i).trimmed().toUpper();
    i = eq + 1;
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    t.from = i;
    if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('{'))) {
      // A brace closes with its counterpart, a quote with itself. Inside, a ';' is plain text,
      // which is why such values are quoted at all.
      const QChar close = text[i] == QLatin1Char('{') ? QLatin1Char('}') : text[i];
      int j = i + 1;
      bool closed = false;
      while (j < n) {
        if (text[j] == close) {
          // 'it''s' gives it's, and {a}}b} gives a}b.
          if (j + 1 < n && text[j + 1] == close) {  // doubled: one literal character
            t.value += close;
            j += 2;
            continue;
          }
          closed = true;
          break;
        }
        t.value += text[j++];
      }
      if (!closed) {
        t.to = n;
        out << t;
        if (error) *error = QStringLiteral("Bağlantı cümlesinde kapanmamış tırnak var (%1)").arg(t.key);
        return out;
      }
      t.to = j + 1;
      i = j + 1;
      while (i < n && text[i].isSpace()) ++i;
      // Blanks may follow the closing quote, but then the part must end: 'ab'cd is refused rather
      // than read as ab.
      if (i < n && text[i] != QLatin1Char(';')) {
        if (error) *error = QStringLiteral("Bağlantı cümlesinde tırnaktan sonra beklenmeyen metin var (%1)").arg(t.key);
        out << t;
        return out;
      }
    } else {
      // An unquoted value runs to the next ';' and may hold '=' itself, since the key ended at the
      // first one: K=a=b gives a=b.
      int semi = int(text.indexOf(QLatin1Char(';'), i));
      if (semi < 0) semi = n;
      t.value = text.mid(i, semi - i).trimmed();
      t.to = semi;
      i = semi;
    }
    if (!t.key.isEmpty()) out << t;
  }
  return out;
}

QString odbcValue(const QString& v) {
  // ODBC braces protect ';', '{', '}' and outer blanks inside values.
  if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('}')) || v.contains(QLatin1Char('{')) ||
      v.contains(QLatin1Char('=')) || v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' '))) {
    QString e = v;
    // Inside braces the closing brace alone is doubled: p;a}b becomes {p;a}}b}.
    e.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + e + QLatin1Char('}');
  }
  return v;
}

bool isYes(const QString& v) {
  const QString s = v.trimmed().toUpper();
  return s == QLatin1String("SSPI") || s == QLatin1String("TRUE") || s == QLatin1String("YES");
}

// Splits "tcp:host\instance,port" into its parts; false with error set when unusable.
bool splitServer(const QString& given, DriverSettings& s) {
  // Parts are peeled off from the outside: "tcp:db1\SQLA,1444" loses its prefix, then port 1444,
  // then instance SQLA, and db1 remains as host.
  QString srv = given.trimmed();
  if (srv.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive)) srv = srv.mid(4).trimmed();
  if (srv.startsWith(QLatin1String("np:"), Qt::CaseInsensitive) ||
      srv.startsWith(QLatin1String("lpc:"), Qt::CaseInsensitive)) {
    s.error = QStringLiteral("SQL Server'a yalnız TCP ile bağlanılabilir: %1").arg(given);
    return false;
  }
  // The port goes before the instance is split off; otherwise the instance would read "SQLA,1444".
  const int comma = int(srv.lastIndexOf(QLatin1Char(',')));
  if (comma >= 0) {
    const QString p = srv.mid(comma + 1).trimmed();
    bool ok = false;
    const int port = p.toInt(&ok);
    // A comma with nothing after it fails here too, because toInt() rejects an empty text.
    if (!ok || port < 1 || port > 65535) {
      s.error = QStringLiteral("Sunucu adında geçersiz port: %1").arg(given);
      return false;
    }
    s.port = port;
    srv = srv.left(comma).trimmed();
  }
  const int bs = int(srv.indexOf(QLatin1Char('\\')));
  if (bs >= 0) {
    s.instance = srv.mid(bs + 1).trimmed();
    srv = srv.left(bs).trimmed();
  }
  // The local-machine aliases of the Windows client.
  if (srv == QLatin1String(".") || srv.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
    srv = QStringLiteral("localhost");
  // Checked after the splitting, so a name made of a port or an instance alone is refused as well.
  if (srv.isEmpty()) {
    s.error = QStringLiteral("Bağlantı cümlesinde sunucu adı (Data Source) yok");
    return false;
  }
  s.host = srv;
  return true;
}

}  // namespace

QMap<QString, QString> ConnectionString::parse(const QString& text, QString* error) {
  QMap<QString, QString> out;
  // A key given twice keeps its last value, since insert() replaces. After an error the map holds
  // just the parts read until then.
  for (const Token& t : tokenize(text, error)) out.insert(t.key, t.value);
  return out;
}

QString ConnectionString::value(const QMap<QString, QString>& parts, const QString& key) {
  return parts.value(key.toUpper());
}

// The order of keys is the order of preference, and a key present with an empty value gives way to
// the next one.
QString ConnectionString::firstValue(const QMap<QString, QString>& parts, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    const QString v = parts.value(QString::fromLatin1(k).toUpper());
    if (!v.isEmpty()) return v;
  }
  return {};
}

QString ConnectionString::quote(const QString& v) {
  if (v.isEmpty()) return v;
  const QChar c = v.front();
  // Values that tokenize() would read back unchanged stay bare: a"b needs no quotes, while a;b or
  // a value with outer blanks does. Doubling the inner quotes matches what tokenize() undoes.
  if (!v.contains(QLatin1Char(';')) && c != QLatin1Char('"') && c != QLatin1Char('\'') && c != QLatin1Char('{') &&
      !c.isSpace() && !v.back().isSpace())
    return v;
  QString e = v;
  e.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + e + QLatin1Char('"');
}

DriverSettings ConnectionString::translate(const QString& oledb, int loginTimeoutSec, int queryTimeoutSec) {
  DriverSettings s;
  s.loginTimeout = loginTimeoutSec;
  s.queryTimeout = queryTimeoutSec;
  if (oledb.trimmed().isEmpty()) {
    s.error = QStringLiteral("Bağlantı cümlesi boş");
    return s;
  }
  QString perr;
  const auto parts = parse(oledb, &perr);
  // Without this stop the parts read before the error would pass for the whole text, and a missing
  // one would be reported instead of the real cause.
  if (!perr.isEmpty()) {
    s.error = perr;
    return s;
  }
  const QString providerText = value(parts, QStringLiteral("Provider"));
  const QString provider = providerText.trimmed().toUpper();

  if (provider.startsWith(QLatin1String("SQLITE")) || provider.startsWith(QLatin1String("MICROSOFT.JET")) ||
      provider.startsWith(QLatin1String("MICROSOFT.ACE"))) {
    // The Access provider has no driver here; its file settings name an SQLite file.
    if (value(parts, QStringLiteral("Extended Properties")).contains(QLatin1String("Excel"), Qt::CaseInsensitive)) {
      s.error = QStringLiteral("Excel dosyası veritabanı olarak açılamaz");
      return s;
    }
    const QString source = value(parts, QStringLiteral("Data Source")).trimmed();
    if (source.isEmpty()) {
      s.error = QStringLiteral("Bağlantı cümlesinde veritabanı dosyası (Data Source) yok");
      return s;
    }
    s.kind = DriverSettings::Sqlite;
    s.driver = QStringLiteral("QSQLITE");
    // ":memory:" is SQLite's name for a database in memory, not a file, so it bypasses the path
    // conversion.
    s.databaseName = source == QLatin1String(":memory:") ? source : Paths::local(source);
    s.catalog = s.databaseName;
    {
      bool ok = false;
      const int kib = value(parts, QStringLiteral("Cache Size")).trimmed().toInt(&ok);
      // A missing, unreadable or non-positive size leaves cacheKiB at its default.
      if (ok && kib > 0) s.cacheKiB = kib;
    }
    return s;
  }

  // A text without a provider counts as SQL Server.
  if (!(provider.startsWith(QLatin1String("SQLOLEDB")) || provider.startsWith(QLatin1String("SQLNCLI")) ||
        provider.startsWith(QLatin1String("MSOLEDBSQL")) || provider.isEmpty())) {
    s.error = QStringLiteral("Tanınmayan veritabanı sağlayıcısı: ") + providerText;
    return s;
  }
  s.server = firstValue(parts, {"Data Source", "Server", "Address", "Addr", "Network Address"}).trimmed();
  s.catalog = firstValue(parts, {"Initial Catalog", "Database"}).trimmed();
  // User and password are taken untrimmed, because quoted blanks may belong to them.
  s.user = firstValue(parts, {"User ID", "UID", "User"});
  s.password = firstValue(parts, {"Password", "PWD"});
  {
    bool ok = false;
    const int t = firstValue(parts, {"Connect Timeout", "Connection Timeout"}).trimmed().toInt(&ok);
    // A positive timeout in the text overrides the caller's argument; zero or an unreadable one
    // does not.
    if (ok && t > 0) s.loginTimeout = t;
  }
  if (s.server.isEmpty()) {
    s.error = QStringLiteral("Bağlantı cümlesinde sunucu adı (Data Source) yok");
    return s;
  }
  if (!splitServer(s.server, s)) return s;
  if (isYes(value(parts, QStringLiteral("Integrated Security"))) ||
      isYes(value(parts, QStringLiteral("Trusted_Connection")))) {
    s.error = QStringLiteral("Windows kimlik doğrulaması (Integrated Security) kullanılamaz; bağlantı cümlesinde "
                             "User ID ve Password gerekir");
    return s;
  }
  if (s.user.trimmed().isEmpty()) {
    s.error = QStringLiteral("Bağlantı cümlesinde kullanıcı adı (User ID) yok");
    return s;
  }
  s.kind = DriverSettings::SqlServer;
  s.driver = QStringLiteral("QODBC");
  // FreeTDS finds a named instance through the server's browser service; an explicit
  // port wins over the instance.
  QString odbc = QStringLiteral("DRIVER={FreeTDS};SERVER=");
  // "db1\SQLA,1444" gives SERVER=db1;PORT=1444 with the instance left out, "db1\SQLA" gives
  // SERVER=db1\SQLA, and plain "db1" gets SQL Server's default port 1433.
  if (s.port > 0) {
    odbc += odbcValue(s.host) + QStringLiteral(";PORT=") + QString::number(s.port);
  } else if (!s.instance.isEmpty()) {
    odbc += odbcValue(s.host + QLatin1Char('\\') + s.instance);
  } else {
    odbc += odbcValue(s.host) + QStringLiteral(";PORT=1433");
  }
  // Without DATABASE the server opens the login's default database.
  if (!s.catalog.isEmpty()) odbc += QStringLiteral(";DATABASE=") + odbcValue(s.catalog);
  odbc += QStringLiteral(";UID=") + odbcValue(s.user);
  if (!s.password.isEmpty()) odbc += QStringLiteral(";PWD=") + odbcValue(s.password);
  odbc += QStringLiteral(";TDS_Version=auto;ClientCharset=UTF-8");
  if (s.queryTimeout > 0) odbc += QStringLiteral(";Timeout=") + QString::number(s.queryTimeout);
  // The driver text includes the password. masked() can read this form too, as it knows PWD and
  // braces.
  s.databaseName = odbc;
  return s;
}

QString ConnectionString::masked(const QString& text) {
  QString err;
  const QList<Token> tokens = tokenize(text, &err);
  // Where the last token ends, or 0 without tokens. After an error the text beyond it is what
  // could not be read.
  const int last = tokens.isEmpty() ? 0 : tokens.back().to;
  QString head = text.left(last);
  // Goes from back to front because the stars change the length: a replacement near the end leaves
  // the earlier spans valid. The fixed five stars also give away neither the length of a password
  // nor that it is empty.
  for (auto it = tokens.crbegin(); it != tokens.crend(); ++it)
    if (it->key == QLatin1String("PASSWORD") || it->key == QLatin1String("PWD"))
      head.replace(it->from, it->to - it->from, QStringLiteral("*****"));
  const QString rest = text.mid(last);
  // A part the tokenizer could not read may still hold a password: hide all of it.
  if (!err.isEmpty() && (rest.contains(QLatin1String("pass"), Qt::CaseInsensitive) ||
                         rest.contains(QLatin1String("pwd"), Qt::CaseInsensitive)))
    return head + QStringLiteral("*****");
  return head + rest;
}
