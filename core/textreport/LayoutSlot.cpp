#include "core/textreport/LayoutSlot.h"

QString TYuva::adi(int markLength) const {
  QString s = sade.mid(markLength);
  for (qsizetype k = s.indexOf(QLatin1Char(':')); k >= 0; k = s.indexOf(QLatin1Char(':'), k)) s.remove(k, 2);
  return s;
}

QList<TYuva> YuvalariBul(const QString& line) {
  QList<TYuva> out;
  qsizetype from = 0;
  while (true) {
    const qsizetype a = line.indexOf(QLatin1Char('['), from);
    if (a < 0) break;
    const qsizetype b = line.indexOf(QLatin1Char(']'), a + 1);
    if (b < 0) break;
    TYuva y;
    y.bas = int(a);
    y.genislik = int(b - a + 1);
    y.ic = line.mid(a + 1, b - a - 1);
    y.c1 = y.ic.size() > 0 ? y.ic.at(0) : QLatin1Char(' ');
    y.c2 = y.ic.size() > 1 ? y.ic.at(1) : QLatin1Char(' ');
    y.c3 = y.ic.size() > 2 ? y.ic.at(2) : QLatin1Char(' ');
    QString s;
    s.reserve(y.ic.size());
    for (QChar ch : y.ic)
      if (ch != QLatin1Char(' ')) s += ch;
    y.carpM = s.contains(QLatin1String("*M"));
    y.bolM = s.contains(QLatin1String("/M"));
    s.remove(QLatin1String("*M"));
    s.remove(QLatin1String("/M"));
    y.sade = s;
    out << y;
    from = b + 1;
  }
  return out;
}

QString YuvayaSigdir(QString value, int width, THiza hiza) {
  for (QChar& ch : value)
    if (ch == QLatin1Char('[') || ch == QLatin1Char(']')) ch = QLatin1Char(' ');
  if (value.size() >= width) return value.left(width);
  const int free = width - int(value.size());
  switch (hiza) {
    case THiza::Sag: return QString(free, QLatin1Char(' ')) + value;
    case THiza::Orta: {
      const int front = (free + 1) / 2;
      return QString(front, QLatin1Char(' ')) + value + QString(free - front, QLatin1Char(' '));
    }
    case THiza::Sol: break;
  }
  return value + QString(free, QLatin1Char(' '));
}
