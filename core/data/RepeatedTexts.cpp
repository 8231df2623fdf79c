#include "core/data/RepeatedTexts.h"

#include <cstring>

bool RepeatedTexts::Share(int column, const char* bytes, int n, QString& out) {
  if (column < 0 || n <= 0 || n > kLongest) return false;
  if (size_t(column) >= columns_.size()) columns_.resize(size_t(column) + 1);
  Column& c = columns_[size_t(column)];
  if (c.off) return false;
  if (c.kept.empty()) c.kept.resize(kSlots);
  quint32 h = 2166136261u;
  for (int k = 0; k < n; ++k) h = (h ^ quint8(bytes[k])) * 16777619u;
  Slot& s = c.kept[h % kSlots];
  ++c.lookups;
  if (s.bytes.size() == n && std::memcmp(s.bytes.constData(), bytes, size_t(n)) == 0) {
    ++c.hits;
    out = s.text;
    return true;
  }
  if (c.lookups >= kTrial && c.hits * 4 < c.lookups) {
    // Mostly new texts: sharing would cost a second copy of each.
    c.off = true;
    c.kept.clear();
    c.kept.shrink_to_fit();
    return false;
  }
  s.bytes.resize(n);  // its room kept
  std::memcpy(s.bytes.data(), bytes, size_t(n));
  s.text = QString::fromUtf8(bytes, n);
  out = s.text;
  return true;
}
