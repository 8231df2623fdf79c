#include "tests/support/OlayDongusu.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

bool OlayDongusuCalisiyor() {
  QEventLoop probe;
  bool ran = false;
  QTimer::singleShot(0, &probe, [&] {
    ran = true;
    probe.quit();
  });
  probe.exec();
  return ran;
}

bool BekleyenCikisiTemizle() {
  if (!OlayDongusuCalisiyor()) {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }
  return OlayDongusuCalisiyor();
}
