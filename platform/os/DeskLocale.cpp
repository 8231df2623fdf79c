#include "platform/os/DeskLocale.h"

const QLocale& DeskLocale() {
  static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
  return turkish;
}
