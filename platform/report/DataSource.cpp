/*
 * Finds fields by name and steps the in-memory cursor.
 */
#include "platform/report/DataSource.h"

namespace rpt {

// With duplicate names the first field wins.
int DataSource::fieldIndex(const QString& name) const {
  const QStringList f = fieldNames();
  for (int i = 0; i < f.size(); ++i)
    if (f[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant DataSource::value(const QString& name) const {
  const int i = fieldIndex(name);
  return i < 0 ? QVariant() : value(i);
}

QVariant MemoryDataSource::value(int field) const {
  // Covers an empty source and a position left over after clearRows().
  if (pos_ >= rows_.size()) return {};
  const QVariantList& r = rows_[pos_];
  return field >= 0 && field < r.size() ? r[field] : QVariant();
}

void MemoryDataSource::next() {
  // The position stays on the last row, so its values remain readable at eof.
  if (pos_ + 1 < rows_.size()) ++pos_;
  else eof_ = true;
}

}  // namespace rpt
