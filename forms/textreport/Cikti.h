#pragma once
// The text report viewer: the report lines in a fixed-pitch memo; F1 save, F2 font, F3 open
// an older report, F4 print with page breaks and page numbers, F5 raw printer output, F6 a
// hint, F7 e-mail, F8 the output settings, F9 or Escape close. Keys with Alt do nothing.
#include <QDialog>

class QAction;
class QFontDialog;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class TFormML;

class TFCikti : public QDialog {
  Q_OBJECT
 public:
  explicit TFCikti(QWidget* parent = nullptr);

  TFormML* ML;
  QPlainTextEdit* M;
  QMenu* PopupMenu1;
  QToolBar* ToolBar1;
  QToolButton *ToolButton6, *ToolButton9, *ToolButton1, *ToolButton7, *ToolButton4, *ToolButton11, *ToolButton10,
      *ToolButton2;
  QGroupBox* WinCikti;
  QLineEdit *ESS, *EFB;
  QFontDialog* FD;
  QStatusBar* StatusBar;
  QAction* SendMail1;

  void setLines(const QStringList& lines);
  QStringList lines() const;

  // The memo font and the print settings from this computer's settings (after the
  // settings form saved them).
  void AyarlariUygula();
  // Prints the lines on the chosen printer with page breaks and page footers.
  void PrintLinesToPrinter(const QStringList& lines);

  // The viewer for a finished report, shown modally through the dialog host.
  static void Goster(const QString& caption, const QStringList& lines);
  // Text longer than this goes to the mail program as an attached file.
  static constexpr int kMailGovdeSiniri = 64 * 1024;

 public slots:
  void FormShow();
  void ToolButton6Click();   // F1 : Kaydet
  void ToolButton9Click();   // F2 : Büyüt
  void ToolButton1Click();   // F3 : Aç
  void RaporA1Click();
  void ToolButton7Click();   // F4 : Grafik
  void ToolButton4Click();   // F5 : Text
  void ToolButton5Click();   // F6 : the hint
  void ToolButton11Click();  // F7 EMail...
  void ToolButton10Click();  // F8 : Ayarlar
  void ToolButton2Click();   // F9 : Kapat
  void Kapat1Click();
  void FontuDeitir1Click();
  void ToolBar1DblClick();
  void SendMail1Execute();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void fontSor(bool fromMemo);
  void memoFontu(const QString& name, int size);
};
