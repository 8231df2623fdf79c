/*
 * Builds the SMS dialog and sends single messages or queries credit through interchangeable
 * transports. A send button press goes through TekGonderimKontrol, numarayaGonder and Gonder, and
 * the outcome is shown and logged on the way. Transports are made anew for each operation from the
 * current settings and the account fields, and their work runs through calistir, which keeps the
 * status label current. KrediSor fills the credit and originator fields that the single-send check
 * requires on routes other than the XML template.
 */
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
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "platform/job/ArkaIs.h"
#include "platform/os/Clock.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"
#include "services/phonebook/Rehber.h"
#include "services/sms/SmsGunlugu.h"
#include "services/sms/SmsFormPostTasimasi.h"
#include "services/sms/SmsGatewayTasimasi.h"
#include "services/sms/SmsSoapTasimasi.h"
#include "services/sms/SmsXmlSablonTasimasi.h"

namespace {

QPushButton* dugme(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  // Buttons in a QDialog are auto-default, so Enter in a line edit could otherwise press one of
  // them and start a send.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* kutu(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace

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
  // Tab moves on to the buttons instead of putting a tab character into the message.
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
  // These fields are working state although their page stays hidden: hesap() reads the account
  // from them for each transport, and the checks before a send or a credit query test them.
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

  // The handlers can throw, as KrediSor does with EError, and Qt does not support exceptions
  // leaving a slot, so each call goes through Guarded. The inner lambda copies fn because it
  // outlives this call.
  auto guarded = [this](void (TFSendSMS::*fn)()) { return [this, fn] { Guarded([&] { (this->*fn)(); }); }; };
  connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn1, &QPushButton::clicked, this, guarded(&TFSendSMS::BitBtn1Click));
  connect(btnSend, &QPushButton::clicked, this, guarded(&TFSendSMS::btnSendClick));
  connect(btnGetCreditOriginator, &QPushButton::clicked, this, guarded(&TFSendSMS::btnGetCreditOriginatorClick));
  // Must follow the widget construction, since it clears the fields through their pointers.
  FormCreate();
  memMsg->setFocus();
}

TFSendSMS::~TFSendSMS() = default;

// Returns a reference, so a caller can set the shared timeout through it as well as read it.
int& TFSendSMS::FormPostZamanAsimiMs() { return SmsAyarlari::FormPostZamanAsimiMs(); }

QString TFSendSMS::XmlHataMetni(const QString& reply) { return SmsXmlSablonTasimasi::XmlHataMetni(reply); }

void TFSendSMS::FormCreate() {
  for (QLineEdit* e : {txtUser, txtPw, txtCompany, txtGSMNu, txtCredit}) e->clear();
  memMsg->clear();
  cmbOriginator->clear();
  formAyarlari_.FormdaOkunanlariOku();
}

// ---------------------------------------------------------------- helpers

SmsAyarlari TFSendSMS::ayarlar() const {
  SmsAyarlari a = formAyarlari_;
  a.KullanimdaOkunanlariOku();
  return a;
}

SmsHesabi TFSendSMS::hesap() const {
  return {txtUser->text(), txtPw->text(), txtCompany->text(), cmbOriginator->currentText()};
}

void TFSendSMS::durum(const QString& text) { lblDurum->setText(text); }

// Sets the status label to the transport's last step on success and on failure alike, then lets
// the exception go on to the caller. Callers capture locals by reference and read the result
// straight after, so the work must be finished when IsiCalistir returns.
void TFSendSMS::calistir(const SmsTasimasi& tasima, const std::function<void()>& work) {
  try {
    IsiCalistir(QStringLiteral("Web servisine bağlanılıyor..."), work);
  } catch (...) {
    durum(tasima.adim());
    throw;
  }
  durum(tasima.adim());
}

// An empty text shows nothing and does not mark the code as shown. During a bulk send, three
// numbers refused with the same code and text give one message; outside it the message appears
// each time.
void TFSendSMS::kodGoster(const QString& kod, const QString& metin) {
  if (metin.isEmpty()) return;
  // In a bulk send a code is shown once; the numbers it stops go to the log.
  if (toplu_ && gosterilenKodlar_.contains(kod)) return;
  gosterilenKodlar_.insert(kod);
  MesajGoster(metin);
}

void TFSendSMS::gunluge(const QString& text) const {
  // The first entry names the log when no name is set yet, and later entries go on in that same
  // log. The name lives outside the dialog, which is why a const method can set it.
  if (SmsGecerliGunluk().isEmpty()) SmsGecerliGunluk() = SmsTopluGunlukAdi(Clock::now());
  AksiyonKaydet(SmsGecerliGunluk(), text);
}

// ---------------------------------------------------------------- published transport methods

QString TFSendSMS::GetInfo(const QString& xml) {
  SmsGatewayTasimasi t(ayarlar(), hesap());
  Sonuc s;
  calistir(t, [&] { s = t.istek(xml); });
  kodGoster(s.kod, s.kodMetni);
  return s.gonderildi ? s.ayrinti : QString();
}

// The id has no effect on the request. A result not marked as sent comes back as an empty string,
// while an exception passes through calistir to the caller.
QString TFSendSMS::TTMesajSendSMS(const QString& message, const QString& number, const QString& id) {
  Q_UNUSED(id);
  SmsSoapTasimasi t(ayarlar(), hesap());
  Sonuc s;
  calistir(t, [&] { s = t.gonder({message, number}); });
  return s.gonderildi ? s.ayrinti : QString();
}

QString TFSendSMS::URLPostSMS(const SmsDegerleri& params) {
  SmsFormPostTasimasi t(ayarlar(), hesap());
  QString reply;
  calistir(t, [&] { reply = t.post(params); });
  return reply;
}

QString TFSendSMS::XMLPOST(const QString& xml, const QString& address, const QString& logXml) {
  SmsXmlSablonTasimasi t(ayarlar(), hesap());
  QString reply;
  calistir(t, [&] { reply = t.postXml(xml, address, logXml); });
  return reply;
}

// ---------------------------------------------------------------- credit and originators

void TFSendSMS::btnGetCreditOriginatorClick() { KrediSor(); }

// False means only that an account field was empty and nothing was asked; a failed query throws
// instead, so true is returned only after an answer without an error.
bool TFSendSMS::KrediSor() {
  if (txtUser->text().isEmpty() || txtPw->text().isEmpty() || txtCompany->text().isEmpty()) {
    MesajGoster(DilCevir(QString::fromUtf8("Bağlantı parametreleri eksik.Lütfen bilgilerinizi kontrol ediniz")));
    return false;
  }
  const SmsAyarlari a = ayarlar();
  const std::unique_ptr<SmsTasimasi> t = SmsKrediTasimasi(a, hesap());
  // The gateway's reply replaces both, so a failed query leaves no old credit behind.
  if (a.KrediYolu() == SmsYolu::Gateway) {
    txtCredit->clear();
    cmbOriginator->clear();
  }
  SmsKredisi k;
  calistir(*t, [&] { k = t->krediSor(); });
  kodGoster(k.kod, k.kodMetni);
  // Written before the error is thrown, so the field shows what this query returned even when it
  // reports a failure.
  txtCredit->setText(k.kredi);
  if (!k.hata.isEmpty()) throw EError(k.hata);
  // An empty originator list leaves the combo as it is, so on routes other than the gateway a
  // typed or earlier originator survives.
  if (k.originatorlu && !k.originatorler.isEmpty()) {
    cmbOriginator->clear();
    cmbOriginator->addItems(k.originatorler);
    cmbOriginator->setCurrentIndex(0);
  }
  return true;
}

// ---------------------------------------------------------------- single send

bool TFSendSMS::TekGonderimKontrol() {
  const bool xml = ayarlar().MesajYolu() == SmsYolu::XmlSablon;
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

// Copies the text and the account out of the widgets before the work starts, so the lambda itself
// touches no widget.
TFSendSMS::Sonuc TFSendSMS::Gonder(const QString& number) {
  const SmsMesaji mesaj{memMsg->toPlainText(), number};
  const std::unique_ptr<SmsTasimasi> t = SmsMesajTasimasi(ayarlar(), hesap());
  Sonuc s;
  calistir(*t, [&] { s = t->gonder(mesaj); });
  kodGoster(s.kod, s.kodMetni);
  return s;
}

// Wraps Gonder so that the number's outcome reaches the log, also when sending throws. An abort
// gets its own wording, and both handlers rethrow, so logging never hides a failure from the
// caller.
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
  // simplified() turns line breaks and runs of blanks into single spaces, keeping the entry on one
  // line: "OK\r\n  12" is logged as "OK 12". The detail is cut at 200 characters.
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
  // The result can be dropped here, because Gonder has already shown any code text and
  // numarayaGonder has logged the outcome.
  numarayaGonder(number);
}
