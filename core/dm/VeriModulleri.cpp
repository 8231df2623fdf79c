/*
 * Holds registered modules by guarded pointer: a destroyed one reads as null, is skipped by
 * VeriModulleri and dropped at the next registration.
 */
#include "core/dm/VeriModulleri.h"

#include <QPointer>

namespace {
QList<QPointer<QObject>>& kayitlar() {
  static QList<QPointer<QObject>> list;
  return list;
}
}  // namespace

void VeriModuluKaydet(QObject* module) {
  auto& list = kayitlar();
  list.removeAll(QPointer<QObject>());
  if (module && !list.contains(module)) list.append(module);
}

QList<QObject*> VeriModulleri() {
  QList<QObject*> out;
  for (const auto& p : kayitlar())
    if (p) out.append(p.data());
  return out;
}
