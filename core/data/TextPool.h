#pragma once
// Texts of a large result shared by the rows that hold the same one: a column of names,
// card types or dates repeats a few hundred values over a million rows, and a text of
// its own per row costs an allocation and its room. Per column, short texts are kept by
// their UTF-8 bytes; a column with more distinct texts than the pool keeps stops pooling.
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <vector>

class TTextPool {
 public:
  explicit TTextPool(int columns) : cols_(static_cast<size_t>(columns)) {}

  bool Pools(int column) const { return cols_[static_cast<size_t>(column)].on; }
  // The value kept for these bytes, or nullptr.
  const QVariant* Find(int column, const char* utf8, int n) const;
  // The value read for these bytes, shared by the rows that read them later.
  void Keep(int column, const char* utf8, int n, const QVariant& value);

  static constexpr int kLongest = 64;      // bytes of a text worth pooling
  static constexpr int kDistinct = 4096;   // texts a column keeps before it stops

 private:
  struct Column {
    QHash<QByteArray, QVariant> texts;
    bool on = true;
  };
  std::vector<Column> cols_;
};
