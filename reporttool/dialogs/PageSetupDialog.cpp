/*
 * Shows a page setup in a form and reads the form back into a setup. Edit() is the full path:
 * SetPageSetup() loads the controls, the dialog runs, and PageSetup() is read only after an
 * accept. base_ keeps the setup as loaded, and PageSetup() starts from it, so whatever the
 * controls cannot express comes back unchanged.
 */
#include "reporttool/dialogs/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/forms/FormML.h"
#include "platform/ui/DialogHost.h"

namespace {
struct Paper {
  const char* name;
  double w, h;
};
// Sizes are upright and in millimetres. The position here is also the index in cbPaper, so the
// constructor, SetPageSetup() and PageSetup() all depend on the same order.
const Paper kPapers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420}, {"Letter", 215.9, 279.4}};

// The box rounds to 0.1 mm and clamps to 0..100: a stored margin of 12340 shows as 12.3 and reads
// back as 12300.
QDoubleSpinBox* mm(QWidget* parent, const char* name) {
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(0, 100);
  s->setDecimals(1);
  s->setSuffix(QStringLiteral(" mm"));
  return s;
}
QLineEdit* line(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}
}  // namespace

PageSetupDialog::PageSetupDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FNrvPageSetup"));
  setWindowTitle(QStringLiteral("Sayfa Ayarları"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  cbPaper = new QComboBox(this);
  cbPaper->setObjectName(QStringLiteral("cbPaper"));
  for (const Paper& p : kPapers) cbPaper->addItem(QString::fromLatin1(p.name));
  form->addRow(QStringLiteral("&Kağıt"), cbPaper);
  // The two radio buttons exclude each other because they share this parent, so checking one
  // clears the other.
  auto* orient = new QWidget(this);
  auto* ol = new QHBoxLayout(orient);
  ol->setContentsMargins(0, 0, 0, 0);
  rbPortrait = new QRadioButton(QStringLiteral("&Dikey"), orient);
  rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
  rbLandscape = new QRadioButton(QStringLiteral("&Yatay"), orient);
  rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
  ol->addWidget(rbPortrait);
  ol->addWidget(rbLandscape);
  form->addRow(QStringLiteral("Yön"), orient);
  edLeft = mm(this, "edLeft");
  edTop = mm(this, "edTop");
  edRight = mm(this, "edRight");
  edBottom = mm(this, "edBottom");
  form->addRow(QStringLiteral("Sol Kenar"), edLeft);
  form->addRow(QStringLiteral("Üst Kenar"), edTop);
  form->addRow(QStringLiteral("Sağ Kenar"), edRight);
  form->addRow(QStringLiteral("Alt Kenar"), edBottom);
  edHeaderLeft = line(this, "edHeaderLeft");
  edHeaderCenter = line(this, "edHeaderCenter");
  edHeaderRight = line(this, "edHeaderRight");
  edFooterLeft = line(this, "edFooterLeft");
  edFooterCenter = line(this, "edFooterCenter");
  edFooterRight = line(this, "edFooterRight");
  form->addRow(QStringLiteral("Üst Bilgi Sol"), edHeaderLeft);
  form->addRow(QStringLiteral("Üst Bilgi Orta"), edHeaderCenter);
  form->addRow(QStringLiteral("Üst Bilgi Sağ"), edHeaderRight);
  form->addRow(QStringLiteral("Alt Bilgi Sol"), edFooterLeft);
  form->addRow(QStringLiteral("Alt Bilgi Orta"), edFooterCenter);
  form->addRow(QStringLiteral("Alt Bilgi Sağ"), edFooterRight);
  root->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnTamam"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnVazgec"));
  // accept() makes the dialog's result Accepted, the one value on which Edit() takes the form
  // over.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);
  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
}

void PageSetupDialog::SetPageSetup(const GridPageSetup& p) {
  base_ = p;
  int paper = -1;
  // Both sides must lie within 0.5 mm of a table entry: 210.2 x 297 counts as A4. The entries lie
  // further apart than that, so at most one can match. A size stored sideways, such as 297 x 210,
  // matches none.
  for (int i = 0; i < int(std::size(kPapers)); ++i)
    if (qAbs(kPapers[i].w - p.PaperMm.width()) < 0.5 && qAbs(kPapers[i].h - p.PaperMm.height()) < 0.5) paper = i;
  if (paper < 0) {
    // An unknown size gets an entry of its own behind the table's. The first one has index 4,
    // which PageSetup() recognises as not being a table paper.
    cbPaper->addItem(QStringLiteral("%1 x %2 mm").arg(p.PaperMm.width()).arg(p.PaperMm.height()));
    paper = cbPaper->count() - 1;
  }
  cbPaper->setCurrentIndex(paper);
  (p.Landscape ? rbLandscape : rbPortrait)->setChecked(true);
  // Margins are stored in thousandths of a millimetre: 25400 shows as 25.4.
  edLeft->setValue(p.MarginLeft / 1000.0);
  edTop->setValue(p.MarginTop / 1000.0);
  edRight->setValue(p.MarginRight / 1000.0);
  edBottom->setValue(p.MarginBottom / 1000.0);
  edHeaderLeft->setText(p.HeaderLeft);
  edHeaderCenter->setText(p.HeaderCenter);
  edHeaderRight->setText(p.HeaderRight);
  edFooterLeft->setText(p.FooterLeft);
  edFooterCenter->setText(p.FooterCenter);
  edFooterRight->setText(p.FooterRight);
}

GridPageSetup PageSetupDialog::PageSetup() const {
  // Starting from the loaded setup carries over the fields that have no control here.
  GridPageSetup p = base_;
  const int i = cbPaper->currentIndex();
  // A table paper gives its exact size, so a loaded width of 210.2 comes back as 210. Past the
  // table's end, or with nothing selected, the loaded size stays.
  if (i >= 0 && i < int(std::size(kPapers))) p.PaperMm = QSizeF(kPapers[i].w, kPapers[i].h);
  p.Landscape = rbLandscape->isChecked();
  // Rounding matters because a product such as 25.4 * 1000 may fall just under the whole number,
  // and plain truncation would then lose one unit.
  p.MarginLeft = qRound(edLeft->value() * 1000);
  p.MarginTop = qRound(edTop->value() * 1000);
  p.MarginRight = qRound(edRight->value() * 1000);
  p.MarginBottom = qRound(edBottom->value() * 1000);
  p.HeaderLeft = edHeaderLeft->text();
  p.HeaderCenter = edHeaderCenter->text();
  p.HeaderRight = edHeaderRight->text();
  p.FooterLeft = edFooterLeft->text();
  p.FooterCenter = edFooterCenter->text();
  p.FooterRight = edFooterRight->text();
  return p;
}

// On cancel p is left untouched, since the form is read into it only after the result has been
// checked.
bool PageSetupDialog::Edit(GridPageSetup& p, QWidget* parent) {
  PageSetupDialog dlg(parent);
  dlg.SetPageSetup(p);
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  p = dlg.PageSetup();
  return true;
}
