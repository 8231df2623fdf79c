#pragma once
// Texts that repeat down a column of a long read (dates, codes, a few departments' names)
// are made once and shared by the rows that hold them: one text per value seen lately
// instead of one per row, less to allocate while reading and to free when the rows go.
// A column whose texts do not repeat is left alone after a short trial.
#include <QByteArray>
#include <QString>
#include <vector>

class RepeatedTexts {
 public:
  // The text of the UTF-8 bytes into out, the same object as an equal one met lately in
  // the column; false (out untouched) where the column does not share: the caller makes it.
  bool Share(int column, const char* bytes, int n, QString& out);

 private:
  static constexpr int kSlots = 32;       // per column, by a hash of the bytes
  static constexpr int kLongest = 64;     // longer texts are rarely repeated codes
  static constexpr int kTrial = 256;      // lookups before a column is judged
  struct Slot {
    QByteArray bytes;
    QString text;
  };
  struct Column {
    std::vector<Slot> kept;
    qint64 lookups = 0, hits = 0;
    bool off = false;
  };
  std::vector<Column> columns_;
};
