/*
 * Shows the files of HedefDizin in a TBelgeListesi, opens the one the user activates and copies
 * new ones in. HedefDizin has to be set before the form is shown, because FormShow roots the list
 * there. "Ekle" goes through accept(), and BtnPostClick does the copying.
 */
#include "forms/belge/Belge.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/msg/Messages.h"
#include "core/util/Utils.h"
#include "forms/belge/BelgeListesi.h"
#include "platform/os/FileOpener.h"
#include "platform/ui/ActionGuard.h"

TFBelge::TFBelge(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FBelge"));
  setWindowTitle(QString::fromUtf8("İlgili Dökümanlar"));
  BtnPost->hide();
  BtnVazgec->setText(QStringLiteral("&Kapat"));

  auto* root = new QHBoxLayout(Panel3);
  SLV = new TBelgeListesi(Panel3);
  // The call also creates the view choice and hands it back through rgtip, which the connection
  // below needs.
  root->addLayout(TBelgeListesi::GorunumluSutun(SLV, &rgtip, Panel3), 1);
  auto* right = new QVBoxLayout;
  BBEkle = new QPushButton(QStringLiteral("Ekle"), Panel3);
  BBEkle->setObjectName(QStringLiteral("BBEkle"));
  BBSil = new QPushButton(QStringLiteral("Sil"), Panel3);
  BBSil->setObjectName(QStringLiteral("BBSil"));
  BBSil->hide();
  for (QPushButton* b : {BBEkle, BBSil}) {
    // A push button in a dialog is auto-default and could take Enter, which the list uses to open
    // a document.
    b->setAutoDefault(false);
    right->addWidget(b);
  }
  right->addStretch(1);
  root->addLayout(right);

  connect(BBEkle, &QPushButton::clicked, this, [this] { accept(); });
  connect(rgtip, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { rgtipClick(); }); });
  connect(SLV, &TBelgeListesi::Acilsin, this, [](const QString& p) {
    Guarded([p] {
      if (!FileOpener::instance().open(p)) MesajGoster(QString::fromUtf8("Belge açılamadı: ") + p);
    });
  });
  resize(640, 440);
}

void TFBelge::FormShow() {
  TFSimple::FormShow();
  // An empty path stays empty, since a slash alone would name the file system root.
  if (!HedefDizin.isEmpty() && !HedefDizin.endsWith(QLatin1Char('/'))) HedefDizin += QLatin1Char('/');
  if (!HedefDizin.isEmpty()) SLV->KokBelirle(HedefDizin, QString());
  rgtip->setToolTip(HedefDizin);
  SLV->setFocus();
}

void TFBelge::BtnPostClick() {
  if (YetkiIleSaltOkunur()) TFSimple::BtnPostClick();  // refuses
  const QString filter = TBelgeListesi::IzinVerilenTurler();
  QString file;
  AcDosyasiSor(filter, QString::fromUtf8("Dosyayı Seçiniz"), file);
  if (file.isEmpty()) return;
  QString target;
  // The list needs no refresh: its QFileSystemModel watches the folder and picks up the new file.
  TBelgeListesi::Kopyala(file, HedefDizin, target);
}

void TFBelge::rgtipClick() { SLV->GorunumBelirle(rgtip->currentIndex()); }

void TFBelge::BtnVazgecClick() { TFSimple::BtnVazgecClick(); }
