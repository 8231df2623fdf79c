#include "services/sms/SendSMS.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/security/GizliAyarlar.h"
#include "core/sql/TextRoutines.h"
#include "platform/net/Sirlar.h"
#include "platform/os/Clock.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "services/phonebook/Rehber.h"
#include "services/sms/SmsGunlugu.h"
#include "services/soap/KavroServis.h"
#include "services/soap/SoapHatasi.h"

namespace {

const QString kCRMSMS = QStringLiteral("CRMSMS");
const QString kSMS = QStringLiteral("SMS");

QPushButton* dugme(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

QLineEdit* kutu(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace

int& TFSendSMS::FormPostZamanAsimiMs() {
  static int ms = 5000;
  return ms;
}

TFSendSMS::TFSendSMS(QWidget* parent) : QDialog(parent), ML(new TFormML(this)) {
  setObjectName(QStringLiteral("FSendSMS"));
  setWindowTitle(QStringLiteral("Duvedad SMS"));
  // The phone book makes, shows and frees the dialog.
  ML->CagiranSerbestBirakir = true;
  auto* lay = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->tabBar()->hide();
  lay->addWidget(PageControl1);

  auto* sayfa1 = new QWidget(PageControl1);
  sayfa1->setObjectName(QStringLiteral("TabSheet1"));
  auto* s1 = new QVBoxLayout(sayfa1);
  GroupBox1 = new QGroupBox(QString::fromUtf8("Mesajınız"), sayfa1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* g1 = new QVBoxLayout(GroupBox1);
  memMsg = new QPlainTextEdit(GroupBox1);
  memMsg->setObjectName(QStringLiteral("memMsg"));
  memMsg->setTabChangesFocus(true);
  g1->addWidget(memMsg, 1);
  auto* dugmeler = new QHBoxLayout;
  btnAdiEkle = dugme(GroupBox1, "btnAdiEkle", QStringLiteral("Adı Parametresini Ekle"));
  btnAdiEkle->hide();
  btnVazgec = dugme(GroupBox1, "btnVazgec", QString::fromUtf8("&Vazgeç"));
  BitBtn1 = dugme(GroupBox1, "BitBtn1", QString::fromUtf8("&Mesajı Gönder"));
  dugmeler->addWidget(btnAdiEkle);
  dugmeler->addStretch(1);
  dugmeler->addWidget(btnVazgec);
  dugmeler->addWidget(BitBtn1);
  g1->addLayout(dugmeler);
  s1->addWidget(GroupBox1);
  PageControl1->addTab(sayfa1, QString());

  // The second page holds what the bulk send fills; it is never shown.
  auto* sayfa2 = new QWidget(PageControl1);
  sayfa2->setObjectName(QStringLiteral("TabSheet2"));
  auto* s2 = new QVBoxLayout(sayfa2);
  auto* gKredi = new QGroupBox(QStringLiteral("Kredi - Originator Bilgileri"), sayfa2);
  auto* fk = new QFormLayout(gKredi);
  txtCredit = kutu(gKredi, "txtCredit");
  cmbOriginator = new QComboBox(gKredi);
  cmbOriginator->setObjectName(QStringLiteral("cmbOriginator"));
  cmbOriginator->setEditable(true);
  btnGetCreditOriginator = dugme(gKredi, "btnGetCreditOriginator", QString::fromUtf8("Bilgileri İste"));
  fk->addRow(QStringLiteral("Kredi"), txtCredit);
  fk->addRow(QStringLiteral("Originator"), cmbOriginator);
  fk->addRow(QString(), btnGetCreditOriginator);
  auto* gKul = new QGroupBox(QString::fromUtf8("Kullanıcı Bilgileri"), sayfa2);
  auto* fu = new QFormLayout(gKul);
  txtUser = kutu(gKul, "txtUser");
  txtPw = kutu(gKul, "txtPw");
  txtPw->setEchoMode(QLineEdit::Password);
  txtCompany = kutu(gKul, "txtCompany");
  fu->addRow(QString::fromUtf8("Kullanıcı"), txtUser);
  fu->addRow(QString::fromUtf8("Şifre"), txtPw);
  fu->addRow(QString::fromUtf8("Şirket"), txtCompany);
  auto* gOzel = new QGroupBox(QString::fromUtf8("Özel Mesaj"), sayfa2);
  auto* fo = new QFormLayout(gOzel);
  txtGSMNu = kutu(gOzel, "txtGSMNu");
  btnSend = dugme(gOzel, "btnSend", QString::fromUtf8("Gönder"));
  fo->addRow(QString::fromUtf8("GSM Numarası"), txtGSMNu);
  fo->addRow(QString(), btnSend);
  lblDurum = new QLabel(sayfa2);
  lblDurum->setObjectName(QStringLiteral("lblDurum"));
  s2->addWidget(gKredi);
  s2->addWidget(gKul);
  s2->addWidget(gOzel);
  s2->addWidget(lblDurum);
  PageControl1->addTab(sayfa2, QString());
  PageControl1->setTabVisible(1, false);

  auto guarded = [this](void (TFSendSMS::*fn)()) { return [this, fn] { Guarded([&] { (this->*fn)(); }); }; };
  connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn1, &QPushButton::clicked, this, guarded(&TFSendSMS::BitBtn1Click));
  connect(btnSend, &QPushButton::clicked, this, guarded(&TFSendSMS::btnSendClick));
  connect(btnGetCreditOriginator, &QPushButton::clicked, this, guarded(&TFSendSMS::btnGetCreditOriginatorClick));
  FormCreate();
  memMsg->setFocus();
}

TFSendSMS::~TFSendSMS() = default;

void TFSendSMS::FormCreate() {
  for (QLineEdit* e : {txtUser, txtPw, txtCompany, txtGSMNu, txtCredit}) e->clear();
  memMsg->clear();
  cmbOriginator->clear();
  URLPostAktif = ConfigOku(kCRMSMS, QStringLiteral("URL Post SMS Aktif"), QStringLiteral("0")) == QLatin1String("1");
  XMLPostAktif = ConfigOku(kCRMSMS, QStringLiteral("XML Post SMS Aktif"), QStringLiteral("0")) == QLatin1String("1");
  // The provider's addresses are the installation's; none is built in.
  URLPostAdresi = ConfigOku(kCRMSMS, QStringLiteral("URL Post SMS Adresi"), QString()).trimmed();
  URLBakiyeAdresi = ConfigOku(kCRMSMS, QStringLiteral("URL Bakiye SMS Adresi"), QString()).trimmed();
  MesajSablonu = ConfigOku(kCRMSMS, QStringLiteral("SMS Mesaj XML Sablon"),
                           QStringLiteral("<SMS><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum>"
                                          "<mesaj><baslik>[KONU]</baslik><metin>[MESAJ]</metin><alicilar>[TELNO]"
                                          "</alicilar></mesaj></SMS>"));
  KrediSablonu = ConfigOku(kCRMSMS, QStringLiteral("SMS Get Kredit XML Sablon"),
                           QStringLiteral("<RAPOR><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum>"
                                          "</RAPOR>"));
}

// ---------------------------------------------------------------- helpers

TFSendSMS::Tasima TFSendSMS::mesajTasimasi() const {
  if (ConfigOku(kCRMSMS, QStringLiteral("SMS Firma"), QString()).trimmed() == QLatin1String("ttmesaj"))
    return Tasima::Soap;
  if (URLPostAktif) return Tasima::FormPost;
  if (XMLPostAktif) return Tasima::XmlSablon;
  return Tasima::Gateway;
}

void TFSendSMS::durum(const QString& text) { lblDurum->setText(text); }

int TFSendSMS::zamanAsimi() const {
  bool ok = false;
  const int ms = ConfigOku(kCRMSMS, QStringLiteral("SMS Zaman Asimi (ms)"), QStringLiteral("30000")).trimmed().toInt(&ok);
  return ok && ms > 0 ? ms : 30000;
}

QString TFSendSMS::ayarliAdres(const char* key, const QString& value) const {
  if (value.trimmed().isEmpty())
    throw EError(DilCevir(QString::fromUtf8("SMS adresi ayarlanmamış: [%1] \"%2\"")).arg(kCRMSMS, QString::fromUtf8(key)));
  return value.trimmed();
}

QString TFSendSMS::gatewayAdresi() const {
  return ayarliAdres("SMS Gateway Adresi", ConfigOku(kCRMSMS, QStringLiteral("SMS Gateway Adresi"), QString()));
}

QString TFSendSMS::temiz(const QString& peerText) const { return Net::sirlariTemizle(peerText, {txtPw->text()}); }

void TFSendSMS::gunluge(const QString& text) const {
  if (SmsGecerliGunluk().isEmpty()) SmsGecerliGunluk() = SmsTopluGunlukAdi(Clock::now());
  AksiyonKaydet(SmsGecerliGunluk(), text);
}

QByteArray TFSendSMS::post(const QString& url, const QByteArray& method, const QByteArray& body,
                           const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutMs, int* status) {
  Net::HttpIstek i;
  i.method = method;
  i.url = QUrl(url.trimmed());
  i.body = body;
  i.headers = headers;
  i.timeoutMs = timeoutMs;
  // The run's one client: the provider's cookies stay between requests.
  i.paylasimli = true;
  return HttpIstegi(i, status);
}

QString TFSendSMS::GatewayKodMetni(const QString& reply) {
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
  return n >= 1 && n <= 16 ? QString::fromUtf8(kMetinler[n - 1]) : QString();
}

QString TFSendSMS::XmlHataMetni(const QString& reply) {
  // An element may carry attributes; "<hata/>" and an empty one hold no error.
  static const QRegularExpression hata(QStringLiteral("<\\s*hata(?=[\\s/>])([^>]*)>(.*?)(?:<\\s*/\\s*hata\\s*>|$)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  for (auto it = hata.globalMatch(reply); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(1).trimmed().endsWith(QLatin1Char('/'))) continue;
    const QString text = m.captured(2).trimmed();
    if (!text.isEmpty()) return text;
  }
  return {};
}

// ---------------------------------------------------------------- transports

TFSendSMS::Sonuc TFSendSMS::gatewayGonder(const QString& body) {
  durum(QString::fromUtf8("İstek nesnesi oluşturulamadı. (281)"));
  const QString url = gatewayAdresi();
  durum(QString::fromUtf8("HTTP isteği yapılamadı. (283)"));
  durum(QString::fromUtf8("Sorgu bilgisi gönderilemedi. (285)"));
  int status = 0;
  QByteArray data;
  try {
    data = post(url, "GET", body.toUtf8(), {{"Content-Type", "text/xml; charset=utf-8"}}, zamanAsimi(), &status);
  } catch (const EError& e) {
    throw EError(lblDurum->text() + QLatin1Char('\n') + temiz(e.message()));
  }
  durum(QString::fromUtf8("Dönüş bilgisi alınamadı. (287)"));
  if (status < 200 || status > 299) throw EError(lblDurum->text() + QStringLiteral("\nHTTP %1").arg(status));
  const QString reply = temiz(QString::fromUtf8(data));
  const QString code = GatewayKodMetni(reply);
  if (!code.isEmpty()) {
    // In a bulk send a code is shown once; the numbers it stops go to the log.
    const QString c = reply.trimmed();
    if (!toplu_ || !gosterilenKodlar_.contains(c)) {
      gosterilenKodlar_.insert(c);
      MesajGoster(code);
    }
    return {false, c + QLatin1Char(' ') + code};
  }
  if (reply.trimmed().isEmpty()) return {false, QString::fromUtf8("boş cevap")};
  // Whole: the credit reply's line feeds carry the originators.
  return {true, reply};
}

QString TFSendSMS::GetInfo(const QString& xml) {
  const Sonuc s = gatewayGonder(xml);
  return s.gonderildi ? s.ayrinti : QString();
}

TFSendSMS::Sonuc TFSendSMS::soapGonder(const QString& message, const QString& number) {
  const QString reply = GetService1Soap(false, {}, true)->sendSingleSMS(txtUser->text(), txtPw->text(), number, message,
                                                                       txtCompany->text(), QStringLiteral("0"),
                                                                       QStringLiteral("0"));
  if (reply.startsWith(QLatin1String("WP:"))) return {false, reply};
  return {true, QString(reply).remove(QStringLiteral("*OK*"))};
}

QString TFSendSMS::TTMesajSendSMS(const QString& message, const QString& number, const QString& id) {
  Q_UNUSED(id);
  const Sonuc s = soapGonder(message, number);
  return s.gonderildi ? s.ayrinti : QString();
}

QString TFSendSMS::URLPostSMS(const SmsDegerleri& params) {
  const QString url = ayarliAdres("URL Post SMS Adresi", URLPostAdresi);
  int status = 0;
  QByteArray data;
  try {
    data = post(url, "POST", SmsFormGovdesi(params),
                {{"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"},
                 {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                 {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}},
                FormPostZamanAsimiMs(), &status);
  } catch (const EError& e) {
    throw EError(QLatin1Char('<') + url + QStringLiteral("> Sayfa Açılamadı.") + temiz(e.message()));
  }
  if (status < 200 || status > 299)
    throw EError(QLatin1Char('<') + url + QStringLiteral("> Sayfa Açılamadı.") + QStringLiteral("HTTP %1").arg(status));
  return temiz(QString::fromUtf8(data));
}

QString TFSendSMS::XMLPOST(const QString& xml, const QString& address, const QString& logXml) {
  const QString log = SmsXmlGunlukAdi(Clock::today());
  AksiyonKaydet(log, QStringLiteral("Gönderilen :") + logXml);
  int status = 0;
  QByteArray data;
  try {
    data = post(address, "POST", xml.toUtf8(), {{"Content-Type", "text/xml; charset=utf-8"}}, zamanAsimi(), &status);
  } catch (const EError& e) {
    const QString why = temiz(e.message());
    AksiyonKaydet(log, QString::fromUtf8("Sms Sonuç:") + why);
    throw EError(QLatin1Char('<') + address + QStringLiteral("> Sayfa Açılamadı.") + why);
  }
  const QString reply = temiz(QString::fromUtf8(data));
  AksiyonKaydet(log, QString::fromUtf8("Sms Sonuç:") + reply);
  if (status < 200 || status > 299)
    throw EError(QLatin1Char('<') + address + QStringLiteral("> Sayfa Açılamadı.") + QStringLiteral("HTTP %1").arg(status));
  return reply;
}

// ---------------------------------------------------------------- credit and originators

void TFSendSMS::btnGetCreditOriginatorClick() { KrediSor(); }

bool TFSendSMS::KrediSor() {
  if (txtUser->text().isEmpty() || txtPw->text().isEmpty() || txtCompany->text().isEmpty()) {
    MesajGoster(DilCevir(QString::fromUtf8("Bağlantı parametreleri eksik.Lütfen bilgilerinizi kontrol ediniz")));
    return false;
  }
  if (URLPostAktif) {
    txtCredit->setText(URLPostSMS({{QStringLiteral("apiNo"), QStringLiteral("2")},
                                   {QStringLiteral("user"), txtUser->text()},
                                   {QStringLiteral("pass"), txtPw->text()}}));
    return true;
  }
  if (XMLPostAktif) {
    const QString address = ayarliAdres("URL Bakiye SMS Adresi", URLBakiyeAdresi);
    const SmsDegerleri v = {{QString::fromLatin1(SmsKullaniciYeri), txtUser->text()},
                            {QString::fromLatin1(SmsSifreYeri), txtPw->text()}};
    const SmsDegerleri logV = {{QString::fromLatin1(SmsKullaniciYeri), txtUser->text()},
                               {QString::fromLatin1(SmsSifreYeri), QString::fromLatin1(SmsSifreMaskesi)}};
    txtCredit->setText(XMLPOST(SmsSablonDoldur(KrediSablonu, v), address, SmsSablonDoldur(KrediSablonu, logV)));
    return true;
  }
  txtCredit->clear();
  cmbOriginator->clear();
  durum(QString::fromUtf8("Sunucudan bilgi alınamıyor. (393)"));
  const QString reply = GetInfo(SmsGatewayKredisi(txtUser->text(), txtCompany->text(), txtPw->text()));
  if (reply.isEmpty()) return true;
  durum(QString::fromUtf8("Rapor bilgisi işlenemiyor. (397)"));
  QStringList parts = reply.split(QLatin1Char('\n'));
  for (QString& p : parts)
    if (p.endsWith(QLatin1Char('\r'))) p.chop(1);
  txtCredit->setText(parts.value(0));
  // Only parts that end with a line feed are originators: the last part never is.
  for (int i = 1; i + 1 < parts.size(); ++i) cmbOriginator->addItem(parts[i]);
  if (cmbOriginator->count() == 0) throw EError(lblDurum->text());
  cmbOriginator->setCurrentIndex(0);
  return true;
}

// ---------------------------------------------------------------- single send

bool TFSendSMS::TekGonderimKontrol() {
  const bool xml = mesajTasimasi() == Tasima::XmlSablon;
  if (txtUser->text().isEmpty() || txtPw->text().isEmpty() || (!xml && txtCompany->text().isEmpty())) {
    MesajGoster(DilCevir(QString::fromUtf8("Lütfen kullanıcı bilgilerinizi tam olarak giriniz")));
    return false;
  }
  if (!xml && (txtCredit->text().isEmpty() || cmbOriginator->currentText().isEmpty())) {
    MesajGoster(DilCevir(QString::fromUtf8("Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator "
                                           "bilgilerinizi ayarlayınız")));
    return false;
  }
  if (memMsg->toPlainText().isEmpty()) {
    MesajGoster(DilCevir(QString::fromUtf8("Lütfen mesajınızı giriniz")));
    return false;
  }
  return true;
}

TFSendSMS::Sonuc TFSendSMS::Gonder(const QString& number) {
  const QString message = memMsg->toPlainText();
  switch (mesajTasimasi()) {
    case Tasima::Soap:
      return soapGonder(message, number);
    case Tasima::FormPost: {
      const QString reply = URLPostSMS({{QStringLiteral("apiNo"), QStringLiteral("1")},
                                        {QStringLiteral("user"), txtUser->text()},
                                        {QStringLiteral("pass"), txtPw->text()},
                                        {QStringLiteral("mesaj"), message},
                                        {QStringLiteral("numaralar"), number},
                                        {QStringLiteral("baslik"), cmbOriginator->currentText()}});
      return {true, reply};
    }
    case Tasima::XmlSablon: {
      const QString address = ayarliAdres("URL Post SMS Adresi", URLPostAdresi);
      auto degerler = [&](const QString& pw) {
        return SmsDegerleri{{QString::fromLatin1(SmsKullaniciYeri), txtUser->text()},
                            {QString::fromLatin1(SmsSifreYeri), pw},
                            {QString::fromLatin1(SmsKonuYeri), txtCompany->text()},
                            {QString::fromLatin1(SmsMesajYeri), message},
                            {QString::fromLatin1(SmsNumaraYeri), number}};
      };
      const QString reply = XMLPOST(SmsSablonDoldur(MesajSablonu, degerler(txtPw->text())), address,
                                    SmsSablonDoldur(MesajSablonu, degerler(QString::fromLatin1(SmsSifreMaskesi))));
      return {XmlHataMetni(reply).isEmpty(), reply};
    }
    case Tasima::Gateway:
      return gatewayGonder(SmsGatewayMesaji(txtUser->text(), txtCompany->text(), txtPw->text(), message, number));
  }
  return {};
}

TFSendSMS::Sonuc TFSendSMS::numarayaGonder(const QString& number) {
  Sonuc s;
  try {
    s = Gonder(number);
  } catch (const EAbort&) {
    gunluge(number + QString::fromUtf8(" Gönderilemedi: işlem durduruldu"));
    throw;
  } catch (const std::exception& e) {
    gunluge(number + QString::fromUtf8(" Gönderilemedi: ") + HataMetni(e));
    throw;
  }
  gunluge(number + (s.gonderildi ? QString::fromUtf8(" Gönderildi: ") : QString::fromUtf8(" Gönderilemedi: ")) +
          s.ayrinti.simplified().left(200));
  return s;
}

void TFSendSMS::btnSendClick() {
  if (!TekGonderimKontrol()) return;
  const QString number = txtGSMNu->text().trimmed();
  if (number.isEmpty()) {
    MesajGoster(DilCevir(QString::fromUtf8("Lütfen telefon numarasını giriniz")));
    return;
  }
  numarayaGonder(number);
}
