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

namespace {

bool isOneOf(const QString& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (key == QLatin1String(k)) return true;
  return false;
}

// The parts whose key is not one of keys, joined again with ';'.
QString without(const QString& text, const QList<Part>& ps, std::initializer_list<const char*> keys) {
  QStringList kept;
  for (const Part& p : ps) {
    if (isOneOf(p.key, keys)) continue;
    QString piece = text.mid(p.from, p.to - p.from);
    if (piece.endsWith(QLatin1Char(';'))) piece.chop(1);
    if (!piece.trimmed().isEmpty()) kept << piece;
  }
  return kept.join(QLatin1Char(';'));
}

const std::initializer_list<const char*> kSifre = {"PASSWORD", "PWD"};
const std::initializer_list<const char*> kKimlik = {"USER ID", "UID", "USER", "PASSWORD", "PWD", "INTEGRATED SECURITY",
                                                    "TRUSTED_CONNECTION"};
const std::initializer_list<const char*> kUygulamaEki = {"APPLICATION NAME", "WORKSTATION ID"};

}  // namespace

QString UygulamaEkiOlmadan(const QString& text) {
  QList<Part> ps;
  if (!parts(text, ps)) return text;
  QString out = without(text, ps, kUygulamaEki);
  return out;
}

QString KimlikBilgileriyle(const QString& storedIn, const QString& running) {
  const QString stored = UygulamaEkiOlmadan(storedIn);
  QList<Part> sp;
  if (!parts(stored, sp)) return stored;
  if (ConnectionString::translate(stored).kind == DriverSettings::Sqlite) return stored;
  for (const Part& p : sp)
    if (isOneOf(p.key, kSifre)) return stored;
  QList<Part> rp;
  if (!parts(running, rp)) return stored;
  QStringList credentials;
  for (const Part& p : rp) {
    if (!isOneOf(p.key, kKimlik)) continue;
    QString piece = running.mid(p.from, p.to - p.from);
    if (piece.endsWith(QLatin1Char(';'))) piece.chop(1);
    credentials << piece.trimmed();
  }
  // A running connection without credentials of its own (a file) has none to give.
  if (credentials.isEmpty()) return stored;
  QString out = without(stored, sp, kKimlik);
  for (const QString& c : credentials) out += QLatin1Char(';') + c;
  return out;
}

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
