/*
 * Lets the user pick a printer and an orientation, starting from the setup shared by the whole
 * run. The constructor only reads that setup; Sor writes the dialog's state back after OK. A
 * second call therefore opens with the first call's choice.
 */
#include "forms/print/YaziciAyarPenceresi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/print/LinePrinter.h"
#include "platform/print/PrinterBackend.h"
#include "platform/ui/DialogHost.h"

YaziciAyarPenceresi::YaziciAyarPenceresi(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FYaziciAyar"));
  setWindowTitle(QString::fromUtf8("Yazıcı Ayarları"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  Yazici = new QComboBox(this);
  Yazici->setObjectName(QStringLiteral("Yazici"));
  PrinterBackend& b = PrinterBackend::instance();
  Yazici->addItems(b.printers());
  const PrinterSetup& s = PrinterSetup::current();
  // An empty stored name means nothing was chosen yet, so the system default is looked up in its
  // place.
  int at = Yazici->findText(s.printer.isEmpty() ? b.defaultPrinter() : s.printer);
  // A stored printer that is no longer listed gives -1 and falls back to the default as well.
  if (at < 0) at = Yazici->findText(b.defaultPrinter());
  // When the default is not listed either, -1 becomes 0, the first printer; an empty list keeps
  // -1.
  Yazici->setCurrentIndex(Yazici->count() ? qMax(at, 0) : -1);
  form->addRow(QString::fromUtf8("&Yazıcı"), Yazici);
  root->addLayout(form);
  auto* yon = new QGroupBox(QString::fromUtf8("Yön"), this);
  auto* yl = new QHBoxLayout(yon);
  // Both buttons share the group box as parent, which makes Qt keep just one of them checked.
  Dikey = new QRadioButton(QStringLiteral("&Dikey"), yon);
  Yatay = new QRadioButton(QStringLiteral("Y&atay"), yon);
  Dikey->setObjectName(QStringLiteral("Dikey"));
  Yatay->setObjectName(QStringLiteral("Yatay"));
  (s.landscape ? Yatay : Dikey)->setChecked(true);
  yl->addWidget(Dikey);
  yl->addWidget(Yatay);
  root->addWidget(yon);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Tamam"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("&Vazgeç"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);
  Yazici->setFocus();
}

bool YaziciAyarPenceresi::Sor() {
  YaziciAyarPenceresi dlg;
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  PrinterSetup& s = PrinterSetup::current();
  // With no printers this stores an empty name, which the next dialog reads as nothing chosen.
  s.printer = dlg.Yazici->currentText();
  s.landscape = dlg.Yatay->isChecked();
  return true;
}
