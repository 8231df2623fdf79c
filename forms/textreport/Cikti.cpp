#include "forms/textreport/Cikti.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/config/Config.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

namespace {

QToolButton* dugme(QToolBar* bar, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(text);
  b->setToolTip(hint);
  b->setStatusTip(hint);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(b);
  return b;
}

}  // namespace

TFCikti::TFCikti(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FCikti"));
  setWindowTitle(QString::fromUtf8("Rapor Çiktisi"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolButton6 = dugme(ToolBar1, "ToolButton6", QStringLiteral("F1 : Kaydet"), QStringLiteral("Kaydet"));
  ToolButton9 = dugme(ToolBar1, "ToolButton9", QString::fromUtf8("F2 : Büyüt"), QString::fromUtf8("Fontu Büyüt"));
  ToolButton1 = dugme(ToolBar1, "ToolButton1", QString::fromUtf8("F3 : Aç"), QString::fromUtf8("Eski Rapor Aç"));
  ToolButton7 = dugme(ToolBar1, "ToolButton7", QStringLiteral("F4 : Grafik"), QString::fromUtf8("Windows Çiktisi"));
  ToolButton4 = dugme(ToolBar1, "ToolButton4", QStringLiteral("F5 : Text"), QString::fromUtf8("Dos Çiktisi"));
  ToolButton11 = dugme(ToolBar1, "ToolButton11", QStringLiteral("F7 EMail..."), QStringLiteral("EMail"));
  ToolButton10 = dugme(ToolBar1, "ToolButton10", QStringLiteral("F8 : Ayarlar"), QStringLiteral("Ayarlar"));
  ToolButton2 = dugme(ToolBar1, "ToolButton2", QStringLiteral("F9 : Kapat"), QStringLiteral("Raporu Kapat"));
  top->addWidget(ToolBar1, 1);
  WinCikti = new QGroupBox(QStringLiteral("Windowsta Yazdirirken"), this);
  WinCikti->setObjectName(QStringLiteral("WinCikti"));
  auto* wl = new QHBoxLayout(WinCikti);
  wl->addWidget(new QLabel(QStringLiteral("Satir"), WinCikti));
  ESS = new QLineEdit(WinCikti);
  ESS->setObjectName(QStringLiteral("ESS"));
  wl->addWidget(ESS);
  wl->addWidget(new QLabel(QStringLiteral("Font"), WinCikti));
  EFB = new QLineEdit(WinCikti);
  EFB->setObjectName(QStringLiteral("EFB"));
  wl->addWidget(EFB);
  top->addWidget(WinCikti);
  root->addLayout(top);
  M = new QPlainTextEdit(this);
  M->setObjectName(QStringLiteral("M"));
  M->setLineWrapMode(QPlainTextEdit::NoWrap);
  M->setToolTip(QString::fromUtf8("Sag tus menüsü ile fontu degistirebilirsiniz."));
  root->addWidget(M, 1);

  connect(ToolButton6, &QToolButton::clicked, this, &TFCikti::ToolButton6Click);
  connect(ToolButton2, &QToolButton::clicked, this, &TFCikti::ToolButton2Click);
  for (QToolButton* b : {ToolButton9, ToolButton1, ToolButton7, ToolButton4, ToolButton11, ToolButton10})
    connect(b, &QToolButton::clicked, this, &TFCikti::henuzYok);
  resize(900, 600);

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  ML->OnShow = [this] { FormShow(); };
}

void TFCikti::setLines(const QStringList& lines) { M->setPlainText(lines.join(QLatin1Char('\n'))); }

QStringList TFCikti::lines() const { return M->toPlainText().split(QLatin1Char('\n')); }

void TFCikti::FormShow() {
  ML->FormShow();
  setWindowState(windowState() | Qt::WindowMaximized);
  ESS->setText(PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
  EFB->setText(PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("9")));
  const QString name = PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Ekran Çıktı Font Adı"), QStringLiteral("Courier"));
  bool ok = false;
  int size = PCConfigOku(QStringLiteral("Printer"), QString::fromUtf8("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")).toInt(&ok);
  if (!ok || size <= 0) size = 9;
  QFont f(name, size);
  f.setStyleHint(QFont::TypeWriter);
  // A font the machine does not have, or one that is not fixed-pitch: the system's fixed font.
  if (!QFontInfo(f).fixedPitch()) {
    f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(size);
  }
  M->setFont(f);
  M->setReadOnly(EkranCiktisiKilitli);
  M->setFocus();
}

void TFCikti::ToolButton6Click() {
  Guarded([this] {
    QString name = ProgramKlasoru(QStringLiteral("Text")) + QStringLiteral("Rapor.TXT");
    KaydetDosyasiSor(QStringLiteral("Text|*.txt"), QStringLiteral("Kaydet"), name);
    if (name.isEmpty()) return;
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".TXT");
    if (!EvetHayirSor(name + QLatin1Char(' ') + DilCevir(QStringLiteral("Kaydedilsin mi ?")))) return;
    QString reason;
    if (!SafeFile::replace(name, (M->toPlainText() + QLatin1Char('\n')).toUtf8(), &reason))
      HataGoster(SafeFile::message(name, reason));
  });
}

void TFCikti::ToolButton2Click() { reject(); }

void TFCikti::henuzYok() {
  auto* b = qobject_cast<QToolButton*>(sender());
  MesajGoster((b ? b->text() : QString()) + QString::fromUtf8(" bu sürümde henüz kullanılamıyor."));
}

void TFCikti::keyPressEvent(QKeyEvent* e) {
  if (e->modifiers() & Qt::AltModifier) return QDialog::keyPressEvent(e);
  switch (e->key()) {
    case Qt::Key_F1: ToolButton6->click(); return;
    case Qt::Key_F2: ToolButton9->click(); return;
    case Qt::Key_F3: ToolButton1->click(); return;
    case Qt::Key_F4: ToolButton7->click(); return;
    case Qt::Key_F5: ToolButton4->click(); return;
    case Qt::Key_F6:
      Guarded([] { MesajGoster(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz")); });
      return;
    case Qt::Key_F7: ToolButton11->click(); return;
    case Qt::Key_F8: ToolButton10->click(); return;
    case Qt::Key_F9: ToolButton2->click(); return;
    default: break;
  }
  QDialog::keyPressEvent(e);
}

void TFCikti::Goster(const QString& caption, const QStringList& lines) {
  TFCikti dlg;
  dlg.setWindowTitle(caption);
  dlg.setProperty("hostText", caption);
  dlg.setLines(lines);
  DialogHost::instance().exec(&dlg);
}
