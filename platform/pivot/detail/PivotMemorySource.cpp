/*
 * Keeps declared fields and appended rows in lists and serves them by index, answering an index
 * out of range with an empty or default value. It notifies nobody, so a model showing it needs a
 * refresh() after rows change.
 */
#include "platform/pivot/detail/PivotMemorySource.h"

int PivotMemorySource::addField(const QString& name, PivotFieldKind kind, const QString& caption) {
  fields_.append({name, caption, kind});
  return int(fields_.size()) - 1;
}

void PivotMemorySource::addRow(const QVariantList& values) { rows_.append(values); }
void PivotMemorySource::clearRows() { rows_.clear(); }
int PivotMemorySource::fieldCount() const { return int(fields_.size()); }
QString PivotMemorySource::fieldName(int field) const { return fields_.value(field).name; }
PivotFieldKind PivotMemorySource::fieldKind(int field) const {
  return field >= 0 && field < fields_.size() ? fields_[field].kind : PivotFieldKind::Text;
}
QString PivotMemorySource::fieldCaption(int field) const {
  const Field f = fields_.value(field);
  return f.caption.isEmpty() ? f.name : f.caption;
}
int PivotMemorySource::rowCount() const { return int(rows_.size()); }
QVariant PivotMemorySource::value(int row, int field) const {
  if (row < 0 || row >= rows_.size()) return {};
  // A row shorter than the field list yields an invalid variant here, which PivotKey::of() turns
  // into NULL.
  return rows_[row].value(field);
}
