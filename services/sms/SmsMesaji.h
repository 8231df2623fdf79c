#pragma once
// What one SMS send is made of and what it gives back, as plain values: a transport takes
// them and needs no window, so a send runs on a worker thread or with no dialog at all.
#include <QString>
#include <QStringList>

// One message to one number.
struct SmsMesaji {
  QString metin;
  QString numara;
};

// The provider account a request goes out with.
struct SmsHesabi {
  QString kullanici;
  QString sifre;
  QString sirket;      // the company/account code; "[KONU]" of the XML template
  QString originator;  // the sender name; "baslik" of the form post
};

// What the provider answered for one number.
struct SmsSonucu {
  bool gonderildi = false;
  QString ayrinti;   // message id, reply, or why it failed
  QString kod;       // a reply code of the default gateway ("01" ... "16"), else empty
  QString kodMetni;  // the code's text, for the caller to show
};

// The credit and the sender names the provider gives.
struct SmsKredisi {
  QString kredi;
  bool originatorlu = false;  // the reply lists the originators (the gateway): they replace the old ones
  QStringList originatorler;
  QString kod, kodMetni;  // as in SmsSonucu
  // Not empty: the reply could not be read in full (the step's text); what it gave up to
  // there stays, as the credit.
  QString hata;
};
