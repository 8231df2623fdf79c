/*
 * Builds request texts from plain values, escaping each value at the moment it is inserted. The
 * XML bodies and the template filler share SmsXmlMetni, while the form body uses percent-encoding
 * instead. Callers therefore pass raw values; one escaped beforehand would be escaped twice.
 */
#include "services/sms/SmsGovdeleri.h"

#include <QUrl>

QString SmsXmlMetni(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    // Each input character is handled once, so the "&" of an entity just written is not escaped
    // again.
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&apos;"); break;
      default: out += c;
    }
  }
  return out;
}

QString SmsSablonDoldur(const QString& sablon, const SmsDegerleri& degerler) {
  QString out;
  out.reserve(sablon.size() + 64);
  const QStringView s(sablon);
  qsizetype i = 0;
  while (i < s.size()) {
    bool replaced = false;
    if (s[i] == QLatin1Char('[')) {
      for (const auto& d : degerler) {
        // The first matching entry of the list wins. "<a>[MESAJ]</a>" with the value "A&B [PWD]"
        // becomes "<a>A&amp;B [PWD]</a>", because i moves only over the template. A "[" that
        // begins no listed placeholder is copied as it is.
        if (!d.first.isEmpty() && s.mid(i).startsWith(d.first, Qt::CaseSensitive)) {
          out += SmsXmlMetni(d.second);
          i += d.first.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += s[i++];
  }
  return out;
}

QString SmsGatewayMesaji(const QString& user, const QString& company, const QString& password,
                         const QString& message, const QString& number) {
  // The hyphen is always written: "ALI" with an empty company goes out as "ALI-".
  return QStringLiteral("<MainmsgBody><UserName>") + SmsXmlMetni(user + QLatin1Char('-') + company) +
         QStringLiteral("</UserName><PassWord>") + SmsXmlMetni(password) +
         QStringLiteral("</PassWord><Action>0</Action><Mesgbody>") + SmsXmlMetni(message) +
         QStringLiteral("</Mesgbody><Numbers>") + SmsXmlMetni(number) +
         QStringLiteral("</Numbers><Originator></Originator><SDate></SDate></MainmsgBody>");
}

QString SmsGatewayKredisi(const QString& user, const QString& company, const QString& password) {
  return QStringLiteral("<MainReportRoot><UserName>") + SmsXmlMetni(user + QLatin1Char('-') + company) +
         QStringLiteral("</UserName><PassWord>") + SmsXmlMetni(password) +
         QStringLiteral("</PassWord><Action>4</Action></MainReportRoot>");
}

QByteArray SmsFormGovdesi(const SmsDegerleri& params) {
  QByteArray out;
  for (const auto& p : params) {
    // Each pair adds at least "=", so out is empty only before the first one. user "a b" and mesaj
    // "1&2" give "user=a%20b&mesaj=1%262".
    if (!out.isEmpty()) out += '&';
    out += QUrl::toPercentEncoding(p.first) + '=' + QUrl::toPercentEncoding(p.second);
  }
  return out;
}
