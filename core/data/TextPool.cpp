/*
 * Looks up and stores shared text values per column, keyed by their raw bytes.
 */
#include "core/data/TextPool.h"

const QVariant* TTextPool::Find(int column, const char* utf8, int n) const {
  const Column& c = cols_[static_cast<size_t>(column)];
  if (n > kLongest) return nullptr;
  // Wraps the caller's bytes without copying, so a lookup allocates no key; Keep() makes its own
  // copy because the stored key must outlive them.
  const auto it = c.texts.constFind(QByteArray::fromRawData(utf8, n));
  return it == c.texts.constEnd() ? nullptr : &it.value();
}

void TTextPool::Keep(int column, const char* utf8, int n, const QVariant& value) {
  Column& c = cols_[static_cast<size_t>(column)];
  if (!c.on || n > kLongest || value.typeId() != QMetaType::QString) return;
  if (c.texts.size() >= kDistinct) {
    c.on = false;
    c.texts = {};
    return;
  }
  c.texts.insert(QByteArray(utf8, n), value);
}
