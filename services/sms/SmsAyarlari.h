#pragma once
// The settings of the SMS transports, read from CONFIG on the user-interface thread and
// handed to a transport as a value. Which transport a message and a credit query take is
// decided here, once.
#include <QString>

enum class SmsYolu { Soap, FormPost, XmlSablon, Gateway };

struct SmsAyarlari {
  // Read when the dialog is made.
  bool urlPostAktif = false;  // [CRMSMS] "URL Post SMS Aktif" = "1"
  bool xmlPostAktif = false;  // [CRMSMS] "XML Post SMS Aktif" = "1"
  QString urlPostAdresi;      // form post and XML message post
  QString urlBakiyeAdresi;    // XML credit query
  QString mesajSablonu = VarsayilanMesajSablonu();
  QString krediSablonu = VarsayilanKrediSablonu();
  // Read at each use.
  QString firma;          // [CRMSMS] "SMS Firma"; "ttmesaj" selects the SOAP provider
  QString gatewayAdresi;  // [CRMSMS] "SMS Gateway Adresi"
  int zamanAsimiMs = 30000;                        // [CRMSMS] "SMS Zaman Asimi (ms)"
  int formPostZamanAsimiMs = FormPostZamanAsimiMs();  // the form post's read time-out
  // The text raised for an address not set, with %1 the section and %2 the key (translated
  // where read, so a worker thread needs no dictionary).
  QString adresYokMetni = QString::fromUtf8("SMS adresi ayarlanmamış: [%1] \"%2\"");

  // Every setting.
  static SmsAyarlari Oku();
  void FormdaOkunanlariOku();
  void KullanimdaOkunanlariOku();

  // A message: SOAP when "SMS Firma" is "ttmesaj", else the form post, the XML template or
  // the gateway by the two flags. The credit query has no SOAP variant.
  SmsYolu MesajYolu() const;
  SmsYolu KrediYolu() const;

  static QString VarsayilanMesajSablonu();
  static QString VarsayilanKrediSablonu();
  // The form post's read time-out (5000 ms).
  static int& FormPostZamanAsimiMs();
};
