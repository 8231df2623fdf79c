/*
 * Loads the [CRMSMS] keys in two groups, so a dialog can keep the first as read when it was made
 * and refresh the second at each use, while Oku takes both at once. The route choice then works on
 * the loaded values alone and reads no configuration. MesajYolu falls through to KrediYolu, so
 * outside SOAP a message and a credit query take the same route.
 */
#include "services/sms/SmsAyarlari.h"

#include "core/config/Config.h"
#include "core/sql/TextRoutines.h"

namespace {
const QString kCRMSMS = QStringLiteral("CRMSMS");
}

QString SmsAyarlari::VarsayilanMesajSablonu() {
  return QStringLiteral(
      "<SMS><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum>"
      "<mesaj><baslik>[KONU]</baslik><metin>[MESAJ]</metin><alicilar>[TELNO]</alicilar></mesaj></SMS>");
}

QString SmsAyarlari::VarsayilanKrediSablonu() {
  return QStringLiteral("<RAPOR><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum></RAPOR>");
}

int& SmsAyarlari::FormPostZamanAsimiMs() {
  // One value for the whole program, handed out by reference: assigning to it changes what later
  // reads pick up, not settings already copied.
  static int ms = 5000;
  return ms;
}

SmsAyarlari SmsAyarlari::Oku() {
  SmsAyarlari a;
  a.FormdaOkunanlariOku();
  a.KullanimdaOkunanlariOku();
  return a;
}

void SmsAyarlari::FormdaOkunanlariOku() {
  urlPostAktif = ConfigOku(kCRMSMS, QStringLiteral("URL Post SMS Aktif"), QStringLiteral("0")) == QLatin1String("1");
  xmlPostAktif = ConfigOku(kCRMSMS, QStringLiteral("XML Post SMS Aktif"), QStringLiteral("0")) == QLatin1String("1");
  // The provider's addresses are the installation's; none is built in.
  urlPostAdresi = ConfigOku(kCRMSMS, QStringLiteral("URL Post SMS Adresi"), QString()).trimmed();
  urlBakiyeAdresi = ConfigOku(kCRMSMS, QStringLiteral("URL Bakiye SMS Adresi"), QString()).trimmed();
  mesajSablonu = ConfigOku(kCRMSMS, QStringLiteral("SMS Mesaj XML Sablon"), VarsayilanMesajSablonu());
  krediSablonu = ConfigOku(kCRMSMS, QStringLiteral("SMS Get Kredit XML Sablon"), VarsayilanKrediSablonu());
}

void SmsAyarlari::KullanimdaOkunanlariOku() {
  firma = ConfigOku(kCRMSMS, QStringLiteral("SMS Firma"), QString()).trimmed();
  gatewayAdresi = ConfigOku(kCRMSMS, QStringLiteral("SMS Gateway Adresi"), QString()).trimmed();
  bool ok = false;
  const int ms = ConfigOku(kCRMSMS, QStringLiteral("SMS Zaman Asimi (ms)"), QStringLiteral("30000")).trimmed().toInt(&ok);
  // "1500" is kept; "abc" leaves ok false and "-5" fails ms > 0, so both give 30000.
  zamanAsimiMs = ok && ms > 0 ? ms : 30000;
  formPostZamanAsimiMs = FormPostZamanAsimiMs();
  adresYokMetni = DilCevir(QString::fromUtf8("SMS adresi ayarlanmamış: [%1] \"%2\""));
}

SmsYolu SmsAyarlari::MesajYolu() const {
  if (firma == QLatin1String("ttmesaj")) return SmsYolu::Soap;
  return KrediYolu();
}

SmsYolu SmsAyarlari::KrediYolu() const {
  // With both flags on, the form post wins.
  if (urlPostAktif) return SmsYolu::FormPost;
  if (xmlPostAktif) return SmsYolu::XmlSablon;
  return SmsYolu::Gateway;
}
