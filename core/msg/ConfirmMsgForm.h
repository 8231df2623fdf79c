#pragma once
// The one modal box of the program for information, warnings, errors and yes/no
// questions. The class methods create the form, fill and translate it, run it through
// the dialog host and free it; the error variants and the cancelled question end the
// caller's operation with the silent abort.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <initializer_list>

class QScrollArea;
class QToolButton;
class TFormML;

class TFConfirmMsgForm : public QDialog {
  Q_OBJECT
 public:
  // Result codes of the buttons (the modal results of the original form).
  static constexpr int mrNone = 0;
  static constexpr int mrOk = 1;      // BtnPost ("&Evet" / "&Tamam")
  static constexpr int mrCancel = 2;  // btnCancel ("&Vazgeç")
  static constexpr int mrYes = 6;     // taken as "&Evet" as well
  static constexpr int mrNo = 7;      // btnNo ("&Hayır")

  enum class Kind { Question, Information, Warning, Error };

  explicit TFConfirmMsgForm(QWidget* parent = nullptr);

  // The form base's behaviour (translation, key combinations); no tab, no window list.
  TFormML* ML;
  // The message as the caller passed it (untranslated, unformatted).
  QString OrgMsg;

  QScrollArea* ScrollBox1;    // client-aligned outer box
  QWidget* ScrollBox1Content;
  QLabel* Image1;             // question
  QLabel* Image2;             // information
  QLabel* Image3;             // error
  QLabel* Image4;             // warning
  QWidget* pTop;              // red frame of error boxes
  QWidget* pBottom;
  QWidget* pLeft;
  QWidget* pRight;
  QScrollArea* cxScrollBox2;  // inner box holding the message
  QWidget* cxScrollBox2Content;
  QLabel* lblmsg;
  QWidget* pnlBottom;
  QPushButton* btnCancel;
  QPushButton* btnNo;
  QPushButton* BtnPost;
  QWidget* Panel1;
  QToolButton* BitBtn1;       // copies the shown text to the clipboard

  // Sizing to the text; runs once, before the box is shown.
  void FormShow();
  void BitBtn1Click();

  // Fills the form for one kind of box: text shown, caller's text, picture, buttons.
  void Fill(Kind kind, const QString& text, const QString& orgMsg, bool canCancel = false, bool redFrame = false);
  // Translation of the message while translation is on; args fill a translated format.
  void Translate(const QVariantList* args = nullptr);
  // Runs the filled form through the dialog host and returns its result code.
  int Run();

  static bool Confirm(const QString& Msg);
  static bool Confirm(const QString& Msg, const QVariantList& Args);
  // Vazgeç (shown when CanCancel) raises the silent abort.
  static bool Confirm(const QString& Msg, bool CanCancel);
  static bool Confirm(const QString& Msg, bool CanCancel, const QVariantList& Args);
  // Keeps Confirm(msg, {1}) from silently picking the bool overload.
  template <class T>
  static bool Confirm(const QString&, std::initializer_list<T>) = delete;

  static void ShowMsg(const QString& Msg);
  static void ShowMsg(const QString& Msg, const QVariantList& Args);
  static void ShowWarning(const QString& Msg);
  static void ShowWarning(const QString& Msg, const QVariantList& Args);
  // Both raise the silent abort after the box closes; only the plain one has the red frame.
  [[noreturn]] static void ShowError(const QString& Msg);
  [[noreturn]] static void ShowError(const QString& Msg, const QVariantList& Args);
  // The error box without the abort: the application's standard error box.
  static void ShowErrorBox(const QString& Msg);

  // Design ratios recorded by FormShow (form size to control size).
  struct Ratios {
    int btnW = 0, btnH = 0, panel1W = 0, imageW = 0, imageH = 0;
  };
  const Ratios& ratios() const { return ratios_; }
  // Line count and line height the sizing used.
  int lineCount() const { return lines_; }
  int lineHeight() const;

  void reject() override;  // no cancel button: Escape and the close box do nothing

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void arrange();
  void setLabelText(const QString& text);
  QLabel* picture() const;

  Kind kind_ = Kind::Information;
  bool shownOnce_ = false;
  int lines_ = 0;
  int btnW_ = 96, cancelW_ = 95, btnH_ = 34, panel1W_ = 41, imageW_ = 37, imageH_ = 40;
  int outerRange_ = 0, innerHRange_ = 0, innerVRange_ = 0;
  Ratios ratios_;
};
