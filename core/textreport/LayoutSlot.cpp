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

namespace {

// The fitted value's characters written from w on (width of them).
void sigdir(char16_t* w, QStringView value, int width, THiza hiza) {
  const int n = int(qMin<qsizetype>(value.size(), width));
  const int free = width - n;
  const int front = hiza == THiza::Sag ? free : hiza == THiza::Orta ? (free + 1) / 2 : 0;
  char16_t* p = w;
  for (int k = 0; k < front; ++k) *p++ = u' ';
  const char16_t* u = reinterpret_cast<const char16_t*>(value.data());
  for (int k = 0; k < n; ++k) {
    const char16_t c = u[k];
    *p++ = c == u'[' || c == u']' ? u' ' : c;
  }
  for (int k = front + n; k < width; ++k) *p++ = u' ';
}

}  // namespace

QString YuvayaSigdir(QString value, int width, THiza hiza) {
  // A text made once at its width, the value not copied first; no width keeps it whole.
  if (width < 0) width = int(value.size());
  QString out(width, Qt::Uninitialized);
  sigdir(reinterpret_cast<char16_t*>(out.data()), value, width, hiza);
  return out;
}

void YuvayaYaz(QString& line, qsizetype at, int width, QStringView value, THiza hiza) {
  if (width < 0 || at < 0 || at + width > line.size()) {
    line.replace(at, width, YuvayaSigdir(value.toString(), width, hiza));
    return;
  }
  sigdir(reinterpret_cast<char16_t*>(line.data()) + at, value, width, hiza);
}
