/*
 * Measures the time from Kur to the first paint of one named window, using an event filter on the
 * whole application that prints the result and ends the process.
 */
#include "desk/IlkBoyama.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

class Gozcu : public QObject {
 public:
  explicit Gozcu(QString pencere) : QObject(QCoreApplication::instance()), pencere_(std::move(pencere)) {
    saat_.start();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      // A child's paint counts too, since window() leads to the top-level widget that holds it.
      if (w->window()->objectName() == pencere_) {
        std::printf("ilk-boyama %lld\n", static_cast<long long>(saat_.elapsed()));
        // _exit does not flush stdio, so without this the line could be lost when stdout is a
        // pipe.
        std::fflush(stdout);
        // Measured up to here; the rest of the run is not the measurement's.
        _exit(0);
      }
    }
    return false;
  }

 private:
  QString pencere_;
  QElapsedTimer saat_;
};

}  // namespace

void IlkBoyama::Kur() {
  const QString pencere = qEnvironmentVariable("GISEMO_ILK_BOYAMA");
  if (pencere.isEmpty() || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(new Gozcu(pencere));
}
