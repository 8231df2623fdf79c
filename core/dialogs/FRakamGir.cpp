#include "core/dialogs/FRakamGir.h"

#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/forms/FormML.h"

TFRakamGir::TFRakamGir(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FRakamGir"));
  setWindowTitle(QStringLiteral("Sayı Girişi"));
  auto* grid = new QGridLayout(this);

  edtTutar = new QLabel(this);
  edtTutar->setObjectName(QStringLiteral("edtTutar"));
  edtTutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtTutar->setFrameShape(QFrame::Panel);
  edtTutar->setFrameShadow(QFrame::Sunken);
  edtTutar->setMinimumHeight(40);
  QFont f = edtTutar->font();
  f.setPointSize(f.pointSize() * 2);
  f.setBold(true);
  edtTutar->setFont(f);
  grid->addWidget(edtTutar, 0, 0, 1, 3);

  auto button = [this](int index, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("cxButton%1").arg(index));
    b->setAutoDefault(false);
    // The keys always reach the pad, never a focused button.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(64, 48);
    return b;
  };
  const QString captions[11] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                QStringLiteral("0"), QStringLiteral(",")};
  for (int i = 0; i < 11; ++i) {
    cxButton[i] = button(i + 1, captions[i]);
    connect(cxButton[i], &QPushButton::clicked, this, &TFRakamGir::cxButton1Click);
  }
  // Pad layout: 7 8 9 / 4 5 6 / 1 2 3 / , 0 CE
  for (int i = 0; i < 9; ++i) grid->addWidget(cxButton[i], 3 - i / 3, i % 3);
  grid->addWidget(cxButton[10], 4, 0);
  grid->addWidget(cxButton[9], 4, 1);
  cxButton12 = button(12, QStringLiteral("CE"));
  connect(cxButton12, &QPushButton::clicked, this, &TFRakamGir::cxButton12Click);
  grid->addWidget(cxButton12, 4, 2);
  cxButton13 = button(13, QStringLiteral("Çık"));
  connect(cxButton13, &QPushButton::clicked, this, &QDialog::reject);
  grid->addWidget(cxButton13, 5, 0);
  cxButton14 = button(14, QStringLiteral("Devam"));
  connect(cxButton14, &QPushButton::clicked, this, &QDialog::accept);
  grid->addWidget(cxButton14, 5, 1, 1, 2);

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  ML->OnShow = [this] { FormShow(); };
  ML->OnKeyDown = [this](QKeyEvent* e) { return FormKeyDown(e); };
}

QString TFRakamGir::Tutar() const { return edtTutar->text(); }

void TFRakamGir::FormShow() {
  ML->FormShow();
  edtTutar->clear();
}

void TFRakamGir::ekle(const QString& c) {
  const QString t = edtTutar->text();
  if (c == QLatin1String(",") && t.contains(QLatin1Char(','))) return;
  edtTutar->setText(t + c);
}

void TFRakamGir::cxButton1Click() {
  if (auto* b = qobject_cast<QPushButton*>(sender())) ekle(b->text());
}

void TFRakamGir::cxButton12Click() { edtTutar->clear(); }

bool TFRakamGir::FormKeyDown(QKeyEvent* e) {
  // The form base's combinations (Ctrl+Alt+...) are not the pad's.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      cxButton14->click();
      return true;
    case Qt::Key_Escape:
      cxButton13->click();
      return true;
    case Qt::Key_Backspace: {
      QString t = edtTutar->text();
      t.chop(1);
      edtTutar->setText(t);
      return true;
    }
    case Qt::Key_Comma:
    case Qt::Key_Period:
      ekle(QStringLiteral(","));
      return true;
    default:
      break;
  }
  const QString text = e->text();
  if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128) {
    ekle(text);
    return true;
  }
  return false;
}
