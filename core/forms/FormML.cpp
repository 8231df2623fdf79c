/*
 * Gives any form a common behaviour from outside, as a child object that watches the form's
 * events. One application-wide dispatcher finds the helper of the form concerned and hands it the
 * event; eventFilter then runs FormCreate before the first show and calls the On... callbacks,
 * which the owner may replace. Those callbacks lead to the title, stored size, translation,
 * shortcuts and close handling here. The flags created_, closeHandled_ and destroyed_ keep these
 * steps from running twice, since closing and destruction can each be reached by more than one
 * way. An opener named by FCSRSender can hook into showing and destroying.
 */
#include "core/forms/FormML.h"

#include "core/dialogs/FBilgiSor.h"
#include "core/rights/FormYetkiSatiri.h"
#include "core/rights/Rights.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/config/Config.h"
#include "core/dm/DMServices.h"
#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "core/lang/LangDict.h"
#include "core/security/OperationPasswords.h"
#include "core/dm/SDMState.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/TextRoutines.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

namespace {

// Controls whose caption can be edited on the spot.
bool hasCaption(const QObject* o) {
  return qobject_cast<const QLabel*>(o) || qobject_cast<const QAbstractButton*>(o) || qobject_cast<const QGroupBox*>(o);
}

QString captionOf(const QObject* o) {
  // Tested in the same order as in setCaptionOf, so a caption is written back to the place it was
  // read from. A top-level widget gives its window title, anything else its text property, which
  // is empty when it has none.
  if (auto* l = qobject_cast<const QLabel*>(o)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(o)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(o)) return g->title();
  if (auto* w = qobject_cast<const QWidget*>(o); w && w->isWindow()) return w->windowTitle();
  return o->property("text").toString();
}

void setCaptionOf(QObject* o, const QString& text) {
  if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(text);
  else if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) w->setWindowTitle(text);
  else o->setProperty("text", text);
}

// The size cursors of the eight handles: corners and edge middles, clockwise from top-left.
Qt::CursorShape nodeCursor(int i) {
  // Opposite handles share a cursor, so four cases serve eight: handle 6, bottom-left, gives 6 % 4
  // = 2, the same diagonal as handle 2, top-right.
  switch (i % 4) {
    case 0: return Qt::SizeFDiagCursor;
    case 1: return Qt::SizeVerCursor;
    case 2: return Qt::SizeBDiagCursor;
    default: return Qt::SizeHorCursor;
  }
}

}  // namespace

TFormML::TFormML(QWidget* form) : QObject(form), form_(form) {
  setObjectName(QStringLiteral("FormML"));
  // Set here so that a form which replaces nothing still gets the standard handling; an owner that
  // replaces one has to call the method itself.
  OnShow = [this] { FormShow(); };
  OnClose = [this] { FormClose(); };
  OnDestroy = [this] { FormDestroy(); };
  OnKeyUp = [this](QKeyEvent* e) { return FormKeyUp(e); };
  OnKeyDown = [](QKeyEvent*) { return false; };
  if (auto* dlg = qobject_cast<QDialog*>(form)) {
    // accept()/reject() hide a dialog without a close event; its close handling runs here.
    connect(dlg, &QDialog::finished, this, [this] {
      // A close event has already run the close handling when QDialog turns it into reject, which
      // emits finished as well.
      if (closeHandled_) return;
      closeHandled_ = true;
      Guarded([this] {
        if (OnClose) OnClose();
      });
      // Qt applies WA_DeleteOnClose on a close event, not on a plain hide, so the form is freed
      // here. It has to be deleteLater, because the form is still emitting the signal.
      if (form_->testAttribute(Qt::WA_DeleteOnClose)) form_->deleteLater();
    });
  }
  installDispatcher();
}

TFormML::~TFormML() {
  // Reached while the form is being torn down: only the base handling is safe here.
  if (!destroyed_) {
    try {
      TFormML::FormDestroy();
    } catch (...) {
    }
  }
}

// One application event filter hands the events of every form to its helper. Helpers
// come and go while events are being filtered (a message box made in a show or key
// handler); installing each as a filter of its own would change the application's filter
// list under the event being delivered, and that event would reach a handler twice.
class FormMLDispatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Close:
        // Show and close concern the form itself, so just an object with a helper as its direct
        // child matches; a control being shown passes by.
        if (TFormML* ml = TFormML::of(watched)) return ml->eventFilter(watched, event);
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
        // Key and mouse events also reach window objects that are no widgets, and the cast below
        // would be invalid for them.
        if (watched->isWidgetType())
          if (TFormML* ml = TFormML::of(static_cast<QWidget*>(watched)->window())) return ml->eventFilter(watched, event);
        break;
      default:
        break;
    }
    return false;
  }
};

void TFormML::installDispatcher() {
  // The pointer clears itself when the application object deletes its child, so a later
  // application object gets a new dispatcher instead of a dangling one.
  static QPointer<FormMLDispatcher> dispatcher;
  QCoreApplication* app = QCoreApplication::instance();
  if (dispatcher || !app) return;
  dispatcher = new FormMLDispatcher(app);
  app->installEventFilter(dispatcher);
}

TFormML* TFormML::of(const QObject* form) {
  if (!form) return nullptr;
  // Direct children only: a form embedded in another has its own helper, which must not be taken
  // for the outer one's.
  return form->findChild<TFormML*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TFormML::SinifMi(const QObject* form, const char* className) {
  if (!form) return false;
  // Compares names up the inheritance chain, so descendants match too and no header of the class
  // is needed here.
  for (const QMetaObject* m = form->metaObject(); m; m = m->superClass())
    if (qstrcmp(m->className(), className) == 0) return true;
  return false;
}

QString TFormML::YetkiFiltresi(const QString& caption) {
  // The caption is a prefix, not a pattern: its own wildcards match only themselves.
  auto prefix = [](const QString& text) {
    QString p;
    bool escaped = false;
    for (const QChar c : text) {
      // The spelling Stok_Kart becomes the pattern Stok\_Kart% with an ESCAPE clause; without the
      // backslash the underscore would also match StokXKart. Plain Stok becomes Stok% and needs no
      // clause.
      if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('\\')) {
        p += QLatin1Char('\\');
        escaped = true;
      }
      p += c;
    }
    return QStringLiteral("FORM LIKE ") + SQLTirnak(p + QLatin1Char('%')) + (escaped ? QStringLiteral(" ESCAPE '\\'") : QString());
  };
  // Rows older programs wrote under the caption's comparison key are listed too.
  const QStringList spellings = YetkiFormYazimlari(caption);
  QString filter = QLatin1Char('(') + prefix(spellings.first()) + QStringLiteral(" OR FORM=") +
                   SQLTirnak(caption + QStringLiteral(" Menu"));
  // Starts at 1 because the first spelling is already in. The outer parentheses hold the OR chain
  // together when the filter is joined to other conditions with AND.
  for (qsizetype i = 1; i < spellings.size(); ++i) filter += QStringLiteral(" OR ") + prefix(spellings[i]);
  return filter + QLatin1Char(')');
}

bool TFormML::inThisForm(QObject* o) const {
  auto* w = qobject_cast<QWidget*>(o);
  return w && w->window() == form_;
}

// ---------------------------------------------------------------- create

void TFormML::FormCreate() {
  created_ = true;
  makeNodes();
  makeSolarPickers();
  // Taken once per form: switching CeviriAktif later changes nothing for a form already created.
  labelEditing_ = CeviriAktif;
}

void TFormML::makeNodes() {
  if (!FNodes.isEmpty()) return;
  for (int i = 0; i < 8; ++i) {
    auto* n = new QFrame(form_);
    n->setObjectName(QStringLiteral("Node%1").arg(i));
    n->setFrameShape(QFrame::NoFrame);
    n->setAutoFillBackground(true);
    QPalette p = n->palette();
    p.setColor(QPalette::Window, Qt::black);
    n->setPalette(p);
    n->setFixedSize(5, 5);
    n->setCursor(nodeCursor(i));
    n->hide();
    FNodes << n;
  }
}

void TFormML::showNodesAround(QWidget* control) {
  // Before FormCreate there are no handles, and at[] below needs exactly eight.
  if (FNodes.size() != 8 || !control) return;
  FCurrentNodeControl = control;
  const QRect r(control->mapTo(form_, QPoint(0, 0)), control->size());
  // The offset of 2 centres a 5-pixel handle on the edge. A control at (100, 50) sized 80 x 20
  // ends at x 179 and y 69, so the top-left handle goes to (98, 48) and the bottom-right one to
  // (177, 67).
  const int l = r.left() - 2, t = r.top() - 2, rr = r.right() - 2, b = r.bottom() - 2;
  const int cx = r.center().x() - 2, cy = r.center().y() - 2;
  // The order has to match nodeCursor: clockwise from the top-left corner.
  const QPoint at[8] = {{l, t}, {cx, t}, {rr, t}, {rr, cy}, {rr, b}, {cx, b}, {l, b}, {l, cy}};
  for (int i = 0; i < 8; ++i) {
    FNodes[i]->move(at[i]);
    FNodes[i]->show();
    FNodes[i]->raise();
  }
}

void TFormML::hideNodes() {
  for (QWidget* n : FNodes) n->hide();
  FCurrentNodeControl = nullptr;
}

void TFormML::makeSolarPickers() {
  // Without all three the ordinary date editors stay as they are.
  if (!SemsiTakvimAktif || !SemsiTakvimKullan || !Later().SemsiTarihSecici) return;
  const QList<QDateTimeEdit*> editors = form_->findChildren<QDateTimeEdit*>();
  for (QDateTimeEdit* ed : editors) {
    // Skips editors already hidden, among them those an earlier call replaced, and the pickers
    // themselves, which carry the PERS_ prefix.
    if (!ed->isVisibleTo(form_) || ed->objectName().startsWith(QLatin1String("PERS_"))) continue;
    QWidget* picker = Later().SemsiTarihSecici(ed);
    if (!picker) continue;
    picker->setObjectName(QStringLiteral("PERS_") + ed->objectName());
    picker->setToolTip(ed->objectName());
    QWidget* parent = ed->parentWidget();
    bool placed = false;
    if (parent && parent->layout()) {
      if (picker->parentWidget() != parent) picker->setParent(parent);
      // replaceWidget hands back the old layout item, which is then ours to delete; null means the
      // editor was not in this layout, and the picker is placed by hand below.
      QLayoutItem* old = parent->layout()->replaceWidget(ed, picker);
      placed = old != nullptr;
      delete old;
    }
    if (!placed) {
      picker->setParent(parent);
      // Takes the editor's position and width but its own height, which may differ.
      picker->setGeometry(ed->x(), ed->y(), ed->width(), picker->sizeHint().height());
    }
    picker->show();
    ed->hide();
    // The hidden editor keeps the value (its binder writes the record); the picker shows it.
    const QMetaProperty up = picker->metaObject()->userProperty();
    if (up.isValid()) {
      // The first value is written before the picker's notify signal is connected, so filling it
      // does not count as a user's change.
      up.write(picker, ed->date());
      connect(ed, &QDateTimeEdit::dateChanged, picker, [picker, up](const QDate& d) {
        // The comparison ends the round trip: a date picked goes to the editor, whose dateChanged
        // comes back here with an equal value and stops.
        if (up.read(picker).toDate() != d) up.write(picker, d);
      });
      picker->setProperty("persEditor", QVariant::fromValue<QObject*>(ed));
      // The picker's class is not known here, so its change signal is found through its user
      // property and connected by meta-method.
      if (up.hasNotifySignal())
        connect(picker, up.notifySignal(), this,
                metaObject()->method(metaObject()->indexOfSlot("SemsiTarihDegisti()")));
    }
    SemsiTakvim << picker;
  }
}

// ---------------------------------------------------------------- show

TFormML* TFormML::openerHelper(bool forShow) const {
  // A helper counts as the opener only if it has the callback asked for; otherwise the search goes
  // on to the sender's window.
  auto hooked = [forShow](TFormML* h) { return h && (forShow ? bool(h->StdFormOnShow) : bool(h->StdFormOnDestroy)); };
  // The sender may have been destroyed since it opened this form; the pointer is then null and
  // there is no opener to tell.
  QObject* s = FCSRSender.data();
  if (!s) return nullptr;
  if (TFormML* h = of(s); hooked(h)) return h;
  // A control of the opener: its form.
  if (auto* w = qobject_cast<QWidget*>(s))
    if (QWidget* p = w->parentWidget())
      if (TFormML* h = of(p->window()); hooked(h)) return h;
  return nullptr;
}

void TFormML::SemsiTarihDegisti() {
  QObject* picker = sender();
  if (!picker) return;
  auto* ed = qobject_cast<QDateTimeEdit*>(picker->property("persEditor").value<QObject*>());
  const QMetaProperty up = picker->metaObject()->userProperty();
  if (!ed || !up.isValid()) return;
  const QDate d = up.read(picker).toDate();
  // An invalid date, such as an emptied picker, leaves the editor's value alone, so the record
  // keeps its old date.
  if (d.isValid() && d != ed->date()) ed->setDate(d);
}

void TFormML::FormShow() {
  if (TFormML* op = openerHelper(true)) op->StdFormOnShow(form_);
  if (!NoShowInWindowList) {
    if (QObject* m = form_->findChild<QObject*>(QStringLiteral("mnuFormCaption"))) {
      const QVariant t = m->property("text");
      if (t.isValid()) form_->setWindowTitle(t.toString());
    }
  }
  if (!sizeRestored_ && BoyutlariHatirla) {
    // Marked before trying, so a form whose size fails to load is not tried again, and a form
    // shown again keeps the size the user gave it.
    sizeRestored_ = true;
    // What the close handling stored is applied again on the first show.
    if (ConfigOku(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QStringLiteral("0")) ==
            QLatin1String("0") &&
        AyarAcik(ConfigOku(QStringLiteral("StdForm"), QStringLiteral("Form Boyutlarını Otomatik Kaydet"),
                        QStringLiteral("0")))) {
      try {
        FormBoyutlariniYukle(form_);
      } catch (const std::exception&) {
        // A form without a stored size opens as designed.
      }
    }
  }
  TranslateForm(form_);
}

// ---------------------------------------------------------------- keys

bool TFormML::FormKeyUp(QKeyEvent* e) {
  // Keypad keys carry an extra modifier, which is dropped. What remains has to be exactly
  // Ctrl+Alt; with Shift added the key is not taken.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if (mods != (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (e->key() == Qt::Key_L) {
    ShowLangDict(form_);
    return true;
  }
  if (e->key() == Qt::Key_Y) {
    // Without the password check nothing opens.
    if (!SistemSifresiSor()) return true;
    // Any form's rights, by its caption: a form whose list right was taken is refused
    // and cannot open its own editor any more.
    QString caption;
    BilgiSor(DilCevir(QString::fromUtf8("Yetkileri düzenlenecek formun başlığı")), caption, form_->windowTitle());
    caption = caption.trimmed();
    if (caption.isEmpty()) return true;
    YetkiFormBasligi = caption;
    if (Later().YetkiEditoruAc) Later().YetkiEditoruAc(caption, YetkiFiltresi(caption));
    return true;
  }
  return false;
}

bool TFormML::EnterIleIlerle(QKeyEvent* e) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  QWidget* cur = QApplication::focusWidget();
  if (!cur || cur->window() != form_) return false;
  // Grids and multi-line editors keep their Enter.
  for (QWidget* p = cur; p && p != form_; p = p->parentWidget())
    if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTextEdit*>(p) || qobject_cast<QPlainTextEdit*>(p))
      return false;
  // The focus chain is a ring, so after the last control the search goes on from the first and
  // ends on returning to the current one. False then means no other control can take the focus.
  for (QWidget* w = cur->nextInFocusChain(); w && w != cur; w = w->nextInFocusChain()) {
    // A control with a focus proxy passes its focus on, so the end of the proxy chain is what gets
    // tested and focused. If that is the current control, moving there would be no step forward.
    QWidget* eff = w;
    while (eff->focusProxy()) eff = eff->focusProxy();
    if (eff == cur || eff->window() != form_) continue;
    if (eff->focusPolicy() == Qt::NoFocus || !eff->isVisible() || !eff->isEnabled()) continue;
    eff->setFocus(Qt::TabFocusReason);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- close, destroy

void TFormML::FormClose() {
  // The size is stored under the same two settings FormShow tests before loading it, so the two
  // conditions have to be changed together.
  if (BoyutlariHatirla &&
      ConfigOku(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QStringLiteral("0")) ==
          QLatin1String("0") &&
      AyarAcik(ConfigOku(QStringLiteral("StdForm"), QStringLiteral("Form Boyutlarını Otomatik Kaydet"), QStringLiteral("0"))))
    FormBoyutlariniKaydet(form_);
  // The standard form decides about its own freeing.
  if (!CagiranSerbestBirakir && !SinifMi(form_, "TFStdDev")) form_->setAttribute(Qt::WA_DeleteOnClose, true);
}

void TFormML::FormDestroy() {
  if (destroyed_) return;
  // Set before the opener is told, so a callback that leads back here, or the destructor later,
  // does not announce the form twice.
  destroyed_ = true;
  if (TFormML* op = openerHelper(false)) op->StdFormOnDestroy(form_);
  if (!NoShowInWindowList) FormSekmesiniSil(form_);
  // Only the list is emptied; the pickers belong to their parent widgets, which delete them.
  SemsiTakvim.clear();
}

// ---------------------------------------------------------------- captions

void TFormML::EtiketOku(QObject* control) {
  if (!control) return;
  if (!AyarAcik(ConfigOku(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"),
                       QStringLiteral("1"))))
    return;
  const bool messageForm = SinifMi(form_, "TFConfirmMsgForm") || SinifMi(form_, "TFMesajForm");
  const QString current = captionOf(control);
  QString source;
  // A message form takes the untranslated text from OrgMsg; for other forms it is looked up
  // backwards from the caption on screen.
  if (messageForm) source = OrgMsg;
  else source = ReverseTranslate(current);

  QInputDialog dlg(form_);
  dlg.setObjectName(QStringLiteral("EtiketOku"));
  dlg.setWindowTitle(DilCevir(QStringLiteral("Yeni Etiket")));
  dlg.setLabelText(source);
  dlg.setTextValue(current);
  dlg.setProperty("hostText", source);
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return;
  const QString text = dlg.textValue();
  // Empty input, or the source text itself, stores nothing and leaves the caption as it is.
  if (text.isEmpty() || text == source) return;
  // The two branches build different keys: a message is stored under its simplified text in upper
  // case, a caption under its simplified text with the case kept. A lookup has to form the key the
  // same way to find the entry.
  if (messageForm) AddOrUpdateWord(TurkceSadelestir(OrgMsg).toUpper(), 1, text);
  else AddOrUpdateWord(TurkceSadelestir(source), 0, text);
  setCaptionOf(control, text);
}

// ---------------------------------------------------------------- events

bool TFormML::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      // A spontaneous show comes from the window system, for example on restoring a minimised
      // window, and must not run the show handling again.
      if (watched == form_ && !event->spontaneous()) {
        // A form that was closed and is shown again gets its close handling once more.
        closeHandled_ = false;
        Guarded([this] {
          if (!created_) FormCreate();
          if (OnShow) OnShow();
        });
      }
      break;
    case QEvent::Close:
      if (watched == form_ && !closeHandled_) {
        if (OnCloseQuery) {
          // Starts as false, so only a query that returned true lets the close go on.
          bool mayClose = false;
          Guarded([&] { mayClose = OnCloseQuery(); });
          if (!mayClose) {
            // Both are needed: ignore tells Qt the window stays open, and true keeps the event
            // from the form's own close handling.
            event->ignore();
            return true;
          }
        }
        // Set before the callback, so a close or finished signal it sets off does not run the
        // handling a second time.
        closeHandled_ = true;
        Guarded([this] {
          if (OnClose) OnClose();
        });
      }
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (!inThisForm(watched)) break;
      // Only the first receiver: an unused key travels on to the parents through here again.
      QWidget* fw = QApplication::focusWidget();
      // When the focus is not in this form, the form itself counts as the first receiver, so its
      // shortcuts still work.
      QWidget* first = (fw && fw->window() == form_) ? fw : form_;
      if (watched != first) break;
      auto* ke = static_cast<QKeyEvent*>(event);
      bool used = false;
      const auto& handler = event->type() == QEvent::KeyPress ? OnKeyDown : OnKeyUp;
      if (handler) Guarded([&] { used = handler(ke); });
      // A used key stops here and the focused control never sees it; an unused one goes on as
      // usual.
      if (used) return true;
      break;
    }
    case QEvent::MouseButtonPress: {
      if (!labelEditing_ || !inThisForm(watched) || !hasCaption(watched)) break;
      auto* me = static_cast<QMouseEvent*>(event);
      const Qt::KeyboardModifiers need = Qt::ControlModifier | Qt::ShiftModifier;
      // Ctrl and Shift both have to be down; further modifiers do not matter.
      if ((me->modifiers() & need) != need) break;
      auto* control = static_cast<QWidget*>(watched);
      inReposition = true;
      Guarded([&] {
        showNodesAround(control);
        EtiketOku(control);
      });
      // Outside the guarded part, so the handles also go and the flag is also cleared when editing
      // the caption failed.
      hideNodes();
      inReposition = false;
      // The click is swallowed, so a button whose caption is edited is not pressed as well.
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
