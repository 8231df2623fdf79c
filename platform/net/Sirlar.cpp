/*
 * Masks secrets in a text in two passes. The first turns each secret into a regular expression,
 * built character by character from the spellings an echo may use, and replaces its matches; the
 * second decodes whatever looks like base64 and masks the tokens that hold a secret's bytes. Both
 * work from one list without duplicates or short entries, and only the compiled token pattern is
 * kept between calls.
 */
#include "platform/net/Sirlar.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <algorithm>

namespace Net {
namespace {

constexpr qsizetype kEnKisaSir = 3;

// Hex digits that match in either case.
QString onaltilik(uint value, int width) {
  QString out;
  for (const QChar c : QString::number(value, 16).rightJustified(width, QLatin1Char('0'))) {
    // 0xE7 with width 2 gives [eE]7.
    if (c.isLetter()) out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    else out += c;
  }
  return out;
}

// Every way one character of a secret may stand in an echoed text.
QString karakterDeseni(char32_t cp) {
  QStringList alt;
  const QString ch = QString::fromUcs4(&cp, 1);
  alt << QRegularExpression::escape(ch);
  // XML and HTML.
  switch (cp) {
    case U'&': alt << QStringLiteral("&amp;"); break;
    case U'<': alt << QStringLiteral("&lt;"); break;
    case U'>': alt << QStringLiteral("&gt;"); break;
    case U'"': alt << QStringLiteral("&quot;"); break;
    case U'\'': alt << QStringLiteral("&apos;"); break;
    default: break;
  }
  // Leading zeros are allowed, so &#38;, &#038; and &#x26; all match an ampersand.
  alt << QStringLiteral("&#0*%1;").arg(uint(cp)) << QStringLiteral("&#[xX]0*%1;").arg(onaltilik(uint(cp), 1));
  // Percent-encoded UTF-8; a form body writes a blank as "+".
  QString pct;
  // U+00E7 is C3 A7 in UTF-8 and becomes %[cC]3%[aA]7.
  for (const char b : ch.toUtf8()) pct += QLatin1Char('%') + onaltilik(uchar(b), 2);
  alt << pct;
  if (cp == U' ') alt << QStringLiteral("\\+");
  // JSON.
  QString json;
  // JSON escapes UTF-16 units, so a character beyond U+FFFF needs two escapes, its surrogate pair.
  for (const QChar u : ch) json += QStringLiteral("\\\\u") + onaltilik(u.unicode(), 4);
  alt << json;
  if (cp == U'"' || cp == U'\\' || cp == U'/') alt << QStringLiteral("\\\\") + QRegularExpression::escape(ch);
  // The group confines the alternatives to this one character; sirDeseni can then simply join the
  // groups, and mixed spellings match.
  return QStringLiteral("(?:") + alt.join(QLatin1Char('|')) + QLatin1Char(')');
}

QRegularExpression sirDeseni(const QString& secret) {
  QString p;
  for (const char32_t cp : secret.toUcs4()) p += karakterDeseni(cp);
  return QRegularExpression(p);
}

// Does a base64 token carry the secret's bytes, whatever the alignment?
bool base64Tasiyor(QStringView token, const QByteArray& secret) {
  // Four base64 characters carry three bytes, and text glued to the front of a token shifts those
  // groups; dropping zero to three characters tries each alignment. Fewer than four characters
  // cannot hold a secret of kEnKisaSir characters.
  for (qsizetype off = 0; off < 4 && token.size() - off >= 4; ++off) {
    const QByteArray t = token.mid(off).toLatin1();
    if (QByteArray::fromBase64(t).contains(secret)) return true;
    if (QByteArray::fromBase64(t, QByteArray::Base64UrlEncoding).contains(secret)) return true;
  }
  return false;
}

QString base64Temizle(const QString& text, const QList<QByteArray>& secrets) {
  static const QRegularExpression token(QStringLiteral("[A-Za-z0-9+/_-]{4,}={0,2}"));
  QList<QPair<qsizetype, qsizetype>> spans;
  for (auto it = token.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    for (const QByteArray& s : secrets) {
      if (base64Tasiyor(m.capturedView(), s)) {
        spans << qMakePair(m.capturedStart(), m.capturedLength());
        // One span per token, even if it holds several secrets, or the replacement below would hit
        // it twice.
        break;
      }
    }
  }
  QString out = text;
  // From the back, since a mask of another length than its token would shift the offsets after it.
  for (auto i = spans.size() - 1; i >= 0; --i) out.replace(spans[i].first, spans[i].second, QLatin1String(kSirMaskesi));
  return out;
}

}  // namespace

QString sirlariTemizle(const QString& text, const QStringList& secrets) {
  QStringList list;
  for (const QString& s : secrets)
    if (s.size() >= kEnKisaSir && !list.contains(s)) list << s;
  if (list.isEmpty() || text.isEmpty()) return text;
  // The longest first: a secret that holds another goes whole.
  std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  QString out = text;
  QList<QByteArray> bytes;
  for (const QString& s : list) {
    out.replace(sirDeseni(s), QLatin1String(kSirMaskesi));
    bytes << s.toUtf8();
  }
  return base64Temizle(out, bytes);
}

}  // namespace Net
