#include "core/textreport/TextNumbers.h"

#include <QLocale>

#include "platform/decimal/Para.h"
#include "platform/os/DeskLocale.h"

std::optional<rpt::Decimal> MetinSayisi(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  if (Para::isPara(v)) return rpt::Decimal::parse(v.value<Para>().toSql());
  switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
      return rpt::Decimal::fromInt(v.toLongLong());
    case QMetaType::ULongLong: return rpt::Decimal::parse(v.toString());
    case QMetaType::Double: case QMetaType::Float: return rpt::Decimal::fromDouble(v.toDouble());
    case QMetaType::Bool: return rpt::Decimal::fromInt(v.toBool() ? 1 : 0);
    default: break;
  }
  const QString s = v.toString().trimmed();
  if (s.isEmpty()) return std::nullopt;
  if (auto d = rpt::Decimal::parse(s)) return d;
  // The Turkish screen form with thousands points.
  if (auto p = Para::parse(s)) return rpt::Decimal::parse(p->toSql());
  return std::nullopt;
}

QString MetinSayiYaz(const rpt::Decimal& d, int decimals) {
  const rpt::Decimal r = d.rounded(decimals);
  const QLocale& loc = DeskLocale();
  const QString digits = r.integerDigits();
  QString out;
  out.reserve(digits.size() + digits.size() / 3 + decimals + 3);
  if (r.isNegative() && !r.isZero()) out += loc.negativeSign();
  const QString group = loc.groupSeparator();
  const qsizetype n = digits.size();
  for (qsizetype k = 0; k < n; ++k) {
    if (k > 0 && (n - k) % 3 == 0) out += group;
    out += digits.at(k);
  }
  if (decimals > 0) {
    QString frac = r.fractionDigits().left(decimals);
    while (frac.size() < decimals) frac += QLatin1Char('0');
    out += loc.decimalPoint() + frac;
  }
  return out;
}

rpt::Decimal MetinTopla(const rpt::Decimal& a, const rpt::Decimal& b) {
  rpt::Decimal out;
  return rpt::Decimal::add(a, b, &out) ? out : rpt::Decimal();
}

rpt::Decimal MetinCikar(const rpt::Decimal& a, const rpt::Decimal& b) {
  rpt::Decimal out;
  return rpt::Decimal::sub(a, b, &out) ? out : rpt::Decimal();
}

rpt::Decimal MetinIslem(const rpt::Decimal& a, QChar op, const rpt::Decimal& b) {
  rpt::Decimal out;
  switch (op.unicode()) {
    case '+': return MetinTopla(a, b);
    case '-': return MetinCikar(a, b);
    case '*': return rpt::Decimal::mul(a, b, &out) ? out : rpt::Decimal();
    case '/': return (!b.isZero() && rpt::Decimal::div(a, b, &out)) ? out.normalized() : rpt::Decimal();
    default: return rpt::Decimal();
  }
}
