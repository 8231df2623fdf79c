#pragma once
// TFSendSMS ("Duvedad SMS"): one text message to the mobile numbers of the rows selected
// in the phone book, one request per number, over the transport the settings choose: the
// SOAP service of one provider ([CRMSMS] "SMS Firma" = "ttmesaj"), an HTTP form post
// ("URL Post SMS Aktif"), an XML template posted to an address ("XML Post SMS Aktif") or
// the XML gateway of the default provider. Before a bulk send it asks for the credit and
// the originators. Every number goes into the bulk log with its outcome, and the log ends
// with a summary, also when a transport error stops the send.
//
// Requests run as jobs the way the program's other network calls do (Net::http: the
// loading form, "Durdur" and Escape stop one) and each has a time-out. The password is sent only where the provider reads
// it; the logs write "*****" in its place, and no box or error text holds it.
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QString>
#include <exception>

#include "services/sms/SmsGovdeleri.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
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

  // Settings read when the form is made.
  bool URLPostAktif = false, XMLPostAktif = false;
  QString URLPostAdresi, URLBakiyeAdresi, MesajSablonu, KrediSablonu;

  // The outcome of one number.
  struct Sonuc {
    bool gonderildi = false;
    QString ayrinti;  // message id, reply, or why it failed
  };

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
  // The text of a gateway reply code ("01" ... "16"), empty for any other reply.
  static QString GatewayKodMetni(const QString& reply);
  // The error an XML template reply holds (the text of its "<hata>" element), empty when
  // it holds none.
  static QString XmlHataMetni(const QString& reply);
  // The read time-out of the form post (5000 ms).
  static int& FormPostZamanAsimiMs();

 private:
  enum class Tasima { Soap, FormPost, XmlSablon, Gateway };
  Tasima mesajTasimasi() const;
  void durum(const QString& text);
  int zamanAsimi() const;
  QString ayarliAdres(const char* key, const QString& value) const;
  Sonuc gatewayGonder(const QString& body);
  Sonuc soapGonder(const QString& message, const QString& number);
  // Sends and logs the number with its outcome; a failure is logged before it goes on up.
  Sonuc numarayaGonder(const QString& number);
  // A text that came from the provider, without the password, for a box, an error or a log.
  QString temiz(const QString& peerText) const;
  QByteArray post(const QString& url, const QByteArray& method, const QByteArray& body,
                  const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutMs, int* status);
  QString gatewayAdresi() const;
  void gunluge(const QString& text) const;
  QPointer<TFRehber> rehber_;
  bool toplu_ = false;           // a bulk send's numbers are going out
  bool gonderiyor_ = false;      // the bulk send's handler is running
  QSet<QString> gosterilenKodlar_;  // reply codes already shown in this bulk send
};
