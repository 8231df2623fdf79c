/*
 * Builds the shared frame of a dialog (title band, client area, button band) and runs its life
 * from first show to destruction. The callbacks of the TFormML helper made at the end of the
 * constructor lead into the virtual FormShow, FormClose, FormDestroy and FormKeyDown, so a
 * descendant's overrides run. On showing, the helper's own work comes first, then the rights
 * question, whose answer setReadOnly applies to the controls and keeps in rightsReadOnly_.
 * Confirming passes through accept to BtnPostClick and cancelling through reject to
 * BtnVazgecClick; both end in done unless a handler raises first.
 */
#include "core/forms/FSimple.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/forms/BaslikBandi.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/rights/FormYetkiSatiri.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/forms/FormOpeners.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

namespace {

// Parts of a compound control follow their owner.
bool insideCompound(const QWidget* w, const QWidget* top) {
  // The walk starts at the parent, so a spin box itself gives false while the line edit inside it
  // gives true.
  for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p))
      return true;
  return false;
}

// Controls that edit data: the data-aware classes of our own (named "TDB...") and the
// input widgets the binder links to fields.
bool isDataControl(const QWidget* w) {
  // The name may contain TDB anywhere, which catches data-aware classes that derive from none of
  // the widgets below.
  if (QByteArray(w->metaObject()->className()).contains("TDB")) return true;
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCheckBox*>(w) ||
         qobject_cast<const QRadioButton*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

}  // namespace

TFSimple::TFSimple(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FSimple"));
  setWindowTitle(QStringLiteral("Dialog"));
  resize(484, 384);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  Panel2 = new TBaslikBandi(this);
  Panel2->setText(QStringLiteral("Adı"));
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(41);
  Panel2->setAlignment(Qt::AlignCenter);
  {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(19);
    f.setBold(true);
    Panel2->setFont(f);
  }
  auto* top = new QHBoxLayout(Panel2);
  top->setContentsMargins(4, 4, 4, 4);
  top->addStretch(1);
  SBHelp = new QToolButton(Panel2);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("&Help"));
  SBHelp->setAutoRaise(true);
  {
    // The dialog's normal font, every property of it: a font left unresolved would take
    // the band's large bold one.
    QFont f = font();
    f.setResolveMask(QFont::AllPropertiesResolved);
    SBHelp->setFont(f);
  }
  SBHelp->setFocusPolicy(Qt::NoFocus);
  top->addWidget(SBHelp);
  root->addWidget(Panel2);

  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  root->addWidget(Panel3, 1);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(41);
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->setContentsMargins(4, 4, 4, 4);
  bottom->addStretch(1);
  Panel44 = new QWidget(Panel1);
  Panel44->setObjectName(QStringLiteral("Panel44"));
  auto* buttons = new QHBoxLayout(Panel44);
  buttons->setContentsMargins(0, 0, 0, 0);
  BtnPost = new QPushButton(QStringLiteral("&Kaydet"), Panel44);
  BtnPost->setObjectName(QStringLiteral("BtnPost"));
  BtnPost->setFixedSize(100, 32);
  BtnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), Panel44);
  BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
  BtnVazgec->setFixedSize(99, 33);
  for (QPushButton* b : {BtnPost, BtnVazgec}) {
    // Not in the tab order; Enter moves between fields instead of pressing them.
    b->setFocusPolicy(Qt::ClickFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    buttons->addWidget(b);
  }
  bottom->addWidget(Panel44);
  root->addWidget(Panel1);

  btnStartDesign = new QToolButton(this);
  btnStartDesign->setObjectName(QStringLiteral("btnStartDesign"));
  btnStartDesign->setGeometry(-100, -100, 23, 22);
  btnStartDesign->setFocusPolicy(Qt::NoFocus);
  btnStartDesign->hide();

  // The buttons go to accept and reject, not straight to their click handlers, so a click takes
  // the same guarded way as Enter and Escape.
  connect(BtnPost, &QPushButton::clicked, this, &TFSimple::accept);
  connect(BtnVazgec, &QPushButton::clicked, this, &TFSimple::reject);
  connect(SBHelp, &QToolButton::clicked, this, [this] { Guarded([this] { SBHelpClick(); }); });

  ML = new TFormML(this);
  ML->SemsiTakvimKullan = true;
  // These replace the defaults the helper's constructor set. The helper's own show work therefore
  // happens just because FormShow here calls ML->FormShow, and an override has to keep that call.
  ML->OnShow = [this] { FormShow(); };
  ML->OnClose = [this] { FormClose(); };
  ML->OnDestroy = [this] { FormDestroy(); };
  ML->OnKeyDown = [this](QKeyEvent* e) { return FormKeyDown(e); };
}

TFSimple::~TFSimple() {
  // Inside a destructor the call reaches this class's FormDestroy, not an override, and an
  // exception leaving it would end the program.
  try {
    FormDestroy();
  } catch (...) {
  }
}

void TFSimple::FormShow() {
  // A dialog run modally is its opener's to free.
  if (isModal()) Modal = true;
  // Tab order and centring are done on the first show alone; a dialog shown again stays where the
  // user moved it.
  if (!property("fsCentred").toBool()) {
    setProperty("fsCentred", true);
    // The descendant's fields were made after the buttons: the buttons follow them.
    QWidget* last = nullptr;
    // The focus chain is a ring through the whole window, so the loop ends on coming back to the
    // dialog. The last hit inside Panel3 is the field the buttons are put behind.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
      if (Panel3->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus) last = w;
    if (last) {
      QWidget::setTabOrder(last, BtnPost);
      QWidget::setTabOrder(BtnPost, BtnVazgec);
    }
    if (QScreen* s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  Panel2->setText(windowTitle());
  ML->FormShow();
  // Asked after ML->FormShow, which can replace the window title: the title is the key of both the
  // rights row and the recorded caption.
  if (ConfigOku(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("0")) ==
      QLatin1String("1"))
    Yetkilendirme(FSDM ? FSDM->UserG : QString(), windowTitle());
  CaptionKaydet();
}

void TFSimple::Yetkilendirme(const QString& code, const QString& caption) {
  DurumYaz(QStringLiteral("User : ") + code + QStringLiteral("    Form : ") + caption + QStringLiteral("  ve  ") + caption +
               QStringLiteral(" Menu "),
           0);
  // The user level counts only when there is no row. Level 1 without a row may write and level 0
  // may not; a row lacking EKLE makes even level 5 read-only.
  bool allowed = KullaniciSeviyesi > 0;
  // Read-only until the answer is in: a failed question never leaves the dialog writable.
  setReadOnly(false);
  try {
    if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
    if (const std::optional<QStringList> row = FormYetkiSatiri(code, caption)) allowed = row->contains(QStringLiteral("EKLE"));
  } catch (const EAbort&) {
    YetkiOkunamadi(code, caption, QString(), false);
    return;
  } catch (const std::exception& e) {
    YetkiOkunamadi(code, caption, HataMetni(e));
    return;
  }
  setReadOnly(allowed);
}

// The argument is the right to write: true enables the controls, false makes the dialog read-only.
void TFSimple::setReadOnly(bool allowed) {
  rightsReadOnly_ = !allowed;
  BtnPost->setEnabled(allowed);
  const QList<QWidget*> all = findChildren<QWidget*>();
  for (QWidget* w : all) {
    // Parts of a compound control are left out because Qt disables them with their owner.
    if (w == BtnPost || w == BtnVazgec || insideCompound(w, this)) continue;
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
      // The grid's own edit triggers are saved on the first call only. Yetkilendirme calls this
      // twice, first with false; saving again on the second call would store NoEditTriggers, and
      // the grid could never be edited again.
      QVariant saved = v->property("fsEditTriggers");
      if (!saved.isValid()) {
        saved = int(v->editTriggers());
        v->setProperty("fsEditTriggers", saved);
      }
      // A grid is not disabled, so its rows can still be scrolled and selected while editing is
      // off.
      v->setEditTriggers(allowed ? QAbstractItemView::EditTriggers(saved.toInt()) : QAbstractItemView::NoEditTriggers);
      continue;
    }
    if (isDataControl(w)) w->setEnabled(allowed);
  }
  // Set last and without a condition, so a read-only dialog can still be left.
  BtnVazgec->setEnabled(true);
}

void TFSimple::CaptionKaydet() {
  if (ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0")) ==
      QLatin1String("0"))
    return;
  FormAdiListesineEkle(windowTitle());
}

QList<QWidget*> TFSimple::Alanlar() const {
  QList<QWidget*> out;
  // Hidden and disabled fields stay in the list; FormKeyDown skips them when it looks for the next
  // one.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (w->window() != this || w->focusPolicy() == Qt::NoFocus) continue;
    if (Panel1->isAncestorOf(w) || Panel2->isAncestorOf(w) || w == btnStartDesign) continue;
    if (insideCompound(w, const_cast<TFSimple*>(this)) || out.contains(w)) continue;
    out << w;
  }
  return out;
}

QWidget* TFSimple::AlanOf(QWidget* w) const {
  const QList<QWidget*> fields = Alanlar();
  // Climbs from the focused widget to the first ancestor in the list, so focus in the inner editor
  // of a combo box counts as the combo box.
  for (QWidget* p = w; p && p != this; p = p->parentWidget())
    if (fields.contains(p)) return p;
  return nullptr;
}

bool TFSimple::FormKeyDown(QKeyEvent* e) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  QWidget* cur = QApplication::focusWidget();
  if (!cur || cur->window() != this) return false;
  // Grids and multi-line editors keep their Enter.
  for (QWidget* p = cur; p && p != this; p = p->parentWidget())
    if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTextEdit*>(p) || qobject_cast<QPlainTextEdit*>(p))
      return false;
  // Enter on a focused push button presses it. This comes before the field search, which leaves
  // out the buttons of the bands.
  if (auto* b = qobject_cast<QPushButton*>(cur)) {
    b->click();
    return true;
  }
  const QList<QWidget*> fields = Alanlar();
  QWidget* field = AlanOf(cur);
  const qsizetype i = fields.indexOf(field);
  // Focus on something that is no field leaves the key to Qt.
  if (i < 0) return false;
  // With fields A, B and C and B disabled, Enter in A goes to C; in C the loop finds nothing and
  // the dialog is confirmed. There is no wrap to A.
  for (qsizetype j = i + 1; j < fields.size(); ++j) {
    QWidget* next = fields[j];
    if (!next->isVisible() || !next->isEnabled()) continue;
    next->setFocus(Qt::TabFocusReason);
    return true;
  }
  // The last field: Enter confirms.
  accept();
  return true;
}

void TFSimple::refuseIfReadOnly() {
  if (!rightsReadOnly_) return;
  MesajGoster(QString::fromUtf8(SifreYetkiYokMesaji));
  // Leaves by raising, so the caller's remaining steps, the save and done, are not reached.
  Abort();
}

void TFSimple::BtnPostClick() {
  // Checked here too, because a descendant can call this directly without passing through accept.
  refuseIfReadOnly();
  done(QDialog::Accepted);
}

void TFSimple::BtnVazgecClick() { done(QDialog::Rejected); }

void TFSimple::accept() {
  // QDialog::accept is not called: the dialog closes through done in BtnPostClick, so a handler
  // that raises leaves it open with its input.
  Guarded([this] {
    // Checked before the descendant's own save runs.
    refuseIfReadOnly();
    BtnPostClick();
  });
}

void TFSimple::reject() {
  Guarded([this] { BtnVazgecClick(); });
}

void TFSimple::SBHelpClick() {
  if (Later().YardimGoster) Later().YardimGoster(objectName());
}

void TFSimple::FormClose() {
  // A modal dialog belongs to its opener, who may still read its fields after it closes, so it is
  // not marked for deletion.
  if (Modal) return;
  FormSekmesiniSil(this);
  setAttribute(Qt::WA_DeleteOnClose, true);
}

void TFSimple::FormDestroy() {
  if (destroyedDone_) return;
  // Set before the work, so a second call, such as the destructor's after an earlier one, does
  // nothing.
  destroyedDone_ = true;
  ML->FormDestroy();
  FormSekmesiniSil(this);
}
