/*
 * Builds the dialog in which the user enters or corrects a mail before it is sent. The form sends
 * nothing itself: its caller fills the fields, runs it and reads them back once it was accepted.
 * Posting passes through a check of the recipient before the base form's own handling.
 */
#include "core/mail/FMailForm.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/forms/BaslikBandi.h"
#include "core/msg/Messages.h"

TFMailForm::TFMailForm(QWidget* parent) : TFSimple(parent) {
  setObjectName(QStringLiteral("FMailForm"));
  Modal = true;
  BtnPost->setText(QStringLiteral("&Gönder"));
  auto* lay = new QFormLayout(Panel3);
  auto edit = [&](const QString& name) {
    auto* e = new QLineEdit(Panel3);
    e->setObjectName(name);
    lay->addRow(name, e);
    return e;
  };
  Kime = edit(QStringLiteral("Kime"));
  CC = edit(QStringLiteral("CC"));
  Konu = edit(QStringLiteral("Konu"));
  Icerik = new QPlainTextEdit(Panel3);
  Icerik->setObjectName(QStringLiteral("Icerik"));
  // Tab leaves the body for the next control instead of inserting a tab character.
  Icerik->setTabChangesFocus(true);
  lay->addRow(QStringLiteral("İçerik"), Icerik);
  setWindowTitle(QStringLiteral("Mail Form"));
  Panel2->setText(windowTitle());
  resize(520, 380);
}

void TFMailForm::setIcerik(const QString& text) { Icerik->setPlainText(text); }
QString TFMailForm::icerik() const { return Icerik->toPlainText(); }

void TFMailForm::BtnPostClick() {
  if (Kime->text().trimmed().isEmpty()) {
    // Focus moves first, because HataGoster raises and the base class's post is then not reached.
    Kime->setFocus();
    HataGoster(QStringLiteral("Gönderilecek Kişi Bilgisi Mevcut Değil!"));
  }
  TFSimple::BtnPostClick();
}

bool TFMailForm::FormKeyDown(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ControlModifier)) {
    accept();
    return true;
  }
  return TFSimple::FormKeyDown(e);
}
