#include "core/dialogs/FBekle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QThread>
#include <QWindow>

#include "core/dialogs/DialogCevir.h"
#include "core/dialogs/LoadingForm.h"
#include "core/forms/FormML.h"

QPointer<TFBekle> FBekle;

namespace {

bool exposed(const QWidget* w) { return w->windowHandle() && w->windowHandle()->isExposed(); }

// The work the form announces runs on this thread right after the call, so the form is
// painted now: a window system maps a new window later, and its paint waits for that.
// Input stays queued, so a click during the wait starts nothing.
void paintNow(TFBekle* f) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!f || exposed(f) || waited.elapsed() > 1000) break;
    QThread::msleep(2);
  }
  if (f) f->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

TFBekle::TFBekle(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FBekle"));
  setWindowTitle(QStringLiteral("Lütfen Bekleyiniz..."));
  setModal(false);
  auto* lay = new QHBoxLayout(this);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Lmsg = new QLabel(this);
  Lmsg->setObjectName(QStringLiteral("Lmsg"));
  Lmsg->setWordWrap(true);
  lay->addWidget(Image1);
  lay->addWidget(Lmsg, 1);
  resize(360, 90);
  ML = new TFormML(this);
  // Shown in the middle of database work: no size read or stored for it.
  ML->BoyutlariHatirla = false;
  // A box left up never keeps the program running once its main form has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void TFBekle::reject() {
  if (FBekle == this) FBekle = nullptr;  // the next BekleGoster makes a new one
  hide();
  deleteLater();
}

void BekleGoster(const QString& text) {
  try {
    if (!FBekle) FBekle = new TFBekle;
    FBekle->Lmsg->setText(DialogCevir(text));
    FBekle->show();
    QPointer<TFBekle> f = FBekle;
    paintNow(f);
  } catch (...) {
    // the wait form is a courtesy; the work goes on without it
  }
}

void BekleMesajiDegistir(const QString& text) {
  if (!FBekle) return;
  FBekle->Lmsg->setText(text);
  QPointer<TFBekle> f = FBekle;
  paintNow(f);
}

void BekleKapat() {
  delete FBekle.data();
  BeklemeBitir();
}

void BekleImleci(const QString&) {
  if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::WaitCursor);
  else QApplication::setOverrideCursor(Qt::WaitCursor);
}

void BeklemeBitir() {
  // One screen cursor, as before: back to the arrow whatever was set in between.
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  TFLoadingForm::CloseWait();
}
