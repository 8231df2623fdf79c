#include "reports/RSor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "core/dm/SDMState.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"

TFRSor::TFRSor(QWidget* parent) : QDialog(parent), ml_(new TFormML(this)) {
  setWindowTitle(QStringLiteral("Rapor Çıktısı"));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto make = [this](const char* name, const QString& text, int result) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
  };
  btnEkran = make("btnEkran", QStringLiteral("&Ekranda Göster"), Ekran);
  btnYazdir = make("btnYazdir", QStringLiteral("&Yazdır"), Yazdir);
  btnMail = make("btnMail", QStringLiteral("E-&Mail"), EMail);
  btnDizayn = make("btnDizayn", QStringLiteral("&Dizayn"), Dizayn);
  btnVazgec = make("btnVazgec", QStringLiteral("&Vazgeç"), Vazgec);
  btnEkran->setDefault(true);
  auto* lay = new QHBoxLayout(this);
  for (QPushButton* b : {btnEkran, btnYazdir, btnMail, btnDizayn, btnVazgec}) lay->addWidget(b);
}

void TFRSor::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  btnDizayn->setToolTip(AktifRaporDosyasi);
  btnEkran->setFocus();
}

void TFRSor::keyPressEvent(QKeyEvent* e) {
  // Escape is the cancel button; Enter the focused one (screen by default).
  if (e->key() == Qt::Key_Escape) {
    done(Vazgec);
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    auto* b = qobject_cast<QPushButton*>(focusWidget());
    (b ? b : btnEkran)->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

int RaporCiktisiSor() {
  QPointer<TFRSor> ref;
  return FormModalAc(ref);
}
