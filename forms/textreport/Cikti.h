#pragma once
// The text report viewer: the report lines in a fixed-pitch memo, saved with F1, closed
// with F9 or Escape.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class TFormML;

class TFCikti : public QDialog {
  Q_OBJECT
 public:
  explicit TFCikti(QWidget* parent = nullptr);

  TFormML* ML;
  QPlainTextEdit* M;
  QToolBar* ToolBar1;
  QToolButton *ToolButton6, *ToolButton9, *ToolButton1, *ToolButton7, *ToolButton4, *ToolButton11, *ToolButton10,
      *ToolButton2;
  QGroupBox* WinCikti;
  QLineEdit *ESS, *EFB;

  void setLines(const QStringList& lines);
  QStringList lines() const;

  // The viewer for a finished report, shown modally through the dialog host.
  static void Goster(const QString& caption, const QStringList& lines);

 public slots:
  void FormShow();
  void ToolButton6Click();  // F1 : Kaydet
  void ToolButton2Click();  // F9 : Kapat
  void henuzYok();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};
