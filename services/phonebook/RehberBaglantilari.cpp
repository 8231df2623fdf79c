/*
 * Turns stored text into QUrl values for opening, or into an invalid QUrl with a reason. A web
 * value is trimmed, completed with a scheme, parsed strictly and then checked; mail addresses are
 * checked one by one before they are joined. Both paths end in the same host check.
 */
#include "services/phonebook/RehberBaglantilari.h"

#include <QRegularExpression>

namespace {

// Dot-separated labels with hyphens only inside: "a-b.com." passes, "-a.com", "a..b" and an empty
// host fail. The second pattern is for IPv6, which QUrl::host() returns without brackets.
bool hostGecerli(const QString& host) {
  static const QRegularExpression name(QStringLiteral("^[\\p{L}\\p{N}]([\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?"
                                                      "(\\.[\\p{L}\\p{N}]([\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?)*\\.?$"));
  static const QRegularExpression ip6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
  return name.match(host).hasMatch() || (host.contains(QLatin1Char(':')) && ip6.match(host).hasMatch());
}

void neden(QString* why, const QString& text) {
  if (why) *why = text;
}

}  // namespace

QUrl RehberWebAdresi(const QString& value, QString* why) {
  QString text = value.trimmed();
  if (text.isEmpty()) {
    neden(why, QString::fromUtf8("Web adresi boş."));
    return {};
  }
  static const QRegularExpression ws(QStringLiteral("[\\s\\x00-\\x1f\\x7f]"));
  if (text.contains(ws)) {
    neden(why, QString::fromUtf8("Web adresinde boşluk ya da satır sonu olamaz: ") + text);
    return {};
  }
  // "host:8080/x" names a port, not a scheme.
  static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
  const QRegularExpressionMatch m = scheme.match(text);
  // "localhost:8080/x" gets the prefix here, while "file:/x" keeps its own scheme and is refused
  // below.
  if (!m.hasMatch()) text = QStringLiteral("http://") + text;
  const QUrl url(text, QUrl::StrictMode);
  const QString s = url.scheme().toLower();
  if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || !hostGecerli(url.host())) {
    neden(why, QString::fromUtf8("Yalnız http ya da https web adresleri açılır: ") + value.trimmed());
    return {};
  }
  return url;
}

bool RehberEpostaGecerli(const QString& address) {
  static const QRegularExpression bad(QStringLiteral("[?&,;%<>\"'()\\[\\]\\\\\\s\\x00-\\x1f\\x7f]"));
  if (address.isEmpty() || address.contains(bad)) return false;
  const qsizetype at = address.indexOf(QLatin1Char('@'));
  // With no "@" the index is -1 and with "@b" it is 0, so both fail; "a@" fails because nothing
  // follows.
  return at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at < address.size() - 1 &&
         hostGecerli(address.mid(at + 1));
}

QUrl RehberMailAdresi(const QStringList& addresses, const QString& body, QString* why) {
  QList<QByteArray> parts;
  for (const QString& a : addresses) {
    if (!RehberEpostaGecerli(a)) {
      neden(why, QString::fromUtf8("Geçersiz e-posta adresi: ") + a);
      return {};
    }
    parts << QUrl::toPercentEncoding(a, "@!$*+-._~");
  }
  QByteArray encoded = "mailto:" + parts.join(',');
  // The body is encoded whole, "+" and "&" included, so it never adds a parameter.
  if (!body.isEmpty()) encoded += "?body=" + QUrl::toPercentEncoding(body);
  const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
  if (!url.isValid()) neden(why, QString::fromUtf8("E-posta adresi kurulamadı."));
  return url;
}
