#include "core/data/RepeatedTexts.h"

#include <cstring>

bool RepeatedTexts::Share(int column, const char* bytes, int n, QString& out) {
  if (column < 0 || n <= 0 || n > kLongest) return false;
  if (size_t(column) >= columns_.size()) columns_.resize(size_t(column) + 1);
  Column& c = columns_[size_t(column)];
  if (c.off) return false;
  if (c.kept.empty()) c.kept.resize(kSlots);
  // A hash of eight bytes at a time: the texts are short, the lookup runs for every cell.
  quint64 h = quint64(n) * 0x9E3779B97F4A7C15ull;
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    quint64 w;
    std::memcpy(&w, bytes + k, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
  }
  if (k < n) {
    quint64 w = 0;
    std::memcpy(&w, bytes + k, size_t(n - k));
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
  }
  Slot& s = c.kept[(h >> 58) % kSlots];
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
