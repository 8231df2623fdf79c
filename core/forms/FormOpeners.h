#pragma once
// The form openers. Every secondary form is opened here: found or created by class name
// (one instance per class, named by FormBilesenAdi), handed the caller's filter, mode and
// sender, checked against the user's rights on its caption, and shown either non-modally
// with a tab on the main form's tab bar "PCForms" (MDISistemAktif) or modally through the
// dialog host, freed afterwards.
//
// Forms are created by class name from a registry the form classes fill (FormKaydet).
// The standard list/edit forms implement IStdForm so that the openers can prepare their
// list dataset, page and selection mode without depending on them.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QAction;
class QObject;
class QTabBar;
class TDDSet;

// ---------------------------------------------------------------- state

// Branch condition set before each FormAc opening: " (SUBEID=0<SubeID> OR SUBEID IS NULL
// OR SUBEID=0) " for a user with a branch, else " 1=1 ".
extern QString SubeFiltreMetni;
// The chosen record's value; choosing forms fill it, FormAc and SecimFormuAc empty it.
extern QString SecimSonucu;
// The table ListeGoster lists (the text up to its first blank) while its list is open.
extern QString ListeTabloAdi;

// ---------------------------------------------------------------- standard forms

// What the openers need of a standard list/edit form (TFStdDev, TFStdAdo).
class IStdForm {
 public:
  virtual ~IStdForm() = default;
  // TFStdDev (true) or TFStdAdo.
  virtual bool StdDevMi() const = 0;
  // The list dataset (tGrid).
  virtual TDDSet* ListeVeriSeti() const = 0;
  // FCSRFilitre (TFStdDev: also OrgEFilter).
  virtual void SetCSRFilitre(const QString& filter) = 0;
  // AP: the page to show first (0 list, 1 record, 2 detail).
  virtual void SetAP(int page) = 0;
  virtual void SetModal(bool on) = 0;
  virtual void SetSecModu(bool on) = 0;
  // A record was chosen (the form then closes with the result 99).
  virtual bool Secildi() const = 0;
  // Adds the list table's missing columns after its list failed to open.
  virtual void EksikAlanlariEkle() {}
  // ListeGoster: the list caption (CTSG) and the grid bound to the list dataset.
  virtual void HizliListeHazirla(const QString& caption) { (void)caption; }
};

// ---------------------------------------------------------------- registry

using FormFactory = std::function<QWidget*()>;
// Registers (or replaces) the factory of a form class ("TFKartTuru"); an empty one removes it.
void FormKaydet(const QString& formClass, FormFactory factory);
bool FormKayitli(const QString& formClass);
// Every registered class, by its registry key (the class name upper-cased), in order.
QStringList KayitliFormlar();
// A new form of the class (no name given yet); raises EError for an unknown class.
QWidget* FormYarat(const QString& formClass);

template <class T>
void FormKaydet() {
  FormKaydet(QString::fromLatin1(T::staticMetaObject.className()), [] { return static_cast<QWidget*>(new T); });
}

// The class name upper-cased without its first letter: "TFStdDev" gives "FSTDDEV".
QString FormBilesenAdi(const QString& formClass);
// The living form of that object name (case-insensitive), nullptr when none. A form
// closed for freeing does not count.
QWidget* FormBul(const QString& name);

// ---------------------------------------------------------------- openers

// mode for standard forms: 0 list, 1 edit the records matching filter, -1 new record.
// ref: the caller's reference; it holds the form while the form lives.
void FormAc(const QString& formClass, QPointer<QWidget>& ref, int mode = 0, const QString& filter = {},
            bool modal = false, QObject* sender = nullptr);
// Modal; the form's modal result, 0 when refused.
int FormModalAc(const QString& formClass, QPointer<QWidget>& ref, int page = 0, QObject* sender = nullptr);
// A quick list of a table or a SELECT statement, modal; 0 when refused.
int ListeGoster(const QString& text, const QString& filter = {}, const QString& caption = {});
// A standard form opened for choosing; 99 when a record was chosen, 0 when refused.
int SecimFormuAc(const QString& formClass, QPointer<QWidget>& ref, const QString& filter = {});

template <class T>
void FormAc(QPointer<T>& ref, int mode = 0, const QString& filter = {}, bool modal = false, QObject* sender = nullptr) {
  const QString cls = QString::fromLatin1(T::staticMetaObject.className());
  if (!FormKayitli(cls)) FormKaydet<T>();
  QPointer<QWidget> w = ref.data();
  FormAc(cls, w, mode, filter, modal, sender);
  ref = qobject_cast<T*>(w.data());
}
template <class T>
int FormModalAc(QPointer<T>& ref, int page = 0, QObject* sender = nullptr) {
  const QString cls = QString::fromLatin1(T::staticMetaObject.className());
  if (!FormKayitli(cls)) FormKaydet<T>();
  QPointer<QWidget> w = ref.data();
  const int r = FormModalAc(cls, w, page, sender);
  ref = qobject_cast<T*>(w.data());
  return r;
}
template <class T>
int SecimFormuAc(QPointer<T>& ref, const QString& filter = {}) {
  const QString cls = QString::fromLatin1(T::staticMetaObject.className());
  if (!FormKayitli(cls)) FormKaydet<T>();
  QPointer<QWidget> w = ref.data();
  const int r = SecimFormuAc(cls, w, filter);
  ref = qobject_cast<T*>(w.data());
  return r;
}

// Runs a form modally: a QDialog through the dialog host; another widget inside a host
// dialog that ends when the form closes, with the form's "ModalResult" property (an int)
// as result when it set one.
int FormuModalGoster(QWidget* form);

// ---------------------------------------------------------------- tab bar

// The main form that carries the tab bar (the desk's main form registers itself; until
// then the data module's main form, AnaForm, is used). nullptr unregisters.
void SetFormTabHost(QWidget* mainForm);
QWidget* FormTabHost();
// The tab bar "PCForms" of the main form; made (or found) on first use when create is set (bottom,
// 25 high, a close button on every tab, the form's caption as hint); without create the bar
// made so far. nullptr without a main form.
QTabBar* FormSekmeleri(bool create = false);

// The tab caption: unchanged, or with a "-" the part before it and at most 20 characters
// from the "-" on.
QString SekmeBasligiAyarla(const QString& caption);
// A tab for the form at position 0 (once per form), selected.
void SekmeEkle(const QString& caption, QWidget* form);
void SekmeSec(QWidget* form);
// Removes the form's tab (and a tab of that caption whose form is gone).
void FormSekmesiniSil(QWidget* form);
// Tab click: shows the form of the tab (index -1: the current tab); a tab whose form is
// gone is deleted.
void PCFFormShow(int index = -1);
// Shows the form named by the sender's name from its 5th character on.
void ShowNavForm(QObject* sender);

// ---------------------------------------------------------------- shortcuts

// [Sistem] "Standart Form " + caption + " Kısayolu": when set, the button's shortcut, and
// " (" + text + ")" appended to its hint.
void KisayolAta(QAction* button);
void KisayolAta(QAbstractButton* button);
