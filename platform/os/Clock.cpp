#include "platform/os/Clock.h"

#include <QElapsedTimer>

namespace {
struct Pin {
  QDateTime at;
  QElapsedTimer since;
};
Pin& pin() {
  static Pin p;
  return p;
}
}  // namespace

namespace Clock {

QDateTime now() {
  const Pin& p = pin();
  if (!p.at.isValid()) return QDateTime::currentDateTime();
  return p.at.addMSecs(p.since.elapsed());
}

QDate today() { return now().date(); }
QTime time() { return now().time(); }

int dayOfWeek(const QDate& d) { return d.dayOfWeek() % 7 + 1; }  // Qt: Monday 1 ... Sunday 7
int dayOfWeek() { return dayOfWeek(today()); }

void set(const QDateTime& t) {
  Pin& p = pin();
  p.at = t;
  p.since.start();
}

bool isSet() { return pin().at.isValid(); }

}  // namespace Clock
