/*
 * Creates forms from a registry of factories, checks the user's rights, filters their list dataset
 * and runs them modally or as windows with a tab in a bottom strip. FormAc shows a living form
 * again when it finds one by object name, while FormModalAc, SecimFormuAc and ListeGoster build a
 * new one for each run. Registered forms are given up through freeForm, which removes tab and name
 * at once and leaves deletion to the event loop. A chosen row travels back through the global
 * SecimSonucu. Tabs hold plain object pointers, so g_tabForms is consulted before one is used as a
 * form.
 */
#include "core/forms/FormOpeners.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/forms/FSimple.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/sql/SqlRoutines.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

// Branch condition, rewritten by FormAc except when it merely shows an open form again. The start
// value is a condition that holds for every row, so the text can be joined into SQL before the
// first form is opened.
QString SubeFiltreMetni = QStringLiteral(" 1=1 ");
QString SecimSonucu;
QString ListeTabloAdi;

namespace {

// ---------------------------------------------------------------- registry

QHash<QString, FormFactory>& registry() {
  // Built on the first call, so registrations made during static initialisation of other files
  // work whatever their order.
  static QHash<QString, FormFactory> r;
  return r;
}
// Lookup ignores case because names are upper-cased on both storing and searching: "TFStdDev" and
// "tfstddev" share one entry.
QString registryKey(const QString& formClass) { return formClass.toUpper(); }

// ---------------------------------------------------------------- helpers

void iz(const char* mark) { SQLIzle(QString::fromLatin1(mark)); }

QString rightsGroup() { return FSDM ? FSDM->UserG : QString(); }

// Null for a form that does not implement the interface; the openers branch on that to treat
// standard and other forms differently.
IStdForm* stdOf(QWidget* form) { return dynamic_cast<IStdForm*>(form); }

// A form closed for freeing: hidden, and freed at the next turn of the event loop.
bool closing(const QWidget* w) {
  // The second test covers forms that free themselves on close. A newly made form is invisible
  // too, so "gisemoShown" is needed to tell one that was closed from one not shown yet.
  return w->property("gisemoFreed").toBool() || (w->testAttribute(Qt::WA_DeleteOnClose) && !w->isVisible() &&
                                                  w->property("gisemoShown").toBool());
}

// Freed later so that a form may be freed from one of its own handlers; it is no longer
// found by name and has no tab from now on.
void freeForm(QWidget* form) {
  if (!form) return;
  try {
    // The mark comes first, so FormBul already passes over the form while its tab is removed and
    // it is being hidden. Clearing the name as well lets a new form of the same class take it
    // before the deletion has run.
    form->setProperty("gisemoFreed", true);
    FormSekmesiniSil(form);
    form->hide();
    form->setObjectName(QString());
    form->deleteLater();
  } catch (...) {
  }
}

bool isLoginForm(const QWidget* form) {
  return TFormML::SinifMi(form, "TFLogin") || TFormML::SinifMi(form, "TFLogin2");
}

// Makes page `page` of the form's page control "PC" active; false without one.
bool setPage(QWidget* form, int page) {
  if (auto* tw = form->findChild<QTabWidget*>(QStringLiteral("PC"))) {
    tw->setCurrentIndex(page);
    return true;
  }
  if (auto* sw = form->findChild<QStackedWidget*>(QStringLiteral("PC"))) {
    sw->setCurrentIndex(page);
    return true;
  }
  return false;
}

bool hasPageControl(const QWidget* form) {
  return form->findChild<QTabWidget*>(QStringLiteral("PC")) || form->findChild<QStackedWidget*>(QStringLiteral("PC"));
}

// Sets the property closing() relies on, then brings the form to the front. A minimised window
// needs showNormal, since show alone would leave it minimised.
void showForm(QWidget* f) {
  f->setProperty("gisemoShown", true);
  if (f->isMinimized()) f->showNormal();
  else f->show();
  f->raise();
  f->activateWindow();
}

// Close the list dataset, drop its command text and open it again; a list that cannot be
// opened gets its missing columns and stays closed.
void reopenList(IStdForm* std, TDDSet* ds) {
  ds->Close();
  ds->CommandText.clear();
  try {
    ds->Open();
  } catch (const EAbort&) {
    // A cancelled open goes on to the caller. Other standard exceptions end here, so callers have
    // to test Active() afterwards, as FormAc does before it edits.
    throw;
  } catch (const std::exception&) {
    std->EksikAlanlariEkle();
  }
}

// "A=1" and "B=2" give "A=1 AND B=2"; an empty current filter gives just the second part. No
// brackets are added, so a part that contains OR has to bring its own.
QString andFilter(const QString& current, const QString& more) {
  return current.isEmpty() ? more : current + QStringLiteral(" AND ") + more;
}

// For SubeID "5" this gives " (SUBEID=05 OR SUBEID IS NULL OR SUBEID=0) ": rows of the branch and
// rows tied to no branch. The leading zero does not change a numeric value. A blank SubeID lifts
// the restriction.
QString branchFilter() {
  if (SubeID.trimmed().isEmpty()) return QStringLiteral(" 1=1 ");
  return QStringLiteral(" (SUBEID=0") + SubeID + QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
}

// ---------------------------------------------------------------- tab bar

QPointer<QWidget> g_host;
// Turns null by itself when the main form deletes the bar, which is why users of the bar test it
// first.
QPointer<QTabBar> g_tabs;
// Forms that have a tab and still live; a tab's object is trusted only while it is here.
QSet<const QObject*> g_tabForms;

QWidget* hostWidget() { return g_host ? g_host.data() : AnaForm(); }

// Only compares pointers and never follows them, so it also works for a form that is already being
// destroyed.
int tabOf(QTabBar* bar, const QObject* form) {
  for (int i = 0; i < bar->count(); ++i)
    if (bar->tabData(i).value<QObject*>() == form) return i;
  return -1;
}

// The strip takes room only while it holds a tab: the main form's controls stay where
// they were when the last form closes.
void showStrip(QTabBar* bar) {
  if (!bar) return;
  // A bar placed in a toolbar has that toolbar as parent. The toolbar must be hidden as a whole,
  // or an empty band would remain.
  QWidget* holder = qobject_cast<QToolBar*>(bar->parentWidget()) ? bar->parentWidget() : bar;
  if (auto* tb = qobject_cast<QToolBar*>(holder)) {
    // Takes the toolbar out of the main window's context menu, where the user could otherwise
    // switch the strip on or off against the tab count.
    tb->toggleViewAction()->setVisible(false);
    tb->setVisible(bar->count() > 0);
  } else {
    holder->setVisible(bar->count() > 0);
  }
}

// Runs from the last tab down because removeTab shifts the indexes of those after it.
void removeTabsOf(QTabBar* bar, const QObject* form) {
  if (!bar) return;
  for (int i = bar->count() - 1; i >= 0; --i)
    if (bar->tabData(i).value<QObject*>() == form) bar->removeTab(i);
  showStrip(bar);
}

// Works out a tab's hint at the moment it is wanted, so the tabs store none. A position outside
// the tabs, or a tab whose form is gone, leaves the hint empty and hides a tip still on screen.
// Answering true keeps the bar's own tooltip handling from running afterwards.
class TabHints : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return false;
    auto* bar = qobject_cast<QTabBar*>(watched);
    if (!bar) return false;
    auto* he = static_cast<QHelpEvent*>(e);
    const int i = bar->tabAt(he->pos());
    QString hint;
    if (i >= 0 && g_tabForms.contains(bar->tabData(i).value<QObject*>())) hint = SekmeIpucuVer(bar, i);
    if (hint.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(he->globalPos(), hint, bar);
    return true;
  }
};

// Places the bar by kind of host: in a bottom toolbar of a main window, at the end of a box
// layout, or by coordinates along the lower edge. In the last case a host 600 high puts it at 575,
// and one lower than 25 puts it at 0.
QTabBar* makeTabBar(QWidget* host) {
  auto* bar = new QTabBar;
  bar->setObjectName(QStringLiteral("PCForms"));
  bar->setShape(QTabBar::RoundedSouth);
  bar->setFixedHeight(25);
  bar->setTabsClosable(true);
  bar->setExpanding(false);
  bar->setUsesScrollButtons(true);
  bar->installEventFilter(new TabHints(bar));
  // Guarded wraps the tab handlers because an exception must not travel through Qt's event loop.
  QObject::connect(bar, &QTabBar::tabCloseRequested, bar, [bar](int i) { Guarded([&] { SekmeKapatmaIstegi(bar, i); }); });
  // The click signal also comes for the tab that is already current, so a minimised form can be
  // brought back by its own tab. A click beside the tabs sends -1, which PCFFormShow takes as the
  // current tab.
  QObject::connect(bar, &QTabBar::tabBarClicked, bar, [](int i) { Guarded([&] { PCFFormShow(i); }); });
  if (auto* mw = qobject_cast<QMainWindow*>(host)) {
    auto* tb = new QToolBar(mw);
    tb->setObjectName(QStringLiteral("PCFormsBar"));
    tb->setMovable(false);
    tb->setFloatable(false);
    tb->addWidget(bar);
    mw->addToolBar(Qt::BottomToolBarArea, tb);
  } else if (auto* box = qobject_cast<QBoxLayout*>(host->layout())) {
    bar->setParent(host);
    box->addWidget(bar);
  } else {
    bar->setParent(host);
    bar->setGeometry(0, qMax(0, host->height() - 25), host->width(), 25);
    bar->show();
  }
  return bar;
}

}  // namespace

// ---------------------------------------------------------------- registry

void FormKaydet(const QString& formClass, FormFactory factory) {
  // An empty factory withdraws the class; registering a class again replaces its earlier factory.
  if (!factory) registry().remove(registryKey(formClass));
  else registry().insert(registryKey(formClass), std::move(factory));
}

bool FormKayitli(const QString& formClass) { return registry().contains(registryKey(formClass)); }

QStringList KayitliFormlar() {
  QStringList out = registry().keys();
  // The hash has no order of its own, so sorting gives a stable list. The names come out in upper
  // case, as they are stored.
  out.sort();
  return out;
}

QWidget* FormYarat(const QString& formClass) {
  const auto it = registry().constFind(registryKey(formClass));
  // A missing entry and a factory that returns null end in the same error, so callers can use the
  // result without a null test.
  if (it == registry().constEnd() || !*it) throw EError(QStringLiteral("Form class not registered: ") + formClass);
  QWidget* w = (*it)();
  if (!w) throw EError(QStringLiteral("Form class not registered: ") + formClass);
  return w;
}

// "TFStdDev" becomes "FSTDDEV". FormAc names its forms this way and finds them again by the same
// text.
QString FormBilesenAdi(const QString& formClass) { return formClass.mid(1).toUpper(); }

QWidget* FormBul(const QString& name) {
  if (name.isEmpty()) return nullptr;
  // A form with a parent is still found as long as it is a window. One embedded in the modal shell
  // below is not a window at that time and is therefore not found.
  const QWidgetList all = QApplication::topLevelWidgets();
  for (QWidget* w : all)
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 && !closing(w)) return w;
  return nullptr;
}

// ---------------------------------------------------------------- modal run

int FormuModalGoster(QWidget* form) {
  // No form counts as a rejected dialog, whose result is also 0.
  if (!form) return 0;
  if (auto* dlg = qobject_cast<QDialog*>(form)) return DialogHost::instance().exec(dlg);

  // A widget form runs inside a dialog that ends when the form closes.
  QDialog shell;
  shell.setObjectName(QStringLiteral("FormKabugu"));
  shell.setWindowTitle(form->windowTitle());
  shell.resize(form->size());
  auto* lay = new QVBoxLayout(&shell);
  lay->setContentsMargins(0, 0, 0, 0);
  QWidget* oldParent = form->parentWidget();
  // Parent and window flags are kept because embedding the form turns it into a plain child
  // widget; both are restored after the run.
  const Qt::WindowFlags oldFlags = form->windowFlags();
  form->setParent(&shell, Qt::Widget);
  lay->addWidget(form);
  // setParent hides the widget it moves, so the form needs its own show inside the shell.
  form->show();
  QPointer<QWidget> guard(form);

  // Ends the shell when the form hides itself. Closing the shell hides the form too, but the shell
  // is no longer visible by then, so that case does not finish a second time. The event is always
  // passed on to the form.
  class CloseWatch : public QObject {
   public:
    CloseWatch(QDialog* shell, QWidget* form) : QObject(shell), shell_(shell), form_(form) {}

   protected:
    bool eventFilter(QObject* o, QEvent* e) override {
      if (o == form_ && e->type() == QEvent::Hide && shell_->isVisible()) finish();
      return false;
    }

   public:
    void finish() {
      // The form reports its result in the dynamic property "ModalResult": 1 there ends the shell
      // with 1, while a form without the property ends it as rejected.
      const QVariant r = form_ ? form_->property("ModalResult") : QVariant();
      shell_->done(r.isValid() ? r.toInt() : QDialog::Rejected);
    }

   private:
    QDialog* shell_;
    QPointer<QWidget> form_;
  };
  auto* watch = new CloseWatch(&shell, form);
  form->installEventFilter(watch);
  // Covers a form deleted while it runs; otherwise the modal loop would go on around an empty
  // shell.
  QObject::connect(form, &QObject::destroyed, &shell, [&shell] { shell.done(QDialog::Rejected); });

  int r = DialogHost::instance().exec(&shell);
  // The guard is null when the form was deleted during the run, and the shell's own result then
  // stands. Otherwise the property is read once more, so a value set after the hide still counts.
  if (guard) {
    const QVariant mr = guard->property("ModalResult");
    if (mr.isValid()) r = mr.toInt();
    guard->removeEventFilter(watch);
    guard->hide();
    // The form must leave the shell before this function returns, because the shell is on the
    // stack and would delete its children with it.
    guard->setParent(oldParent, oldFlags);
  }
  return r;
}

// ---------------------------------------------------------------- openers

void FormAc(const QString& formClass, QPointer<QWidget>& ref, int mode, const QString& filter, bool modal,
            QObject* sender) {
  // The mode picks the work on a standard form's list: 0 shows the list, 1 edits the record the
  // filter finds, -1 starts a new one. SetAP gets the absolute value, so both record modes pass 1.
  iz("FCSR_1  ");
  const QString name = FormBilesenAdi(formClass);
  FormSekmeleri(true);
  iz("FCSR_2  ");
  // Without an active MDI system every form runs modally, even when the caller did not ask for it.
  const bool modalRun = modal || !MDISistemAktif;

  // Reuse: one instance per class, shown again without a second right check.
  if (!modalRun) {
    if (QWidget* f = FormBul(name)) {
      iz("FCSR_3  ");
      ref = f;
      if (IStdForm* std = stdOf(f)) {
        if (TDDSet* ds = std->ListeVeriSeti()) {
          // With an unchanged filter the list is not loaded again, so the form comes back with its
          // data as it was left.
          if (ds->eFilter != filter) {
            iz("FCSR_4  ");
            ds->eFilter = filter;
            reopenList(std, ds);
          }
          if (mode == 1 && ds->Active() && !ds->IsEmpty()) ds->Edit();
        }
      }
      iz("FCSR_5  ");
      showForm(f);
      SekmeSec(f);
      return;
    }
  }

  iz("FCSR_6  ");
  if (modalRun) {
    // A modal run starts with a fresh form. freeForm marks and unnames the old one, so the next
    // FormBul does not return an object waiting for deletion.
    if (QWidget* old = FormBul(name)) {
      iz("FCSR_7  ");
      freeForm(old);
    }
    ref = nullptr;
  }

  QWidget* form = FormBul(name);
  if (form) {
    iz("FCSR_8  ");
    form->hide();
  } else {
    iz("FCSR_8.1  ");
    form = FormYarat(formClass);
    form->setObjectName(name);
  }
  ref = form;

  try {
    iz("FCSR_9  ");
    IStdForm* std = stdOf(form);
    if (TFormML* ml = TFormML::of(form)) ml->FCSRSender = sender;
    if (auto* s = qobject_cast<TFSimple*>(form)) {
      s->FCSRFilitre = filter;
      s->Modal = modal;
    }
    if (std) {
      iz("FCSR_10  ");
      if (std->StdDevMi()) std->SetCSRFilitre(filter);
      if (hasPageControl(form)) std->SetAP(std::abs(mode));
      std->SetModal(modalRun);
    }
    SubeFiltreMetni = branchFilter();
    iz("FCSR_11  ");

    const QString caption = form->windowTitle();
    if (!isLoginForm(form)) {
      iz("FCSR_12  ");
      const QString g = rightsGroup();
      // A standard form needs the list right in mode 0 and either of two rights in the record
      // modes. Other forms need the YenileYetkisiVar right whatever the mode.
      bool allowed;
      if (std)
        allowed = mode == 0 ? ListeYetkisiVar(g, caption) : (YenileYetkisiVar(g, caption) || SecYetkisiVar(g, caption));
      else
        allowed = YenileYetkisiVar(g, caption);
      if (!allowed) {
        iz("FCSR_13  ");
        const QString msg = YetkiYokMesaji(caption, true, true);
        // Form and reference are given up before the message appears, so nothing can reach the
        // refused form while the box is open.
        freeForm(form);
        ref = nullptr;
        MesajGoster(msg);
        return;
      }
    }

    iz("FCSR_14  ");
    // Keeps the selection of an earlier form from being taken for this one's.
    SecimSonucu.clear();
    if (std) {
      if (TDDSet* ds = std->ListeVeriSeti()) {
        if (mode == -1) {
          iz("FCSR_15  ");
          // No row meets this condition, so the dataset opens empty but with its fields, and the
          // new record starts without loading the list.
          ds->eFilter = QStringLiteral("1=0");
          ds->Close();
          ds->CommandText.clear();
          ds->Open();
          ds->Insert();
        } else if (mode == 1) {
          iz("FCSR_16  ");
          ds->eFilter = filter;
          reopenList(std, ds);
          iz("FCSR_17  ");
          // reopenList swallows a failed open, so a closed dataset is treated like one that found
          // nothing.
          if (!ds->Active() || ds->IsEmpty()) {
            iz("FCSR_18  ");
            const QString sql = ds->CommandText;
            freeForm(form);
            ref = nullptr;
            UyariGoster(QStringLiteral("Aradığınız kayıt bulunmadı ! (") + sql + QLatin1Char(')'));
            return;
          }
          // A record that may not be changed is still shown, just not put into edit state.
          if (ds->CanModify() && ds->eAllowedUpdateKinds.testFlag(ukModify)) {
            iz("FCSR_19  ");
            ds->Edit();
          }
        } else if (!filter.isEmpty()) {
          iz("FCSR_20  ");
          // Mode 1 replaces the form's filter, whereas list mode narrows it: "A=1" and a caller's
          // "B=2" become "A=1 AND B=2". The dataset is closed first so that its next opening uses
          // the joined filter.
          ds->Close();
          ds->eFilter = andFilter(ds->eFilter, filter);
        }
      }
    } else {
      iz("FCSR_21  ");
      FormAdiKaydet(caption);
    }

    if (modalRun) {
      iz("FCSR_22  ");
      FormuModalGoster(form);
      iz("FCSR_23  ");
      if (QWidget* f = FormBul(name)) freeForm(f);
      freeForm(form);
      ref = nullptr;
      iz("FCSR_24  ");
      return;
    }

    iz("FCSR_25  ");
    // Shown over the main form, and freed with it.
    if (!form->parentWidget())
      if (QWidget* host = hostWidget()) form->setParent(host, form->windowFlags() | Qt::Window);
    // Has to come after setParent, which leaves the form hidden.
    showForm(form);
    iz("FCSR_26  ");
    const TFormML* ml = TFormML::of(form);
    // A form without a helper gets a tab as well; only the helper's flag keeps one out.
    if (!ml || !ml->NoShowInWindowList) SekmeEkle(form->windowTitle(), form);
    iz("FCSR_27  ");
  } catch (...) {
    // No half-opened form is left behind.
    freeForm(form);
    ref = nullptr;
    throw;
  }
  iz("FCSR_29  ");
}

int FormModalAc(const QString& formClass, QPointer<QWidget>& ref, int page, QObject* sender) {
  // Always makes a new instance, even when a form of this class is already open.
  QWidget* form = FormYarat(formClass);
  // The design name: the class name without its "T".
  form->setObjectName(formClass.mid(1));
  ref = form;
  int result = 0;
  try {
    setPage(form, page);
    TFormML* ml = TFormML::of(form);
    bool allowed = true;
    const QString caption = form->windowTitle();
    // Rights are checked only for forms with a helper, the login form excepted. A page other than
    // 0 needs the YenileYetkisiVar right and page 0 the list right; a refusal shows the message
    // and returns 0.
    if (ml && form->objectName().compare(QStringLiteral("FLogin"), Qt::CaseInsensitive) != 0) {
      const QString g = rightsGroup();
      allowed = page != 0 ? YenileYetkisiVar(g, caption) : ListeYetkisiVar(g, caption);
    }
    if (sender && ml) ml->FCSRSender = sender;
    if (allowed) result = FormuModalGoster(form);
    else MesajGoster(YetkiYokMesaji(caption, false, true));
  } catch (...) {
    freeForm(form);
    ref = nullptr;
    throw;
  }
  freeForm(form);
  ref = nullptr;
  return result;
}

namespace {

// The plain read-only list ListeGoster shows where no standard list form is installed (the
// framework alone, as its own tests run it).
int plainList(const QString& name, const QString& title, const QString& text, const QString& filter, bool isSelect) {
  // Dialog, dataset and view live only for this call: the dialog is on the stack and owns the
  // others, and the model belongs to the view.
  QDialog dlg;
  dlg.setObjectName(name);
  dlg.setWindowTitle(title);
  dlg.resize(800, 500);
  auto* ds = new TDDSet(&dlg);
  ds->setObjectName(QStringLiteral("tDBG"));
  ds->LockType = ltReadOnly;
  ds->eAllowedUpdateKinds = {};
  ds->eFilter = filter;
  if (isSelect) {
    ds->CommandText = text;
    ds->eNotClrCT = true;
  } else {
    ds->eTableName = text;
  }
  ds->Open();

  auto* lay = new QVBoxLayout(&dlg);
  auto* view = new QTableView(&dlg);
  view->setObjectName(QStringLiteral("DBG"));
  auto* model = new DDSetModel(ds, view);
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Up to nine columns share the full width. From ten on they keep their own widths and the view
  // scrolls, as stretching would squeeze them.
  if (model->columnCount() < 10) view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  lay->addWidget(view);
  // Selection mode: the chosen row's first field is the selection result.
  QObject::connect(view, &QAbstractItemView::activated, &dlg, [&dlg, ds, model](const QModelIndex& ix) {
    Guarded([&] {
      if (!ix.isValid()) return;
      // The dataset must move to the chosen row first, because Fields(0) reads the current record.
      model->setCurrentRow(ix.row());
      SecimSonucu = ds->FieldCount() > 0 ? ds->Fields(0)->AsString() : QString();
      // 99 means that a row was chosen, the same value SecimFormuAc returns.
      dlg.done(99);
    });
  });
  return DialogHost::instance().exec(&dlg);
}

}  // namespace

int ListeGoster(const QString& text, const QString& filter, const QString& caption) {
  const int blank = text.indexOf(QLatin1Char(' '));
  ListeTabloAdi = blank < 0 ? text : text.left(blank);
  // Clears the table name on every way out, early returns and exceptions included, so it holds a
  // value only while this call runs.
  struct ClearName {
    ~ClearName() { ListeTabloAdi.clear(); }
  } clearName;

  const QString rightName = caption.isEmpty() ? text : caption;
  if (!ListeYetkisiVar(rightsGroup(), rightName)) {
    MesajGoster(YetkiYokMesaji(rightName, true, false));
    return 0;
  }
  // The blank is part of the search, so a table called "SELECTED" is not mistaken for a query.
  const bool isSelect = text.toUpper().contains(QStringLiteral("SELECT "));
  const QString title = caption.isEmpty() ? text + QStringLiteral(" Listesi") : caption;

  if (FormKayitli(QStringLiteral("TFStdDev"))) {
    QWidget* form = FormYarat(QStringLiteral("TFStdDev"));
    IStdForm* std = stdOf(form);
    if (std && std->ListeVeriSeti()) {
      int r = 0;
      try {
        TDDSet* ds = std->ListeVeriSeti();
        std->SetSecModu(true);
        std->SetAP(0);
        setPage(form, 0);
        ds->eFilter = filter;
        if (!isSelect) {
          ds->eTableName = text;
        } else {
          ds->CommandText = text;
          ds->eNotClrCT = true;
        }
        // The name is set after the command text because TableNameFind takes the table from it.
        form->setObjectName(isSelect ? QStringLiteral("F") + ds->TableNameFind() : text);
        form->setWindowTitle(title);
        std->HizliListeHazirla(title);
        std->SetModal(true);
        r = FormuModalGoster(form);
      } catch (...) {
        freeForm(form);
        throw;
      }
      freeForm(form);
      return r;
    }
    // A form without a list dataset cannot show the list; it is dropped and the plain list below
    // takes over.
    freeForm(form);
  }

  QString name = text;
  if (isSelect) {
    // Never opened: this dataset only serves to pick the table name out of the query.
    TDDSet probe;
    probe.CommandText = text;
    name = QStringLiteral("F") + probe.TableNameFind();
  }
  return plainList(name, title, text, filter, isSelect);
}

int SecimFormuAc(const QString& formClass, QPointer<QWidget>& ref, const QString& filter) {
  QWidget* form = FormYarat(formClass);
  form->setObjectName(FormBilesenAdi(formClass));
  ref = form;
  int result = 0;
  try {
    IStdForm* std = stdOf(form);
    if (std) {
      if (std->StdDevMi()) {
        std->SetCSRFilitre(filter);
        std->SetModal(true);
      }
      std->SetSecModu(true);
      std->SetAP(0);
    }
    setPage(form, 0);

    const QString caption = form->windowTitle();
    const QString g = rightsGroup();
    const bool allowed = std ? ListeYetkisiVar(g, caption) : YenileYetkisiVar(g, caption);
    if (!allowed) {
      MesajGoster(YetkiYokMesaji(caption, false, true));
    } else {
      // Gives andFilter a real condition to join. With an empty text, a form filter "A=1" would
      // end as "A=1 AND ".
      const QString f = filter.isEmpty() ? QStringLiteral(" 1=1 ") : filter;
      SecimSonucu.clear();
      if (std) {
        if (TDDSet* ds = std->ListeVeriSeti()) ds->eFilter = andFilter(ds->eFilter, f);
      } else {
        FormAdiKaydet(caption);
      }
      result = FormuModalGoster(form);
      // Standard forms answer through the interface, others through a dynamic property that reads
      // as false when it was never set. A choice overrides the dialog's own result with 99.
      const bool chosen = std ? std->Secildi() : form->property("Secildi").toBool();
      if (chosen) result = 99;
    }
  } catch (...) {
    freeForm(form);
    ref = nullptr;
    throw;
  }
  freeForm(form);
  ref = nullptr;
  return result;
}

// ---------------------------------------------------------------- tab bar

void SetFormTabHost(QWidget* mainForm) {
  if (g_host == mainForm) return;
  g_host = mainForm;
  // Forgets the bar of the former host without deleting it; the next FormSekmeleri(true) finds or
  // makes one on the new host.
  g_tabs = nullptr;
}

QWidget* FormTabHost() { return hostWidget(); }

QTabBar* FormSekmeleri(bool create) {
  // Without create only the bar made here is answered: this runs from forms being torn
  // down, where the main form may be half destroyed and must not be searched.
  if (!create) return g_tabs;
  QWidget* host = hostWidget();
  if (!host) return nullptr;
  // The remembered bar is used only while it sits in the host's window.
  if (g_tabs && g_tabs->window() == host->window()) return g_tabs;
  if (auto* existing = host->findChild<QTabBar*>(QStringLiteral("PCForms"))) {
    g_tabs = existing;
    return existing;
  }
  g_tabs = makeTabBar(host);
  return g_tabs;
}

QString SekmeBasligiAyarla(const QString& caption) {
  const int dash = caption.indexOf(QLatin1Char('-'));
  if (dash < 0) return caption;
  // Text before the first dash stays whole, and from the dash on 20 characters are kept. "Cari-"
  // followed by 30 letters becomes "Cari-" and the first 19 of them.
  return caption.left(dash) + caption.mid(dash, 20);
}

void SekmeEkle(const QString& caption, QWidget* form) {
  if (!form) return;
  QTabBar* bar = FormSekmeleri(true);
  if (!bar) return;
  if (tabOf(bar, form) >= 0) return;
  bar->insertTab(0, SekmeBasligiAyarla(caption));
  bar->setTabData(0, QVariant::fromValue<QObject*>(form));
  // A form that lost its tab stays in the set while it lives, so getting a tab again does not
  // connect the handler twice.
  if (!g_tabForms.contains(form)) {
    g_tabForms.insert(form);
    // Serves only as a key for comparing: when destroyed is emitted, the widget part of the form
    // no longer exists.
    const QObject* key = form;
    // A freed form takes its tab with it; the tab never points at a dead form.
    QObject::connect(form, &QObject::destroyed, bar, [bar, key] {
      g_tabForms.remove(key);
      removeTabsOf(bar, key);
    });
  }
  bar->setCurrentIndex(0);
  showStrip(bar);
}

void SekmeSec(QWidget* form) {
  QTabBar* bar = FormSekmeleri(false);
  if (!bar || !form) return;
  const int i = tabOf(bar, form);
  if (i >= 0) bar->setCurrentIndex(i);
}

void FormSekmesiniSil(QWidget* form) {
  if (!form) return;
  try {
    QTabBar* bar = FormSekmeleri(false);
    if (!bar) return;
    removeTabsOf(bar, form);
    // A tab left by a form that is already gone, found by its caption; a living form's
    // tab of the same caption stays.
    const QString caption = form->windowTitle();
    const QString shown = SekmeBasligiAyarla(caption);
    for (int i = bar->count() - 1; i >= 0; --i) {
      const QString t = bar->tabText(i);
      if ((t == caption || t == shown) && !g_tabForms.contains(bar->tabData(i).value<QObject*>())) {
        bar->removeTab(i);
        break;
      }
    }
    showStrip(bar);
  } catch (const std::exception& e) {
    MesajGoster(QString::fromUtf8(e.what()));
  }
}

void PCFFormShow(int index) {
  QTabBar* bar = FormSekmeleri(false);
  if (!bar) return;
  if (index < 0) index = bar->currentIndex();
  if (index < 0 || index >= bar->count()) return;
  QObject* o = bar->tabData(index).value<QObject*>();
  // Membership is tested before the cast, since qobject_cast reads the object and must not be
  // given a dead one.
  QWidget* f = g_tabForms.contains(o) ? qobject_cast<QWidget*>(o) : nullptr;
  if (!f || closing(f)) {
    bar->removeTab(index);
    return;
  }
  showForm(f);
}

void ShowNavForm(QObject* sender) {
  if (!sender) return;
  // The first four characters of the sender's name are a prefix and the rest is the form's name:
  // "abcdFSTOK" looks for "FSTOK", in any case.
  const QString name = sender->objectName().mid(4, 100);
  QWidget* f = FormBul(name);
  if (!f) return;
  showForm(f);
}

// ---------------------------------------------------------------- shortcuts

namespace {
// For the caption "Kaydet" the entry read is "Standart Form Kaydet Kısayolu" in section "Sistem".
// The empty default means no shortcut, and the button stays as it is.
QString shortcutText(const QString& caption) {
  return ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Standart Form ") + caption + QStringLiteral(" Kısayolu"),
                   QString());
}
}  // namespace

void KisayolAta(QAction* button) {
  if (!button) return;
  const QString key = shortcutText(button->text());
  if (key.isEmpty()) return;
  button->setShortcut(QKeySequence(key));
  // The key is appended to the present hint, "Kaydet" with F2 becoming "Kaydet (F2)". A second
  // call for the same button would append it again.
  button->setToolTip(button->toolTip() + QStringLiteral(" (") + key + QLatin1Char(')'));
}

void KisayolAta(QAbstractButton* button) {
  if (!button) return;
  const QString key = shortcutText(button->text());
  if (key.isEmpty()) return;
  // Qt derives a button's shortcut anew whenever its text is set, so this has to run after the
  // caption is final.
  button->setShortcut(QKeySequence(key));
  button->setToolTip(button->toolTip() + QStringLiteral(" (") + key + QLatin1Char(')'));
}
