/*
 * Turns values into SQL literal text for statements composed as strings. Date, time and double
 * forms are delegated to a SqlDialect, which the overloads without one take from LiteralDialect;
 * integers and Para are written the same way for every engine. SQLSayiMetni is the strict entry
 * for typed input: it yields either a number literal or nullopt, so a caller must handle the empty
 * result.
 */
#include "core/sql/SqlLiterals.h"

#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "platform/decimal/Para.h"
#include "platform/text/Typed.h"
#include <QRegularExpression>
#include "platform/decimal/Para.h"
#include "platform/sql/SqlServerDialect.h"
#include "platform/sql/SqliteDialect.h"

// O'Neil becomes 'O''Neil'; the text is copied for doubling only when it holds a quote.
QString SQLTirnak(const QString& text) {
  QString s;
  s.reserve(text.size() + 2);
  s += QLatin1Char('\'');
  if (text.contains(QLatin1Char('\''))) {
    QString doubled = text;
    s += doubled.replace(QLatin1Char('\''), QLatin1String("''"));
  } else {
    s += text;
  }
  s += QLatin1Char('\'');
  return s;
}

// A db that is passed but not connected goes straight to the settings, without trying FSDM->DB.
// The fallback dialects are static because a reference to them is returned.
const SqlDialect& LiteralDialect(const TNorvaneDB* db) {
  if (!db && FSDM) db = FSDM->DB;
  if (db && db->Connected()) return db->dialect();
  // Not connected yet: the dialect a connection would get from the settings.
  static const SqlServerDialect sqlServer;
  static const SqliteDialect sqlite;
  if (SQLServerModu) return sqlServer;
  return sqlite;
}

QString SQLTarih(const QDate& d, const SqlDialect& dialect) { return dialect.dateLiteral(d); }
QString SQLTarih(const QDate& d) { return SQLTarih(d, LiteralDialect()); }
QString SQLTarih(const QDateTime& dt) { return SQLTarih(dt.date(), LiteralDialect()); }

QString SQLSaat(const QString& format, const QDateTime& value, const SqlDialect& dialect) {
  return dialect.timeLiteral(value, format);
}
QString SQLSaat(const QString& format, const QDateTime& value) { return SQLSaat(format, value, LiteralDialect()); }
QString SQLSaat(const QString& format, const QTime& value) {
  // A time alone stands on the zero day of the old date-time type.
  return SQLSaat(format, QDateTime(QDate(1899, 12, 30), value), LiteralDialect());
}

QString SQLTarihSaat(const QDateTime& dt, const SqlDialect& dialect) { return dialect.dateTimeLiteral(dt); }
QString SQLTarihSaat(const QDateTime& dt) { return SQLTarihSaat(dt, LiteralDialect()); }

QString SQLSayi(double v) { return LiteralDialect().numberLiteral(v); }
QString SQLSayi(qint64 v) { return QString::number(v); }
QString SQLSayi(int v) { return QString::number(v); }
QString SQLSayi(const Para& v) { return v.toSql(); }

// Para is tested before the switch, where its type would fall to default and be refused, as a bool
// or a date is.
std::optional<QString> SQLSayiMetni(const QVariant& typed) {
  if (!typed.isValid() || typed.isNull()) return std::nullopt;
  if (Para::isPara(typed)) return typed.value<Para>().toSql();
  switch (typed.typeId()) {
    case QMetaType::Double: case QMetaType::Float: {
      const double d = typed.toDouble();
      // NaN and infinity have no SQL number literal.
      if (!qIsFinite(d)) return std::nullopt;
      return SQLSayi(d);
    }
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
      // Integers skip double, so 9007199254740993 keeps its last digit.
      return typed.toString();
    case QMetaType::QString: break;
    default: return std::nullopt;
  }
  const QString text = typed.toString();
  if (std::optional<QString> n = Typed::number(text)) return n;
  // Reached only when Typed::number refuses the text. Digits are required on both sides of the
  // point, so "+3.50" gives "3.50", while ".5" and "1.5e3" give nullopt.
  static const QRegularExpression sqlForm(QStringLiteral("^[+-]?\\d+\\.\\d+$"));
  const QString t = text.trimmed();
  if (!sqlForm.match(t).hasMatch()) return std::nullopt;
  return t.startsWith(QLatin1Char('+')) ? t.mid(1) : t;
}
