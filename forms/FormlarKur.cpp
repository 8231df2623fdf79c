#include "forms/FormlarKur.h"

#include "core/dm/LaterServices.h"

void FormlarKur() {
  LaterKuruldu(QStringLiteral("forms"));
}
