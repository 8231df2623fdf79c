#pragma once
// One way of handing an SMS to a provider. A transport takes the settings and the account
// as values and reads no window, so it runs on a worker thread (the dialog runs it through
// IsiCalistir) or with no dialog at all. The password goes only where the provider reads
// it; every text that came from the provider passes Net::sirlariTemizle first.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <memory>

#include "services/sms/SmsAyarlari.h"
#include "services/sms/SmsMesaji.h"

class SmsTasimasi {
 public:
  SmsTasimasi(SmsAyarlari ayarlar, SmsHesabi hesap);
  virtual ~SmsTasimasi();
  SmsTasimasi(const SmsTasimasi&) = delete;
  SmsTasimasi& operator=(const SmsTasimasi&) = delete;

  // Sends one message; raises EError for a transport failure (the text names the step or
  // the address, never the password). A refusal the provider answers is a result.
  virtual SmsSonucu gonder(const SmsMesaji& mesaj) = 0;
  // The credit (and, from the gateway, the originators).
  virtual SmsKredisi krediSor();

  // The numbered step the transport is at or failed in (the gateway's), empty for others.
  const QString& adim() const { return adim_; }
  const SmsAyarlari& ayarlar() const { return ayarlar_; }
  const SmsHesabi& hesap() const { return hesap_; }

 protected:
  void adimla(const QString& text) { adim_ = text; }
  // A text that came from the provider, without the password.
  QString temiz(const QString& peerText) const;
  // value trimmed; an empty one raises the settings' text naming [CRMSMS] key.
  QString ayarliAdres(const char* key, const QString& value) const;
  // One request through the program's one client (the provider's cookies stay).
  static QByteArray istek(const QString& url, const QByteArray& method, const QByteArray& body,
                          const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutMs, int* status);

 private:
  SmsAyarlari ayarlar_;
  SmsHesabi hesap_;
  QString adim_;
};

// The transport of a message and of a credit query by the settings (SmsAyarlari::MesajYolu,
// KrediYolu). Made on the user-interface thread: the SOAP one reads its service's settings.
std::unique_ptr<SmsTasimasi> SmsMesajTasimasi(const SmsAyarlari& ayarlar, const SmsHesabi& hesap);
std::unique_ptr<SmsTasimasi> SmsKrediTasimasi(const SmsAyarlari& ayarlar, const SmsHesabi& hesap);
