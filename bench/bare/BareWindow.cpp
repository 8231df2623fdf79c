// The baseline of the start-up bench: a bare Qt main window, shown, ended at its first
// paint as the program is ("ilk-boyama <ms>" on stdout).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>
#include <unistd.h>

namespace {
class FirstPaint : public QObject {
 public:
  QElapsedTimer clock;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->isWidgetType()) {
      std::printf("ilk-boyama %lld\n", static_cast<long long>(clock.elapsed()));
      std::fflush(stdout);
      _exit(0);
    }
    return false;
  }
};
}  // namespace

int main(int argc, char** argv) {
  FirstPaint probe;
  probe.clock.start();
  QApplication app(argc, argv);
  app.installEventFilter(&probe);
  QMainWindow w;
  w.setCentralWidget(new QLabel(QStringLiteral("Norvane Gisemo Servis")));
  w.resize(400, 300);
  w.show();
  return app.exec();
}
