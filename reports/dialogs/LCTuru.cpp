/*
 * Builds the dialog of six output kinds and turns the choice into ListeCiktiTuru. The index of a
 * radio button is the stored kind, so the order of the items must not change. Keys arrive through
 * the ML hooks and press the same buttons as the mouse, so each answer leaves through done with
 * Tamam or Iptal.
 */
#include "reports/dialogs/LCTuru.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"

TFLCTuru::TFLCTuru(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FLCTuru"));
  setWindowTitle(QString::fromUtf8("Çıktı Türünü Seçiniz"));
  auto* lay = new QVBoxLayout(this);
  RGCiktiSekli = new QGroupBox(QString::fromUtf8("Çıktı Şekli"), this);
  RGCiktiSekli->setObjectName(QStringLiteral("RGCiktiSekli"));
  auto* rl = new QVBoxLayout(RGCiktiSekli);
  const char* items[6] = {"&1-Ekran I", "&2-Ekran II", "&3-Excel Çıktısı", "&4-Dosyaya Ekle", "&5-Tasarımı Göster",
                          "&6-Fast Report 3"};
  for (int i = 0; i < 6; ++i) {
    Secenek[i] = new QRadioButton(QString::fromUtf8(items[i]), RGCiktiSekli);
    // Object names count from 1, the array from 0: Secenek[0] is "Secenek1".
    Secenek[i]->setObjectName(QStringLiteral("Secenek%1").arg(i + 1));
    rl->addWidget(Secenek[i]);
  }
  lay->addWidget(RGCiktiSekli);
  auto* bl = new QHBoxLayout;
  btnRaporla = new QPushButton(QStringLiteral("&Raporla"), this);
  btnRaporla->setObjectName(QStringLiteral("btnRaporla"));
  btnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
  btnKapat->setObjectName(QStringLiteral("btnKapat"));
  btnRaporla->setDefault(true);
  bl->addStretch();
  bl->addWidget(btnRaporla);
  bl->addWidget(btnKapat);
  lay->addLayout(bl);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  connect(btnRaporla, &QPushButton::clicked, this, &TFLCTuru::btnRaporlaClick);
  connect(btnKapat, &QPushButton::clicked, this, &TFLCTuru::btnKapatClick);

  ML = new TFormML(this);
  ML->OnShow = [this] { FormShow(); };
  ML->OnKeyDown = [this](QKeyEvent* e) { return FormKeyDown(e); };
}

int TFLCTuru::Secili() const {
  for (int i = 0; i < 6; ++i)
    if (Secenek[i]->isChecked()) return i;
  return -1;
}

// An index outside 0 to 5 is ignored. Focus moves along with the mark.
void TFLCTuru::Sec(int index) {
  if (index < 0 || index > 5) return;
  Secenek[index]->setChecked(true);
  Secenek[index]->setFocus();
}

void TFLCTuru::FormShow() {
  ML->FormShow();
  // A stored kind without an item here (XML, printer) leaves the choice open.
  if (ListeCiktiTuru >= 0 && ListeCiktiTuru <= 5) Sec(ListeCiktiTuru);
  else Secenek[0]->setFocus();
}

bool TFLCTuru::FormKeyDown(QKeyEvent* e) {
  // Combinations with Ctrl, Alt or Meta are left to Qt, so the Alt letters of the captions keep
  // working.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      btnRaporla->click();
      return true;
    case Qt::Key_Escape:
      btnKapat->click();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_Right: {
      const int step = e->key() == Qt::Key_Up || e->key() == Qt::Key_Left ? -1 : 1;
      const int at = Secili();
      // Adding 6 keeps the remainder from going negative: Up at 0 gives (0-1+6)%6 = 5, Down at 5
      // gives 12%6 = 0. With nothing chosen an arrow selects the first item.
      Sec(at < 0 ? 0 : (at + step + 6) % 6);
      return true;
    }
    default:
      break;
  }
  if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_6) {
    // The digit keys have consecutive codes, so 3 gives index 2.
    Sec(e->key() - Qt::Key_1);
    return true;
  }
  return false;
}

void TFLCTuru::btnRaporlaClick() {
  // With nothing chosen the stored kind stays as it was, and the answer is still Tamam.
  if (const int i = Secili(); i >= 0) ListeCiktiTuru = i;
  done(Tamam);
}

void TFLCTuru::btnKapatClick() { done(Iptal); }

// QDialog would answer 0 here; callers expect Iptal, which is 2.
void TFLCTuru::reject() { done(Iptal); }
