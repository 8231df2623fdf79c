/*
 * Fills an XML template with account and message values, posts it and judges the outcome from the
 * text of the reply. Sending and the credit query both go through postXml, which takes two
 * renderings of one template: the real one for the wire and one with the mask in the password's
 * place for the log. The send then asks XmlHataMetni whether the reply holds an error text, while
 * the credit query hands the reply on as it is.
 */
#include "services/sms/SmsXmlSablonTasimasi.h"

#include <QRegularExpression>

#include "core/config/Config.h"
#include "platform/os/Clock.h"
#include "platform/ui/Errors.h"
#include "services/sms/SmsGovdeleri.h"
#include "services/sms/SmsGunlugu.h"

SmsSonucu SmsXmlSablonTasimasi::gonder(const SmsMesaji& mesaj) {
  const QString address = ayarliAdres("URL Post SMS Adresi", ayarlar().urlPostAdresi);
  // Takes the password as its one argument so that the posted text and the logged text come from
  // the same value list and differ in nothing else.
  auto degerler = [&](const QString& pw) {
    return SmsDegerleri{{QString::fromLatin1(SmsKullaniciYeri), hesap().kullanici},
                        {QString::fromLatin1(SmsSifreYeri), pw},
                        {QString::fromLatin1(SmsKonuYeri), hesap().sirket},
                        {QString::fromLatin1(SmsMesajYeri), mesaj.metin},
                        {QString::fromLatin1(SmsNumaraYeri), mesaj.numara}};
  };
  const QString& sablon = ayarlar().mesajSablonu;
  const QString reply = postXml(SmsSablonDoldur(sablon, degerler(hesap().sifre)), address,
                                SmsSablonDoldur(sablon, degerler(QString::fromLatin1(SmsSifreMaskesi))));
  SmsSonucu s;
  // A status outside 200-299 has already raised in postXml, so what is judged here is the body of
  // an accepted request. A reply without a filled error element counts as sent.
  s.gonderildi = XmlHataMetni(reply).isEmpty();
  s.ayrinti = reply;
  return s;
}

SmsKredisi SmsXmlSablonTasimasi::krediSor() {
  const QString address = ayarliAdres("URL Bakiye SMS Adresi", ayarlar().urlBakiyeAdresi);
  const SmsDegerleri v = {{QString::fromLatin1(SmsKullaniciYeri), hesap().kullanici},
                          {QString::fromLatin1(SmsSifreYeri), hesap().sifre}};
  const SmsDegerleri logV = {{QString::fromLatin1(SmsKullaniciYeri), hesap().kullanici},
                             {QString::fromLatin1(SmsSifreYeri), QString::fromLatin1(SmsSifreMaskesi)}};
  const QString& sablon = ayarlar().krediSablonu;
  SmsKredisi k;
  // The whole reply becomes the credit text; no error element is looked for here.
  k.kredi = postXml(SmsSablonDoldur(sablon, v), address, SmsSablonDoldur(sablon, logV));
  return k;
}

QString SmsXmlSablonTasimasi::postXml(const QString& xml, const QString& address, const QString& logXml) {
  // Taken once, so that a call running over midnight keeps its request and its reply in the same
  // day's log.
  const QString log = SmsXmlGunlukAdi(Clock::today());
  // Written before the network is touched: a call that fails or hangs still leaves its request in
  // the log.
  AksiyonKaydet(log, QStringLiteral("Gönderilen :") + logXml);
  int status = 0;
  QByteArray data;
  try {
    data = istek(address, "POST", xml.toUtf8(), {{"Content-Type", "text/xml; charset=utf-8"}}, ayarlar().zamanAsimiMs,
                 &status);
  } catch (const EError& e) {
    const QString why = temiz(e.message());
    AksiyonKaydet(log, QString::fromUtf8("Sms Sonuç:") + why);
    throw EError(QLatin1Char('<') + address + QStringLiteral("> Sayfa Açılamadı.") + why);
  }
  const QString reply = temiz(QString::fromUtf8(data));
  AksiyonKaydet(log, QString::fromUtf8("Sms Sonuç:") + reply);
  // Checked after the reply is logged, so the body of an HTTP error can be read in the log while
  // the raised text names just the status, such as "HTTP 404".
  if (status < 200 || status > 299)
    throw EError(QLatin1Char('<') + address + QStringLiteral("> Sayfa Açılamadı.") + QStringLiteral("HTTP %1").arg(status));
  return reply;
}

// The pattern accepts blanks inside the tags and, lacking a closing tag, takes the text up to the
// end of the reply. Its lookahead keeps a longer name such as "<hatalar>" from matching. For
// "<hata kod='3'>Red</hata>" group 1 is " kod='3'" and group 2, the answer, is "Red".
QString SmsXmlSablonTasimasi::XmlHataMetni(const QString& reply) {
  // An element may carry attributes; "<hata/>" and an empty one hold no error.
  static const QRegularExpression hata(QStringLiteral("<\\s*hata(?=[\\s/>])([^>]*)>(.*?)(?:<\\s*/\\s*hata\\s*>|$)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  for (auto it = hata.globalMatch(reply); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // In a self-closed tag the slash ends up in group 1, and group 2 then holds whatever follows
    // the tag, which is no error text.
    if (m.captured(1).trimmed().endsWith(QLatin1Char('/'))) continue;
    const QString text = m.captured(2).trimmed();
    if (!text.isEmpty()) return text;
  }
  return {};
}
