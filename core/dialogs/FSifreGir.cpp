#include "core/dialogs/FSifreGir.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/BaslikBandi.h"

TFSifreGir::TFSifreGir(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FSifreGir"));
  // Always run modally by the password questions, which free it.
  Modal = true;
  BtnPost->setText(QStringLiteral("&Tamam"));

  auto* lay = new QVBoxLayout(Panel3);
  Label1 = new QLabel(QStringLiteral("Sistem Şifrenizi Giriniz."), Panel3);
  Label1->setObjectName(QStringLiteral("Label1"));
  ESifre = new QLineEdit(Panel3);
  ESifre->setObjectName(QStringLiteral("ESifre"));
  ESifre->setEchoMode(QLineEdit::Password);
  lay->addWidget(Label1);
  lay->addWidget(ESifre);
  lay->addStretch(1);

  setWindowTitle(QStringLiteral("Şifre Giriş"));
  resize(360, 170);
}

TFSifreGir::~TFSifreGir() {
  // The typed text does not outlive the dialog.
  Sifre.fill(QChar(u' '));
  Sifre.clear();
}

void TFSifreGir::BtnPostClick() {
  TFSimple::BtnPostClick();
  SifreGirildi = true;
  Sifre = ESifre->text();
}

void TFSifreGir::BtnVazgecClick() {
  TFSimple::BtnVazgecClick();
  SifreGirildi = false;
  Sifre.clear();
}

void TFSifreGir::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowTitleChange) Panel2->setText(windowTitle());
  TFSimple::changeEvent(e);
}
