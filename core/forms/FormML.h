#pragma once
// TFormML: the base behaviour of the program's forms, attached by composition so that
// QWidget, QDialog and QMainWindow forms share it: translation of the captions and their
// on-site editing (Ctrl+Shift+click), solar date pickers, the opener's show and destroy
// hooks, the caption from "mnuFormCaption", freeing on close, the remembered window size,
// and Ctrl+Alt+L (dictionary) / Ctrl+Alt+Y (rights editor) on key release.
//
// The helper is a child of its form (TFormML::of finds it). Its handlers run from the
// form's events; a form class replaces one by assigning the matching On... member and, as
// a rule, calls the base handler from its own.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;
class TDDSet;

class TFormML : public QObject {
  Q_OBJECT
 public:
  explicit TFormML(QWidget* form);
  ~TFormML() override;

  // The helper attached to a form, nullptr when none.
  static TFormML* of(const QObject* form);

  QWidget* form() const { return form_; }

  // Opener's hooks: told when a form it opened is shown or destroyed.
  std::function<void(QWidget* form)> StdFormOnShow;
  std::function<void(QWidget* form)> StdFormOnDestroy;

  QPointer<QObject> FCSRSender;  // the sender given by the opener
  QString OrgMsg;                // untranslated text of message forms
  bool NoShowInWindowList = false;
  TDDSet* TRecDDSET = nullptr;
  QList<QWidget*> SemsiTakvim;   // solar pickers made by FormCreate
  QList<QWidget*> FNodes;        // "Node0".."Node7"
  QPointer<QWidget> FCurrentNodeControl;
  bool inReposition = false;
  // Set by the form classes whose date editors get solar pickers (dialogs, standard forms).
  bool SemsiTakvimKullan = false;
  // The caller owns the form and frees it (dialogs run modally by a routine, often on the
  // stack): closing hides it and never frees it.
  bool CagiranSerbestBirakir = false;
  // Size memory on show and close ([StdForm] "Form Boyutlarını Otomatik Kaydet"). Off for
  // boxes that size themselves to their text and come up while the database may be gone.
  bool BoyutlariHatirla = true;

  // Handlers bound to the form's events; each defaults to the base handler below.
  std::function<void()> OnShow;
  std::function<void()> OnClose;
  // Asked before closing; false keeps the form open (OnClose does not run).
  std::function<bool()> OnCloseQuery;
  std::function<void()> OnDestroy;
  // Key handlers answer true when they used the key (it then goes no further).
  std::function<bool(QKeyEvent* e)> OnKeyUp;
  std::function<bool(QKeyEvent* e)> OnKeyDown;

  // Base handlers.
  virtual void FormCreate();
  virtual void FormShow();
  virtual void FormClose();
  virtual void FormDestroy();
  virtual bool FormKeyUp(QKeyEvent* e);
  virtual void EtiketOku(QObject* control);
  void Label20DblClick(QObject* sender) { EtiketOku(sender); }

  // Enter moves the focus to the next control in focus order (controls that take focus
  // only by click included); not out of grids and multi-line editors. True when moved.
  bool EnterIleIlerle(QKeyEvent* e);

  // The filter the rights editor opens with for a caption.
  static QString YetkiFiltresi(const QString& caption);
  // Whether the form's class or one of its bases is named className.
  static bool SinifMi(const QObject* form, const char* className);

 private slots:
  void SemsiTarihDegisti();

 protected:
  // The form's events, handed over by the one application filter of all helpers.
  bool eventFilter(QObject* watched, QEvent* event) override;
  friend class FormMLDispatcher;

 private:
  static void installDispatcher();
  void makeNodes();
  void makeSolarPickers();
  void showNodesAround(QWidget* control);
  void hideNodes();
  bool inThisForm(QObject* o) const;
  TFormML* openerHelper(bool forShow) const;

  QWidget* form_;
  bool created_ = false;
  bool destroyed_ = false;
  bool sizeRestored_ = false;
  bool labelEditing_ = false;
  bool closeHandled_ = false;
};
