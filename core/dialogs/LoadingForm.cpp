#include "core/dialogs/LoadingForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dialogs/DialogCevir.h"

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
  lay->addWidget(lblMessage);
  lay->addWidget(Image1);
  root->addWidget(GroupBox1);
  lblMessage->installEventFilter(this);
  Image1->installEventFilter(this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, [] { CloseWait(); });
  resize(320, 110);
}

void TFLoadingForm::mouseDoubleClickEvent(QMouseEvent*) { CloseWait(); }

bool TFLoadingForm::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    CloseWait();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

// Escape does not take the form away behind the holder's back.
void TFLoadingForm::reject() {}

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
    h.FLoadingForm->show();
    loadingProcessEvents();
    h.FSay = 0;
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
  if (g_loadingHolder && g_loadingHolder->FLoadingForm) g_loadingHolder->FLoadingForm->Timer1->start();
}

TFLoadingForm* TFLoadingForm::Current() { return g_loadingHolder ? g_loadingHolder->FLoadingForm.data() : nullptr; }

int TFLoadingForm::Count() { return g_loadingHolder ? g_loadingHolder->FSay : 0; }
