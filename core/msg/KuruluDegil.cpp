#include "core/msg/KuruluDegil.h"

#include "core/msg/Messages.h"

void KuruluDegil(const QString& what) { MesajGoster(what + QString::fromUtf8(" bu programda kurulu değil.")); }
