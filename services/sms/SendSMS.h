#pragma once
// TFSendSMS ("Duvedad SMS"): one text message to the mobile numbers of the rows selected
// in the phone book, one request per number, over the transport the settings choose: the
// SOAP service of one provider ([CRMSMS] "SMS Firma" = "ttmesaj"), an HTTP form post
// ("URL Post SMS Aktif"), an XML template posted to an address ("XML Post SMS Aktif") or
// the XML gateway of the default provider. Before a bulk send it asks for the credit and
// the originators. Every number goes into the bulk log with its outcome, and the log ends
// with a summary, also when a transport error stops the send.
//
// The dialog only gathers the values (the settings, the account, the message) and shows
// the outcome: each transport is a class of its own (SmsTasimasi), run as a job on the
// long-work runner (the loading form, "Durdur" and Escape stop it), each request with a
// time-out. The password is sent only where the provider reads it; the logs write "*****"
// in its place, and no box or error text holds it.
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QString>
#include <exception>
#include <functional>

#include "services/sms/SmsAyarlari.h"
#include "services/sms/SmsGovdeleri.h"
#include "services/sms/SmsMesaji.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class SmsTasimasi;
class TFormML;
class TFRehber;

class TFSendSMS : public QDialog {
  Q_OBJECT
 public:
  explicit TFSendSMS(QWidget* parent = nullptr);
  ~TFSendSMS() override;

  TFormML* ML;
  QTabWidget* PageControl1;  // tabs hidden; the second page is never shown
  QGroupBox* GroupBox1;      // "Mesajınız"
  QPlainTextEdit* memMsg;
  QPushButton* btnVazgec;  // "&Vazgeç"
  QPushButton* BitBtn1;    // "&Mesajı Gönder"
  QPushButton* btnAdiEkle;  // "Adı Parametresini Ekle", hidden
  QLineEdit* txtCredit;
  QComboBox* cmbOriginator;
  QPushButton* btnGetCreditOriginator;  // "Bilgileri İste"
  QLineEdit* txtUser;
  QLineEdit* txtPw;  // masked
  QLineEdit* txtCompany;
  QLineEdit* txtGSMNu;
  QPushButton* btnSend;  // "Gönder"
  QLabel* lblDurum;      // the numbered progress text of the network steps

  // The phone book whose selected rows the bulk send goes to.
  void SetRehber(TFRehber* rehber);

  // The outcome of one number.
  using Sonuc = SmsSonucu;

  // Published methods of the transports.
  // Default gateway: the reply, empty for a reply code (its text is shown).
  QString GetInfo(const QString& xml);
  // SOAP: the message id, empty when the provider refused ("WP:...").
  QString TTMesajSendSMS(const QString& message, const QString& number, const QString& id = {});
  // Form post to "URL Post SMS Adresi": the reply.
  QString URLPostSMS(const SmsDegerleri& params);
  // XML post: logged (logXml, the request with "*****" for the password), sent, reply logged.
  QString XMLPOST(const QString& xml, const QString& address, const QString& logXml);

  void btnSendClick();
  void btnGetCreditOriginatorClick();
  // The credit query; false when the connection fields are missing (its box shown).
  bool KrediSor();
  void BitBtn1Click();
  void FormCreate();

  // The number in txtGSMNu by the chosen transport, after the single send's checks;
  // false when a check stopped it (its box shown).
  bool TekGonderimKontrol();
  Sonuc Gonder(const QString& number);
  // The error an XML template reply holds (SmsXmlSablonTasimasi::XmlHataMetni).
  static QString XmlHataMetni(const QString& reply);
  // The read time-out of the form post (SmsAyarlari::FormPostZamanAsimiMs).
  static int& FormPostZamanAsimiMs();

 private:
  // The settings read when the form was made with those read now.
  SmsAyarlari ayarlar() const;
  // The account as the fields hold it.
  SmsHesabi hesap() const;
  // work on the long-work runner; the transport's step is the progress line after.
  void calistir(const SmsTasimasi& tasima, const std::function<void()>& work);
  // Shows a gateway reply code (once per code in a bulk send).
  void kodGoster(const QString& kod, const QString& metin);
  void durum(const QString& text);
  // Sends and logs the number with its outcome; a failure is logged before it goes on up.
  Sonuc numarayaGonder(const QString& number);
  void gunluge(const QString& text) const;
  SmsAyarlari formAyarlari_;  // read when the form was made
  QPointer<TFRehber> rehber_;
  bool toplu_ = false;           // a bulk send's numbers are going out
  bool gonderiyor_ = false;      // the bulk send's handler is running
  QSet<QString> gosterilenKodlar_;  // reply codes already shown in this bulk send
};
