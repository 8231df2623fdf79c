/*
 * Builds the raw printer dialog and answers two static questions with it: which printer the user
 * picks, and which printer a stored name means. Both create a short-lived dialog and read its
 * combo box, which fills itself on construction. The caller's text is written only on success, so
 * a false result leaves it as it was.
 */
#include "forms/print/DosCikti.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/util/Utils.h"
#include "forms/print/PrnComboBox.h"
#include "platform/print/TranPrn.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

TFDosCikti::TFDosCikti(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FDosCikti"));
  setWindowTitle(QString::fromUtf8("Yazici Seçimi"));
  auto* root = new QVBoxLayout(this);
  Label1 = new QLabel(QString::fromUtf8("Lütfen &Yaziciyi Seçiniz :"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  PCB = new TPrnComboBox(this);
  PCB->setObjectName(QStringLiteral("PCB"));
  PCB->setMinimumWidth(280);
  Label1->setBuddy(PCB);
  root->addWidget(Label1);
  root->addWidget(PCB);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  root->addWidget(ProgressBar1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("Ya&zdir"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QString::fromUtf8("&Vazgeç"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // Without auto-default this button does not take over Enter when focused, so Enter still prints.
  BitBtn2->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  root->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  TranPrn1 = new TTranPrn(this);
  TranPrn1->setObjectName(QStringLiteral("TranPrn1"));
  TranPrn1->DefaultMessage = false;
  TranPrn1->OnAfterReadByte = [this](TTranPrn* t) {
    // The division needs a total above zero. Multiplying first keeps the whole percent: 512 of
    // 2048 bytes gives 25, where dividing first would give 0.
    if (t->BytesTotal() > 0) ProgressBar1->setValue(int(t->BytesSent() * 100 / t->BytesTotal()));
  };

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  PCB->setFocus();
}

bool TFDosCikti::YaziciSec(const QString& part) {
  if (part.isEmpty()) return false;
  // The selection moves only on a match; otherwise the one made when the box was filled remains.
  for (int k = 0; k < PCB->count(); ++k)
    if (PCB->itemText(k).contains(part, Qt::CaseInsensitive)) {
      PCB->setCurrentIndex(k);
      return true;
    }
  return false;
}

void TFDosCikti::FormDblClick() {
  // Only the first eight letters of the object name count, so "FDosCikti" opens "FDosCikt.Lng".
  NotePadAc(ProgramKlasoru(QStringLiteral("Lng")) + objectName().left(8) + QStringLiteral(".Lng"));
}

void TFDosCikti::mouseDoubleClickEvent(QMouseEvent* e) {
  Guarded([this] { FormDblClick(); });
  e->accept();
}

bool TFDosCikti::Eslestir(const QString& name, QString& chosen) {
  if (name.isEmpty()) return false;
  // This dialog is never shown; it is built for its filled printer list.
  TFDosCikti dlg;
  // Qt's fixed-string match ignores case unless told otherwise, so the whole-name search and the
  // partial one below agree on that.
  int found = dlg.PCB->findText(name, Qt::MatchFixedString);
  // The loop does not stop at a hit: with "HP1" and "HP2" listed, "hp" ends on "HP2", whereas
  // YaziciSec would take "HP1".
  if (found < 0)
    for (int k = 0; k < dlg.PCB->count(); ++k)
      if (dlg.PCB->itemText(k).contains(name, Qt::CaseInsensitive)) found = k;  // the last one holding it
  if (found < 0) return false;
  chosen = dlg.PCB->itemText(found);
  return true;
}

bool TFDosCikti::Sec(const QString& part, QString& chosen) {
  TFDosCikti dlg;
  // The result is not needed: an unknown or empty part leaves the default printer selected.
  dlg.YaziciSec(part);
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  if (dlg.PCB->currentIndex() < 0) {
    // Nothing to print to: say so instead of a job that cannot start.
    MesajGoster(QString::fromUtf8("Tanımlı bir yazıcı bulunamadı."));
    return false;
  }
  chosen = dlg.PCB->currentText();
  return true;
}
