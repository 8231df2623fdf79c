#pragma once
// A one-line question (the new company name): the group box GBBaslik carries the prompt,
// "&Onayla" refuses an empty answer. Enter in the edit confirms, Escape cancels.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TFormML;

class TFBilgiSor : public QDialog {
  Q_OBJECT
 public:
  explicit TFBilgiSor(QWidget* parent = nullptr);

  TFormML* ML;
  QGroupBox* GBBaslik;
  QLineEdit* TEdit;
  QPushButton* cxButton1;  // "&Vazgeç"
  QPushButton* cxButton2;  // "&Onayla"

 public slots:
  void FormShow();
  void cxButton2Click();
};

// Shows the question with prompt; the typed text on "&Onayla", empty when cancelled.
// text receives the same.
QString BilgiSor(const QString& prompt, QString& text);
QString BilgiSor(const QString& prompt);
// The same with proposal standing in the edit, selected, so Enter takes it.
QString BilgiSor(const QString& prompt, QString& text, const QString& proposal);
