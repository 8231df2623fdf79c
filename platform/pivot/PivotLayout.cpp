/*
 * Keeps every field in one list and its placement in four lists of names, one per area; a field is
 * hidden by standing in none of them. moveField() takes a name out of its old list before
 * inserting it, so a name stands in one area at most, and area() can find it by searching.
 * Collapsed groups are kept per axis as encoded paths, and any change to an axis' fields or date
 * grouping clears that axis' set.
 */
#include "platform/pivot/PivotLayout.h"

#include "platform/pivot/PivotRowSource.h"

// The reference points into fields_, so use it before the next field is added or removed.
PivotField& PivotLayout::addField(const QString& name, const QString& sourceField) {
  if (PivotField* f = field(name)) return *f;
  PivotField f;
  f.name = name;
  f.sourceField = sourceField.isEmpty() ? name : sourceField;
  fields_.append(f);
  return fields_.last();
}

// The move must come first: moveField() ignores a name that has no field, and the name would stay
// behind in its area list.
void PivotLayout::removeField(const QString& name) {
  moveField(name, PivotArea::Hidden);
  fields_.removeIf([&](const PivotField& f) { return f.name == name; });
}

PivotField* PivotLayout::field(const QString& name) {
  for (PivotField& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const PivotField* PivotLayout::field(const QString& name) const {
  return const_cast<PivotLayout*>(this)->field(name);
}

void PivotLayout::bind(const PivotRowSource& src) {
  for (int i = 0; i < src.fieldCount(); ++i) {
    const QString name = src.fieldName(i);
    bool known = false;
    // Matches on the source field, so a renamed field still counts and gets no second one.
    for (const PivotField& f : fields_)
      if (f.sourceField.compare(name, Qt::CaseInsensitive) == 0) known = true;
    if (!known && !field(name)) addField(name);
  }
}

QStringList& PivotLayout::list(PivotArea area) {
  switch (area) {
    case PivotArea::Row: return rows_;
    case PivotArea::Column: return columns_;
    case PivotArea::Data: return data_;
    case PivotArea::Filter: return filters_;
    case PivotArea::Hidden: break;
  }
  static QStringList none;
  // Hidden has no list of its own; clearing drops whatever an earlier caller put into the shared
  // one.
  none.clear();
  return none;
}

const QStringList& PivotLayout::fieldsIn(PivotArea area) const { return const_cast<PivotLayout*>(this)->list(area); }

PivotArea PivotLayout::area(const QString& name) const {
  for (PivotArea a : {PivotArea::Row, PivotArea::Column, PivotArea::Data, PivotArea::Filter})
    if (fieldsIn(a).contains(name)) return a;
  return PivotArea::Hidden;
}

int PivotLayout::areaIndex(const QString& name) const { return int(fieldsIn(area(name)).indexOf(name)); }

void PivotLayout::moveField(const QString& name, PivotArea to, int index) {
  if (!field(name)) return;
  const PivotArea from = area(name);
  if (from != PivotArea::Hidden) {
    // The index counts positions after this removal: moving A to 2 in A, B, C gives B, C, A.
    list(from).removeAll(name);
    if (from == PivotArea::Row || from == PivotArea::Column) collapsedSet(from).clear();
  }
  if (to == PivotArea::Hidden) return;
  QStringList& l = list(to);
  l.insert(index < 0 || index > l.size() ? l.size() : index, name);
  if (to == PivotArea::Row || to == PivotArea::Column) collapsedSet(to).clear();
}

void PivotLayout::setDateGroup(const QString& name, PivotDateGroup group) {
  PivotField* f = field(name);
  if (!f || f->dateGroup == group) return;
  f->dateGroup = group;
  const PivotArea a = area(name);
  if (a == PivotArea::Row || a == PivotArea::Column) collapsedSet(a).clear();
  f->filter = {};  // its values were keys of the old grouping
}

QSet<QString>& PivotLayout::collapsedSet(PivotArea axis) {
  return axis == PivotArea::Column ? columnCollapsed_ : rowCollapsed_;
}
const QSet<QString>& PivotLayout::collapsedSet(PivotArea axis) const {
  return axis == PivotArea::Column ? columnCollapsed_ : rowCollapsed_;
}

bool PivotLayout::isCollapsed(PivotArea axis, const QStringList& path) const {
  const QSet<QString>& s = collapsedSet(axis);
  return !s.isEmpty() && s.contains(PivotText::encodeList(path));
}

void PivotLayout::setCollapsed(PivotArea axis, const QStringList& path, bool collapsed) {
  if (path.isEmpty()) return;
  if (collapsed)
    collapsedSet(axis).insert(PivotText::encodeList(path));
  else
    collapsedSet(axis).remove(PivotText::encodeList(path));
}

void PivotLayout::expandAll(PivotArea axis) { collapsedSet(axis).clear(); }

QList<QStringList> PivotLayout::collapsedPaths(PivotArea axis) const {
  QStringList encoded(collapsedSet(axis).begin(), collapsedSet(axis).end());
  // A QSet has no fixed order; sorting gives equal layouts equal text.
  encoded.sort();
  QList<QStringList> out;
  for (const QString& e : encoded) out.append(PivotText::decodeList(e));
  return out;
}
