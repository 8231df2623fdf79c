#include "core/dialogs/LoadingForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dialogs/DialogCevir.h"
#include "platform/job/ArkaIs.h"

namespace {
// The holder of the loading form while it is up: the form, the nesting count, the text.
struct TLoadingFormTh {
  int FSay = 0;
  QPointer<TFLoadingForm> FLoadingForm;
  QString FCaption;
  // Closing may come from the form's own timer or mouse event: it goes once that returns.
  ~TLoadingFormTh() {
    if (!FLoadingForm) return;
    FLoadingForm->hide();
    FLoadingForm->deleteLater();
  }
};

TLoadingFormTh* g_loadingHolder = nullptr;

void loadingProcessEvents() {
  // Repaint only: a click during the wait must not start another action.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
}  // namespace

TFLoadingForm::TFLoadingForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FLoadingForm"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Left up, it never keeps the program running once the main form has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* root = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* lay = new QVBoxLayout(GroupBox1);
  lblMessage = new QLabel(GroupBox1);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setAlignment(Qt::AlignCenter);
  lblMessage->setWordWrap(true);
  Image1 = new QProgressBar(GroupBox1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setTextVisible(false);
  Image1->setRange(0, 0);  // busy indicator: the style animates it from creation on
  btnDurdur = new QPushButton(QStringLiteral("Durdur"), GroupBox1);
  btnDurdur->setObjectName(QStringLiteral("btnDurdur"));
  btnDurdur->hide();
  connect(btnDurdur, &QPushButton::clicked, this, &TFLoadingForm::btnDurdurClick);
  lay->addWidget(lblMessage);
  lay->addWidget(Image1);
  lay->addWidget(btnDurdur, 0, Qt::AlignHCenter);
  root->addWidget(GroupBox1);
  lblMessage->installEventFilter(this);
  Image1->installEventFilter(this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, [] { CloseWait(); });
  resize(320, 110);
}

// A running job's form stays until the job has ended.
void TFLoadingForm::mouseDoubleClickEvent(QMouseEvent*) {
  if (!Is()) CloseWait();
}

bool TFLoadingForm::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    if (!Is()) CloseWait();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

ArkaIs* TFLoadingForm::Is() const { return isler_.isEmpty() ? nullptr : isler_.last().data(); }

void TFLoadingForm::btnDurdurClick() {
  if (ArkaIs* is = Is()) {
    lblMessage->setText(DialogCevir(QStringLiteral("Durduruluyor...")));
    btnDurdur->setEnabled(false);
    is->Durdur();
  }
}

// Escape stops a running job; otherwise it does not take the form away behind the
// holder's back.
void TFLoadingForm::reject() { btnDurdurClick(); }

void TFLoadingForm::closeEvent(QCloseEvent* e) {
  e->accept();
  if (!g_loadingHolder || g_loadingHolder->FLoadingForm != this) return;
  TLoadingFormTh* h = g_loadingHolder;
  g_loadingHolder = nullptr;
  delete h;
}

void TFLoadingForm::ShowWait(const QString& text, bool count) {
  if (!g_loadingHolder) g_loadingHolder = new TLoadingFormTh;
  TLoadingFormTh& h = *g_loadingHolder;
  h.FCaption = DialogCevir(text);
  if (h.FLoadingForm) {
    h.FLoadingForm->lblMessage->setText(h.FCaption);
    loadingProcessEvents();
  } else {
    h.FLoadingForm = new TFLoadingForm;
    h.FLoadingForm->lblMessage->setText(h.FCaption);
    // Before the events run: one of them may close the holder (a job inside ending).
    h.FSay = 0;
    h.FLoadingForm->show();
    loadingProcessEvents();
  }
  // The holder may have been closed while events were processed.
  if (g_loadingHolder != &h) return;
  if (h.FLoadingForm) h.FLoadingForm->Timer1->stop();
  if (count) ++h.FSay;
}

void TFLoadingForm::CloseWait() {
  if (!g_loadingHolder) return;
  if (g_loadingHolder->FSay > 0) --g_loadingHolder->FSay;
  if (g_loadingHolder->FSay == 0) {
    TLoadingFormTh* h = g_loadingHolder;
    g_loadingHolder = nullptr;
    delete h;
  }
}

bool TFLoadingForm::isShowing() { return g_loadingHolder != nullptr; }

void TFLoadingForm::SetOnTop(bool onTop) {
  if (!g_loadingHolder || !g_loadingHolder->FLoadingForm) return;
  TFLoadingForm* f = g_loadingHolder->FLoadingForm;
  const bool visible = f->isVisible();
  const QRect geo = f->geometry();
  f->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);  // hides the window
  f->setGeometry(geo);
  if (visible) f->show();  // shown without activation (WA_ShowWithoutActivating)
}

void TFLoadingForm::IdleApp() {
  if (g_loadingHolder && g_loadingHolder->FLoadingForm && !g_loadingHolder->FLoadingForm->Is())
    g_loadingHolder->FLoadingForm->Timer1->start();
}

TFLoadingForm* TFLoadingForm::Current() { return g_loadingHolder ? g_loadingHolder->FLoadingForm.data() : nullptr; }

int TFLoadingForm::Count() { return g_loadingHolder ? g_loadingHolder->FSay : 0; }

// The loading form as the indicator of long work. Jobs started while one is shown (a
// timer's) stack: "Durdur" stops the innermost.
class YuklemeGostergesi : public IsGostergesi {
 public:
  void goster(ArkaIs* is, const QString& metin) override {
    TFLoadingForm::ShowWait(metin, true);
    TFLoadingForm* f = TFLoadingForm::Current();
    if (!f) return;
    f->Timer1->stop();
    f->isler_ << QPointer<ArkaIs>(is);
    f->btnDurdur->setEnabled(true);
    f->btnDurdur->show();
    f->Image1->setRange(0, 0);
    QPointer<TFLoadingForm> form = f;
    QObject::connect(is, &ArkaIs::ilerleme, f, [form, is](int yuzde, const QString& text) {
      if (!form || form->Is() != is) return;
      if (yuzde >= 0) {
        form->Image1->setRange(0, 100);
        form->Image1->setValue(qBound(0, yuzde, 100));
      }
      if (!text.isEmpty() && form->btnDurdur->isEnabled()) form->lblMessage->setText(DialogCevir(text));
    });
    if (f->windowModality() != Qt::ApplicationModal) {
      // Modal while the job runs, and active, so Escape reaches it.
      f->hide();
      f->setWindowModality(Qt::ApplicationModal);
      f->setAttribute(Qt::WA_ShowWithoutActivating, false);
      f->show();
      f->activateWindow();
    }
    f->btnDurdur->setFocus();
  }

  void kapat() override {
    TFLoadingForm* f = TFLoadingForm::Current();
    if (f) {
      if (!f->isler_.isEmpty()) f->isler_.removeLast();
      while (!f->isler_.isEmpty() && !f->isler_.last()) f->isler_.removeLast();
      if (f->isler_.isEmpty()) {
        f->btnDurdur->hide();
        f->Image1->setRange(0, 0);
        f->hide();
        f->setWindowModality(Qt::NonModal);
        f->setAttribute(Qt::WA_ShowWithoutActivating);
      } else {
        f->btnDurdur->setEnabled(true);
      }
    }
    TFLoadingForm::CloseWait();
    if (f && TFLoadingForm::Current() == f && !f->isVisible()) f->show();
  }
};

void IsGostergesiniKur() {
  static YuklemeGostergesi g;
  IsGostergesi::install(&g);
}
