#include "core/dialogs/SimpleBands.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/sql/TextRoutines.h"

SimpleBands SimpleBands::build(QDialog* dlg, const QString& postCaption) {
  SimpleBands b;
  auto* root = new QVBoxLayout(dlg);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  b.Panel2 = new QLabel(dlg);
  b.Panel2->setObjectName(QStringLiteral("Panel2"));
  b.Panel2->setFixedHeight(41);
  b.Panel2->setAlignment(Qt::AlignCenter);
  QFont f = b.Panel2->font();
  f.setBold(true);
  f.setPixelSize(19);
  b.Panel2->setFont(f);
  b.Panel2->setText(QStringLiteral("Adı"));
  root->addWidget(b.Panel2);

  b.Panel3 = new QWidget(dlg);
  b.Panel3->setObjectName(QStringLiteral("Panel3"));
  root->addWidget(b.Panel3, 1);

  b.Panel1 = new QWidget(dlg);
  b.Panel1->setObjectName(QStringLiteral("Panel1"));
  b.Panel1->setFixedHeight(41);
  auto* bottom = new QHBoxLayout(b.Panel1);
  bottom->setContentsMargins(4, 4, 4, 4);
  bottom->addStretch(1);
  b.BtnPost = new QPushButton(postCaption, b.Panel1);
  b.BtnPost->setObjectName(QStringLiteral("BtnPost"));
  b.BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), b.Panel1);
  b.BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
  for (QPushButton* p : {b.BtnPost, b.BtnVazgec}) {
    // Enter moves between fields in these dialogs; it must not press a button.
    p->setAutoDefault(false);
    p->setDefault(false);
    p->setFocusPolicy(Qt::ClickFocus);
    bottom->addWidget(p);
  }
  b.BtnPost->setMinimumSize(100, 32);
  b.BtnVazgec->setMinimumSize(99, 33);
  root->addWidget(b.Panel1);
  return b;
}

QString DialogCevir(const QString& text) { return DilCevir(text, false); }
