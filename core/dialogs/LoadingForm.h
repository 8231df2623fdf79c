#pragma once
// The animated loading form. ShowWait puts it up (or changes its text); with the count
// flag every ShowWait needs its own CloseWait before the form goes. A double click, or
// the timer that IdleApp starts, closes it too.
//
// It is also the indicator of long work (IsGostergesi): while a job runs it is modal,
// shows the job's progress and a "Durdur" button, and Escape or "Durdur" stops the job;
// neither a double click nor the idle timer takes it away then.
#include <QDialog>
#include <QList>
#include <QPointer>

class ArkaIs;

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFLoadingForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFLoadingForm(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;
  QLabel* lblMessage;
  QProgressBar* Image1;  // the running animation
  QTimer* Timer1;        // 2000 ms, stopped until IdleApp
  QPushButton* btnDurdur;  // shown while a job runs

  static void ShowWait(const QString& text, bool count = false);
  static void CloseWait();
  static bool isShowing();
  static void SetOnTop(bool onTop);
  static void IdleApp();
  // The form while it is up (tests, the holder).
  static TFLoadingForm* Current();
  // Nesting count of ShowWait calls with the count flag.
  static int Count();

  // The job shown now (the innermost), nullptr when none.
  ArkaIs* Is() const;
  void btnDurdurClick();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void reject() override;
  // Alt+F4, or the program ending: the form goes with its holder, whatever the count.
  void closeEvent(QCloseEvent* e) override;

 private:
  friend class YuklemeGostergesi;
  QList<QPointer<ArkaIs>> isler_;
};

// Installs the loading form as the indicator of long work (IsGostergesi); called once by
// the program block and the test support.
void IsGostergesiniKur();
