#include "core/msg/HenuzKullanilamaz.h"

#include "core/msg/Messages.h"

void HenuzKullanilamaz(const QString& what) { MesajGoster(what + QString::fromUtf8(" bu sürümde henüz kullanılamıyor.")); }
