/*
 * Takes one scan at a time from the choice of a source to a JPEG in the owner's folder.
 * btntaraClick starts a job, keeps it in job_ and returns; the job's signals later put the cropped
 * page into resim_, which goster fits to the view and btnkaydetClick writes out. The three endings
 * of a scan go through taramaSonu, which gives the buttons back. Choices made under "Ayar" stay in
 * ayarlar_ per source and go to that source's next scan. Folder, table and record are read from
 * owner_ only at the moment of saving.
 */
#include "forms/belge/StdBelgeTara.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/audit/AuditLog.h"
#include "core/counters/Counters.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "forms/belge/StdBelge.h"
#include "forms/belge/TaramaAyarlari.h"
#include "platform/os/BenzersizDosya.h"
#include "platform/scan/Tarayici.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

constexpr int kDpi = 100;

QPushButton* dugme(const QString& name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Push buttons in a QDialog are auto-default, so Enter in EFormAdi would press one of them
  // besides saving through returnPressed.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFStdBelgeTara::TFStdBelgeTara(TFStdBelge* owner) : QDialog(owner), owner_(owner) {
  setObjectName(QStringLiteral("FStdBelgeTara"));
  setWindowTitle(QStringLiteral("Belge Tara"));
  // Closing destroys the form, so resim_ and ayarlar_ do not survive into the next opening; the
  // QPointer the owner holds turns null by itself.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  auto* root = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  Label7 = new QToolButton(this);
  Label7->setObjectName(QStringLiteral("Label7"));
  Label7->setText(QString::fromUtf8("Tarayıcı"));
  Label7->setAutoRaise(true);
  Label7->setToolTip(QString::fromUtf8("Tarayıcı listesini yenile"));
  CB_TARAYICISec = new QComboBox(this);
  CB_TARAYICISec->setObjectName(QStringLiteral("CB_TARAYICISec"));
  CB_TARAYICISec->setMinimumWidth(240);
  btntara = dugme(QStringLiteral("btntara"), QStringLiteral("Tara"), this);
  BtnAyar = dugme(QStringLiteral("BtnAyar"), QStringLiteral("Ayar"), this);
  bar->addWidget(Label7);
  bar->addWidget(CB_TARAYICISec, 1);
  bar->addWidget(btntara);
  bar->addWidget(BtnAyar);
  root->addLayout(bar);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheet1 = new QWidget(PageControl1);
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* page = new QVBoxLayout(TabSheet1);
  HedefAlan = new QScrollArea(TabSheet1);
  HedefAlan->setObjectName(QStringLiteral("HedefAlan"));
  HedefAlan->setAlignment(Qt::AlignCenter);
  Hedef = new QLabel(HedefAlan);
  Hedef->setObjectName(QStringLiteral("Hedef"));
  Hedef->setAlignment(Qt::AlignCenter);
  // The area is not made widget-resizable, so it centres the label but leaves its size to goster.
  HedefAlan->setWidget(Hedef);
  page->addWidget(HedefAlan);
  PageControl1->addTab(TabSheet1, QStringLiteral("Taranan Belge"));
  root->addWidget(PageControl1, 1);

  auto* bottom = new QHBoxLayout;
  auto* lbl = new QLabel(QString::fromUtf8("Dosya Adı"), this);
  EFormAdi = new QLineEdit(this);
  EFormAdi->setObjectName(QStringLiteral("EFormAdi"));
  lbl->setBuddy(EFormAdi);
  btnkaydet = dugme(QStringLiteral("btnkaydet"), QStringLiteral("Kaydet"), this);
  btnKapat = dugme(QStringLiteral("btnKapat"), QStringLiteral("Kapat"), this);
  bottom->addWidget(lbl);
  bottom->addWidget(EFormAdi, 1);
  bottom->addWidget(btnkaydet);
  bottom->addWidget(btnKapat);
  root->addLayout(bottom);

  // The click methods refuse by throwing EError, and an exception must not escape from a slot into
  // Qt's event loop, so each call runs inside Guarded.
  connect(Label7, &QToolButton::clicked, this, [this] { Guarded([this] { Label7Click(); }); });
  connect(btntara, &QPushButton::clicked, this, [this] { Guarded([this] { btntaraClick(); }); });
  connect(BtnAyar, &QPushButton::clicked, this, [this] { Guarded([this] { BtnAyarClick(); }); });
  connect(btnkaydet, &QPushButton::clicked, this, [this] { Guarded([this] { btnkaydetClick(); }); });
  connect(btnKapat, &QPushButton::clicked, this, [this] { Guarded([this] { btnKapatClick(); }); });
  // Enter in the name saves.
  connect(EFormAdi, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnkaydetClick(); }); });
  resize(760, 620);

  ML = new TFormML(this);
  ML->OnShow = [this] { FormShow(); };
  ML->OnClose = [this] { FormClose(); };
}

// Covers destruction without a close, for instance when the parent window is deleted first. job_
// is a QPointer, so a job that has already gone is skipped.
TFStdBelgeTara::~TFStdBelgeTara() {
  if (job_) job_->Iptal();
}

void TFStdBelgeTara::FormShow() {
  ML->FormShow();
  RefreshScanners();
  CB_TARAYICISec->setFocus();
}

// Shows Gorunen() but keeps the source's ad as item data, the key used for scanning, options and
// ayarlar_. A reload selects the first source again, or nothing when the list is empty.
void TFStdBelgeTara::RefreshScanners() {
  CB_TARAYICISec->clear();
  for (const TaramaKaynagi& k : Tarayici::instance().Kaynaklar()) CB_TARAYICISec->addItem(k.Gorunen(), k.ad);
  CB_TARAYICISec->setCurrentIndex(CB_TARAYICISec->count() > 0 ? 0 : -1);
}

void TFStdBelgeTara::Label7Click() { RefreshScanners(); }

QString TFStdBelgeTara::secilenKaynak() const {
  return CB_TARAYICISec->currentIndex() < 0 ? QString() : CB_TARAYICISec->currentData().toString();
}

void TFStdBelgeTara::btntaraClick() {
  if (job_) return;
  const QString kaynak = secilenKaynak();
  if (kaynak.isEmpty()) throw EError(DilCevir(QString::fromUtf8("Önce Tarayıcı veya KamerayıSeçiniz")));
  // A source without stored choices yields an empty map here.
  TaramaIsi* job = Tarayici::instance().Tara(kaynak, kDpi, ayarlar_.value(kaynak));
  job_ = job;
  Ilerleme = new QProgressDialog(DilCevir(QString::fromUtf8("Taranıyor...")), DilCevir(QString::fromUtf8("&Vazgeç")), 0, 100, this);
  Ilerleme->setObjectName(QStringLiteral("Ilerleme"));
  Ilerleme->setWindowTitle(windowTitle());
  Ilerleme->setWindowModality(Qt::WindowModal);
  Ilerleme->setMinimumDuration(0);
  // With auto-close and auto-reset on, the dialog would reset and hide itself at 100, before the
  // job has reported its end; taramaSonu takes it down instead.
  Ilerleme->setAutoClose(false);
  Ilerleme->setAutoReset(false);
  Ilerleme->setValue(0);
  // The job is the context object, so these connections end with it and the captured plain pointer
  // is not used after its deletion.
  connect(Ilerleme, &QProgressDialog::canceled, job, [job] { job->Iptal(); });
  connect(Ilerleme, &QDialog::rejected, job, [job] { job->Iptal(); });  // Escape
  connect(job, &TaramaIsi::ilerleme, Ilerleme, &QProgressDialog::setValue);
  connect(job, &TaramaIsi::bitti, this, [this](const QImage& img) {
    // Runs before the page is handled, so the progress dialog is gone and the buttons are back if
    // cropping, display or numbering fails.
    taramaSonu();
    Guarded([this, img] {
      // resim_ is assigned only here, so a cancelled or failed scan leaves the earlier page on
      // view and ready to save.
      resim_ = IcerigeKirp(img);
      goster();
      // Proposes a file name from the "TarananForm" counter; adding 100000 keeps the digits at
      // equal length, so 7 gives "Form100007".
      EFormAdi->setText(QStringLiteral("Form") + QString::number(SiradakiNo(QStringLiteral("TarananForm")) + 100000));
    });
    emit TaramaBitti(true);
  });
  connect(job, &TaramaIsi::iptalEdildi, this, [this] {
    taramaSonu();
    emit TaramaBitti(false);
  });
  connect(job, &TaramaIsi::hata, this, [this](const QString& text) {
    taramaSonu();
    HataMesaji(text);
    emit TaramaBitti(false);
  });
  for (QWidget* w : {static_cast<QWidget*>(btntara), static_cast<QWidget*>(BtnAyar), static_cast<QWidget*>(btnkaydet)})
    w->setEnabled(false);
  Ilerleme->show();
}

void TFStdBelgeTara::taramaSonu() {
  job_ = nullptr;
  if (Ilerleme) {
    Ilerleme->hide();
    // Deferred deletion, because the call may come from within one of the dialog's own signals,
    // such as canceled.
    Ilerleme->deleteLater();
    Ilerleme = nullptr;
  }
  for (QWidget* w : {static_cast<QWidget*>(btntara), static_cast<QWidget*>(BtnAyar), static_cast<QWidget*>(btnkaydet)})
    w->setEnabled(true);
}

// Only ever shrinks: in a 500 by 500 view a page of 1000 by 2000 is drawn at 250 by 500, while one
// of 300 by 400 keeps its size. resim_ itself stays unscaled, so saving and later refits work from
// the full page.
void TFStdBelgeTara::goster() {
  if (resim_.isNull()) {
    Hedef->clear();
    return;
  }
  const QSize area = HedefAlan->viewport()->size();
  const QPixmap pm = QPixmap::fromImage(resim_);
  Hedef->setPixmap(pm.width() > area.width() || pm.height() > area.height()
                       ? pm.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : pm);
  Hedef->adjustSize();
}

void TFStdBelgeTara::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  goster();
}

void TFStdBelgeTara::BtnAyarClick() {
  if (job_) return;
  const QString kaynak = secilenKaynak();
  if (kaynak.isEmpty()) throw EError(DilCevir(QString::fromUtf8("Önce Tarayıcı veya KamerayıSeçiniz")));
  TTaramaAyarlari dlg(Tarayici::instance().Secenekler(kaynak), ayarlar_.value(kaynak), this);
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return;
  // Replaces the source's whole map, so an option set back to its default drops out of it.
  ayarlar_.insert(kaynak, dlg.Degerler());
}

void TFStdBelgeTara::btnkaydetClick() {
  const QString ad = EFormAdi->text().trimmed();
  if (ad.isEmpty()) throw EError(DilCevir(QString::fromUtf8("Önce Form Adını Giriniz !")));
  // The name is a file name in the record's folder, never a way out of it.
  if (BenzersizDosya::Temizle(ad, QStringLiteral("Belge")) != ad)
    throw EError(DilCevir(QString::fromUtf8("Dosya adı yalnızca bir ad olabilir (\"/\", \"\\\", \"..\" kullanılamaz): ")) + ad);
  if (resim_.isNull()) throw EError(DilCevir(QString::fromUtf8("Kaydedilecek taranmış belge yok.")));
  // owner_ is a QPointer and reads null once the documents window has been destroyed.
  if (!owner_ || owner_->HedefDizin.isEmpty()) throw EError(DilCevir(QString::fromUtf8("Belge klasörü belli değil.")));
  if (!Onayla(QString::fromUtf8("Kaydetmek İstiyor musunuz ?"))) return;
  QString dir = owner_->HedefDizin;
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  // The result needs no test here: if the folder could not be made, opening the file below fails
  // and is reported.
  QDir().mkpath(dir);
  const QString path = dir + ad + QStringLiteral(".jpg");
  if (QFileInfo::exists(path) &&
      !Onayla(ad + QStringLiteral(".jpg") + QString::fromUtf8(" zaten var; değiştirilsin mi?")))
    return;
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
  // save leaves an existing document as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || !resim_.save(&f, "JPG") || !f.commit()) {
    // Read before cancelWriting(), which puts its own error text in place of the real cause.
    const QString err = f.errorString();
    f.cancelWriting();
    HataGoster(DilCevir(QString::fromUtf8("Belge kaydedilemedi: ")) + path + QStringLiteral("\n") + err);
  }
  LogYaz(owner_->TableName, owner_->RecordID, QStringLiteral("EKLE"), QStringLiteral("BELGE -> ") + path);
}

void TFStdBelgeTara::btnKapatClick() { close(); }

// Escape and "Kapat" close the form; QDialog's close asks reject() again, which then only
// hides, so the close goes through (calling close() there again was refused as a second close).
void TFStdBelgeTara::reject() {
  if (kapaniyor_) QDialog::reject();
  else close();
}

void TFStdBelgeTara::closeEvent(QCloseEvent* e) {
  // Set only while QDialog::closeEvent runs, since that calls reject(). Resetting it afterwards is
  // valid because delete-on-close defers the deletion to the event loop.
  kapaniyor_ = true;
  QDialog::closeEvent(e);
  kapaniyor_ = false;
}

void TFStdBelgeTara::FormClose() {
  // Stops a running scan at once instead of leaving it to the destructor, which runs later.
  if (job_) job_->Iptal();
  ML->FormClose();
}
