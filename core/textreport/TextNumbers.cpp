#include "core/textreport/TextNumbers.h"

std::optional<Para> MetinSayisi(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return std::nullopt;
  return Para::fromVariant(v);
}

QString MetinSayiYaz(Para d, int decimals) {
  QString out = d.format(qMin(qMax(decimals, 0), Para::kDecimals));
  if (decimals > Para::kDecimals) out += QString(decimals - Para::kDecimals, QLatin1Char('0'));
  return out;
}

Para MetinTopla(Para a, Para b) { return a + b; }

Para MetinCikar(Para a, Para b) { return a - b; }

Para MetinIslem(Para a, QChar op, Para b) {
  switch (op.unicode()) {
    case '+': return MetinTopla(a, b);
    case '-': return MetinCikar(a, b);
    case '*': return a * b;
    case '/': return b.isZero() ? Para() : a / b;
    default: return Para();
  }
}
