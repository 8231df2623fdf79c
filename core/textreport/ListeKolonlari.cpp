#include "core/textreport/ListeKolonlari.h"

#include <algorithm>

namespace {
constexpr int kBantSiniri = 1000;
}

QStringList ListeKolonSatirlari(const QList<TSRKolon>& columns, bool turkish) {
  QString captions, dashes, bant;
  bool full = false;
  for (const TSRKolon& c : columns) {
    QString name = c.FieldName;
    if (c.Numeric) name.prepend(turkish ? QLatin1Char('>') : QLatin1Char('|'));
    int w = std::max(c.Width / 8, int(name.size()) + 2);
    const QString up = c.FieldName.toUpper();
    if (up == QLatin1String("TARIH") || up == QString::fromUtf8("TARİH")) w = std::max(w, 10);
    captions += QLatin1Char(' ') + c.Caption.leftJustified(w, QLatin1Char(' '), true);
    dashes += QLatin1Char(' ') + QString(w, QLatin1Char('-'));
    const QString slot = QLatin1Char('[') + name.leftJustified(w - 2, QLatin1Char(' ')) + QLatin1Char(']');
    const QString next = bant.isEmpty() ? slot : bant + QLatin1Char(' ') + slot;
    if (full || next.size() > kBantSiniri) {
      full = true;
      continue;
    }
    bant = next;
  }
  return {captions, dashes, QLatin1Char('{') + bant + QLatin1Char('}')};
}
