#include "core/textreport/PrinterCodes.h"

QString YaziciKomutuHataMetni() {
  return QString::fromUtf8("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı");
}

QString YaziciKomutlariniCevir(const QString& line, bool* bad) {
  QString s = line;
  qsizetype from = 0;
  while (true) {
    const qsizetype a = s.indexOf(QLatin1Char('<'), from);
    if (a < 0) break;
    const qsizetype b = s.indexOf(QLatin1Char('>'), a + 1);
    if (b < 0) break;
    QString digits;
    for (qsizetype k = a + 1; k < b; ++k)
      if (s.at(k) != QLatin1Char(' ')) digits += s.at(k);
    QString codes;
    for (qsizetype k = 0; k + 3 <= digits.size() || k < digits.size(); k += 3) {
      bool ok = false;
      const int code = digits.mid(k, 3).toInt(&ok);
      if (!ok || digits.mid(k, 3).size() != 3 || code < 0 || code > 255) {
        if (bad) *bad = true;
        break;
      }
      codes += QChar(code);
    }
    const qsizetype width = b - a + 1;
    s.replace(a, width, codes + QString(width - codes.size(), QLatin1Char(' ')));
    from = a + width;
  }
  return s;
}
