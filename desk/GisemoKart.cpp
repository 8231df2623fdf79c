#include "desk/GisemoKart.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include <QPointer>

#include "core/forms/FormOpeners.h"
#include "core/login/FLogin.h"
#include "core/login/LoginState.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/ProgramEnd.h"

TFGisemoKart* FGisemoKart = nullptr;

TFGisemoKart::TFGisemoKart(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FGisemoKart"));
  setWindowTitle(QStringLiteral("Norvane Gisemo"));
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("pnlMain"));
  auto* lay = new QVBoxLayout(central);
  auto* lbl = new QLabel(QStringLiteral("Norvane Gisemo"), central);
  lbl->setAlignment(Qt::AlignCenter);
  lay->addWidget(lbl);
  setCentralWidget(central);
  SB = new QStatusBar(this);
  SB->setObjectName(QStringLiteral("SB"));
  setStatusBar(SB);
  resize(1024, 700);
  FGisemoKart = this;
}

TFGisemoKart::~TFGisemoKart() {
  if (FGisemoKart == this) FGisemoKart = nullptr;
}

void TFGisemoKart::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!shownOnce_) {
    shownOnce_ = true;
    Guarded([this] { FormShow(); });
  }
}

// The login and the desk's own start-up run here when the form is first shown.
void TFGisemoKart::FormShow() {
  if (!LoginAc()) return;
}

// The login, first of all. Without a successful one the program ends and nothing of the
// desk's start-up runs: also when the login could not even be opened.
bool TFGisemoKart::LoginAc() {
  QPointer<TFLogin> login;
  int r = 0;
  try {
    r = FormModalAc(login);
  } catch (...) {
    ProgramEnd::request(QStringLiteral("login"));
    throw;
  }
  if (r == QDialog::Accepted && GirisYapildi && !ProgramEnd::requested()) return true;
  ProgramEnd::request(QStringLiteral("login"));
  return false;
}
