/*
 * Caches parts of a long list as runs of consecutive rows, in a map ordered by the position of
 * their first row. At looks a position up and, on a miss, has load fetch the run around it, fitted
 * into the gap between its neighbours so that runs do not overlap; evict then brings their number
 * back to the bound. Rows point back to their run, which lets IndexOf turn a row into a position.
 * Insert and Erase change one run, then renumber the later ones through shiftAfter to keep keys,
 * starts and count_ in step.
 */
#include "core/data/RowWindows.h"

#include <algorithm>

#include "core/data/DDSetImpl.h"

// At least one row per window, since load divides by windowRows_, and at least two windows, so
// that the pinned one and the one just read can both stay.
TRowWindows::TRowWindows(int windowRows, int windowsKept, Loader load, Dropped dropped)
    : windowRows_(std::max(1, windowRows)),
      kept_(std::max(2, windowsKept)),
      load_(std::move(load)),
      dropped_(std::move(dropped)) {}

TRowWindows::~TRowWindows() = default;

TRowWindows::Window* TRowWindows::add(int start, std::vector<RowPtr> rows) {
  auto w = std::make_unique<Window>();
  w->start = start;
  w->rows = std::move(rows);
  w->used = ++tick_;
  Window* p = w.get();
  for (const auto& r : p->rows) r->window = p;
  windows_.emplace(start, std::move(w));
  return p;
}

void TRowWindows::remove(Map::iterator it) { windows_.erase(it); }

void TRowWindows::Adopt(int count, int offset, std::vector<RowPtr> rows) {
  windows_.clear();
  count_ = count;
  if (!rows.empty()) add(offset, std::move(rows));
}

TRowWindows::Map::iterator TRowWindows::find(int i) {
  // The candidate is the last window starting at or before i. With windows 0..99 and 300..399,
  // position 150 steps back from 300 to 0 and fails the length test: it lies in a gap.
  auto it = windows_.upper_bound(i);
  if (it == windows_.begin()) return windows_.end();
  --it;
  return i < it->first + static_cast<int>(it->second->rows.size()) ? it : windows_.end();
}

TRowWindows::Map::const_iterator TRowWindows::find(int i) const {
  auto it = windows_.upper_bound(i);
  if (it == windows_.begin()) return windows_.end();
  --it;
  return i < it->first + static_cast<int>(it->second->rows.size()) ? it : windows_.end();
}

TRowWindows::Row* TRowWindows::Held(int i) const {
  const auto it = find(i);
  return it == windows_.end() ? nullptr : it->second->rows[static_cast<size_t>(i - it->first)].get();
}

TRowWindows::Row* TRowWindows::At(int i) {
  if (i < 0 || i >= count_) return nullptr;
  auto it = find(i);
  if (it == windows_.end()) {
    load(i);
    it = find(i);
    if (it == windows_.end()) return nullptr;
  }
  it->second->used = ++tick_;
  return it->second->rows[static_cast<size_t>(i - it->first)].get();
}

int TRowWindows::IndexOf(const Row* r) const {
  const Window* w = r ? static_cast<const Window*>(r->window) : nullptr;
  if (!w) return -1;
  for (size_t k = 0; k < w->rows.size(); ++k)
    if (w->rows[k].get() == r) return w->start + static_cast<int>(k);
  return -1;
}

void TRowWindows::load(int i) {
  // The window of i on the grid of window starts, cut to the gap between the windows held.
  int start = i - i % windowRows_;
  // With windows of 100 and i = 250 the grid gives 200 to 300, end excluded; neighbours ending at
  // 230 and starting at 280 cut the read to 230 to 280.
  int end = std::min(start + windowRows_, count_);
  auto next = windows_.upper_bound(i);
  if (next != windows_.end()) end = std::min(end, next->first);
  const Row* before = nullptr;
  if (next != windows_.begin()) {
    auto prev = std::prev(next);
    const int prevEnd = prev->first + static_cast<int>(prev->second->rows.size());
    start = std::max(start, prevEnd);
    if (prevEnd == start && !prev->second->rows.empty()) before = prev->second->rows.back().get();
  }
  if (end <= start) return;
  // A short read moves the end of the list only when no window is held further on, whose rows
  // would contradict it.
  const bool last = next == windows_.end();
  std::vector<RowPtr> rows = load_(start, end - start, before);
  // The list is shorter now than its count said (rows deleted meanwhile): it ends here.
  if (static_cast<int>(rows.size()) < end - start && last) count_ = start + static_cast<int>(rows.size());
  if (rows.empty()) return;
  if (static_cast<int>(rows.size()) > end - start) rows.resize(static_cast<size_t>(end - start));
  add(start, std::move(rows));
  evict();
}

void TRowWindows::evict() {
  while (static_cast<int>(windows_.size()) > kept_) {
    const int p = pinned_ ? pinned_() : -1;
    auto pin = p >= 0 ? find(p) : windows_.end();
    auto oldest = windows_.end();
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
      if (it == pin || it->second->used == tick_) continue;  // the cursor's and the one just read
      if (oldest == windows_.end() || it->second->used < oldest->second->used) oldest = it;
    }
    if (oldest == windows_.end()) return;
    // Told while the rows still belong to the window; afterwards some move to spare_ and the rest
    // are freed with it.
    if (dropped_)
      for (auto& r : oldest->second->rows) dropped_(*r);
    for (auto& r : oldest->second->rows) {
      if (static_cast<int>(spare_.size()) >= windowRows_) break;
      r->window = nullptr;
      spare_.push_back(std::move(r));
    }
    remove(oldest);
  }
}

// The windows are all taken out before any goes back, because shifting keys one by one could hit a
// neighbour: 10 moved by 1 lands on 11. The Window objects stay where they are, so the rows' back
// pointers hold.
void TRowWindows::shiftAfter(int start, int by) {
  std::vector<std::unique_ptr<Window>> moved;
  for (auto it = windows_.upper_bound(start); it != windows_.end();) {
    moved.push_back(std::move(it->second));
    it = windows_.erase(it);
  }
  for (auto& w : moved) {
    w->start += by;
    const int k = w->start;
    windows_.emplace(k, std::move(w));
  }
}

void TRowWindows::Insert(int i, RowPtr r) {
  i = std::clamp(i, 0, count_);
  // Into the window holding i, else the one ending just before it, else a window of its own.
  auto it = find(i);
  if (it == windows_.end() && i > 0) it = find(i - 1);
  if (it == windows_.end()) {
    shiftAfter(i - 1, 1);
    std::vector<RowPtr> one;
    one.push_back(std::move(r));
    add(i, std::move(one));
  } else {
    Window* w = it->second.get();
    r->window = w;
    w->rows.insert(w->rows.begin() + (i - w->start), std::move(r));
    shiftAfter(w->start, 1);
  }
  ++count_;
}

TRowWindows::RowPtr TRowWindows::Erase(int i) {
  auto it = find(i);
  if (it == windows_.end()) return nullptr;
  Window* w = it->second.get();
  // Copied because remove may free w before shiftAfter runs. A window keeps its start even when
  // its first row goes: 200 with 50 rows becomes 200 with 49.
  const int start = w->start;
  RowPtr out = std::move(w->rows[static_cast<size_t>(i - start)]);
  w->rows.erase(w->rows.begin() + (i - start));
  out->window = nullptr;
  if (w->rows.empty()) remove(it);
  shiftAfter(start, -1);
  --count_;
  return out;
}

int TRowWindows::RowsHeld() const {
  int n = 0;
  for (const auto& [start, w] : windows_) n += static_cast<int>(w->rows.size());
  return n;
}
