/*
 * Posts a message or a credit query to one and the same address, told apart by "apiNo", and hands
 * back the reply text uninterpreted. Both operations go through post, which turns a transport
 * failure or a status outside 200-299 into an EError, so a result exists only after a 2xx answer.
 */
#include "services/sms/SmsFormPostTasimasi.h"

#include "platform/ui/Errors.h"

SmsSonucu SmsFormPostTasimasi::gonder(const SmsMesaji& mesaj) {
  const QString reply = post({{QStringLiteral("apiNo"), QStringLiteral("1")},
                              {QStringLiteral("user"), hesap().kullanici},
                              {QStringLiteral("pass"), hesap().sifre},
                              {QStringLiteral("mesaj"), mesaj.metin},
                              {QStringLiteral("numaralar"), mesaj.numara},
                              {QStringLiteral("baslik"), hesap().originator}});
  SmsSonucu s;
  s.gonderildi = true;
  s.ayrinti = reply;
  return s;
}

SmsKredisi SmsFormPostTasimasi::krediSor() {
  SmsKredisi k;
  k.kredi = post({{QStringLiteral("apiNo"), QStringLiteral("2")},
                  {QStringLiteral("user"), hesap().kullanici},
                  {QStringLiteral("pass"), hesap().sifre}});
  return k;
}

QString SmsFormPostTasimasi::post(const SmsDegerleri& params) {
  // Outside the try, so a missing address raises its own text without the "Sayfa Açılamadı."
  // wrapping.
  const QString url = ayarliAdres("URL Post SMS Adresi", ayarlar().urlPostAdresi);
  int status = 0;
  QByteArray data;
  try {
    data = istek(url, "POST", SmsFormGovdesi(params),
                 {{"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"},
                  {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                  {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}},
                 ayarlar().formPostZamanAsimiMs, &status);
  } catch (const EError& e) {
    throw EError(QLatin1Char('<') + url + QStringLiteral("> Sayfa Açılamadı.") + temiz(e.message()));
  }
  // Checked after the try block, so this error is not caught above and wrapped a second time.
  if (status < 200 || status > 299)
    throw EError(QLatin1Char('<') + url + QStringLiteral("> Sayfa Açılamadı.") + QStringLiteral("HTTP %1").arg(status));
  // A provider may echo the account back, so the password is taken out before the reply is logged
  // or shown.
  return temiz(QString::fromUtf8(data));
}
