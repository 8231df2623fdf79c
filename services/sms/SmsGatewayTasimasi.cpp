/*
 * Sends one XML body per request and sorts the reply into a code, an empty reply or content. The
 * message and the credit query differ only in the body they build and share istek for the
 * exchange; the credit query then splits the content into lines. The step text set by adimla must
 * be current before each operation that can fail, because the errors raised here begin with it.
 */
#include "services/sms/SmsGatewayTasimasi.h"

#include <QStringList>

#include "platform/ui/Errors.h"
#include "services/sms/SmsGovdeleri.h"

SmsSonucu SmsGatewayTasimasi::gonder(const SmsMesaji& mesaj) {
  return istek(SmsGatewayMesaji(hesap().kullanici, hesap().sirket, hesap().sifre, mesaj.metin, mesaj.numara));
}

SmsKredisi SmsGatewayTasimasi::krediSor() {
  SmsKredisi k;
  k.originatorlu = true;
  adimla(QString::fromUtf8("Sunucudan bilgi alınamıyor. (393)"));
  const SmsSonucu s = istek(SmsGatewayKredisi(hesap().kullanici, hesap().sirket, hesap().sifre));
  k.kod = s.kod;
  k.kodMetni = s.kodMetni;
  // A refusal carries its code, an empty reply neither code nor credit; hata stays empty in both
  // cases.
  if (!s.gonderildi) return k;
  adimla(QString::fromUtf8("Rapor bilgisi işlenemiyor. (397)"));
  QStringList parts = s.ayrinti.split(QLatin1Char('\n'));
  for (QString& p : parts)
    if (p.endsWith(QLatin1Char('\r'))) p.chop(1);
  // "250\r\nFIRMA\r\nABC" gives credit "250" and the one originator "FIRMA"; "ABC" has no line
  // feed after it and is dropped. "250\r\n" splits into "250" and an empty last part, so the list
  // stays empty and hata is set.
  k.kredi = parts.value(0);
  // Only parts that end with a line feed are originators: the last part never is.
  for (int i = 1; i + 1 < parts.size(); ++i) k.originatorler << parts[i];
  if (k.originatorler.isEmpty()) k.hata = adim();
  return k;
}

SmsSonucu SmsGatewayTasimasi::istek(const QString& body) {
  adimla(QString::fromUtf8("İstek nesnesi oluşturulamadı. (281)"));
  const QString url = ayarliAdres("SMS Gateway Adresi", ayarlar().gatewayAdresi);
  adimla(QString::fromUtf8("HTTP isteği yapılamadı. (283)"));
  adimla(QString::fromUtf8("Sorgu bilgisi gönderilemedi. (285)"));
  int status = 0;
  QByteArray data;
  try {
    // The qualification is needed: the one-argument istek of this class hides the base's.
    data = SmsTasimasi::istek(url, "GET", body.toUtf8(), {{"Content-Type", "text/xml; charset=utf-8"}},
                              ayarlar().zamanAsimiMs, &status);
  } catch (const EError& e) {
    throw EError(adim() + QLatin1Char('\n') + temiz(e.message()));
  }
  adimla(QString::fromUtf8("Dönüş bilgisi alınamadı. (287)"));
  if (status < 200 || status > 299) throw EError(adim() + QStringLiteral("\nHTTP %1").arg(status));
  const QString reply = temiz(QString::fromUtf8(data));
  SmsSonucu s;
  const QString code = KodMetni(reply);
  // Tested before the reply counts as sent, since a refusal also arrives with a 2xx status.
  if (!code.isEmpty()) {
    s.kod = reply.trimmed();
    s.kodMetni = code;
    s.ayrinti = s.kod + QLatin1Char(' ') + code;
    return s;
  }
  if (reply.trimmed().isEmpty()) {
    s.ayrinti = QString::fromUtf8("boş cevap");
    return s;
  }
  // Whole: the credit reply's line feeds carry the originators.
  s.gonderildi = true;
  s.ayrinti = reply;
  return s;
}

QString SmsGatewayTasimasi::KodMetni(const QString& reply) {
  // The position is the code: entry n - 1 belongs to code n, so new texts go at the end and the
  // upper bound below grows with them.
  static const char* const kMetinler[] = {
      "Hatalı Kullanıcı Adı/Parola",
      "Yetersiz kredi",
      "Tanımsız Action değeri",
      "Gelen XML Yok",
      "XML Düğümü eksik ve ya hatalı",
      "Tanımsız Originator",
      "MsgId yok",
      "Verilen tarihlerde gönderilmiş rapor yok",
      "Tarih alanları boş hatalı",
      "SMS gönderilemedi",
      "Tanımlanamayan hata!!!",
      "Admin yetkisiyle ulaşılan bir alana Adminden başkası ulaşmaya çalıştı",
      "Rapor istenen User yok",
      "Eksik bilgi girişi.Yeni User oluşturulamadı",
      "Eklenmeye çalışılan User mevcut",
      "User başarıyla eklendi",
  };
  const QString r = reply.trimmed();
  if (r.size() != 2 || !r[0].isDigit() || !r[1].isDigit()) return {};
  const int n = r.toInt();
  // "07" gives 7 and so "MsgId yok"; "00" and "17" fall outside the range and count as an ordinary
  // reply, as does "250" with its three digits.
  return n >= 1 && n <= 16 ? QString::fromUtf8(kMetinler[n - 1]) : QString();
}
