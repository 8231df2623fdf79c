/*
 * Evaluates a filter tree against one row and turns such a tree into text and back. Uyar walks the
 * groups recursively and gets each field's value and column kind through the two callbacks, so it
 * does not depend on where the rows live. Comparisons go through Karsilastir, while pattern and
 * substring tests work on text folded by Katla. Sakla and Oku are a pair: yaz and oku must keep
 * the same field order.
 */
#include "forms/analysis/AnalizFiltresi.h"

#include <QCollator>
#include <QDataStream>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>

#include "platform/decimal/Para.h"
#include "platform/grid/GridFormat.h"

namespace AnalizFiltresi {

namespace {

// An empty string counts as empty just like a null, so IsNull matches both.
bool bos(const QVariant& v) {
  return !v.isValid() || v.isNull() || (v.userType() == QMetaType::QString && v.toString().isEmpty());
}

// Built once and shared. Numeric mode is off, so digits sort as text and "10" comes before "9".
const QCollator& harmanlayici() {
  static const QCollator c = [] {
    QCollator k(QLocale(QLocale::Turkish, QLocale::Turkey));
    k.setCaseSensitivity(Qt::CaseInsensitive);
    k.setNumericMode(false);
    return k;
  }();
  return c;
}

// LIKE pattern (% any run, _ one character, * as typed in filter rows) as an anchored
// expression over the folded text.
QRegularExpression benzerIfadesi(const QString& pattern) {
  // The pattern is folded here, so the caller must fold the tested text too. "AN%_" becomes
  // "an.*.", which needs at least one character after "an".
  QString rx;
  for (QChar c : Katla(pattern)) {
    if (c == QLatin1Char('%') || c == QLatin1Char('*')) rx += QStringLiteral(".*");
    else if (c == QLatin1Char('_')) rx += QLatin1Char('.');
    else rx += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(QRegularExpression::anchoredPattern(rx), QRegularExpression::DotMatchesEverythingOption);
}

int isaret(qint64 d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

}  // namespace

// Turkish rules matter for the letter I: "ISPARTA" folds to "ısparta" and "İZMİR" to "izmir",
// which a plain lower-casing would not give.
QString Katla(const QString& s) {
  static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  return tr.toLower(s);
}

int Karsilastir(const QVariant& a, const QVariant& b, GridColumnKind kind) {
  const bool na = bos(a), nb = bos(b);
  // Empty values sort before all others, and two empty ones are equal.
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  if (gridColumnKindIsNumeric(kind)) {
    const std::optional<Para> pa = Para::fromVariant(a), pb = Para::fromVariant(b);
    if (pa && pb) return isaret(pa->raw() - pb->raw());
  } else if (gridColumnKindIsTemporal(kind) || kind == GridColumnKind::Time) {
    if (kind == GridColumnKind::Time && a.userType() == QMetaType::QTime && b.userType() == QMetaType::QTime)
      return isaret(b.toTime().msecsTo(a.toTime()));
    QDateTime da = GridFormat::toDateTime(a), db = GridFormat::toDateTime(b);
    if (kind == GridColumnKind::Date) {
      // Date columns ignore the time of day, so 08:00 and 17:00 on the same day compare equal.
      da = QDateTime(da.date(), QTime(0, 0));
      db = QDateTime(db.date(), QTime(0, 0));
    }
    if (da.isValid() && db.isValid()) return isaret(db.msecsTo(da));
  } else if (kind == GridColumnKind::Bool) {
    return int(GridFormat::toBool(a)) - int(GridFormat::toBool(b));
  }
  // Text lands here, and so do numbers and dates where either side cannot be converted.
  const int c = harmanlayici().compare(a.toString(), b.toString());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool Uyar(const FilterCriteria& node, const DegerOku& value, const TurOku& kind) {
  if (node.group) {
    // And starts true and is broken by the first failing child; Or starts false and is settled by
    // the first match.
    bool result = node.join == FilterJoin::And;
    for (const FilterCriteria& child : node.children) {
      const bool r = Uyar(child, value, kind);
      if (node.join == FilterJoin::And && !r) {
        result = false;
        break;
      }
      if (node.join == FilterJoin::Or && r) {
        result = true;
        break;
      }
    }
    // A group without children accepts every row, even for Or; when negated it accepts none.
    if (node.children.empty()) result = true;
    return node.negated ? !result : result;
  }
  const QVariant v = value(node.field);
  const GridColumnKind k = kind(node.field);
  // An operator without values gets an invalid variant here, which Karsilastir treats as empty.
  const QVariant first = node.values.value(0);
  switch (node.op) {
    case FilterOperator::IsNull: return bos(v);
    case FilterOperator::IsNotNull: return !bos(v);
    default: break;
  }
  // From here an empty cell matches nothing, not even the negative operators: NotEqual 5 leaves
  // out rows with no value. Only the null tests above see such rows.
  if (bos(v)) return false;
  switch (node.op) {
    case FilterOperator::Equal: return Karsilastir(v, first, k) == 0;
    case FilterOperator::NotEqual: return Karsilastir(v, first, k) != 0;
    case FilterOperator::Less: return Karsilastir(v, first, k) < 0;
    case FilterOperator::LessEqual: return Karsilastir(v, first, k) <= 0;
    case FilterOperator::Greater: return Karsilastir(v, first, k) > 0;
    case FilterOperator::GreaterEqual: return Karsilastir(v, first, k) >= 0;
    case FilterOperator::Like:
    case FilterOperator::NotLike: {
      // The pattern may match either the text as displayed or the raw value, so a date can be
      // found as it is shown. NotLike therefore holds only when neither matches.
      const bool m = benzerIfadesi(first.toString()).match(Katla(GridFormat::displayText(v, k, {}))).hasMatch() ||
                     benzerIfadesi(first.toString()).match(Katla(v.toString())).hasMatch();
      return node.op == FilterOperator::Like ? m : !m;
    }
    case FilterOperator::BeginsWith: return Katla(v.toString()).startsWith(Katla(first.toString()));
    case FilterOperator::Contains: return Katla(v.toString()).contains(Katla(first.toString()));
    case FilterOperator::Between:
    case FilterOperator::NotBetween: {
      // Both ends are included: 10 to 20 accepts 10 and 20. Bounds given in reverse accept
      // nothing, so NotBetween then accepts every value that is not empty.
      const bool in = Karsilastir(v, first, k) >= 0 && Karsilastir(v, node.values.value(1), k) <= 0;
      return node.op == FilterOperator::Between ? in : !in;
    }
    case FilterOperator::In:
    case FilterOperator::NotIn: {
      // An empty list contains nothing: In fails and NotIn holds for any value that is not empty.
      bool in = false;
      for (const QVariant& x : node.values)
        if (Karsilastir(v, x, k) == 0) {
          in = true;
          break;
        }
      return node.op == FilterOperator::In ? in : !in;
    }
    default: return false;
  }
}

namespace {
constexpr quint32 kFiltreImi = 0x47464C31;  // "GFL1"

void yaz(QDataStream& out, const FilterCriteria& c) {
  out << c.group;
  if (c.group) {
    out << int(c.join) << c.negated << quint32(c.children.size());
    for (const FilterCriteria& child : c.children) yaz(out, child);
  } else {
    // The operator is stored by name, so the saved text does not depend on the enum's numbering.
    // The group's join is stored as a number.
    out << c.field << filterOperatorName(c.op) << c.values;
  }
}

bool oku(QDataStream& in, FilterCriteria* c, int depth) {
  // Bounds the recursion, so a damaged text cannot exhaust the stack.
  if (depth > 64) return false;
  in >> c->group;
  if (c->group) {
    int join = 0;
    quint32 n = 0;
    in >> join >> c->negated >> n;
    // The child count is checked before the loop, so a damaged number does not start a huge read.
    if (in.status() != QDataStream::Ok || n > 100000) return false;
    c->join = join == int(FilterJoin::Or) ? FilterJoin::Or : FilterJoin::And;
    c->children.clear();
    for (quint32 i = 0; i < n; ++i) {
      FilterCriteria child;
      if (!oku(in, &child, depth + 1)) return false;
      c->children.push_back(std::move(child));
    }
  } else {
    QString op;
    in >> c->field >> op >> c->values;
    // An unknown operator name rejects the whole filter instead of dropping one condition, which
    // would change the rows it selects.
    if (!filterOperatorFromName(op, &c->op)) return false;
  }
  return in.status() == QDataStream::Ok;
}
}  // namespace

QString Sakla(const FilterCriteria& criteria) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // The stream version is fixed, and Oku sets the same one, so a saved filter stays readable when
  // the program runs on a newer Qt.
  out.setVersion(QDataStream::Qt_6_4);
  out << kFiltreImi;
  yaz(out, criteria);
  return QString::fromLatin1(bytes.toBase64());
}

bool Oku(const QString& text, FilterCriteria* criteria) {
  const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_4);
  quint32 mark = 0;
  in >> mark;
  // Text that is empty or too short leaves the mark at 0 and is refused here.
  if (mark != kFiltreImi) return false;
  // Read into a local first; the caller's criteria stay untouched when reading fails.
  FilterCriteria c;
  if (!oku(in, &c, 0)) return false;
  *criteria = std::move(c);
  return true;
}

}  // namespace AnalizFiltresi
