#include "core/data/DDSet.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/audit/AuditLog.h"
#include "core/counters/Counters.h"
#include "core/data/NorvaneDB.h"
#include "core/data/WriteScope.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/msg/Messages.h"
#include "core/util/Para.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/Errors.h"

namespace {

using TBookmark = TDDSet::TBookmark;

// Field names compare without case, and the four Turkish i's as one letter: identifiers
// are written both ways in code ("RezKisiId" / "REZKISIID").
QString fieldKey(const QString& name) {
  QString k = name.trimmed().toUpper();
  k.replace(QChar(0x0130), QLatin1Char('I'));
  return k;
}

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The statement with every ":NAME" marker turned into a positional '?', and the marker
// names in order of occurrence.
struct Scanned {
  QString sql;
  QStringList markers;
};

Scanned scanMarkers(const QString& s) {
  Scanned out;
  out.sql.reserve(s.size());
  const int n = static_cast<int>(s.size());
  int i = 0;
  auto copyUntil = [&](QChar close, bool doubledEscapes) {
    out.sql += s[i++];
    while (i < n) {
      const QChar c = s[i];
      out.sql += c;
      ++i;
      if (c == close) {
        if (doubledEscapes && i < n && s[i] == close) {
          out.sql += s[i++];
          continue;
        }
        return;
      }
    }
  };
  while (i < n) {
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      copyUntil(c, true);
    } else if (c == QLatin1Char('[')) {
      copyUntil(QLatin1Char(']'), true);
    } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
      while (i < n && s[i] != QLatin1Char('\n')) out.sql += s[i++];
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      const int end = s.indexOf(QLatin1String("*/"), i + 2);
      const int stop = end < 0 ? n : end + 2;
      out.sql += s.mid(i, stop - i);
      i = stop;
    } else if (c == QLatin1Char(':')) {
      if (next == QLatin1Char(':')) {
        out.sql += QLatin1Char(':');
        i += 2;
      } else if (isNameChar(next) && !(i > 0 && isNameChar(s[i - 1]))) {
        int j = i + 1;
        while (j < n && isNameChar(s[j])) ++j;
        out.markers << s.mid(i + 1, j - i - 1);
        out.sql += QLatin1Char('?');
        i = j;
      } else {
        out.sql += c;
        ++i;
      }
    } else {
      out.sql += c;
      ++i;
    }
  }
  return out;
}

TFieldType typeFromDeclared(const QString& declared) {
  const QString u = declared.toUpper();
  if (u.contains(QLatin1String("BIGINT"))) return ftLargeint;
  if (u.contains(QLatin1String("SMALLINT")) || u.contains(QLatin1String("TINYINT"))) return ftSmallint;
  if (u.contains(QLatin1String("INT"))) return ftInteger;
  if (u.startsWith(QLatin1String("BIT")) || u.startsWith(QLatin1String("BOOL"))) return ftBoolean;
  if (u.contains(QLatin1String("NUMERIC")) || u.contains(QLatin1String("DECIMAL")) || u.contains(QLatin1String("MONEY")))
    return ftBCD;
  if (u.contains(QLatin1String("REAL")) || u.contains(QLatin1String("FLOA")) || u.contains(QLatin1String("DOUB")))
    return ftFloat;
  if (u.contains(QLatin1String("DATETIME")) || u.contains(QLatin1String("TIMESTAMP"))) return ftDateTime;
  if (u.contains(QLatin1String("DATE"))) return ftDate;
  if (u.contains(QLatin1String("TIME"))) return ftTime;
  if (u.contains(QLatin1String("BLOB")) || u.contains(QLatin1String("BINARY")) || u.contains(QLatin1String("IMAGE")))
    return ftBlob;
  if (u.contains(QLatin1String("UNIQUEIDENTIFIER")) || u.contains(QLatin1String("GUID"))) return ftGuid;
  if (u.contains(QLatin1String("MEMO")) || u == QLatin1String("NTEXT")) return ftWideMemo;
  return ftWideString;
}

// A column without declared type (an expression): its kind from the values that came.
TFieldType typeFromValues(const std::vector<QVector<QVariant>>& rows, int col, QMetaType recordType) {
  bool anyInt = false, anyDouble = false, anyText = false, anyBlob = false, wide = false;
  for (const auto& r : rows) {
    const QVariant& v = r[col];
    if (TField::VariantIsNull(v)) continue;
    switch (v.metaType().id()) {
      case QMetaType::LongLong: case QMetaType::Int:
        anyInt = true;
        if (v.toLongLong() > std::numeric_limits<int>::max() || v.toLongLong() < std::numeric_limits<int>::min())
          wide = true;
        break;
      case QMetaType::Double: anyDouble = true; break;
      case QMetaType::QByteArray: anyBlob = true; break;
      default: anyText = true; break;
    }
  }
  if (anyText) return ftWideString;
  if (anyBlob) return ftBlob;
  if (anyDouble) return ftFloat;
  if (anyInt) return wide ? ftLargeint : ftInteger;
  const TFieldType t = FieldTypeFromMetaType(recordType);
  return t == ftUnknown ? ftWideString : t;
}

QString fold(const QString& s) { return SqliteExtensions::turkishFold(s); }

// Decimal text without sign noise, leading or trailing zeros: "012.50" and "12.5" agree.
bool canonicalDecimal(const QVariant& v, QString* out) {
  QString s;
  if (Para::isPara(v)) {
    *out = v.value<Para>().toSql();
    return true;
  }
  switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
      *out = QString::number(v.toLongLong());
      return true;
    case QMetaType::Double: case QMetaType::Float:
      s = QString::number(v.toDouble(), 'f', 10);
      break;
    case QMetaType::Bool:
      *out = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
      return true;
    default:
      s = v.toString().trimmed();
      if (s.count(QLatin1Char(',')) == 1 && !s.contains(QLatin1Char('.'))) s.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
  const auto m = re.match(s);
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
  QString ip = m.captured(2), fp = m.captured(3);
  while (ip.size() > 1 && ip[0] == QLatin1Char('0')) ip.remove(0, 1);
  if (ip.isEmpty()) ip = QStringLiteral("0");
  while (!fp.isEmpty() && fp.back() == QLatin1Char('0')) fp.chop(1);
  QString r = ip;
  if (!fp.isEmpty()) r += QLatin1Char('.') + fp;
  if (m.captured(1) == QLatin1String("-") && r != QLatin1String("0")) r.prepend(QLatin1Char('-'));
  *out = r;
  return true;
}

bool isNumberMeta(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

bool keyMatches(const QVariant& fv, TFieldType ft, const QVariant& key, TLocateOptions opts) {
  const bool keyNull = TField::VariantIsNull(key);
  const bool valNull = TField::VariantIsNull(fv);
  if (keyNull || valNull) return keyNull && valNull;
  const bool ci = opts.testFlag(loCaseInsensitive);
  auto textMatch = [&](QString a, QString b) {
    if (ci) {
      a = fold(a);
      b = fold(b);
    }
    return opts.testFlag(loPartialKey) ? a.startsWith(b) : a == b;
  };
  if (IsStringFieldType(ft) || IsMemoFieldType(ft) || ft == ftUnknown || opts.testFlag(loPartialKey))
    return textMatch(TField::ToText(fv), TField::ToText(key));
  if (ft == ftBoolean) return TField::ToBoolean(fv) == TField::ToBoolean(key);
  if (IsDateTimeFieldType(ft)) return TField::ToDateTime(fv) == TField::ToDateTime(key);
  if (IsNumericFieldType(ft)) {
    QString a, b;
    if (canonicalDecimal(fv, &a) && canonicalDecimal(key, &b)) return a == b;
    return false;
  }
  return textMatch(TField::ToText(fv), TField::ToText(key));
}

// ---- client-side filter ----

struct FilterNode {
  enum Kind { And, Or, Not, Compare, Like, IsNull } kind = Compare;
  std::unique_ptr<FilterNode> a, b;
  QString field;
  QString op;
  QVariant literal;
  bool literalIsNull = false;
  bool literalIsDate = false;
  bool negate = false;
  mutable QRegularExpression like;
  mutable int fieldIndex = -1;
};

struct FilterToken {
  enum Type { Word, Ident, String, Number, Date, Op, LParen, RParen, End } type = End;
  QString text;
};

class FilterParser {
 public:
  explicit FilterParser(const QString& text) : s_(text) { tokenize(); }

  std::unique_ptr<FilterNode> parse() {
    if (toks_.size() == 1) return nullptr;  // only End: no condition
    auto n = parseOr();
    if (peek().type != FilterToken::End) fail();
    return n;
  }

 private:
  [[noreturn]] void fail() const { throw EError(QStringLiteral("Filtre ifadesi hatalı: %1").arg(s_)); }

  void tokenize() {
    const int n = static_cast<int>(s_.size());
    int i = 0;
    while (i < n) {
      const QChar c = s_[i];
      if (c.isSpace()) {
        ++i;
      } else if (c == QLatin1Char('(')) {
        toks_.push_back({FilterToken::LParen, QStringLiteral("(")});
        ++i;
      } else if (c == QLatin1Char(')')) {
        toks_.push_back({FilterToken::RParen, QStringLiteral(")")});
        ++i;
      } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        QString v;
        ++i;
        bool closed = false;
        while (i < n) {
          if (s_[i] == c) {
            if (i + 1 < n && s_[i + 1] == c) {
              v += c;
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          v += s_[i++];
        }
        if (!closed) fail();
        toks_.push_back({FilterToken::String, v});
      } else if (c == QLatin1Char('#')) {
        const int end = s_.indexOf(QLatin1Char('#'), i + 1);
        if (end < 0) fail();
        toks_.push_back({FilterToken::Date, s_.mid(i + 1, end - i - 1)});
        i = end + 1;
      } else if (c == QLatin1Char('[')) {
        const int end = s_.indexOf(QLatin1Char(']'), i + 1);
        if (end < 0) fail();
        toks_.push_back({FilterToken::Ident, s_.mid(i + 1, end - i - 1)});
        i = end + 1;
      } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) &&
                                 i + 1 < n && (s_[i + 1].isDigit() || s_[i + 1] == QLatin1Char('.')))) {
        int j = i + 1;
        while (j < n && (s_[j].isDigit() || s_[j] == QLatin1Char('.'))) ++j;
        toks_.push_back({FilterToken::Number, s_.mid(i, j - i)});
        i = j;
      } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('!')) {
        QString op(c);
        if (i + 1 < n && (s_[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && s_[i + 1] == QLatin1Char('>')))) {
          op += s_[i + 1];
          ++i;
        }
        ++i;
        if (op == QLatin1String("!")) fail();
        if (op == QLatin1String("!=")) op = QStringLiteral("<>");
        toks_.push_back({FilterToken::Op, op});
      } else if (isNameChar(c)) {
        int j = i + 1;
        while (j < n && (isNameChar(s_[j]) || s_[j] == QLatin1Char('.'))) ++j;
        toks_.push_back({FilterToken::Word, s_.mid(i, j - i)});
        i = j;
      } else {
        fail();
      }
    }
    toks_.push_back({FilterToken::End, {}});
  }

  const FilterToken& peek() const { return toks_[pos_]; }
  FilterToken take() { return toks_[pos_ < toks_.size() - 1 ? pos_++ : pos_]; }
  bool isWord(const char* w) const {
    return peek().type == FilterToken::Word && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }

  // Left-associative chain of one binary keyword over the next tighter level.
  std::unique_ptr<FilterNode> parseChain(const char* word, FilterNode::Kind kind,
                                         std::unique_ptr<FilterNode> (FilterParser::*operand)()) {
    auto left = (this->*operand)();
    while (isWord(word)) {
      take();
      auto n = std::make_unique<FilterNode>();
      n->kind = kind;
      n->a = std::move(left);
      n->b = (this->*operand)();
      left = std::move(n);
    }
    return left;
  }
  std::unique_ptr<FilterNode> parseOr() { return parseChain("OR", FilterNode::Or, &FilterParser::parseAnd); }
  std::unique_ptr<FilterNode> parseAnd() { return parseChain("AND", FilterNode::And, &FilterParser::parseUnary); }
  std::unique_ptr<FilterNode> parseUnary() {
    if (isWord("NOT")) {
      take();
      auto n = std::make_unique<FilterNode>();
      n->kind = FilterNode::Not;
      n->a = parseUnary();
      return n;
    }
    if (peek().type == FilterToken::LParen) {
      take();
      auto n = parseOr();
      if (take().type != FilterToken::RParen) fail();
      return n;
    }
    return parseComparison();
  }
  void literal(FilterNode& n) {
    const FilterToken t = take();
    switch (t.type) {
      case FilterToken::String: n.literal = t.text; break;
      case FilterToken::Number: {
        bool ok = false;
        const double d = t.text.toDouble(&ok);
        if (!ok) fail();
        n.literal = t.text.contains(QLatin1Char('.')) ? QVariant(d) : QVariant(t.text.toLongLong());
        break;
      }
      case FilterToken::Date: n.literal = t.text; n.literalIsDate = true; break;
      case FilterToken::Word:
        if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
          n.literalIsNull = true;
          break;
        }
        if (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) { n.literal = true; break; }
        if (t.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) { n.literal = false; break; }
        fail();
      default: fail();
    }
  }
  std::unique_ptr<FilterNode> parseComparison() {
    const FilterToken f = take();
    if (f.type != FilterToken::Word && f.type != FilterToken::Ident) fail();
    auto n = std::make_unique<FilterNode>();
    n->field = f.text;
    if (isWord("IS")) {
      take();
      n->kind = FilterNode::IsNull;
      if (isWord("NOT")) {
        take();
        n->negate = true;
      }
      if (!isWord("NULL")) fail();
      take();
      return n;
    }
    if (isWord("NOT")) {
      take();
      n->negate = true;
      if (!isWord("LIKE")) fail();
    }
    if (isWord("LIKE")) {
      take();
      n->kind = FilterNode::Like;
      literal(*n);
      if (n->literalIsNull) fail();
      QString pattern;
      for (const QChar c : fold(n->literal.toString())) {
        if (c == QLatin1Char('*') || c == QLatin1Char('%')) pattern += QLatin1String(".*");
        else pattern += QRegularExpression::escape(QString(c));
      }
      n->like = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                   QRegularExpression::DotMatchesEverythingOption);
      return n;
    }
    if (peek().type != FilterToken::Op) fail();
    n->kind = FilterNode::Compare;
    n->op = take().text;
    literal(*n);
    return n;
  }

  QString s_;
  std::vector<FilterToken> toks_;
  size_t pos_ = 0;
};

bool applyOp(const QString& op, int c) {
  if (op == QLatin1String("=")) return c == 0;
  if (op == QLatin1String("<>")) return c != 0;
  if (op == QLatin1String("<")) return c < 0;
  if (op == QLatin1String(">")) return c > 0;
  if (op == QLatin1String("<=")) return c <= 0;
  if (op == QLatin1String(">=")) return c >= 0;
  return false;
}

template <class T>
int cmp3(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------

TParameter* TParameters::Items(int i) const {
  if (i < 0 || i >= Count()) throw EError(QStringLiteral("List index out of bounds (%1)").arg(i));
  return items_[static_cast<size_t>(i)].get();
}

TParameter* TParameters::FindParam(const QString& name) const {
  const QString k = fieldKey(name);
  for (const auto& p : items_)
    if (fieldKey(p->Name) == k) return p.get();
  return nullptr;
}

TParameter* TParameters::ParamByName(const QString& name) {
  if (TParameter* p = FindParam(name)) return p;
  items_.push_back(std::make_unique<TParameter>(TParameter{name, QVariant()}));
  return items_.back().get();
}

QStringList TParameters::ParseNames(const QString& sql) {
  QStringList out;
  for (const QString& m : scanMarkers(sql).markers) {
    bool seen = false;
    for (const QString& o : out) seen = seen || fieldKey(o) == fieldKey(m);
    if (!seen) out << m;
  }
  return out;
}

// ---------------------------------------------------------------------------------------

namespace {

struct Row {
  TBookmark bm = 0;
  QVector<QVariant> cur;
  QVector<QVariant> orig;  // as read from (or last written to) the server
  // Per field, the value as the driver gave it where the buffer holds it converted (dates,
  // Booleans, money): the form the row is found by again. Empty or invalid: bind orig.
  QVector<QVariant> raw;
  TUpdateStatus status = usUnmodified;
};

// Where a column of the result comes from, when the driver says: the table and the
// column name there. An expression has no table.
struct ColumnOrigin {
  bool known = false;
  QString table;
  QString column;
};

struct ColumnInfo {
  QString name;
  TFieldType type = ftUnknown;
  QMetaType meta;
  int size = 0;
  int precision = 0;
  int scale = -1;  // decimals of an exact decimal column, when the engine says
  ColumnOrigin origin;
};

// A cached delete waiting for the transaction: its statement's condition and values,
// and the change-log row to write with it.
struct CachedDelete {
  TBookmark bm = 0;
  TRowWriter::Condition where;
  std::optional<LogSatiri> log;
};

struct Fetched {
  std::vector<ColumnInfo> cols;
  std::vector<QVector<QVariant>> rows;
  QVariantList masterValues;
};

}  // namespace


namespace {

bool sameName(const QString& a, const QString& b) { return fieldKey(a) == fieldKey(b); }

// A first field that takes its new keys from the counter.
bool counterKeyField(const TField* f) {
  const TFieldType t = f->FieldType();
  return f->FieldKind == fkData && IsIntegerFieldType(t) && t != ftAutoInc && t != ftLargeint &&
         TRowWriter::KeyName(f->FieldName());
}

bool isNull(const QVariant& v) { return TField::VariantIsNull(v); }

// Whether two values of a field differ for writing and for the change log: decimals by
// their exact value, blobs by their bytes.
bool valuesDiffer(TFieldType t, const QVariant& a, const QVariant& b) {
  if (IsBlobFieldType(t) && !IsMemoFieldType(t)) {
    if (isNull(a) || isNull(b)) return isNull(a) != isNull(b);
    return a.toByteArray() != b.toByteArray();
  }
  return LogDegerDegisti(a, b, IsNumericFieldType(t));
}

// The field's text of a value (AsString: Booleans as True/False).
QString valueText(TFieldType t, const QVariant& v) {
  if (t == ftBoolean && !isNull(v)) return TField::ToBoolean(v) ? QStringLiteral("True") : QStringLiteral("False");
  return TField::ToText(v);
}

QDateTime nowToSeconds() {
  const QDateTime now = QDateTime::currentDateTime();
  const QTime t = now.time();
  return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

const char* const kNoBaseTable = TRowWriter::kNoBaseTable;

// One identifier of a table name as written: [x], "x" or a plain name.
bool identifierPart(const QString& text, QString* out) {
  const QString t = text.trimmed();
  if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
    *out = t.mid(1, t.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
    return !out->isEmpty();
  }
  if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) {
    *out = t.mid(1, t.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return !out->isEmpty();
  }
  for (const QChar c : t)
    if (!isNameChar(c) && c != QLatin1Char('$') && c != QLatin1Char('#') && c != QLatin1Char('@')) return false;
  *out = t;
  return true;  // may be empty: DB..T
}

// Splits "a.b.c" at the dots outside brackets and quotes.
bool splitTableName(const QString& text, QStringList* parts) {
  QString cur;
  QChar close;
  bool inside = false;
  for (const QChar c : text) {
    if (inside) {
      cur += c;
      if (c == close) inside = false;
      continue;
    }
    if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
      inside = true;
      close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
      cur += c;
    } else if (c == QLatin1Char('.')) {
      *parts << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  *parts << cur;
  return !inside;
}

struct SqliteColumn {
  QString name;
  QString type;
  bool notNull = false;
  QVariant dflt;
  int pk = 0;
};

std::vector<SqliteColumn> sqliteTableInfo(TNorvaneDB& db, const QString& schema, const QString& table) {
  const SqlDialect& dl = db.dialect();
  QSqlQuery q = db.Exec(QStringLiteral("PRAGMA ") + (schema.isEmpty() ? QString() : dl.quoteIdentifier(schema) + QLatin1Char('.')) +
                        QStringLiteral("table_info(") + dl.quoteIdentifier(table) + QLatin1Char(')'));
  std::vector<SqliteColumn> out;
  while (q.next()) {
    SqliteColumn c;
    c.name = q.value(1).toString();
    c.type = q.value(2).toString();
    c.notNull = q.value(3).toInt() != 0;
    c.dflt = q.isNull(4) ? QVariant() : q.value(4);
    c.pk = q.value(5).toInt();
    out.push_back(c);
  }
  return out;
}

// An SQLite default in the form SQL Server reports column defaults, which the default
// rules below read: texts as (N'..'), the current time as (getdate()).
QString sqliteDefaultText(const QString& d) {
  const QString t = d.trimmed();
  const QString u = t.toUpper();
  if (u == QLatin1String("CURRENT_TIMESTAMP") || u == QLatin1String("CURRENT_DATE") ||
      u == QLatin1String("CURRENT_TIME") || u.contains(QLatin1String("'NOW'")) || u.contains(QLatin1String("GETDATE")))
    return QStringLiteral("(getdate())");
  if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
    return QStringLiteral("(N") + t + QLatin1Char(')');
  return t;
}

// The default expression a field shows for a column default D (SQL Server's text).
QString defaultExpressionFor(TFieldType t, QString d) {
  if (t == ftGuid) {
    if (!d.contains(QLatin1Char('{'))) {
      int at = d.indexOf(QLatin1String("('"));
      if (at >= 0) d.replace(at, 2, QStringLiteral("('{"));
      at = d.indexOf(QLatin1String("')"));
      if (at >= 0) d.replace(at, 2, QStringLiteral("}')"));
    }
    return d;
  }
  if (t == ftBoolean)
    return d != QLatin1String("0") && d != QLatin1String("((0))") ? QStringLiteral("True") : QStringLiteral("False");
  if (IsFloatFieldType(t) || IsBcdFieldType(t)) return d.replace(QLatin1Char('.'), QLocale().decimalPoint());
  if (IsDateTimeFieldType(t)) return d;
  // ('..') of a VARCHAR column as well as (N'..') of an NVARCHAR one.
  for (const char* prefix : {"(N'", "('"}) {
    const QString p = QLatin1String(prefix);
    if (d.startsWith(p) && d.endsWith(QLatin1String("')")) && d.size() >= p.size() + 2) {
      d = d.mid(p.size(), d.size() - p.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
      break;
    }
  }
  d.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
  return d;
}

// A change-log write fails the change it belongs to.
void writeLogRow(TNorvaneDB& db, const LogSatiri& row) {
  try {
    LogSatiriYaz(db, row);
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(QStringLiteral("Log Kaydedilemedi; ") + e.message(), e.errorClass(), e.statement());
  } catch (const EAbort&) {
    throw;
  } catch (const EError& e) {
    throw EError(QStringLiteral("Log Kaydedilemedi; ") + e.message());
  }
}

using WriteColumn = TRowWriter::Column;

bool byFieldIn(const std::vector<WriteColumn>& cols, int field) {
  return std::any_of(cols.begin(), cols.end(), [field](const WriteColumn& c) { return c.field == field; });
}

}  // namespace

struct TDDSet::Impl {
  explicit Impl(TDDSet* owner) : q(owner) {}

  TDDSet* q;
  QPointer<TNorvaneDB> conn;
  TDDTransaction* tr = nullptr;
  State st = dsInactive;

  std::vector<std::unique_ptr<TField>> fields;
  std::vector<std::unique_ptr<TField>> parked;   // dynamic fields of the last open, while closed
  std::vector<std::unique_ptr<TField>> retired;  // detached; stale pointers to them stay harmless
  QHash<QString, int> byName;
  std::vector<int> dataColumn;  // per field: column of the query (data fields)

  std::vector<std::unique_ptr<Row>> rows;
  std::vector<Row*> view;
  int pos = -1;
  bool bof = true, eof = true;
  TBookmark nextBm = 1;

  Row* editRow = nullptr;
  QVector<QVariant> editBuf;
  bool modified = false;
  TBookmark beforeInsertBm = 0;

  // Temporary row of OnCalcFields / OnFilterRecord.
  QVector<QVariant>* tempValues = nullptr;
  Row* tempRow = nullptr;

  QString lastComposed;
  TParameters params;

  QPointer<TDDSet> master;
  QList<QPointer<TDDSet>> details;
  QVariantList masterValues;

  bool filtered = false;
  QString filterText;
  std::shared_ptr<FilterNode> filterExpr;

  int controlsOff = 0;
  bool pendingReset = false;

  std::vector<std::pair<int, std::function<void()>>> updateHooks;
  int nextHookId = 1;
  bool inUpdateRecord = false;

  // ---- posting ----
  std::vector<ColumnOrigin> origins;  // per field, from the last open
  std::vector<int> scale;             // per field: decimals of a money column (-1: none)
  TRowWriter writer;
  // The row's new server values after a write (raw forms), taken over by Post.
  QHash<int, QVariant> writtenRaw;
  // Change-log rows composed by DoBeforePost / DoBeforeDelete for the write that follows.
  std::optional<LogSatiri> pendingEditLog, pendingDeleteLog;
  // Cached updates: the change-log row of each changed row, the deletes to send, and the
  // identity values the inserts received (taken over only after the commit).
  QHash<TBookmark, LogSatiri> cachedEditLogs;
  std::vector<CachedDelete> pendingDeletes, writtenDeletes;
  // What a cached insert or update left on the server, per row: values the server made
  // (identity, GUID, defaults) and the raw forms of what was written; taken over only
  // after the outermost commit.
  struct ServerRow {
    TBookmark bm;
    QHash<int, QVariant> made;  // converted values the row takes over
    QHash<int, QVariant> raw;
    QVector<QVariant> written;  // the row as the server holds it now
  };
  std::vector<ServerRow> pendingIdentities;

  // ---- helpers ----
  QString prefix() const {
    const QString n = q->objectName();
    return n.isEmpty() ? QString() : n + QStringLiteral(": ");
  }
  [[noreturn]] void error(const QString& text) const { throw EError(prefix() + text); }
  void checkActive() const {
    if (st == dsInactive) error(QStringLiteral("Cannot perform this operation on a closed dataset"));
  }
  bool editing() const { return st == dsEdit || st == dsInsert; }
  Row* currentRow() const {
    if (editing() && editRow) return editRow;
    return pos >= 0 && pos < static_cast<int>(view.size()) ? view[static_cast<size_t>(pos)] : nullptr;
  }
  const QVector<QVariant>* currentValues() const {
    if (st == dsCalcFields || st == dsFilter) return tempValues;
    if (editing() && editRow) return &editBuf;
    Row* r = currentRow();
    return r ? &r->cur : nullptr;
  }
  int viewIndexOf(TBookmark bm) const {
    for (size_t i = 0; i < view.size(); ++i)
      if (view[i]->bm == bm) return static_cast<int>(i);
    return -1;
  }
  void rebuildIndex() {
    byName.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
      fields[i]->index_ = static_cast<int>(i);
      byName.insert(fieldKey(fields[i]->FieldName()), static_cast<int>(i));
    }
  }
  bool hasCalcFields() const {
    for (const auto& f : fields)
      if (f->FieldKind != fkData) return true;
    return false;
  }
  QVector<QVariant> nullRow() const { return QVector<QVariant>(static_cast<int>(fields.size())); }

  // ---- notifications ----
  bool quiet() const { return controlsOff > 0; }
  void emitOr(const std::function<void()>& fn) {
    if (quiet()) pendingReset = true;
    else fn();
  }
  void sigState() { emitOr([this] { emit q->stateChanged(); }); }
  void sigCurrent() { emitOr([this] { emit q->currentChanged(); }); }
  void sigRow(int row) {
    if (row >= 0) emitOr([this, row] { emit q->rowChanged(row); });
  }
  void sigAboutToReset() {
    if (!quiet()) emit q->aboutToReset();
  }
  void sigReset() { emitOr([this] { emit q->reset(); }); }

  // ---- calculated fields and the filter ----
  struct TempState {
    Impl* d;
    State st;
    QVector<QVariant>* vals;
    Row* row;
    TempState(Impl* impl, State temp, QVector<QVariant>* v, Row* r)
        : d(impl), st(impl->st), vals(impl->tempValues), row(impl->tempRow) {
      d->st = temp;
      d->tempValues = v;
      d->tempRow = r;
    }
    ~TempState() {
      d->st = st;
      d->tempValues = vals;
      d->tempRow = row;
    }
  };

  void calc(QVector<QVariant>& vals, Row* r) {
    if (!hasCalcFields()) return;
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i]->FieldKind != fkData) vals[static_cast<int>(i)] = QVariant();
    TempState guard(this, dsCalcFields, &vals, r);
    q->DoOnCalcFields();
  }

  void resolveFilterFields(const FilterNode* n) const {
    if (!n) return;
    if (n->kind == FilterNode::And || n->kind == FilterNode::Or || n->kind == FilterNode::Not) {
      resolveFilterFields(n->a.get());
      resolveFilterFields(n->b.get());
      return;
    }
    const auto it = byName.constFind(fieldKey(n->field));
    if (it == byName.constEnd()) error(QStringLiteral("Field '%1' not found").arg(n->field));
    n->fieldIndex = it.value();
  }

  bool eval(const FilterNode* n, const QVector<QVariant>& vals) const {
    switch (n->kind) {
      case FilterNode::And: return eval(n->a.get(), vals) && eval(n->b.get(), vals);
      case FilterNode::Or: return eval(n->a.get(), vals) || eval(n->b.get(), vals);
      case FilterNode::Not: return !eval(n->a.get(), vals);
      default: break;
    }
    const QVariant& v = vals[n->fieldIndex];
    const bool isNull = TField::VariantIsNull(v);
    if (n->kind == FilterNode::IsNull) return isNull != n->negate;
    if (n->literalIsNull) {
      if (n->op == QLatin1String("=")) return isNull;
      if (n->op == QLatin1String("<>")) return !isNull;
      return false;
    }
    if (isNull) return false;
    const TFieldType ft = fields[static_cast<size_t>(n->fieldIndex)]->FieldType();
    if (n->kind == FilterNode::Like) return n->like.match(fold(TField::ToText(v))).hasMatch() != n->negate;
    int c = 0;
    if (n->literalIsDate || IsDateTimeFieldType(ft)) {
      const QDateTime a = TField::ToDateTime(v), b = TField::ToDateTime(n->literal);
      if (a.isValid() && b.isValid()) return applyOp(n->op, cmp3(a, b));
    }
    if (n->literal.metaType().id() == QMetaType::Bool || ft == ftBoolean) {
      c = cmp3(int(TField::ToBoolean(v)), int(TField::ToBoolean(n->literal)));
      return applyOp(n->op, c);
    }
    if (isNumberMeta(n->literal) || (IsNumericFieldType(ft) && isNumberMeta(v))) {
      QString a, b;
      if (canonicalDecimal(v, &a) && canonicalDecimal(n->literal, &b)) {
        if (a == b) return applyOp(n->op, 0);
        return applyOp(n->op, cmp3(TField::ToFloat(v), TField::ToFloat(n->literal)));
      }
    }
    c = cmp3(fold(TField::ToText(v)), fold(TField::ToText(n->literal)));
    return applyOp(n->op, c);
  }

  bool accepts(Row* r) {
    if (!filtered) return true;
    if (filterExpr && !eval(filterExpr.get(), r->cur)) return false;
    if (q->OnFilterRecord) {
      TempState guard(this, dsFilter, &r->cur, r);
      return q->OnFilterRecord(*q);
    }
    return true;
  }

  void rebuildView() {
    if (filtered && filterExpr) resolveFilterFields(filterExpr.get());
    view.clear();
    for (const auto& r : rows) {
      if (r->status == usDeleted) continue;
      if (r.get() == editRow || accepts(r.get())) view.push_back(r.get());
    }
  }

  // After a change that can reorder or hide rows: new view, the cursor back on bm if shown.
  void resync(TBookmark bm) {
    sigAboutToReset();
    rebuildView();
    const int i = viewIndexOf(bm);
    pos = view.empty() ? -1 : (i >= 0 ? i : std::clamp(pos, 0, static_cast<int>(view.size()) - 1));
    if (view.empty()) bof = eof = true;
    sigReset();
    sigCurrent();
  }

  // ---- statement, fields and rows ----
  QVariant masterValue(const QString& name, bool* bound) const {
    *bound = false;
    if (!master) return {};
    QString detailField, masterField;
    const bool linked = q->MasterDetailFields(&detailField, &masterField) && fieldKey(masterField) == fieldKey(name);
    TField* f = master->Active() ? master->FindField(name) : nullptr;
    if (!f && !linked) return {};
    *bound = true;
    return f && !master->IsEmpty() ? f->Value() : QVariant();
  }

  Fetched fetch() {
    TNorvaneDB* db = conn;
    if (!db) error(QStringLiteral("Missing Connection or ConnectionString"));
    if (q->CommandText.trimmed().isEmpty()) error(QStringLiteral("CommandText does not return a result set"));
    const Scanned sc = scanMarkers(q->CommandText);
    Fetched out;
    QVariantList binds;
    for (const QString& m : sc.markers) {
      bool bound = false;
      QVariant v = masterValue(m, &bound);
      if (bound) {
        out.masterValues << v;
      } else {
        const TParameter* p = params.FindParam(m);
        if (!p) error(QStringLiteral("Parameter '%1' not found").arg(m));
        v = p->Value;
      }
      binds << TRowWriter::BindValue(db->engine(), v);
    }
    QSqlQuery query = db->Exec(sc.sql, binds, false, q->CommandTimeout);
    if (!query.isSelect()) error(QStringLiteral("CommandText does not return a result set"));
    const QSqlRecord rec = query.record();
    const int n = rec.count();
    out.cols.resize(static_cast<size_t>(n));
    QStringList declared;
    sqlite3_stmt* stmt = nullptr;
    sqlite3* handle = nullptr;
    if (db->engine() == SqlEngine::Sqlite && query.result()) {
      const QVariant h = query.result()->handle();
      if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
      const QVariant dh = db->database().driver()->handle();
      if (dh.isValid() && qstrcmp(dh.typeName(), "sqlite3*") == 0) handle = *static_cast<sqlite3* const*>(dh.constData());
    }
    std::vector<bool> autoInc(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
      const QSqlField f = rec.field(i);
      ColumnInfo& c = out.cols[static_cast<size_t>(i)];
      c.name = f.name();
      c.meta = f.metaType();
      QString decl;
      if (stmt) {
        if (const char* dt = sqlite3_column_decltype(stmt, i)) decl = QString::fromUtf8(dt);
        const char* dbName = sqlite3_column_database_name(stmt, i);
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        c.origin.known = true;
        if (table) c.origin.table = QString::fromUtf8(table);
        if (origin) c.origin.column = QString::fromUtf8(origin);
        int notNull = 0, pk = 0, autoinc = 0;
        if (handle && table && origin &&
            sqlite3_table_column_metadata(handle, dbName, table, origin, nullptr, nullptr, &notNull, &pk, &autoinc) ==
                SQLITE_OK)
          autoInc[static_cast<size_t>(i)] = autoinc != 0;
      } else {
        autoInc[static_cast<size_t>(i)] = f.isAutoValue();
        if (!f.tableName().isEmpty()) {
          c.origin.known = true;
          c.origin.table = f.tableName();
        }
        if (f.length() > 0) c.size = f.length();
        if (f.precision() > 0) c.precision = f.precision();
      }
      declared << decl;
    }
    // A driver that names the base table of some columns leaves it empty for expressions.
    if (!stmt && std::any_of(out.cols.begin(), out.cols.end(), [](const ColumnInfo& c) { return c.origin.known; }))
      for (ColumnInfo& c : out.cols) c.origin.known = true;
    while (query.next()) {
      QVector<QVariant> r(n);
      for (int i = 0; i < n; ++i) r[i] = query.isNull(i) ? QVariant() : query.value(i);
      out.rows.push_back(std::move(r));
    }
    static const QRegularExpression decimals(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    for (int i = 0; i < n; ++i) {
      ColumnInfo& c = out.cols[static_cast<size_t>(i)];
      if (!declared[i].isEmpty()) {
        c.type = typeFromDeclared(declared[i]);
        if (IsBcdFieldType(c.type)) {
          // NUMERIC(18,2): two decimals; a bare NUMERIC holds money's four.
          const auto m = decimals.match(declared[i]);
          if (m.hasMatch()) {
            c.precision = m.captured(1).toInt();
            c.scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
            c.size = c.scale;
          }
        }
      } else if (stmt) {
        c.type = typeFromValues(out.rows, i, c.meta);
      } else {
        c.type = FieldTypeFromMetaType(c.meta);
        if (c.type == ftFloat && c.precision > 0) {
          // An exact decimal column: the size of a BCD field is its scale.
          c.type = ftBCD;
          const int scale = c.precision;
          c.precision = c.size;
          c.size = scale;
          c.scale = scale;
        }
        if (c.type == ftUnknown) c.type = typeFromValues(out.rows, i, c.meta);
      }
      if (autoInc[static_cast<size_t>(i)] && IsIntegerFieldType(c.type)) c.type = ftAutoInc;
      if (!IsStringFieldType(c.type) && !IsBcdFieldType(c.type)) c.size = 0;
    }
    return out;
  }

  bool hasPersistent() const {
    for (const auto& f : fields)
      if (f->persistent_) return true;
    return false;
  }

  // Installs fetched rows: fields (persistent ones matched by name, dynamic ones made
  // from the columns, reusing the objects of the last open where they agree), then rows.
  void install(Fetched&& f) {
    const int n = static_cast<int>(f.cols.size());
    std::vector<int> colOf;
    if (hasPersistent()) {
      QHash<QString, int> colByName;
      for (int i = n - 1; i >= 0; --i) colByName.insert(fieldKey(f.cols[static_cast<size_t>(i)].name), i);
      colOf.assign(fields.size(), -1);
      for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i]->FieldKind != fkData) continue;
        const auto it = colByName.constFind(fieldKey(fields[i]->FieldName()));
        // A missing column of the table, as the server would say it: OpenFix repairs it.
        if (it == colByName.constEnd())
          throw EDatabaseError(prefix() + QStringLiteral("Field '%1' not found").arg(fields[i]->FieldName()),
                               SqlErrorClass::MissingColumn);
        colOf[i] = it.value();
      }
    } else {
      std::vector<std::unique_ptr<TField>> old = std::move(parked);
      for (auto& fld : fields) old.push_back(std::move(fld));
      fields.clear();
      QHash<QString, int> used;
      for (int i = 0; i < n; ++i) {
        const ColumnInfo& c = f.cols[static_cast<size_t>(i)];
        QString name = c.name;
        if (used.contains(fieldKey(name))) {
          int k = 1;
          while (used.contains(fieldKey(name + QStringLiteral("_%1").arg(k)))) ++k;
          name += QStringLiteral("_%1").arg(k);
        }
        used.insert(fieldKey(name), i);
        std::unique_ptr<TField> fld;
        if (static_cast<size_t>(i) < old.size() && old[static_cast<size_t>(i)] &&
            fieldKey(old[static_cast<size_t>(i)]->FieldName()) == fieldKey(name) &&
            old[static_cast<size_t>(i)]->FieldType() == c.type)
          fld = std::move(old[static_cast<size_t>(i)]);
        else
          fld = std::make_unique<TField>(q, i, name, c.type, c.size);
        fld->Size = c.size;
        fld->Precision = c.precision;
        fields.push_back(std::move(fld));
        colOf.push_back(i);
      }
      for (auto& o : old)
        if (o) {
          o->index_ = -1;
          retired.push_back(std::move(o));
        }
    }
    rebuildIndex();
    origins.assign(fields.size(), ColumnOrigin());
    scale.assign(fields.size(), -1);
    for (size_t i = 0; i < fields.size(); ++i)
      if (i < colOf.size() && colOf[i] >= 0) {
        origins[i] = f.cols[static_cast<size_t>(colOf[i])].origin;
        scale[i] = f.cols[static_cast<size_t>(colOf[i])].scale;
      }
    writer.Reset();
    try {
      markForeignFields();
    } catch (const EError&) {
      // No connection to name the table by: nothing is written from here anyway.
    }

    view.clear();
    rows.clear();
    editRow = nullptr;
    pos = -1;
    bof = eof = true;
    rows.reserve(f.rows.size());
    const size_t fc = fields.size();
    std::vector<bool> coerce(fc, false);
    bool anyCoerced = false;
    for (size_t i = 0; i < fc; ++i) {
      coerce[i] = colOf[i] >= 0 && converted(static_cast<int>(i));
      anyCoerced = anyCoerced || coerce[i];
    }
    for (auto& src : f.rows) {
      auto r = std::make_unique<Row>();
      r->bm = nextBm++;
      r->cur = QVector<QVariant>(static_cast<int>(fc));
      if (anyCoerced) r->raw = QVector<QVariant>(static_cast<int>(fc));
      for (size_t i = 0; i < fc; ++i) {
        if (colOf[i] < 0) continue;
        QVariant v = std::move(src[colOf[i]]);
        if (coerce[i] && !TField::VariantIsNull(v)) {
          r->raw[static_cast<int>(i)] = v;
          v = fromServer(static_cast<int>(i), v);
        }
        r->cur[static_cast<int>(i)] = std::move(v);
      }
      r->orig = r->cur;
      rows.push_back(std::move(r));
    }
    for (auto& r : rows) calc(r->cur, r.get());
    masterValues = f.masterValues;
  }

  // A freshly installed result: unmodified, on its first row (none when empty).
  void atFirstOfFresh() {
    modified = false;
    pos = view.empty() ? -1 : 0;
    bof = true;
    eof = view.empty();
  }

  void parkFields() {
    if (hasPersistent()) return;
    for (auto& fld : fields) parked.push_back(std::move(fld));
    fields.clear();
    byName.clear();
  }

  // ---- master-detail ----
  QVariantList currentMasterValues() const {
    QVariantList out;
    for (const QString& m : scanMarkers(q->CommandText).markers) {
      bool bound = false;
      const QVariant v = masterValue(m, &bound);
      if (bound) out << v;
    }
    return out;
  }

  void masterChanged(bool force) {
    if (st == dsInactive || st == dsCalcFields || st == dsFilter) return;
    if (!force) {
      const QVariantList now = currentMasterValues();
      if (now.size() == masterValues.size()) {
        bool same = true;
        for (int i = 0; i < now.size() && same; ++i) {
          const bool an = TField::VariantIsNull(now[i]), bn = TField::VariantIsNull(masterValues[i]);
          same = (an && bn) || (!an && !bn && TField::ToText(now[i]) == TField::ToText(masterValues[i]));
        }
        if (same) return;
      }
    }
    q->Requery();
  }

  void notifyDetails(bool force) {
    const auto list = details;
    for (const auto& dt : list)
      if (dt) dt->d->masterChanged(force);
  }

  // ---- cursor ----
  void scrollTo(int newPos, bool newBof, bool newEof) {
    const bool moved = newPos != pos;
    pos = newPos;
    bof = newBof;
    eof = newEof;
    if (moved) {
      sigCurrent();
      notifyDetails(false);
    }
    q->DoAfterScroll();
  }

  void removeRowFromView(Row* r) {
    const auto it = std::find(view.begin(), view.end(), r);
    if (it == view.end()) return;
    const int i = static_cast<int>(it - view.begin());
    if (!quiet()) emit q->rowAboutToBeRemoved(i);
    view.erase(it);
    if (quiet()) pendingReset = true;
    else emit q->rowRemoved(i);
  }

  void eraseRow(Row* r) {
    removeRowFromView(r);
    const auto it = std::find_if(rows.begin(), rows.end(), [r](const auto& p) { return p.get() == r; });
    if (it != rows.end()) rows.erase(it);
  }

  void undoInsert() {
    Row* r = editRow;
    editRow = nullptr;
    st = dsBrowse;
    modified = false;
    if (r) eraseRow(r);
    const int i = viewIndexOf(beforeInsertBm);
    pos = view.empty() ? -1 : (i >= 0 ? i : std::clamp(pos, 0, static_cast<int>(view.size()) - 1));
    if (view.empty()) bof = eof = true;
    sigState();
    sigCurrent();
  }

  int fieldIndexChecked(int i) const {
    if (i < 0 || i >= static_cast<int>(fields.size())) error(QStringLiteral("Field index out of range (%1)").arg(i));
    return i;
  }

  std::vector<int> resolveFieldList(const QString& names) const {
    std::vector<int> out;
    for (const QString& part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString nm = part.trimmed();
      if (nm.isEmpty()) continue;
      TField* f = q->FieldByName(nm);
      out.push_back(f->Index());
    }
    if (out.empty()) error(QStringLiteral("Field '%1' not found").arg(names));
    return out;
  }

  QVariantList keyList(const QVariant& values, size_t count) const {
    QVariantList keys;
    if (count == 1) {
      if (values.metaType().id() == QMetaType::QVariantList && values.toList().size() == 1) keys << values.toList().first();
      else keys << values;
    } else {
      keys = values.toList();
      if (static_cast<size_t>(keys.size()) != count)
        error(QStringLiteral("Locate: %1 fields, %2 values").arg(count).arg(keys.size()));
    }
    return keys;
  }

  int findRow(const std::vector<int>& idx, const QVariantList& keys, TLocateOptions opts) const {
    for (size_t r = 0; r < view.size(); ++r) {
      const QVector<QVariant>& vals =
          (editing() && view[r] == editRow) ? editBuf : view[r]->cur;
      bool all = true;
      for (size_t k = 0; k < idx.size() && all; ++k)
        all = keyMatches(vals[idx[k]], fields[static_cast<size_t>(idx[k])]->FieldType(), keys[static_cast<int>(k)], opts);
      if (all) return static_cast<int>(r);
    }
    return -1;
  }

  // ---- posting ----
  Row* viewRow(TBookmark bm) const {
    const int i = viewIndexOf(bm);
    return i >= 0 ? view[static_cast<size_t>(i)] : nullptr;
  }
  Row* anyRow(TBookmark bm) const {
    for (const auto& r : rows)
      if (r->bm == bm) return r.get();
    return nullptr;
  }

  // A value the program sets while posting: read-only fields (audit columns shown in a
  // form, keys) take it as well.
  void setField(int i, const QVariant& v) {
    TField* f = fields[static_cast<size_t>(i)].get();
    if (!f->ReadOnly) {
      q->setValue(i, v);
      return;
    }
    editBuf[i] = toField(i, v);
    modified = true;
    calc(editBuf, editRow);
    sigRow(pos);
  }

  // Fields whose buffer value is a conversion of what the driver returned.
  bool converted(int i) const {
    const TFieldType t = fields[static_cast<size_t>(i)]->FieldType();
    return IsDateTimeFieldType(t) || t == ftBoolean || IsBcdFieldType(t);
  }
  int moneyScale(int i) const {
    const int sc = static_cast<size_t>(i) < scale.size() ? scale[static_cast<size_t>(i)] : -1;
    return sc < 0 || sc > Para::kDecimals ? Para::kDecimals : sc;
  }

  // A driver's value as the buffer holds it: dates and Booleans converted, money as Para
  // rounded to its column's decimals at once (SQLite hands NUMERIC back as a double).
  QVariant fromServer(int i, const QVariant& v) const {
    if (isNull(v)) return {};
    const TFieldType t = fields[static_cast<size_t>(i)]->FieldType();
    if (IsDateTimeFieldType(t) || t == ftBoolean) return TField::Coerce(t, v, false);
    if (IsBcdFieldType(t)) {
      std::optional<Para> p;
      if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        try {
          p = Para::fromDouble(v.toDouble(), moneyScale(i));
        } catch (const EError&) {
        }
      } else {
        p = Para::fromVariant(v);
      }
      return p ? p->rounded(moneyScale(i)).toVariant() : v;
    }
    return v;
  }

  // A value set into field i: converted to its kind, money rounded to its column.
  QVariant toField(int i, const QVariant& v) const {
    const TField* f = fields[static_cast<size_t>(i)].get();
    QVariant nv = TField::Coerce(f->FieldType(), v, true);
    if (IsBcdFieldType(f->FieldType()) && Para::isPara(nv)) nv = nv.value<Para>().rounded(moneyScale(i)).toVariant();
    return nv;
  }

  // The cached write of row bm waiting for the caller's outermost commit, if any.
  const struct ServerRow* writtenRow(TBookmark bm) const {
    for (const auto& sr : pendingIdentities)
      if (sr.bm == bm && !sr.written.isEmpty()) return &sr;
    return nullptr;
  }
  bool onServer(const Row& r) const { return r.status != usInserted || q->FInsRecords.contains(r.bm); }

  // Per field, the values of row r as the server has them, in bind form.
  QVector<QVariant> asRead(const Row& r, TNorvaneDB& db) const {
    const QVector<QVariant>& orig = writtenRow(r.bm) ? writtenRow(r.bm)->written : r.orig;
    QVector<QVariant> out(orig.size());
    for (int i = 0; i < orig.size(); ++i) {
      const bool haveRaw = i < r.raw.size() && r.raw[i].isValid();
      out[i] = haveRaw ? r.raw[i] : TRowWriter::BindValue(db.engine(), orig[i]);
    }
    if (const auto* sr = writtenRow(r.bm))
      for (auto it = sr->raw.constBegin(); it != sr->raw.constEnd(); ++it)
        if (it.key() < out.size()) out[it.key()] = it.value();
    return out;
  }

  // Takes a row's new server values: raw forms kept for the converted fields.
  void keepRaw(Row& r, const QHash<int, QVariant>& raw) const {
    if (raw.isEmpty()) return;
    if (r.raw.size() != static_cast<int>(fields.size())) r.raw.resize(static_cast<int>(fields.size()));
    for (auto it = raw.constBegin(); it != raw.constEnd(); ++it)
      if (it.key() < r.raw.size() && converted(it.key())) r.raw[it.key()] = it.value();
  }

  // The data fields written to table, with their column names there. Where the driver
  // names each column's table, only the table's own columns are written (not joined
  // columns or expressions); a result none of whose columns comes from it (a view) is
  // written by field names.
  std::vector<WriteColumn> tableColumns(const QString& table) const {
    bool anyFromTable = false;
    for (size_t i = 0; i < fields.size() && i < origins.size(); ++i)
      if (fields[i]->FieldKind == fkData && origins[i].known && sameName(origins[i].table, table)) anyFromTable = true;
    std::vector<WriteColumn> out;
    QSet<QString> seen;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i]->FieldKind != fkData) continue;
      const ColumnOrigin o = i < origins.size() ? origins[i] : ColumnOrigin();
      QString col = fields[i]->FieldName();
      if (o.known && o.table.isEmpty()) continue;  // an expression
      if (anyFromTable && o.known) {
        if (!sameName(o.table, table)) continue;
        if (!o.column.isEmpty()) col = o.column;
      }
      if (seen.contains(fieldKey(col))) continue;
      seen.insert(fieldKey(col));
      out.push_back({static_cast<int>(i), col, fields[i]->FieldType()});
    }
    return out;
  }

  // Columns of another table or expressions in a joined result: the writer never writes
  // them, so they are read-only (the program's own flag on a field stays as it was set).
  void markForeignFields() {
    QString table;
    const bool known = q->WriteTable(nullptr, &table, nullptr);
    std::vector<bool> own(fields.size(), true);
    if (known) {
      std::vector<bool> written(fields.size(), false);
      for (const WriteColumn& c : tableColumns(table)) written[static_cast<size_t>(c.field)] = true;
      for (size_t i = 0; i < fields.size(); ++i) own[i] = fields[i]->FieldKind != fkData || written[i];
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      TField* f = fields[i].get();
      if (!own[i] && !f->ReadOnly) {
        f->ReadOnly = true;
        f->joinedReadOnly_ = true;
      } else if (own[i] && f->joinedReadOnly_) {
        f->ReadOnly = false;
        f->joinedReadOnly_ = false;
      }
    }
  }

  // The written table, or the refusal for a result that names none.
  TRowWriter::Table writeTable() const {
    TRowWriter::Table t;
    if (!q->WriteTable(&t.schema, &t.name, &t.quoted)) error(QString::fromLatin1(kNoBaseTable));
    return t;
  }

  // The columns whose values changed between the row as read and vals (identity aside).
  std::vector<WriteColumn> changedColumns(const std::vector<WriteColumn>& cols, const Row& r,
                                          const QVector<QVariant>& vals) const {
    std::vector<WriteColumn> out;
    for (const WriteColumn& c : cols)
      if (c.type != ftAutoInc && valuesDiffer(c.type, r.orig[c.field], vals[c.field])) out.push_back(c);
    return out;
  }

  // Raw forms of what a write left: the server's own where it was read back, else what
  // was bound.
  QHash<int, QVariant> rawAfterWrite(TNorvaneDB& db, const std::vector<WriteColumn>& written,
                                     const QVector<QVariant>& vals, const QHash<int, QVariant>& server) const {
    QHash<int, QVariant> raw = server;
    for (const WriteColumn& c : written)
      if (!raw.contains(c.field)) raw.insert(c.field, TRowWriter::BindValue(db.engine(), vals[c.field]));
    return raw;
  }

  // The writer with the table's facts read (outside any transaction of the write).
  TRowWriter& writerFor(TNorvaneDB& db, const TRowWriter::Table& t) {
    writer.SetPrefix(prefix());
    writer.ReadFacts(db, t);
    return writer;
  }

  // The server's values of a written row taken into vals (converted) and raw.
  void takeServerRow(const QHash<int, QVariant>& server, QVector<QVariant>& vals) const {
    for (auto it = server.constBegin(); it != server.constEnd(); ++it) vals[it.key()] = fromServer(it.key(), it.value());
  }

  QStringList modifiedFieldsOf(TBookmark bm) const {
    for (const TModifiedFieldsEntry& e : q->FModifiedFields)
      if (e.Bookmark == bm) return e.Fields.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return {};
  }

  // ---- change-log rows ----
  bool listedInLog(const TField* f, bool noneListed) const {
    if (noneListed || f->FieldKind != fkData) return false;
    const TFieldType t = f->FieldType();
    if (t == ftBlob || t == ftMemo || t == ftWideMemo) return false;
    return f->FieldName().toUpper() != QLatin1String("SIFRESI");
  }

  bool tableIs(const QString& wanted) const {
    QString name;
    QStringList parts;
    if (splitTableName(q->TableNameFind(), &parts) && identifierPart(parts.last(), &name)) return sameName(name, wanted);
    return false;
  }

  bool logTableListsNoField() const { return tableIs(QStringLiteral("QFO4_REZKREDIKARTI")); }

  // A CONFIG row holds its secret in VALUESTR; the row's key (before or after the edit)
  // says whether the setting is a password.
  QStringList secretKeysOf(const QVector<QVariant>& a, const QVector<QVariant>* b) const {
    if (!tableIs(QStringLiteral("CONFIG"))) return {};
    const TField* k = q->FindField(QStringLiteral("KEYNAME"));
    if (!k || k->FieldKind != fkData) return {};
    QStringList out{TField::ToText(a[k->Index()])};
    if (b) out << TField::ToText((*b)[k->Index()]);
    return out;
  }
  static QString masked(const QString& column, const QString& text, const QStringList& configKeys) {
    QString m = LogDegerMaskele(column, text);
    for (const QString& key : configKeys)
      if (m == text) m = LogDegerMaskele(column, text, key);
    return m;
  }

  LogSatiri logRow(TNorvaneDB& db) const {
    LogSatiri r;
    r.Tarih = QDate::currentDate();
    r.Saat = LogSaati(QTime::currentTime());
    r.Kullanici = db.eUserCode.left(30);
    r.IcerikYaz = true;
    return r;
  }

  // The edit row of the row being posted (before its write): nothing for an insert, an
  // unchanged row or a connection without a log user.
  std::optional<LogSatiri> editLogRow() const {
    TNorvaneDB* db = conn;
    if (!db || db->eUserCode.isEmpty() || st != dsEdit || !editRow) return std::nullopt;
    const QVector<QVariant>& cur = editBuf;
    const QVector<QVariant>& old = editRow->orig;
    bool any = false;
    for (size_t i = 0; i < fields.size() && !any; ++i) {
      const TField* f = fields[i].get();
      const int x = static_cast<int>(i);
      any = f->FieldKind == fkData && f->FieldType() != ftBlob && valuesDiffer(f->FieldType(), old[x], cur[x]);
    }
    if (!any) return std::nullopt;
    const bool noneListed = logTableListsNoField();
    const QStringList keys = secretKeysOf(old, &cur);
    QString change = QStringLiteral("BP : ");
    QString content;
    for (size_t i = 0; i < fields.size(); ++i) {
      const TField* f = fields[i].get();
      if (!listedInLog(f, noneListed)) continue;
      const int x = static_cast<int>(i);
      const QString name = f->FieldName();
      const QString o = masked(name, valueText(f->FieldType(), old[x]), keys);
      const QString n = masked(name, valueText(f->FieldType(), cur[x]), keys);
      QString line = name.leftJustified(12) + QLatin1Char(':');
      if (valuesDiffer(f->FieldType(), old[x], cur[x])) {
        line += QLatin1Char(' ') + o + QStringLiteral("\t-->");
        change += name + QLatin1Char(':') + o + QStringLiteral("->") + n + QStringLiteral(" / ");
      }
      line += QLatin1Char(' ') + n;
      if (line.size() < 1000) content += line + QLatin1Char('\r');
    }
    change = change.left(100);
    for (QString* t : {&change, &content}) t->replace(QLatin1Char('\''), QLatin1Char(' ')).replace(QLatin1Char('"'), QLatin1Char(' '));
    LogSatiri r = logRow(*db);
    r.Islem = QStringLiteral("YENILE");
    r.Tablo = q->TableNameFind().left(15);
    r.KayitNo = fields.empty() ? QString() : LogDegerMaskele(fields[0]->FieldName(),
                                                             valueText(fields[0]->FieldType(), cur[0])).left(25);
    r.Degisiklik = change;
    r.Icerik1 = content;
    return r;
  }

  std::optional<LogSatiri> deleteLogRow() const {
    TNorvaneDB* db = conn;
    Row* r = currentRow();
    if (!db || db->eUserCode.isEmpty() || !r) return std::nullopt;
    const bool noneListed = logTableListsNoField();
    const QStringList keys = secretKeysOf(r->cur, &r->orig);
    QString content;
    for (size_t i = 0; i < fields.size(); ++i) {
      const TField* f = fields[i].get();
      if (!listedInLog(f, noneListed)) continue;
      content += f->FieldName().leftJustified(12) + QStringLiteral(": ") +
                 masked(f->FieldName(), valueText(f->FieldType(), r->cur[static_cast<int>(i)]), keys) +
                 QLatin1Char('\r');
    }
    content.replace(QLatin1Char('\''), QLatin1Char(' '));
    LogSatiri row = logRow(*db);
    row.Islem = QStringLiteral("SIL");
    row.Tablo = q->TableNameFind();
    row.KayitNo = fields.empty() ? QString() : LogDegerMaskele(fields[0]->FieldName(),
                                                               valueText(fields[0]->FieldType(), r->cur[0]));
    row.Degisiklik = QStringLiteral("BD");
    row.Icerik1 = content;
    return row;
  }
};

// ---------------------------------------------------------------------------------------

TDDSet::TDDSet(QObject* owner) : QObject(owner), d(std::make_unique<Impl>(this)) {}

TDDSet::~TDDSet() {
  if (d->tr && Later().TransactionRemoveDataSet) Later().TransactionRemoveDataSet(d->tr, this);
  if (d->master) d->master->d->details.removeAll(QPointer<TDDSet>(this));
  for (const auto& dt : d->details)
    if (dt) dt->d->master = nullptr;
}

TNorvaneDB* TDDSet::Connection() const { return d->conn; }
void TDDSet::SetConnection(TNorvaneDB* db) { d->conn = db; }

TDDTransaction* TDDSet::eTransaction() const { return d->tr; }

void TDDSet::SeteTransaction(TDDTransaction* t) {
  // Setting the same transaction again must not move the dataset to the end of its list.
  if (t == d->tr) return;
  if (d->tr && Later().TransactionRemoveDataSet) Later().TransactionRemoveDataSet(d->tr, this);
  d->tr = t;
  if (t && Later().TransactionAddDataSet) Later().TransactionAddDataSet(t, this);
}

// ---- composition ----

QString TDDSet::ComposeSelect() const {
  QString table = eTableName.size() <= 30 ? QLatin1Char('[') + eTableName + QLatin1Char(']') : eTableName;
  const QString index = eForceIndexName.trimmed();
  if (!eNotUseWithNoLock)
    table += QLatin1String(" WITH(NOLOCK ") + (index.isEmpty() ? QString() : QLatin1String(", INDEX=") + index) +
             QLatin1String(") ");
  else if (!index.isEmpty())
    table += QLatin1String(" WITH(INDEX=") + index + QLatin1String(") ");

  QString s = eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
  if (!eTop.isEmpty()) s += QLatin1String("TOP ") + eTop + QLatin1Char(' ');
  if (!eColumns.isEmpty()) s += eColumns + QLatin1String(" FROM ") + table;
  else s += QLatin1String(" * FROM ") + table;

  QString w;
  auto add = [&w](const QString& value, bool off) {
    if (off || value.trimmed().isEmpty()) return;
    if (!w.isEmpty()) w += QLatin1String(" AND ");
    w += QLatin1String(" (") + value + QLatin1String(") ");
  };
  add(eMasterDetayFilter, false);
  add(eFilter, eFilterOptions.testFlag(foNotUseFilter));
  add(eFilterUser, eFilterOptions.testFlag(foNotUseUserFilter));
  add(eFilterSube, eFilterOptions.testFlag(foNotUseSubeFilter));
  if (!w.trimmed().isEmpty()) s += QLatin1String(" WHERE (") + w + QLatin1Char(')');
  if (!eOrder.isEmpty()) s += QLatin1String(" ORDER BY ") + eOrder + QLatin1Char(' ');
  return s;
}

bool TDDSet::CloseOpen() {
  Close();
  if (!eFilter.isEmpty() && !eTableName.isEmpty() && !eNotClrCT) CommandText.clear();
  Open();
  return Active();
}

QString TDDSet::TableNameFind() const {
  if (!eTableName.isEmpty()) return eTableName;
  const int p = CommandText.indexOf(QLatin1String("FROM "), 0, Qt::CaseInsensitive);
  if (p < 0) return {};
  const QString rest = CommandText.mid(p + 5, 1000);
  const int blank = rest.indexOf(QLatin1Char(' '));
  return blank < 0 ? rest : rest.left(blank);
}

bool TDDSet::MasterDetailFields(QString* detailField, QString* masterField) const {
  QString s = eMasterDetayFilter;
  s.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
  const int eq = s.indexOf(QLatin1Char('='));
  if (eq < 0) return false;
  const QString det = s.left(eq);
  const QString mas = s.mid(eq + 2);
  if (detailField) *detailField = det;
  if (masterField) *masterField = mas;
  return !det.isEmpty() && !mas.isEmpty();
}

TParameters& TDDSet::Parameters() { return d->params; }
TParameter* TDDSet::ParamByName(const QString& name) { return d->params.ParamByName(name); }

TDDSet* TDDSet::MasterSource() const { return d->master; }

void TDDSet::SetMasterSource(TDDSet* master) {
  if (master == d->master) return;
  for (TDDSet* m = master; m; m = m->d->master)
    if (m == this) throw EError(d->prefix() + QStringLiteral("Circular datalinks are not allowed"));
  if (d->master) d->master->d->details.removeAll(QPointer<TDDSet>(this));
  d->master = master;
  if (master) master->d->details.append(QPointer<TDDSet>(this));
  d->masterChanged(true);
}

// ---- life cycle ----

void TDDSet::Open() {
  if (Active()) return;
  DoBeforeOpen();
  Fetched f = d->fetch();
  d->sigAboutToReset();
  try {
    d->install(std::move(f));
    d->st = dsBrowse;
    d->rebuildView();  // a stored filter naming a missing field fails here
  } catch (...) {
    d->st = dsInactive;
    d->view.clear();
    d->rows.clear();
    d->pos = -1;
    d->parkFields();
    d->sigReset();
    throw;
  }
  d->atFirstOfFresh();
  d->sigReset();
  d->sigState();
  d->sigCurrent();
  d->notifyDetails(true);
  DoAfterOpen();
  if (!IsEmpty()) DoAfterScroll();
}

void TDDSet::Close() {
  if (!Active()) {
    // A text this dataset composed for an open that failed goes with the next close, so a
    // corrected filter is not answered with the old statement.
    if (!eNotClrCT && !d->lastComposed.isEmpty() && CommandText == d->lastComposed) CommandText.clear();
    return;
  }
  DoBeforeClose();
  d->sigAboutToReset();
  d->st = dsInactive;
  d->editRow = nullptr;
  d->modified = false;
  d->rows.clear();
  d->view.clear();
  d->pos = -1;
  d->bof = d->eof = true;
  d->parkFields();
  d->sigReset();
  d->sigState();
  d->sigCurrent();
  DoAfterClose();
  d->notifyDetails(true);
}

bool TDDSet::Active() const { return d->st != dsInactive; }
TDDSet::State TDDSet::state() const { return d->st; }

void TDDSet::Requery() {
  d->checkActive();
  CheckBrowseMode();
  DoBeforeScroll();
  Fetched f = d->fetch();
  d->sigAboutToReset();
  try {
    d->install(std::move(f));
    d->rebuildView();
  } catch (...) {
    d->view.clear();
    d->pos = -1;
    d->sigReset();
    d->sigCurrent();
    throw;
  }
  d->atFirstOfFresh();
  d->sigReset();
  d->sigCurrent();
  d->notifyDetails(true);
  DoAfterScroll();
}

// ---- cursor ----

void TDDSet::First() {
  d->checkActive();
  CheckBrowseMode();
  DoBeforeScroll();
  d->scrollTo(d->view.empty() ? -1 : 0, true, d->view.empty());
}

void TDDSet::Last() {
  d->checkActive();
  CheckBrowseMode();
  DoBeforeScroll();
  d->scrollTo(static_cast<int>(d->view.size()) - 1, d->view.empty(), true);
}

int TDDSet::MoveBy(int distance) {
  d->checkActive();
  CheckBrowseMode();
  DoBeforeScroll();
  int target = d->pos;
  bool bof = d->bof, eof = d->eof;
  const int size = static_cast<int>(d->view.size());
  if ((distance > 0 && !d->eof) || (distance < 0 && !d->bof)) {
    bof = eof = false;
    target = d->pos + distance;
    if (target >= size) {
      target = size - 1;
      eof = true;
    }
    if (target < 0) {
      target = size > 0 ? 0 : -1;
      bof = true;
    }
  }
  const int moved = target - d->pos;
  d->scrollTo(target, bof, eof);
  return moved;
}

void TDDSet::Next() { MoveBy(1); }
void TDDSet::Prior() { MoveBy(-1); }
bool TDDSet::Eof() const { return d->st == dsInactive || d->eof; }
bool TDDSet::Bof() const { return d->st == dsInactive || d->bof; }
int TDDSet::RecordCount() const { return Active() ? static_cast<int>(d->view.size()) : 0; }
bool TDDSet::IsEmpty() const { return RecordCount() == 0; }
int TDDSet::RecNo() const { return Active() && d->pos >= 0 ? d->pos + 1 : 0; }

void TDDSet::SetRecNo(int recNo) {
  d->checkActive();
  CheckBrowseMode();
  if (recNo < 1 || recNo > RecordCount() || recNo == RecNo()) return;
  DoBeforeScroll();
  d->scrollTo(recNo - 1, false, false);
}

bool TDDSet::Locate(const QString& fieldNames, const QVariant& values, bool caseInsensitive) {
  return Locate(fieldNames, values, caseInsensitive ? TLocateOptions(loCaseInsensitive) : TLocateOptions());
}

bool TDDSet::Locate(const QString& fieldNames, const QVariant& values, TLocateOption option) {
  return Locate(fieldNames, values, TLocateOptions(option));
}

bool TDDSet::Locate(const QString& fieldNames, const QVariant& values, TLocateOptions options) {
  d->checkActive();
  CheckBrowseMode();
  const std::vector<int> idx = d->resolveFieldList(fieldNames);
  const QVariantList keys = d->keyList(values, idx.size());
  DoBeforeScroll();
  const int found = d->findRow(idx, keys, options);
  if (found < 0) return false;
  d->scrollTo(found, false, false);
  return true;
}

QVariant TDDSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
  d->checkActive();
  const std::vector<int> idx = d->resolveFieldList(keyFields);
  const std::vector<int> res = d->resolveFieldList(resultFields);
  const int found = d->findRow(idx, d->keyList(keyValues, idx.size()), {});
  if (found < 0) return {};
  if (res.size() == 1) return RowValue(found, res[0]);
  QVariantList out;
  for (int i : res) out << RowValue(found, i);
  return out;
}

// ---- bookmarks ----

TDDSet::TBookmark TDDSet::GetBookmark() const {
  Row* r = d->currentRow();
  return r ? r->bm : 0;
}

void TDDSet::GotoBookmark(TBookmark bm) {
  d->checkActive();
  CheckBrowseMode();
  const int i = d->viewIndexOf(bm);
  if (bm == 0 || i < 0) d->error(QStringLiteral("Record not found"));
  DoBeforeScroll();
  d->scrollTo(i, false, false);
}

bool TDDSet::BookmarkValid(TBookmark bm) const { return bm != 0 && d->viewIndexOf(bm) >= 0; }

qint64 TDDSet::GetBookmarkValue() const { return GetBookmark(); }

// ---- filter ----

bool TDDSet::Filtered() const { return d->filtered; }
QString TDDSet::Filter() const { return d->filterText; }

void TDDSet::SetFiltered(bool on) {
  if (d->tr) {
    MesajGoster(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
    return;
  }
  if (on == d->filtered) return;
  if (Active()) CheckBrowseMode();
  d->filtered = on;
  if (Active()) {
    d->resync(0);
    First();
  }
}

void TDDSet::SetFilterText(const QString& text) {
  if (d->tr) {
    MesajGoster(QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!"));
    return;
  }
  std::shared_ptr<FilterNode> expr(FilterParser(text).parse().release());
  if (Active() && d->filtered) {
    CheckBrowseMode();
    // Unknown fields fail here, before anything changed.
    if (expr) d->resolveFilterFields(expr.get());
  }
  d->filterText = text;
  d->filterExpr = expr;
  if (Active() && d->filtered) {
    d->resync(0);
    First();
  }
}

// ---- editing ----

bool TDDSet::CanModify() const { return Active() && LockType != ltReadOnly; }

void TDDSet::Insert() { InternalInsert(false); }

void TDDSet::Append() { InternalInsert(true); }

void TDDSet::InternalInsert(bool append) {
  d->checkActive();
  CheckBrowseMode();
  if (!CanModify()) d->error(QStringLiteral("Cannot modify a read-only dataset"));
  DoBeforeInsert();
  DoBeforeScroll();
  d->beforeInsertBm = GetBookmark();
  auto row = std::make_unique<Row>();
  row->bm = d->nextBm++;
  row->cur = d->nullRow();
  row->orig = row->cur;
  row->status = usInserted;
  Row* r = row.get();
  const bool atEnd = append || d->view.empty() || d->pos < 0;
  const int vpos = atEnd ? static_cast<int>(d->view.size()) : d->pos;
  if (atEnd) {
    d->rows.push_back(std::move(row));
  } else {
    Row* before = d->view[static_cast<size_t>(d->pos)];
    auto it = std::find_if(d->rows.begin(), d->rows.end(), [before](const auto& p) { return p.get() == before; });
    d->rows.insert(it, std::move(row));
  }
  if (!d->quiet()) emit rowAboutToBeInserted(vpos);
  d->view.insert(d->view.begin() + vpos, r);
  if (d->quiet()) d->pendingReset = true;
  else emit rowInserted(vpos);
  d->pos = vpos;
  d->bof = d->eof = false;
  d->editRow = r;
  d->editBuf = r->cur;
  d->st = dsInsert;
  d->modified = false;
  d->sigState();
  d->sigCurrent();
  try {
    d->calc(d->editBuf, r);
    DoOnNewRecord();
  } catch (...) {
    d->undoInsert();
    throw;
  }
  d->modified = false;
  d->sigRow(d->pos);
  d->notifyDetails(false);
  DoAfterInsert();
  DoAfterScroll();
}

void TDDSet::Edit() {
  d->checkActive();
  if (d->editing()) return;
  if (IsEmpty()) {
    Insert();
    return;
  }
  if (!CanModify()) d->error(QStringLiteral("Cannot modify a read-only dataset"));
  DoBeforeEdit();
  d->editRow = d->view[static_cast<size_t>(d->pos)];
  d->editBuf = d->editRow->cur;
  d->st = dsEdit;
  d->modified = false;
  d->sigState();
  DoAfterEdit();
}

void TDDSet::Post() {
  d->checkActive();
  if (!d->editing()) return;
  UpdateRecord();
  DoBeforePost();
  for (const auto& f : d->fields)
    if (f->Required && !f->ReadOnly && f->FieldKind == fkData && TField::VariantIsNull(d->editBuf[f->Index()]))
      d->error(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel.isEmpty() ? f->FieldName()
                                                                                              : f->DisplayLabel));
  const bool inserting = d->st == dsInsert;
  const bool written = WriteRow(inserting ? TRowWrite::Insert : TRowWrite::Update);
  Row* r = d->editRow;
  r->cur = d->editBuf;
  if (written) {
    r->orig = r->cur;
    d->keepRaw(*r, d->writtenRaw);
    r->status = usUnmodified;
  } else if (r->status == usUnmodified) {
    r->status = usModified;
  }
  d->st = dsBrowse;
  d->editRow = nullptr;
  d->modified = false;
  d->calc(r->cur, r);
  if (d->filtered) d->resync(r->bm);
  else d->sigRow(d->pos);
  d->sigState();
  DoAfterPost();
  d->notifyDetails(false);
}

void TDDSet::Cancel() {
  d->checkActive();
  if (!d->editing()) return;
  DoBeforeCancel();
  if (d->st == dsInsert) {
    d->undoInsert();
  } else {
    d->editRow = nullptr;
    d->st = dsBrowse;
    d->modified = false;
    d->sigRow(d->pos);
    d->sigState();
  }
  DoAfterCancel();
  d->notifyDetails(false);
}

void TDDSet::Delete() {
  d->checkActive();
  if (d->st == dsInsert) {
    Cancel();
    return;
  }
  if (IsEmpty()) d->error(QStringLiteral("Cannot perform this operation on an empty dataset"));
  if (!CanModify()) d->error(QStringLiteral("Cannot modify a read-only dataset"));
  if (d->st == dsEdit) {
    // The row goes as the server has it; the edits die with it.
    d->editRow = nullptr;
    d->st = dsBrowse;
    d->modified = false;
    d->sigRow(d->pos);
    d->sigState();
  }
  DoBeforeDelete();
  DoBeforeScroll();
  WriteRow(TRowWrite::Delete);
  Row* r = d->view[static_cast<size_t>(d->pos)];
  if (LockType == ltBatchOptimistic && d->onServer(*r)) {
    r->status = usDeleted;
    d->removeRowFromView(r);
  } else {
    d->eraseRow(r);
  }
  const int size = static_cast<int>(d->view.size());
  d->pos = size == 0 ? -1 : std::min(d->pos, size - 1);
  d->bof = size == 0;
  d->eof = size == 0;
  d->sigCurrent();
  DoAfterDelete();
  d->notifyDetails(false);
  DoAfterScroll();
}

void TDDSet::CheckBrowseMode() {
  d->checkActive();
  if (!d->editing()) return;
  UpdateRecord();
  if (d->modified) Post();
  else Cancel();
}

bool TDDSet::Modified() const { return d->modified; }

void TDDSet::UpdateRecord() {
  if (!d->editing() || d->inUpdateRecord) return;
  d->inUpdateRecord = true;
  try {
    const auto hooks = d->updateHooks;
    for (const auto& h : hooks) h.second();
  } catch (...) {
    d->inUpdateRecord = false;
    throw;
  }
  d->inUpdateRecord = false;
}

int TDDSet::AddUpdateRecordHook(std::function<void()> fn) {
  const int id = d->nextHookId++;
  d->updateHooks.emplace_back(id, std::move(fn));
  return id;
}

void TDDSet::RemoveUpdateRecordHook(int id) {
  auto& h = d->updateHooks;
  h.erase(std::remove_if(h.begin(), h.end(), [id](const auto& p) { return p.first == id; }), h.end());
}

TUpdateStatus TDDSet::UpdateStatus() const {
  Row* r = d->currentRow();
  return r ? r->status : usUnmodified;
}

void TDDSet::CancelBatch() {
  d->checkActive();
  if (d->editing()) Cancel();
  // Nothing thrown away here may still be written by a transaction.
  ClearCachedLists();
  const TBookmark bm = GetBookmark();
  std::vector<std::unique_ptr<Row>> kept;
  for (auto& r : d->rows) {
    if (r->status == usInserted) continue;
    r->cur = r->orig;
    r->status = usUnmodified;
    kept.push_back(std::move(r));
  }
  d->sigAboutToReset();
  d->view.clear();
  d->rows = std::move(kept);
  for (auto& r : d->rows) d->calc(r->cur, r.get());
  d->resync(bm);
  d->notifyDetails(false);
}

void TDDSet::CommitBatch() {
  if (!Active()) return;
  std::vector<std::unique_ptr<Row>> kept;
  for (auto& r : d->rows) {
    if (r->status == usDeleted) continue;
    r->orig = r->cur;
    r->status = usUnmodified;
    kept.push_back(std::move(r));
  }
  d->rows = std::move(kept);
}

// ---- fields ----

int TDDSet::FieldCount() const { return static_cast<int>(d->fields.size()); }

TField* TDDSet::Fields(int i) const {
  d->fieldIndexChecked(i);
  return d->fields[static_cast<size_t>(i)].get();
}

TField* TDDSet::FindField(const QString& name) const {
  const auto it = d->byName.constFind(fieldKey(name));
  return it == d->byName.constEnd() ? nullptr : d->fields[static_cast<size_t>(it.value())].get();
}

TField* TDDSet::FieldByName(const QString& name) const {
  TField* f = FindField(name);
  if (!f) d->error(QStringLiteral("Field '%1' not found").arg(name));
  return f;
}

QStringList TDDSet::FieldNames() const {
  QStringList out;
  for (const auto& f : d->fields) out << f->FieldName();
  return out;
}

TField* TDDSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind) {
  if (Active()) d->error(QStringLiteral("Cannot perform this operation on an open dataset"));
  if (FindField(name)) d->error(QStringLiteral("Duplicate field name '%1'").arg(name));
  // Persistent fields replace whatever the last open made.
  if (!d->hasPersistent()) {
    for (auto& f : d->parked) {
      f->index_ = -1;
      d->retired.push_back(std::move(f));
    }
    d->parked.clear();
  }
  auto f = std::make_unique<TField>(this, FieldCount(), name, type, size);
  f->FieldKind = kind;
  f->persistent_ = true;
  TField* p = f.get();
  d->fields.push_back(std::move(f));
  d->rebuildIndex();
  return p;
}

void TDDSet::ClearFields() {
  if (Active()) d->error(QStringLiteral("Cannot perform this operation on an open dataset"));
  for (auto& f : d->fields) {
    f->index_ = -1;
    d->retired.push_back(std::move(f));
  }
  d->fields.clear();
  d->byName.clear();
}

QVariant TDDSet::value(int fieldIndex) const {
  d->fieldIndexChecked(fieldIndex);
  const QVector<QVariant>* vals = d->currentValues();
  return vals ? vals->at(fieldIndex) : QVariant();
}

QVariant TDDSet::oldValue(int fieldIndex) const {
  d->fieldIndexChecked(fieldIndex);
  Row* r = (d->st == dsCalcFields || d->st == dsFilter) ? d->tempRow : d->currentRow();
  return r ? r->orig.at(fieldIndex) : QVariant();
}

void TDDSet::setValue(int fieldIndex, const QVariant& v) {
  d->fieldIndexChecked(fieldIndex);
  TField* f = d->fields[static_cast<size_t>(fieldIndex)].get();
  if (d->st == dsCalcFields) {
    if (f->FieldKind == fkData) d->error(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
    (*d->tempValues)[fieldIndex] = TField::Coerce(f->FieldType(), v, true);
    return;
  }
  if (!d->editing() || !d->editRow) d->error(QStringLiteral("Dataset not in edit or insert mode"));
  if (f->ReadOnly || f->FieldKind != fkData)
    d->error(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
  const QVariant nv = d->toField(fieldIndex, v);
  const QVariant prev = d->editBuf[fieldIndex];
  d->editBuf[fieldIndex] = nv;
  if (f->OnValidate) {
    try {
      f->OnValidate(*f);
    } catch (...) {
      d->editBuf[fieldIndex] = prev;
      throw;
    }
  }
  d->modified = true;
  if (f->OnChange) f->OnChange(*f);
  d->calc(d->editBuf, d->editRow);
  d->sigRow(d->pos);
}

QVariant TDDSet::RowValue(int row, int fieldIndex) const {
  if (row < 0 || row >= static_cast<int>(d->view.size()) || fieldIndex < 0 || fieldIndex >= FieldCount()) return {};
  const Row* r = d->view[static_cast<size_t>(row)];
  if (d->editing() && r == d->editRow) return d->editBuf.at(fieldIndex);
  return r->cur.at(fieldIndex);
}

TDDSet::TBookmark TDDSet::RowBookmark(int row) const {
  if (row < 0 || row >= static_cast<int>(d->view.size())) return 0;
  return d->view[static_cast<size_t>(row)]->bm;
}

int TDDSet::CurrentRow() const { return Active() ? d->pos : -1; }

// ---- controls and scroll events ----

void TDDSet::DisableControls() { ++d->controlsOff; }

void TDDSet::EnableControls() {
  if (d->controlsOff <= 0) return;
  if (--d->controlsOff > 0 || !d->pendingReset) return;
  d->pendingReset = false;
  emit aboutToReset();
  emit reset();
  emit stateChanged();
  emit currentChanged();
}

bool TDDSet::ControlsDisabled() const { return d->controlsOff > 0; }
void TDDSet::DisableScrollEvents() { ++FDisableScrollEvents; }
void TDDSet::EnableScrollEvents() {
  if (FDisableScrollEvents > 0) --FDisableScrollEvents;
}

// ---- cached-update bookkeeping ----

bool TDDSet::HasChanges() const {
  return !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() || !FDeletedRecords.isEmpty() ||
         !FModifiedFields.isEmpty() || d->editing();
}

bool TDDSet::HasUncommittedChanges() const {
  return !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty() || !FDeletedRecords.isEmpty() ||
         !FModifiedFields.isEmpty() || d->modified;
}

void TDDSet::CollectModifiedFields() {
  if (!d->tr || LockType != ltBatchOptimistic) return;
  QStringList names;
  for (const auto& f : d->fields) {
    if (f->FieldKind != fkData) continue;
    const QVariant o = f->OldValue(), c = f->Value();
    const bool on = TField::VariantIsNull(o), cn = TField::VariantIsNull(c);
    if (((on && !cn) || (!on && TField::ToText(o) != TField::ToText(c))) && !names.contains(f->FieldName()))
      names << f->FieldName();
  }
  Fmdfields = names;
}

void TDDSet::TrackDeletedRecord() {
  if (d->tr && FDeleteRecBM != 0) {
    FInsertedRecords.removeAll(FDeleteRecBM);
    FUpdatedRecords.removeAll(FDeleteRecBM);
    if (!TField::VariantIsNull(FDeleteRecId)) {
      const qint64 key = TField::ToLargeInt(FDeleteRecId);
      if (!FDeletedRecords.contains(key)) FDeletedRecords.append(key);
    }
  }
  FDeleteRecId = QVariant();
  FDeleteRecBM = 0;
}

// ---- posting ----

TNorvaneDB& TDDSet::ConnectionOrDefault() {
  if (!d->conn && FSDM && FSDM->DB) d->conn = FSDM->DB;
  if (!d->conn) d->error(QStringLiteral("Missing Connection or ConnectionString"));
  return *d->conn;
}

bool TDDSet::WriteTable(QString* schema, QString* table, QString* quoted) {
  QStringList parts;
  const QString text = TableNameFind().trimmed();
  if (text.isEmpty() || !splitTableName(text, &parts) || parts.size() > 3) return false;
  QStringList names;
  for (const QString& p : parts) {
    QString n;
    if (!identifierPart(p, &n)) return false;
    names << n;
  }
  if (names.last().isEmpty()) return false;
  TNorvaneDB& db = ConnectionOrDefault();
  const SqlDialect& dl = db.dialect();
  QString sch;
  QString q;
  if (db.engine() == SqlEngine::Sqlite) {
    // DB.dbo.T and DB..T are table T of the attached database DB; dbo.T is T.
    if (names.size() == 3) sch = names[0];
    else if (names.size() == 2 && !sameName(names[0], QStringLiteral("dbo"))) sch = names[0];
    if (names.size() == 3 && sch.isEmpty()) return false;
    q = (sch.isEmpty() ? QString() : dl.quoteIdentifier(sch) + QLatin1Char('.')) + dl.quoteIdentifier(names.last());
  } else {
    QStringList out;
    for (const QString& n : names) out << (n.isEmpty() ? QString() : dl.quoteIdentifier(n));
    if (names.size() >= 2) sch = names[names.size() - 2];
    q = out.join(QLatin1Char('.'));
  }
  if (schema) *schema = sch;
  if (table) *table = names.last();
  if (quoted) *quoted = q;
  return true;
}

bool TDDSet::WriteRow(TRowWrite kind) {
  Row* r = kind == TRowWrite::Delete ? d->currentRow() : d->editRow;
  if (!r) return false;
  d->writtenRaw.clear();
  if (LockType == ltBatchOptimistic) {
    // Kept for the transaction, which writes the row and its change-log row together.
    if (d->tr) {
      if (kind != TRowWrite::Delete) {
        if (d->pendingEditLog) d->cachedEditLogs.insert(r->bm, *d->pendingEditLog);
      } else {
        d->cachedEditLogs.remove(r->bm);
        // A row the server never had is not deleted there: its key may be another row's.
        // One written inside the caller's still open transaction is there already.
        if (d->onServer(*r)) {
          TNorvaneDB& db = ConnectionOrDefault();
          const TRowWriter::Table t = d->writeTable();
          TRowWriter& w = d->writerFor(db, t);
          d->pendingDeletes.push_back(
              {r->bm, w.DeleteCondition(db, d->tableColumns(t.name), d->asRead(*r, db)), d->pendingDeleteLog});
        }
      }
    }
    d->pendingEditLog.reset();
    d->pendingDeleteLog.reset();
    return false;
  }
  if (kind == TRowWrite::Delete && r->status == usInserted) return true;  // never reached the server
  if (kind == TRowWrite::Update && r->status == usInserted) kind = TRowWrite::Insert;

  TNorvaneDB& db = ConnectionOrDefault();
  const TRowWriter::Table t = d->writeTable();
  const std::vector<WriteColumn> cols = d->tableColumns(t.name);
  // Everything the write needs is read before its transaction begins.
  TRowWriter& w = d->writerFor(db, t);
  QVector<QVariant> vals = kind == TRowWrite::Delete ? r->cur : d->editBuf;
  const QVector<QVariant> read = d->asRead(*r, db);
  std::vector<WriteColumn> changed;
  TRowWriter::Condition deleteWhere;
  if (kind == TRowWrite::Update) {
    changed = d->changedColumns(cols, *r, vals);
    if (changed.empty()) {
      // Nothing of the table changed: nothing is written and nothing logged.
      d->pendingEditLog.reset();
      return true;
    }
  } else if (kind == TRowWrite::Delete) {
    deleteWhere = w.DeleteCondition(db, cols, read);
  }

  {
    WriteScope scope(db);
    if (kind == TRowWrite::Insert) {
      // Columns left NULL are not named, so the server's defaults apply.
      std::vector<WriteColumn> write;
      for (const WriteColumn& c : cols)
        if (c.type != ftAutoInc && !isNull(vals[c.field])) write.push_back(c);
      const QHash<int, QVariant> server = w.Insert(db, t, cols, write, vals);
      for (const WriteColumn& c : cols)
        if (!isNull(vals[c.field]) && !byFieldIn(write, c.field)) write.push_back(c);  // drawn or made
      d->takeServerRow(server, vals);
      d->writtenRaw = d->rawAfterWrite(db, write, vals, server);
    } else if (kind == TRowWrite::Update) {
      w.Update(db, t, cols, changed, vals, read);
      if (d->pendingEditLog) writeLogRow(db, *d->pendingEditLog);
      d->writtenRaw = d->rawAfterWrite(db, changed, vals, {});
    } else {
      w.Delete(db, t, deleteWhere);
      if (d->pendingDeleteLog) writeLogRow(db, *d->pendingDeleteLog);
      if (InDeleteTransaction) InDeleteTransaction(*this, db);
    }
    scope.Commit();
  }
  if (kind != TRowWrite::Delete) d->editBuf = vals;
  d->pendingEditLog.reset();
  d->pendingDeleteLog.reset();
  return true;
}

int TDDSet::SayacBul() {
  TNorvaneDB& db = ConnectionOrDefault();
  QString schema, table;
  // The counter row is named after the table itself, not after how a statement wrote it.
  const QString name = WriteTable(&schema, &table, nullptr) && schema.isEmpty() ? table : TableNameFind();
  return SPREADID2Calistir(db, name, FieldCount() > 0 ? Fields(0)->FieldName() : QString());
}

void TDDSet::InitDefaultValues() {
  if (!eInitDefaultValues) return;
  eInitDefaultValues = false;
  try {
    TNorvaneDB& db = ConnectionOrDefault();
    QString schema, table;
    if (!WriteTable(&schema, &table, nullptr)) return;
    QList<QPair<QString, QString>> defaults;
    if (db.engine() == SqlEngine::Sqlite) {
      for (const SqliteColumn& c : sqliteTableInfo(db, schema, table))
        if (!isNull(c.dflt)) defaults << qMakePair(c.name, sqliteDefaultText(c.dflt.toString()));
    } else {
      QSqlQuery dq = db.Exec(DDSetSql::DefaultsQuery(), {table, table});
      while (dq.next())
        if (!dq.isNull(1)) defaults << qMakePair(dq.value(0).toString(), dq.value(1).toString());
    }
    for (const auto& [column, text] : defaults) {
      TField* f = FindField(column);
      if (!f || f->ReadOnly || !f->DefaultExpression.isEmpty()) continue;
      f->DefaultExpression = defaultExpressionFor(f->FieldType(), text);
    }
  } catch (const std::exception&) {
    // Defaults are a convenience of the new row; the open stands without them.
  }
}

void TDDSet::CopyMasterKeyValues() {
  if (eMasterDetayFilter.trimmed().isEmpty() || !d->master) return;
  QString detail, master;
  if (!MasterDetailFields(&detail, &master)) return;
  TField* df = FindField(detail);
  TField* mf = d->master->FindField(master);
  if (df && mf && df->FieldKind == fkData && !df->joinedReadOnly_) d->setField(df->Index(), mf->Value());
}

void TDDSet::StampAuditFields() {
  TNorvaneDB* db = d->conn;
  if (!db) return;
  // Another table's column of a joined result is not this row's to stamp.
  auto field = [this](const char* name) -> TField* {
    TField* f = FindField(QLatin1String(name));
    return f && f->FieldKind == fkData && !f->joinedReadOnly_ ? f : nullptr;
  };
  if (eSubeZorunlu && !db->eSUBEID.isEmpty())
    if (TField* f = field("SUBEID"); f && f->IsNull()) d->setField(f->Index(), db->eSUBEID);
  if (db->eUserID == 0) return;
  const bool inserting = d->st == dsInsert;
  if (TField* f = field(inserting ? "ADD_USERID" : "EDIT_USERID"); f && f->IsNull()) d->setField(f->Index(), db->eUserID);
  if (TField* f = field(inserting ? "ADD_DATE" : "EDIT_DATE")) d->setField(f->Index(), nowToSeconds());
}

void TDDSet::ApplyNullRules() {
  try {
    for (size_t i = 0; i < d->fields.size(); ++i) {
      TField* f = d->fields[i].get();
      if (f->FieldKind != fkData || f->joinedReadOnly_) continue;  // another table's columns are not written
      const int x = static_cast<int>(i);
      const TFieldType t = f->FieldType();
      const QVariant& v = d->editBuf[x];
      if (t == ftString || t == ftWideString || t == ftFixedChar || t == ftFixedWideChar || t == ftGuid) {
        if (eEmptyStringsToNull && !isNull(v) && TField::ToText(v).isEmpty()) d->setField(x, QVariant());
      } else if ((IsIntegerFieldType(t) || IsFloatFieldType(t) || t == ftBCD || t == ftBoolean) && t != ftAutoInc &&
                 isNull(v) && !f->FieldName().contains(QLatin1String("ID"))) {
        d->setField(x, t == ftBoolean ? QVariant(false) : QVariant(0));
      }
    }
  } catch (const EAbort&) {
    throw;
  } catch (const EError& e) {
    MesajGoster(QStringLiteral("Null to Zero ") + e.message());
  } catch (const std::exception& e) {
    MesajGoster(QStringLiteral("Null to Zero ") + QString::fromUtf8(e.what()));
  }
}

// ---- cached updates, written by TDDTransaction ----

void TDDSet::PrepareCachedWrite(TNorvaneDB& db) {
  if (d->pendingDeletes.empty() && FInsertedRecords.isEmpty() && FUpdatedRecords.isEmpty()) return;
  d->writerFor(db, d->writeTable());
}

void TDDSet::ApplyCachedChanges(TNorvaneDB& db) {
  const bool anything = !d->pendingDeletes.empty() || !FInsertedRecords.isEmpty() || !FUpdatedRecords.isEmpty();
  if (anything) {
    const TRowWriter::Table t = d->writeTable();
    const std::vector<WriteColumn> cols = d->tableColumns(t.name);
    TRowWriter& w = d->writerFor(db, t);
    // The columns of a row's changed fields, each once, identity left to the engine.
    auto changedColumns = [&](TBookmark bm) {
      std::vector<WriteColumn> out;
      for (const QString& fn : d->modifiedFieldsOf(bm)) {
        TField* f = FindField(fn);
        if (!f || f->FieldType() == ftAutoInc || byFieldIn(out, f->Index())) continue;
        for (const WriteColumn& c : cols)
          if (c.field == f->Index()) out.push_back(c);
      }
      return out;
    };

    for (const CachedDelete& del : d->pendingDeletes) {
      w.Delete(db, t, del.where);
      if (del.log) writeLogRow(db, *del.log);
    }

    for (const TBookmark bm : std::as_const(FInsertedRecords)) {
      Row* r = d->viewRow(bm);
      if (!r) continue;
      // A row of defaults only has no changed fields and is still written.
      std::vector<WriteColumn> write = changedColumns(bm);
      QVector<QVariant> vals = r->cur;
      const QHash<int, QVariant> server = w.Insert(db, t, cols, write, vals);
      Impl::ServerRow made{bm, {}, {}};
      for (const WriteColumn& c : cols)
        if (vals[c.field] != r->cur[c.field]) {
          made.made.insert(c.field, vals[c.field]);  // identity or drawn GUID
          if (!byFieldIn(write, c.field)) write.push_back(c);
        }
      for (auto it = server.constBegin(); it != server.constEnd(); ++it)
        made.made.insert(it.key(), d->fromServer(it.key(), it.value()));
      made.raw = d->rawAfterWrite(db, write, vals, server);
      made.written = vals;
      for (auto it = made.made.constBegin(); it != made.made.constEnd(); ++it) made.written[it.key()] = it.value();
      d->pendingIdentities.push_back(std::move(made));
      if (d->cachedEditLogs.contains(bm)) writeLogRow(db, d->cachedEditLogs.value(bm));
    }

    for (const TBookmark bm : std::as_const(FUpdatedRecords)) {
      Row* r = d->viewRow(bm);
      if (!r) continue;
      const std::vector<WriteColumn> changed = changedColumns(bm);
      if (changed.empty()) continue;
      w.Update(db, t, cols, changed, r->cur, d->asRead(*r, db));
      d->pendingIdentities.push_back({bm, {}, d->rawAfterWrite(db, changed, r->cur, {}), r->cur});
      if (d->cachedEditLogs.contains(bm)) writeLogRow(db, d->cachedEditLogs.value(bm));
    }
  }
  // Each kind moves to the written lists once all of it went through.
  d->writtenDeletes.insert(d->writtenDeletes.end(), d->pendingDeletes.begin(), d->pendingDeletes.end());
  d->pendingDeletes.clear();
  FDelRecords += FDeletedRecords;
  FDeletedRecords.clear();
  FInsRecords += FInsertedRecords;
  FInsertedRecords.clear();
  FUpdRecords += FUpdatedRecords;
  FUpdatedRecords.clear();
}

void TDDSet::RestorePendingLists() {
  // A row whose insert is undone and that was deleted since never reached the server.
  const QList<TBookmark> undone = FInsRecords;
  auto neverThere = [&undone](const CachedDelete& del) { return undone.contains(del.bm); };
  for (const CachedDelete& del : d->pendingDeletes)
    if (neverThere(del)) {
      FInsRecords.removeAll(del.bm);
      d->cachedEditLogs.remove(del.bm);
      const TBookmark bm = del.bm;
      FModifiedFields.erase(std::remove_if(FModifiedFields.begin(), FModifiedFields.end(),
                                           [bm](const TModifiedFieldsEntry& e) { return e.Bookmark == bm; }),
                            FModifiedFields.end());
      if (Row* r = d->anyRow(del.bm)) d->eraseRow(r);
    }
  d->pendingDeletes.erase(std::remove_if(d->pendingDeletes.begin(), d->pendingDeletes.end(), neverThere),
                          d->pendingDeletes.end());
  FDeletedRecords += FDelRecords;
  FDelRecords.clear();
  FInsertedRecords += FInsRecords;
  FInsRecords.clear();
  FUpdatedRecords += FUpdRecords;
  FUpdRecords.clear();
  d->pendingDeletes.insert(d->pendingDeletes.end(), d->writtenDeletes.begin(), d->writtenDeletes.end());
  d->writtenDeletes.clear();
  d->pendingIdentities.clear();
}

void TDDSet::CachedChangesCommitted() {
  // Only what was written is the server's now; a change made since stays pending.
  auto pending = [this](TBookmark bm) { return FInsertedRecords.contains(bm) || FUpdatedRecords.contains(bm); };
  for (const Impl::ServerRow& sr : d->pendingIdentities)
    if (Row* r = d->anyRow(sr.bm)) {
      for (auto it = sr.made.constBegin(); it != sr.made.constEnd(); ++it) r->cur[it.key()] = it.value();
      // A row changed again since is found by what was written, and keeps its new change.
      if (sr.written.size() == r->orig.size()) r->orig = sr.written;
      d->keepRaw(*r, sr.raw);
    }
  const bool repaint = !d->pendingIdentities.empty();
  QList<TBookmark> written = FInsRecords;
  written += FUpdRecords;
  for (const TBookmark bm : std::as_const(written)) {
    Row* r = d->anyRow(bm);
    if (!r) continue;
    if (pending(bm)) {
      if (r->status == usInserted) r->status = usModified;  // on the server now: a delete must reach it
      continue;
    }
    r->orig = r->cur;
    if (r->status != usDeleted) r->status = usUnmodified;
    d->cachedEditLogs.remove(bm);
    FModifiedFields.erase(std::remove_if(FModifiedFields.begin(), FModifiedFields.end(),
                                         [bm](const TModifiedFieldsEntry& e) { return e.Bookmark == bm; }),
                          FModifiedFields.end());
  }
  for (const CachedDelete& del : d->writtenDeletes) {
    Row* r = d->anyRow(del.bm);
    if (r && r->status == usDeleted) d->eraseRow(r);
  }
  FInsRecords.clear();
  FUpdRecords.clear();
  FDelRecords.clear();
  d->writtenDeletes.clear();
  d->pendingIdentities.clear();
  if (repaint && Active()) {
    d->sigAboutToReset();
    d->sigReset();
  }
}

void TDDSet::ClearCachedLists() {
  FDeletedRecords.clear();
  FInsertedRecords.clear();
  FUpdatedRecords.clear();
  FDelRecords.clear();
  FInsRecords.clear();
  FUpdRecords.clear();
  FModifiedFields.clear();
  d->pendingDeletes.clear();
  d->writtenDeletes.clear();
  d->cachedEditLogs.clear();
  d->pendingIdentities.clear();
}

void TDDSet::ClearModifiedFlag() { d->modified = false; }

bool TDDSet::Clone() {
  d->checkActive();
  CheckBrowseMode();
  QVector<QVariant> kept;
  for (int i = 0; i < FieldCount(); ++i) kept << value(i);
  Insert();
  // The copy draws a further key, as it always has (the counter moves twice).
  if (FieldCount() > 0 && counterKeyField(Fields(0))) d->setField(0, SayacBul());
  for (int i = 0; i < FieldCount() && i < kept.size(); ++i) {
    const TField* f = Fields(i);
    const QString upper = f->FieldName().toUpper();
    if (f->FieldKind != fkData || isNull(kept[i]) || f->FieldName() == QLatin1String("ID") ||
        upper.contains(QLatin1String("OTOID")) || f->FieldType() == ftAutoInc ||
        (i == 0 && upper.contains(QLatin1String("ID"))))
      continue;
    d->setField(i, kept[i]);
  }
  return true;
}

// ---- re-reading ----

void TDDSet::RefreshRecord() {
  d->checkActive();
  CheckBrowseMode();
  Row* r = d->currentRow();
  if (!r) return;
  TNorvaneDB& db = ConnectionOrDefault();
  const TRowWriter::Table t = d->writeTable();
  QHash<int, QVariant> server;
  if (!d->writerFor(db, t).Reread(db, t, d->tableColumns(t.name), d->asRead(*r, db), &server, true))
    d->error(QStringLiteral("Key value for this row was changed or deleted at the data store."));
  QVector<QVariant> vals = r->orig;
  d->takeServerRow(server, vals);
  r->orig = vals;
  d->keepRaw(*r, server);
  if (r->status == usUnmodified) r->cur = vals;
  d->calc(r->cur, r);
  d->sigRow(d->pos);
}

void TDDSet::RefreshWithoutBlink() {
  QString keyNames;
  QVariantList keyValues;
  const int recNo = RecNo();
  if (Active() && !IsEmpty()) {
    try {
      QString schema, table, quoted;
      if (WriteTable(&schema, &table, &quoted)) {
        TNorvaneDB& db = ConnectionOrDefault();
        const auto key = d->writerFor(db, {schema, table, quoted}).KeyFields(d->tableColumns(table));
        QStringList names;
        for (const WriteColumn& c : key) {
          names << Fields(c.field)->FieldName();
          keyValues << value(c.field);
        }
        keyNames = names.join(QLatin1Char(';'));
      }
    } catch (const EError&) {
      keyNames.clear();  // back by position
    }
  }
  DisableControls();
  struct Enable {
    TDDSet* ds;
    ~Enable() { ds->EnableControls(); }
  } enable{this};
  auto back = [&] {
    if (!Active() || IsEmpty()) return;
    if (!keyNames.isEmpty()) Locate(keyNames, keyValues.size() == 1 ? keyValues.first() : QVariant(keyValues));
    else if (recNo > 0) SetRecNo(std::min(recNo, RecordCount()));
  };
  try {
    Close();
    Open();
  } catch (...) {
    back();
    throw;
  }
  back();
}

// ---- hooks ----


void TDDSet::DoBeforeOpen() {
  if (BeforeOpen) BeforeOpen(*this);
  if (!d->conn) {
    try {
      if (!FSDM || !FSDM->DB) throw EError(QStringLiteral("FSDM.DB bulunamadı"));
      d->conn = FSDM->DB;
    } catch (const EError& e) {
      MesajGoster(e.message());
    } catch (const std::exception& e) {
      MesajGoster(QString::fromUtf8(e.what()));
    }
  }
  if (CommandText.isEmpty()) {
    CommandText = ComposeSelect();
    d->lastComposed = CommandText;
  }
}

void TDDSet::DoAfterOpen() {
  if (AfterOpen) AfterOpen(*this);
  InitDefaultValues();
}

void TDDSet::DoBeforeClose() {
  if (BeforeClose) BeforeClose(*this);
}

void TDDSet::DoAfterClose() {
  if (!eNotClrCT) CommandText.clear();
  FUpdatedRecords.clear();
  FUpdRecords.clear();
  FInsertedRecords.clear();
  FInsRecords.clear();
  FDeletedRecords.clear();
  FDelRecords.clear();
  d->pendingDeletes.clear();
  d->writtenDeletes.clear();
  d->cachedEditLogs.clear();
  d->pendingIdentities.clear();
  if (AfterClose) AfterClose(*this);
}

void TDDSet::DoBeforeScroll() {
  if (FDisableScrollEvents <= 0 && BeforeScroll) BeforeScroll(*this);
}

void TDDSet::DoAfterScroll() {
  if (FDisableScrollEvents <= 0 && AfterScroll) AfterScroll(*this);
}

void TDDSet::DoBeforeInsert() {
  if (d->tr && Later().TransactionReadOnly && Later().TransactionReadOnly(d->tr)) Abort();
  TDDSet* m = d->master;
  if (m && m->state() == dsBrowse && m->IsEmpty()) m->Insert();
  if (!eAllowedUpdateKinds.testFlag(ukInsert)) Abort();
  if (m && m->state() == dsInsert) m->Post();
  if (BeforeInsert) BeforeInsert(*this);
}

void TDDSet::DoAfterInsert() {
  if (AfterInsert) AfterInsert(*this);
}

void TDDSet::DoBeforeEdit() {
  if (!eAllowedUpdateKinds.testFlag(ukModify)) Abort();
  if (d->tr && Later().TransactionReadOnly && Later().TransactionReadOnly(d->tr)) Abort();
  if (BeforeEdit) BeforeEdit(*this);
}

void TDDSet::DoAfterEdit() {
  if (AfterEdit) AfterEdit(*this);
}

void TDDSet::DoBeforePost() {
  d->pendingEditLog.reset();
  CopyMasterKeyValues();
  if (d->conn) StampAuditFields();
  FLastPostBookmark = GetBookmark();
  if (!eNotSetNumFZero) ApplyNullRules();
  if (!d->conn && FSDM) d->conn = FSDM->DB;
  if (BeforePost) BeforePost(*this);
  FIsNewRow = d->st == dsInsert;
  CollectModifiedFields();
  // Composed now, from the values about to be written; WriteRow writes it with the row.
  d->pendingEditLog = d->editLogRow();
}

void TDDSet::DoAfterPost() {
  if (AfterPost) AfterPost(*this);
  if (d->tr) {
    const TBookmark bm = FLastPostBookmark;
    if (Fmdfields && !Fmdfields->isEmpty()) {
      const QString joined = Fmdfields->join(QLatin1Char(','));
      auto it = std::find_if(FModifiedFields.begin(), FModifiedFields.end(),
                             [bm](const TModifiedFieldsEntry& e) { return e.Bookmark == bm; });
      if (it != FModifiedFields.end()) it->Fields = joined;
      else FModifiedFields.append({bm, joined});
    }
    if (FIsNewRow) {
      if (!FInsertedRecords.contains(bm)) FInsertedRecords.append(bm);
    } else if (!FInsertedRecords.contains(bm) && !FUpdatedRecords.contains(bm)) {
      FUpdatedRecords.append(bm);
    }
  }
  Fmdfields.reset();
  FIsNewRow = false;
  FLastPostBookmark = 0;
}

void TDDSet::DoBeforeCancel() {
  if (BeforeCancel) BeforeCancel(*this);
}

void TDDSet::DoAfterCancel() {
  if (AfterCancel) AfterCancel(*this);
  FLastPostBookmark = 0;
}

void TDDSet::DoBeforeDelete() {
  if (!eAllowedUpdateKinds.testFlag(ukDelete)) Abort();
  if (d->tr && Later().TransactionReadOnly && Later().TransactionReadOnly(d->tr)) Abort();
  if (BeforeDelete) BeforeDelete(*this);
  FDeleteRecId = FieldCount() > 0 ? Fields(0)->Value() : QVariant();
  FDeleteRecBM = GetBookmark();
  if (!d->conn && FSDM) d->conn = FSDM->DB;
  d->pendingDeleteLog = d->deleteLogRow();
}

void TDDSet::DoAfterDelete() {
  if (AfterDelete) AfterDelete(*this);
  TrackDeletedRecord();
}

void TDDSet::DoOnNewRecord() {
  if (OnNewRecord) OnNewRecord(*this);
  if (d->tr) {
    for (size_t i = 0; i < d->fields.size(); ++i) {
      TField* f = d->fields[i].get();
      if (f->DefaultExpression.isEmpty() || f->FieldKind != fkData) continue;
      try {
        QString e = f->DefaultExpression;
        e.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        f->DefaultExpression = e;
        // "(newid())" is NEWID too once its brackets are gone; the server draws it.
        if (e.trimmed().compare(QLatin1String("NEWID"), Qt::CaseInsensitive) == 0) continue;
        if (e.toLower().contains(QLatin1String("getdate"))) d->setField(static_cast<int>(i), nowToSeconds());
        else if (e.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0) d->setField(static_cast<int>(i), e);
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& ex) {
        const auto* ee = dynamic_cast<const EError*>(&ex);
        MesajGoster(objectName() + f->FieldName() + QStringLiteral(" : ") +
                    (ee ? ee->message() : QString::fromUtf8(ex.what())));
      }
    }
  }
  if (FieldCount() > 0 && counterKeyField(Fields(0))) d->setField(0, SayacBul());
  if (eSubeZorunlu && d->conn && !d->conn->eSUBEID.isEmpty())
    if (TField* f = FindField(QStringLiteral("SUBEID")); f && f->FieldKind == fkData) d->setField(f->Index(), d->conn->eSUBEID);
}

void TDDSet::DoOnCalcFields() {
  if (OnCalcFields) OnCalcFields(*this);
}

// ---------------------------------------------------------------------------------------

namespace DDSetSql {

QString DefaultsQuery() {
  return QStringLiteral(
      "SELECT COLUMN_NAME, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, NUMERIC_PRECISION_RADIX, NUMERIC_SCALE, "
      "COLUMNPROPERTY(OBJECT_ID(?), COLUMN_NAME, 'IsComputed') AS ISCOMPUTED "
      "FROM INFORMATION_SCHEMA.columns WHERE TABLE_name = ?");
}

}  // namespace DDSetSql
