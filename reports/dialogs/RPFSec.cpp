/*
 * Lays out a list and an add button on the panel inherited from TFSimple and ends the dialog with
 * one of two result codes. Nothing here fills LB or LDosya: the code that opens the dialog does,
 * and the chosen row stays in LB for it to read afterwards. FormShow makes sure a row is current
 * before keys arrive.
 */
#include "reports/dialogs/RPFSec.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/security/OperationPasswords.h"
#include "core/util/Utils.h"
#include "platform/ui/ActionGuard.h"

TFRPFSec::TFRPFSec(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FRPFSec"));
  setWindowTitle(QString::fromUtf8("Formu Seçiniz"));
  BtnPost->setText(QString::fromUtf8("Seçili Olanı &Hazırla"));
  BtnPost->setDefault(true);
  auto* lay = new QVBoxLayout(Panel3);
  LB = new QListWidget(Panel3);
  LB->setObjectName(QStringLiteral("LB"));
  LDosya = new QLabel(Panel3);
  LDosya->setObjectName(QStringLiteral("LDosya"));
  LDosya->setVisible(false);
  btnYeni = new QToolButton(Panel3);
  btnYeni->setObjectName(QStringLiteral("btnYeni"));
  btnYeni->setText(QStringLiteral("+"));
  btnYeni->setToolTip(QStringLiteral("Yeni Rapor Ekle"));
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(btnYeni);
  lay->addWidget(LB);
  lay->addWidget(LDosya);
  lay->addLayout(row);
  connect(btnYeni, &QToolButton::clicked, this, [this] { Guarded([this] { btnYeniClick(); }); });
  resize(380, 320);
}

void TFRPFSec::FormShow() {
  TFSimple::FormShow();
  // A row already selected is kept; an empty list stays at -1.
  if (LB->currentRow() < 0 && LB->count() > 0) LB->setCurrentRow(0);
  LB->setFocus();
}

// The mask names the four modifiers one by one, so keypad Enter, which carries KeypadModifier,
// still counts.
bool TFRPFSec::FormKeyDown(QKeyEvent* e) {
  // Enter on the list prepares the chosen form.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
      LB->hasFocus()) {
    accept();
    return true;
  }
  return TFSimple::FormKeyDown(e);
}

void TFRPFSec::BtnPostClick() {
  TFSimple::BtnPostClick();
  // Runs after the base handler, so Hazirla is the result that stands.
  done(Hazirla);
}

void TFRPFSec::BtnVazgecClick() {
  TFSimple::BtnVazgecClick();
  done(Vazgec);
}

void TFRPFSec::btnYeniClick() {
  // A refused password leaves the dialog open with nothing done.
  if (!SistemSifresiSor()) return;
  NotePadAc(LDosya->text());
}
