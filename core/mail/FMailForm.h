#pragma once
// The mail form: recipients ("Kime", "CC"), subject ("Konu") and body ("İçerik") of a mail
// the program sends. "&Gönder" (Alt+G, or Ctrl+Enter anywhere) refuses an empty "Kime";
// Escape cancels. Enter moves from field to field; the body keeps its Enter.
#include "core/forms/FSimple.h"

class QLineEdit;
class QPlainTextEdit;

class TFMailForm : public TFSimple {
  Q_OBJECT
 public:
  explicit TFMailForm(QWidget* parent = nullptr);

  QLineEdit* Kime;
  QLineEdit* CC;
  QLineEdit* Konu;
  QPlainTextEdit* Icerik;  // "İçerik"

  void setIcerik(const QString& text);
  QString icerik() const;

 public slots:
  void BtnPostClick() override;
  bool FormKeyDown(QKeyEvent* e) override;
};
