#include "core/audit/AuditLog.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <optional>

#include "core/data/ConnectionString.h"
#include "core/data/NorvaneDB.h"
#include "core/data/WindowQuery.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "platform/decimal/Para.h"
#include "core/schema/SchemaRoutines.h"
#include "core/schema/VersiyonluIndex.h"
#include "core/security/GizliAyarlar.h"
#include "core/audit/LogIndexleri.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/os/DeskLocale.h"
#include "platform/value/NumberValue.h"

namespace {

const QString kInsertShort =
    QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK) VALUES  (?,?,?,?,?,?,?)");
const QString kInsertFull =
    QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (?,?,?,?,?,?,?,?)");

QVariant dateValue(const TNorvaneDB& db, const QDate& d) {
  if (db.engine() == SqlEngine::Sqlite) return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
  return QDateTime(d, QTime(0, 0));
}

QString cleanChange(const QString& change) {
  QString s = change;
  s.remove(QLatin1Char('\''));
  s.remove(QLatin1Char('"'));
  return s.left(100);
}

const char* const kSecretWords[] = {"SIFRE", "PAROLA", "PASSWORD", "PASSWD", "PSWD", "PWD"};

bool holdsSecretWord(const QString& name) {
  // The Turkish fold makes "Şifre", "ŞİFRE" and "sifre" one word; dotless/dotted i aside.
  QString s = SqliteExtensions::turkishUpper(name);
  s.replace(QChar(0x015E), QLatin1Char('S'));  // Ş
  s.replace(QChar(0x0130), QLatin1Char('I'));  // İ
  for (const char* w : kSecretWords)
    if (s.contains(QLatin1String(w))) return true;
  return false;
}

const QString kMask = QStringLiteral("*****");

// The exact value of a decimal text ("-0012.500" -> "-12.5"); nullopt for anything else.
std::optional<QString> normalDecimal(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d*)(?:[.,](\\d*))?\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  QString whole = m.captured(2);
  QString frac = m.captured(3);
  if (whole.isEmpty() && frac.isEmpty()) return std::nullopt;
  while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  if (whole.isEmpty()) whole = QStringLiteral("0");
  while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  QString out = whole;
  if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
  if (m.captured(1) == QLatin1String("-") && out != QLatin1String("0")) out.prepend(QLatin1Char('-'));
  return out;
}

QString numberText(const QVariant& v) {
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
    // The decimal the double stands for: 98765.43, not 98765.429999999993.
    const QString g = QString::number(v.toDouble(), 'g', 15);
    if (!g.contains(QLatin1Char('e'))) return normalDecimal(g).value_or(g);
    return normalDecimal(QString::number(v.toDouble(), 'f', 12)).value_or(v.toString());
  }
  return v.toString();
}

}  // namespace

QString LogKullanicisi(const QString& user, const QString& computer) {
  return user.left(15) + QLatin1Char('(') + computer.left(15) + QLatin1Char(')');
}

QString LogSaati(const QTime& t) {
  QString fmt = DeskLocale().timeFormat(QLocale::LongFormat);
  // Drop the time-zone token (t, tt, ttt) outside quoted literals.
  QString out;
  bool quoted = false;
  for (const QChar c : fmt) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('t')) continue;
    out += c;
  }
  fmt = out.trimmed();
  if (fmt.isEmpty()) fmt = QStringLiteral("HH:mm:ss");
  return DeskLocale().toString(t, fmt).trimmed().left(11);
}

LogSatiri LogYazSatiri(const QString& table, const QString& recordNo, const QString& operation, const QString& change,
                       const QString& user, const QString& computer) {
  LogSatiri r;
  r.Tarih = QDate::currentDate();
  r.Saat = LogSaati(QTime::currentTime());
  r.Tablo = table;
  r.Kullanici = LogKullanicisi(user, computer);
  r.Islem = operation.left(25);
  r.KayitNo = recordNo;
  r.Degisiklik = cleanChange(change);
  return r;
}

void LogSatiriYaz(TNorvaneDB& db, const LogSatiri& r) {
  if (r.IcerikYaz) {
    db.Exec(kInsertFull, {dateValue(db, r.Tarih), r.Saat.left(11), r.Kullanici.left(50), r.Islem.left(50),
                          r.Tablo.left(50), r.KayitNo.left(50), r.Degisiklik.left(100), r.Icerik1});
  } else {
    db.Exec(kInsertShort, {dateValue(db, r.Tarih), r.Saat.left(11), r.Tablo.left(50), r.Kullanici.left(50),
                           r.Islem.left(50), r.KayitNo.left(50), r.Degisiklik.left(100)});
  }
}

namespace {
LogSatiri eventRow(TNorvaneDB& db, const QString& table, const QString& recordNo, const QString& operation,
                   const QString& change) {
  const QString user = FSDM ? FSDM->User : db.eUserCode;
  return LogYazSatiri(table, recordNo, operation, change, user, BilgisayarAdi());
}
}  // namespace

void LogYaz(TNorvaneDB& db, const QString& table, const QString& recordNo, const QString& operation,
            const QString& change) {
  LogSatiriYaz(db, eventRow(db, table, recordNo, operation, change));
}

void LogYaz(const QString& table, const QString& recordNo, const QString& operation, const QString& change) {
  try {
    if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
    LogYaz(*FSDM->DB, table, recordNo, operation, change);
  } catch (const EAbort&) {
    throw;
  } catch (const EDatabaseError& e) {
    MesajGoster(e.message() + QStringLiteral(" (") + e.statement() + QLatin1Char(')'));
  } catch (const EError& e) {
    MesajGoster(e.message() + QStringLiteral(" (") + kInsertShort + QLatin1Char(')'));
  }
}

bool GizliAlan(const QString& column) { return holdsSecretWord(column); }

bool GizliAyar(const QString& keyName) { return holdsSecretWord(keyName); }

QString LogDegerMaskele(const QString& column, const QString& value) {
  if (value.isEmpty()) return value;
  if (GizliAlan(column)) return kMask;
  // A stored connection string (a company's, a branch's) keeps its password out of the log.
  if (value.contains(QLatin1Char('=')) &&
      (value.contains(QLatin1String("pwd"), Qt::CaseInsensitive) ||
       value.contains(QLatin1String("password"), Qt::CaseInsensitive)))
    return ConnectionString::masked(value);
  return value;
}

namespace {
// A row without its section is judged by its key under every section that lists secrets.
bool secretSetting(const QString* section, const QString& key) {
  if (section) return GizliAyarMi(*section, key);
  if (GizliAyarMi(QString(), key)) return true;
  for (const auto& listed : BilinenGizliAyarlar())
    if (GizliAyarMi(listed.first, key)) return true;
  return false;
}
}  // namespace

QString LogDegerMaskele(const QString& column, const QString& value, const QString* configSection,
                        const QString* configKey) {
  if (!value.isEmpty() && GizliDegerSutunu(column) && (!configKey || secretSetting(configSection, *configKey)))
    return kMask;
  return LogDegerMaskele(column, value);
}

QString LogDegerMaskele(const QString& column, const QString& value, const QString& configKey) {
  return LogDegerMaskele(column, value, nullptr, &configKey);
}

bool LogDegerDegisti(const QVariant& a, const QVariant& b, bool numericField) {
  const bool an = a.isNull() || !a.isValid();
  const bool bn = b.isNull() || !b.isValid();
  if (an || bn) return an != bn;
  // Money as money: 98765.43 read back through a double is still 98765.43.
  if (Para::isPara(a) || Para::isPara(b)) {
    const auto x = Para::fromVariant(a), y = Para::fromVariant(b);
    if (x && y) return *x != *y;
  }
  if (numericField || IsNumberValue(a) || IsNumberValue(b)) {
    const auto x = normalDecimal(IsNumberValue(a) ? numberText(a) : a.toString());
    const auto y = normalDecimal(IsNumberValue(b) ? numberText(b) : b.toString());
    if (x && y) return *x != *y;
  }
  if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray) return a.toByteArray() != b.toByteArray();
  return a.toString() != b.toString();
}

QString LogDegerMetni(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  if (Para::isPara(v)) return v.value<Para>().toSql();
  if (IsNumberValue(v)) return numberText(v);
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  return v.toString();
}

QString LogListesiGovdesi(const SqlDialect& d) {
  // On SQLite the time the list orders by and the key a record's history looks up compare
  // by the built-in collation of the log's indexes (times are digits; a key is the text the
  // dataset wrote for that record), so the indexes serve them.
  if (d.engine() == SqlEngine::Sqlite)
    return QStringLiteral(" SELECT LOGID,TARIH,SAAT COLLATE BINARY AS SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,"
                          "ICERIK1,KAYITNO COLLATE BINARY AS KAYITNO,DEGISIKLIK FROM [LOG] ");
  return QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,ICERIK1,KAYITNO,"
                        "DEGISIKLIK FROM [LOG]") +
         d.noLockHint() + QLatin1Char(' ');
}

bool LogListesiYarat(TNorvaneDB& db) {
  // Without a key the newest-first list would be read whole, a million rows for one window.
  GorunumAnahtariKaydet(QStringLiteral("LOGLISTESI"), {QStringLiteral("LOGID")});
  db.EnsureConnected();
  return VersiyonluViewYarat(QStringLiteral("4"), QStringLiteral("LOGLISTESI"), LogListesiGovdesi(db.dialect()), false,
                             false, &db);
}

void LogIndexleriYarat(TNorvaneDB& db) {
  db.EnsureConnected();
  const SqlDialect& d = db.dialect();
  const bool sqlite = db.engine() == SqlEngine::Sqlite;
  auto col = [&](const char* name, const char* sqliteCollation) {
    QString c = d.quoteIdentifier(QString::fromLatin1(name));
    if (sqlite && sqliteCollation) c += QStringLiteral(" COLLATE ") + QLatin1String(sqliteCollation);
    return c;
  };
  // The text columns of LOG carry the Turkish collation; an index ordered by it could be kept
  // only by a connection that has it, and a stock SQLite writing LOG would fail. BINARY is the
  // one built-in collation to use: NOCASE is what older files are upgraded away from.
  VersiyonluIndexYarat(QStringLiteral("1"), QStringLiteral("LOG"), QStringLiteral("IX_LOG_TARIH_SAAT"),
                       {col("TARIH", nullptr), col("SAAT", "BINARY")}, &db);
  VersiyonluIndexYarat(QStringLiteral("1"), QStringLiteral("LOG"), QStringLiteral("IX_LOG_KAYITNO_TABLE"),
                       {col("KAYITNO", "BINARY"), col("TABLE", "BINARY")}, &db);
}
