/*
 * Manages the documents a record keeps in one folder: listing, adding, deleting, scanning and
 * opening them, with a QR code beside the list. KlasoruGoster is the one place that prepares
 * HedefDizin and points the list and the code at it, both on showing and on KlasorDegisti. "&Ekle"
 * goes through accept() to BtnPostClick, which leaves the copying to TBelgeListesi. Adding and
 * deleting write change-log rows under TableName and RecordID, so these must be set to the record
 * whose folder is shown.
 */
#include "forms/belge/StdBelge.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/audit/AuditLog.h"
#include "core/config/Config.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/belge/BelgeListesi.h"
#include "forms/belge/StdBelgeTara.h"
#include "platform/os/FileOpener.h"
#include "platform/qr/QrKodu.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

namespace {

// The platform's warning question titled "Dikkat"; true only for Yes.
bool dikkatSor(const QString& text) {
  QMessageBox box(QMessageBox::Warning, DilCevir(QStringLiteral("Dikkat")), DilCevir(text),
                  QMessageBox::Yes | QMessageBox::No);
  box.setObjectName(QStringLiteral("DikkatSor"));
  // No is preselected, so pressing Enter by habit does not delete a file.
  box.setDefaultButton(QMessageBox::No);
  return DialogHost::instance().exec(&box) == QMessageBox::Yes;
}

QPushButton* dugme(const QString& name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Enter belongs to the list, where it opens a document; an auto-default button could take it.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFStdBelge::TFStdBelge(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FStdBelge"));
  setWindowTitle(QString::fromUtf8("İlgili Dökümanlar"));
  BtnPost->hide();  // "&Ekle" saves nothing and closes nothing
  BtnVazgec->setText(QStringLiteral("&Kapat"));
  BtnVazgec->hide();
  Panel1->hide();

  auto* root = new QHBoxLayout(Panel3);
  SLV = new TBelgeListesi(Panel3);
  root->addLayout(TBelgeListesi::GorunumluSutun(SLV, &rgtip, Panel3), 1);

  auto* right = new QVBoxLayout;
  BBEkle = dugme(QStringLiteral("BBEkle"), QStringLiteral("&Ekle"), Panel3);
  BBSil = dugme(QStringLiteral("BBSil"), QStringLiteral("&Sil"), Panel3);
  BBTara = dugme(QStringLiteral("BBTara"), QStringLiteral("&Tara"), Panel3);
  for (QPushButton* b : {BBEkle, BBSil, BBTara}) right->addWidget(b);
  QrCode = new QLabel(Panel3);
  QrCode->setObjectName(QStringLiteral("QrCode"));
  QrCode->setFixedSize(140, 140);
  QrCode->setScaledContents(true);
  right->addStretch(1);
  right->addWidget(QrCode);
  root->addLayout(right);

  connect(BBEkle, &QPushButton::clicked, this, [this] { accept(); });
  connect(BBSil, &QPushButton::clicked, this, [this] { Guarded([this] { BBSilClick(); }); });
  connect(BBTara, &QPushButton::clicked, this, [this] { Guarded([this] { BBTaraClick(); }); });
  connect(rgtip, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { rgtipClick(); }); });
  connect(SLV, &TBelgeListesi::Acilsin, this, [this](const QString& p) { Guarded([this, p] { BelgeAc(p); }); });
  // While the form is hidden a change of folder is ignored, because FormShow calls KlasoruGoster
  // anyway.
  connect(this, &TFStdBelge::KlasorDegisti, this, [this] {
    if (isVisible()) Guarded([this] { KlasoruGoster(); });
  });
  resize(720, 480);
}

void TFStdBelge::FormShow() {
  TFSimple::FormShow();
  KlasoruGoster();
  SLV->setFocus();
}

void TFStdBelge::KlasoruGoster() {
  // With no folder set, the list and the code are left as they are; adding a slash to an empty
  // path would give the file system root.
  if (HedefDizin.isEmpty()) return;
  // The closing slash matters to BtnPostClick too, which joins folder and file name directly for
  // the log: "C:/Belge/12" becomes "C:/Belge/12/" and the row reads "BELGE -> C:/Belge/12/a.pdf".
  if (!HedefDizin.endsWith(QLatin1Char('/'))) HedefDizin += QLatin1Char('/');
  if (!QDir().mkpath(HedefDizin)) MesajGoster(QString::fromUtf8("Klasör oluşturulamadı: ") + HedefDizin);
  SLV->KokBelirle(HedefDizin, HdfFilterFileExt);
  rgtip->setToolTip(HedefDizin);
  // The code is drawn anew for each folder, and the label stretches it to its fixed 140x140.
  QrCode->setPixmap(QPixmap::fromImage(QrKodu::Resim(QrMetni())));
}

void TFStdBelge::BtnPostClick() {
  if (YetkiIleSaltOkunur()) TFSimple::BtnPostClick();  // refuses
  const QString filter = TBelgeListesi::IzinVerilenTurler();
  // The default extension: the file mask, else the configured document kind.
  QString ext;
  // With an empty filter ext stays empty too. Otherwise a mask such as "*.pdf" wins over the
  // configured kind, so the dialog proposes files that the list will also show.
  if (!filter.isEmpty())
    ext = !HdfFilterFileExt.isEmpty() ? HdfFilterFileExt
                                      : ConfigOku(QStringLiteral("Belge"), QStringLiteral("Varsayilan Belge Turu"), QStringLiteral("*"));
  QString file;
  AcDosyasiSor(filter, QString::fromUtf8("Dosyayı Seçiniz"), file, ext);
  if (file.isEmpty()) return;
  QString target;
  // A declined or failed copy ends here, so only a file that really arrived is logged as "EKLE".
  if (!TBelgeListesi::Kopyala(file, HedefDizin, target)) return;
  LogYaz(TableName, RecordID, QStringLiteral("EKLE"), QStringLiteral("BELGE -> ") + HedefDizin + QFileInfo(target).fileName());
}

void TFStdBelge::BBSilClick() {
  // The paths are copied out before the loop, since each removal changes the model and with it the
  // selection.
  const QStringList files = SLV->SeciliDosyalar();
  for (const QString& path : files) {
    // The question is put once per file, and No skips just that one: Yes, No, Yes for three files
    // removes the first and the third.
    if (!dikkatSor(QString::fromUtf8("Seçilen dosya(lar) silinecektir emin misiniz?"))) continue;
    QFile f(path);
    if (!f.remove()) HataGoster(QString::fromUtf8("Dosya silinemedi: ") + path + QStringLiteral("\n") + f.errorString());
    LogYaz(TableName, RecordID, QStringLiteral("SIL"), QStringLiteral("BELGE -> ") + path);
  }
}

void TFStdBelge::BBTaraClick() {
  // The scan window is created on the first click and kept. Later clicks bring the same window to
  // the front, and it is shown without blocking this form.
  if (!FStdBelgeTara) FStdBelgeTara = new TFStdBelgeTara(this);
  FStdBelgeTara->show();
  FStdBelgeTara->raise();
  FStdBelgeTara->activateWindow();
}

void TFStdBelge::rgtipClick() { SLV->GorunumBelirle(rgtip->currentIndex()); }

void TFStdBelge::BtnVazgecClick() { TFSimple::BtnVazgecClick(); }

void TFStdBelge::BelgeAc(const QString& path) {
  if (!FileOpener::instance().open(path)) MesajGoster(QString::fromUtf8("Belge açılamadı: ") + path);
}
