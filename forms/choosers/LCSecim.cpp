/*
 * Runs a modal check-list and hands the ticks back by position. KodSecimFormu drives the whole
 * round: it fills the list, shows the dialog and copies the ticks out only after acceptance. The
 * ticks live in the list items alone, so the fill, the select-all box and the read-back all work
 * on CLB. Searching moves the current row and changes no tick.
 */
#include "forms/choosers/LCSecim.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/FormML.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

TFLCSecim::TFLCSecim(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FLCSecim"));
  setWindowTitle(QStringLiteral("Liste"));
  auto* root = new QVBoxLayout(this);
  cxGroupBox1 = new QGroupBox(QString::fromUtf8("Listeden Seçip Aktar Tuşuna Basınız"), this);
  cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
  root->addWidget(cxGroupBox1);
  auto* gl = new QVBoxLayout(cxGroupBox1);

  gbArama = new QGroupBox(QStringLiteral("Arama"), cxGroupBox1);
  gbArama->setObjectName(QStringLiteral("gbArama"));
  auto* al = new QHBoxLayout(gbArama);
  beArama = new QLineEdit(gbArama);
  beArama->setObjectName(QStringLiteral("beArama"));
  QFont f = beArama->font();
  f.setPixelSize(15);
  beArama->setFont(f);
  beAramaTemizle = new QPushButton(QStringLiteral("Temizle"), gbArama);
  beAramaTemizle->setObjectName(QStringLiteral("beAramaTemizle"));
  beAramaAra = new QPushButton(QStringLiteral("      Ara      "), gbArama);
  beAramaAra->setObjectName(QStringLiteral("beAramaAra"));
  // Without focus of their own the two buttons leave the caret in the search box when clicked, and
  // neither can become the button that Enter presses.
  for (QPushButton* b : {beAramaTemizle, beAramaAra}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
  al->addWidget(beArama, 1);
  al->addWidget(beAramaTemizle);
  al->addWidget(beAramaAra);
  gl->addWidget(gbArama);

  CLB = new QListWidget(cxGroupBox1);
  CLB->setObjectName(QStringLiteral("CLB"));
  gl->addWidget(CLB, 1);

  auto* alt = new QHBoxLayout;
  CBTumu = new QCheckBox(QString::fromUtf8("&Tümünü Seç"), this);
  CBTumu->setObjectName(QStringLiteral("CBTumu"));
  SB1 = new QPushButton(QString::fromUtf8("Seçili Olanları &Aktar"), this);
  SB1->setObjectName(QStringLiteral("SB1"));
  BtnPost = new QPushButton(QStringLiteral("&Kapat"), this);
  BtnPost->setObjectName(QStringLiteral("BtnPost"));
  // Enter never ends the dialog by accident: only the buttons do.
  SB1->setAutoDefault(false);
  BtnPost->setAutoDefault(false);
  alt->addWidget(CBTumu);
  alt->addStretch(1);
  alt->addWidget(SB1);
  alt->addWidget(BtnPost);
  root->addLayout(alt);

  connect(SB1, &QPushButton::clicked, this, &TFLCSecim::SB1Click);
  connect(BtnPost, &QPushButton::clicked, this, &TFLCSecim::BtnPostClick);
  connect(CBTumu, &QCheckBox::clicked, this, &TFLCSecim::CBTumuClick);
  connect(beAramaTemizle, &QPushButton::clicked, this, [this] { beAramaPropertiesButtonClick(0); });
  connect(beAramaAra, &QPushButton::clicked, this, [this] { beAramaPropertiesButtonClick(1); });
  resize(332, 442);

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  ML->OnShow = [this] { FormShow(); };
  ML->OnKeyDown = [this](QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && beArama->hasFocus()) {
      beAramaPropertiesButtonClick(1);
      return true;
    }
    return false;
  };
}

void TFLCSecim::FormShow() {
  ML->FormShow();
  CLB->setFocus();
  // A row that is already current is kept, and an empty list stays without one.
  if (CLB->count() > 0 && CLB->currentRow() < 0) CLB->setCurrentRow(0);
}

void TFLCSecim::Doldur(const QStringList& items, const QList<bool>& ticked) {
  CLB->clear();
  for (int i = 0; i < items.size(); ++i) {
    auto* it = new QListWidgetItem(items[i], CLB);
    // The box may be ticked but the text may not be edited, so each line still stands for the
    // caller's item at the same index.
    it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
    // ticked may be shorter than items: three items with one true give a tick on the first line
    // only. The state is set even when unticked, because Qt draws no box for an item without one.
    it->setCheckState(i < ticked.size() && ticked[i] ? Qt::Checked : Qt::Unchecked);
  }
}

// Gives one entry for each line in list order, so the result is as long as the items passed to
// Doldur even when its tick list was shorter.
QList<bool> TFLCSecim::Isaretler() const {
  QList<bool> out;
  for (int i = 0; i < CLB->count(); ++i) out << (CLB->item(i)->checkState() == Qt::Checked);
  return out;
}

void TFLCSecim::SB1Click() { done(QDialog::Accepted); }

void TFLCSecim::BtnPostClick() { reject(); }

// Works one way: the box overwrites the tick of each line, while ticking lines by hand leaves the
// box as it is.
void TFLCSecim::CBTumuClick() {
  const Qt::CheckState s = CBTumu->isChecked() ? Qt::Checked : Qt::Unchecked;
  for (int i = 0; i < CLB->count(); ++i) CLB->item(i)->setCheckState(s);
}

void TFLCSecim::beAramaPropertiesButtonClick(int index) {
  if (index != 1) {
    beArama->clear();
    return;
  }
  // Only the letters a-z are raised: a Turkish letter is searched as typed.
  QString text = beArama->text();
  for (QChar& c : text)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  // The first matching line wins. With an empty search or no match found stays -1, and
  // setCurrentRow(-1) leaves no current line.
  int found = -1;
  if (!text.isEmpty())
    for (int i = 0; i < CLB->count() && found < 0; ++i)
      if (CLB->item(i)->text().contains(text)) found = i;
  CLB->clearSelection();
  CLB->setCurrentRow(found);
  if (found >= 0) CLB->item(found)->setSelected(true);
}

// ticked is both input and output, and a cancelled dialog leaves it untouched.
bool KodSecimFormu(const QStringList& items, QList<bool>& ticked) {
  TFLCSecim dlg;
  dlg.Doldur(items, ticked);
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return false;
  ticked = dlg.Isaretler();
  return true;
}
