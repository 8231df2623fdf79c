#include "core/dialogs/FBilgiSor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

TFBilgiSor::TFBilgiSor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FBilgiSor"));
  setWindowTitle(QStringLiteral("Bilgi Sor"));
  auto* root = new QVBoxLayout(this);
  GBBaslik = new QGroupBox(QStringLiteral("Adını Giriniz"), this);
  GBBaslik->setObjectName(QStringLiteral("GBBaslik"));
  auto* gl = new QVBoxLayout(GBBaslik);
  TEdit = new QLineEdit(GBBaslik);
  TEdit->setObjectName(QStringLiteral("TEdit"));
  gl->addWidget(TEdit);
  root->addWidget(GBBaslik);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cxButton1 = new QPushButton(QStringLiteral("&Vazgeç"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton2 = new QPushButton(QStringLiteral("&Onayla"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  cxButton2->setDefault(true);
  cxButton1->setAutoDefault(false);
  buttons->addWidget(cxButton1);
  buttons->addWidget(cxButton2);
  root->addLayout(buttons);

  // Escape and the close box are "&Vazgeç"; Enter is the default "&Onayla".
  connect(cxButton1, &QPushButton::clicked, this, &QDialog::reject);
  connect(cxButton2, &QPushButton::clicked, this, &TFBilgiSor::cxButton2Click);
  resize(360, 130);

  ML = new TFormML(this);
  ML->CagiranSerbestBirakir = true;
  ML->OnShow = [this] { FormShow(); };
}

void TFBilgiSor::FormShow() {
  ML->FormShow();
  TEdit->setFocus();
}

void TFBilgiSor::cxButton2Click() {
  Guarded([this] {
    if (TEdit->text().isEmpty()) HataGoster(QStringLiteral("Lütfen Veritabanı Adını Giriniz."));
    accept();
  });
}

QString BilgiSor(const QString& prompt, QString& text) { return BilgiSor(prompt, text, QString()); }

QString BilgiSor(const QString& prompt, QString& text, const QString& proposal) {
  TFBilgiSor dlg;
  dlg.GBBaslik->setTitle(prompt);
  dlg.TEdit->setText(proposal);
  dlg.TEdit->selectAll();
  dlg.setProperty("hostText", prompt);
  text = DialogHost::instance().exec(&dlg) == QDialog::Accepted ? dlg.TEdit->text() : QString();
  return text;
}

QString BilgiSor(const QString& prompt) {
  QString t;
  return BilgiSor(prompt, t);
}
