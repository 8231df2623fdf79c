#pragma once
// The rows of a list read in windows: the list's row count, and the windows of rows read so
// far by their positions in it. A row outside every window is read with its window when it
// is asked for; beyond a bound of windows the one used longest ago goes, never the window of
// the pinned position (the cursor's row, which may be in edit). Rows inserted or deleted
// here move the positions after them.
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ddset {
struct Row;
}

class TRowWindows {
 public:
  using Row = ddset::Row;
  using RowPtr = std::unique_ptr<Row>;
  // Reads the rows [offset, offset + rows) of the list; before is the row just before
  // offset when it is at hand (to seek past it), else nullptr. May return fewer rows.
  using Loader = std::function<std::vector<RowPtr>(int offset, int rows, const Row* before)>;
  // Told of each row of a window that goes.
  using Dropped = std::function<void(Row&)>;

  TRowWindows(int windowRows, int windowsKept, Loader load, Dropped dropped);
  ~TRowWindows();
  TRowWindows(const TRowWindows&) = delete;
  TRowWindows& operator=(const TRowWindows&) = delete;

  int Count() const { return count_; }
  // Takes rows as the window at offset (the first window of an open).
  void Adopt(int count, int offset, std::vector<RowPtr> rows);
  // Row i, read with its window when needed; nullptr when the list has fewer rows now.
  Row* At(int i);
  // Row i when it is held, without reading.
  Row* Held(int i) const;
  // Position of a held row, -1 when it is not held.
  int IndexOf(const Row* r) const;
  // The window of the position this names (the cursor's; -1: none) always stays.
  void Pin(std::function<int()> pinned) { pinned_ = std::move(pinned); }
  // A row of the list's own at position i (0..Count), which moves the positions after it.
  void Insert(int i, RowPtr r);
  // Takes row i out of the list.
  RowPtr Erase(int i);

  // Rows of windows that went, up to a window's worth, for the loader to read the next
  // window into (their storage kept instead of freed and made again).
  std::vector<RowPtr>& Spare() { return spare_; }

  int RowsHeld() const;
  int WindowsHeld() const { return static_cast<int>(windows_.size()); }
  int WindowRows() const { return windowRows_; }

 private:
  struct Window {
    int start = 0;
    std::vector<RowPtr> rows;
    unsigned long long used = 0;
  };
  using Map = std::map<int, std::unique_ptr<Window>>;
  // The window holding position i.
  Map::iterator find(int i);
  Map::const_iterator find(int i) const;
  void load(int i);
  void evict();
  void shiftAfter(int start, int by);
  Window* add(int start, std::vector<RowPtr> rows);
  void remove(Map::iterator it);

  int windowRows_;
  int kept_;
  Loader load_;
  Dropped dropped_;
  int count_ = 0;
  std::function<int()> pinned_;
  unsigned long long tick_ = 0;
  Map windows_;  // by the position of their first row
  std::vector<RowPtr> spare_;
};
