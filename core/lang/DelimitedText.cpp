/*
 * Writes a string list as one delimited text and reads it back. Join quotes just the items that
 * need it; Split walks the text once with the index p, taking one item per round and then stepping
 * over the delimiter.
 */
#include "core/lang/DelimitedText.h"

namespace DelimitedText {

namespace {
const QChar kQuote = QLatin1Char('"');
bool needsQuotes(const QString& s, QChar delimiter) {
  for (QChar c : s)
    if (c.unicode() <= ' ' || c == kQuote || c == delimiter) return true;
  return false;
}
bool blank(QChar c) { return c.unicode() >= 1 && c.unicode() <= ' '; }
}  // namespace

QString Join(const QStringList& items, QChar delimiter) {
  // An empty text splits into no items, so a single empty item is written as a pair of quotes to
  // survive the way back.
  if (items.size() == 1 && items.first().isEmpty()) return QString(2, kQuote);
  QStringList out;
  out.reserve(items.size());
  for (const QString& s : items) {
    if (!needsQuotes(s, delimiter)) {
      out << s;
      continue;
    }
    QString q = s;
    q.replace(kQuote, QStringLiteral("\"\""));
    out << kQuote + q + kQuote;
  }
  return out.join(delimiter);
}

QStringList Split(const QString& text, bool strict, QChar delimiter) {
  QStringList out;
  const qsizetype n = text.size();
  qsizetype p = 0;
  if (!strict)
    while (p < n && blank(text[p])) ++p;
  while (p < n) {
    QString item;
    if (text[p] == kQuote) {
      ++p;
      while (p < n) {
        if (text[p] == kQuote) {
          // A doubled quote stands for one quote and the item goes on: "a""b" is read as a"b.
          if (p + 1 < n && text[p + 1] == kQuote) {
            item += kQuote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      // For "a b,c" strict gives "a b" and "c"; otherwise the blank also ends an item, giving "a",
      // "b" and "c".
      const qsizetype start = p;
      while (p < n && text[p] != delimiter && (strict || text[p].unicode() > ' ')) ++p;
      item = text.mid(start, p - start);
    }
    out << item;
    if (!strict)
      while (p < n && blank(text[p])) ++p;
    if (p < n && text[p] == delimiter) {
      // A delimiter at the very end still announces an item: "a," gives "a" and an empty one,
      // which the loop would not reach.
      if (p + 1 == n) out << QString();
      ++p;
      if (!strict)
        while (p < n && blank(text[p])) ++p;
    }
  }
  return out;
}

}  // namespace DelimitedText
