#include "core/setup/BaglantiMetni.h"

#include <QList>

#include "core/data/ConnectionString.h"

namespace {

struct Part {
  int from;
  int to;  // past the part's ';' when it has one
  QString key;
};

// The "key=value;" parts of a string; values may be quoted with "...", '...' (the quote
// doubled inside) or {...} ("}}" inside), as ConnectionString reads them. false when a
// quote is not closed.
bool parts(const QString& s, QList<Part>& out) {
  int i = 0;
  const int n = int(s.size());
  while (i < n) {
    const int from = i;
    const int eq = int(s.indexOf(QLatin1Char('='), i));
    const int semi = int(s.indexOf(QLatin1Char(';'), i));
    if (eq < 0 || (semi >= 0 && semi < eq)) {
      // A part without a value ("x;" or a trailing text).
      i = semi < 0 ? n : semi + 1;
      out.append({from, i, s.mid(from, (semi < 0 ? n : semi) - from).trimmed().toUpper()});
      continue;
    }
    const QString key = s.mid(from, eq - from).trimmed().toUpper();
    i = eq + 1;
    while (i < n && s[i] == QLatin1Char(' ')) ++i;
    if (i < n && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\'') || s[i] == QLatin1Char('{'))) {
      const QChar close = s[i] == QLatin1Char('{') ? QLatin1Char('}') : s[i];
      ++i;
      for (;;) {
        if (i >= n) return false;
        if (s[i] == close) {
          if (i + 1 < n && s[i + 1] == close) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
    }
    const int end = int(s.indexOf(QLatin1Char(';'), i));
    i = end < 0 ? n : end + 1;
    out.append({from, i, key});
  }
  return true;
}

}  // namespace

QString SifresizBaglantiCumlesi(const QString& text) {
  QList<Part> ps;
  if (!parts(text, ps)) return ConnectionString::masked(text);
  QString out;
  for (const Part& p : ps) {
    if (p.key == QLatin1String("PASSWORD") || p.key == QLatin1String("PWD")) continue;
    out += text.mid(p.from, p.to - p.from);
  }
  if (out.endsWith(QLatin1Char(';')) && !text.endsWith(QLatin1Char(';'))) out.chop(1);
  return out;
}
