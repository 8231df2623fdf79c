#pragma once
// What a pivot shows: its fields (a field of the row source with its caption, aggregate,
// date grouping and value filter), the order of the fields in the row, column, data and
// filter areas, the totals switches and the collapsed groups. A layout is text in INI
// form, so a form keeps one per user and file.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/pivot/PivotTypes.h"

class PivotRowSource;

// The values of a field that pass: all but the listed ones, or only the listed ones.
// Values are key texts (PivotKey::keyText).
struct PivotFilter {
  bool included = false;
  QSet<QString> values;

  bool isActive() const { return included || !values.isEmpty(); }
  bool passes(const QString& keyText) const { return included == values.contains(keyText); }
  friend bool operator==(const PivotFilter&, const PivotFilter&) = default;
};

struct PivotField {
  QString name;         // unique in the layout
  QString sourceField;  // field of the row source
  QString caption;      // empty: the source's caption
  PivotAggregate aggregate = PivotAggregate::Sum;
  PivotDateGroup dateGroup = PivotDateGroup::None;
  int decimals = -1;    // decimals a data field shows; -1: 2 for decimals and averages, 0 else
  PivotFilter filter;
  friend bool operator==(const PivotField&, const PivotField&) = default;
};

class PivotLayout {
 public:
  // A hidden field; a second field over the same source field needs its own name.
  // An existing field of that name is returned as it is.
  PivotField& addField(const QString& name, const QString& sourceField = {});
  void removeField(const QString& name);
  PivotField* field(const QString& name);
  const PivotField* field(const QString& name) const;
  const QList<PivotField>& fields() const { return fields_; }
  // A hidden field for every source field the layout has none for.
  void bind(const PivotRowSource& src);

  PivotArea area(const QString& name) const;
  int areaIndex(const QString& name) const;
  const QStringList& fieldsIn(PivotArea area) const;
  // Moves a field into an area before position index (-1 or past the end: last). Moving a
  // row or column field forgets that axis' collapsed groups, whose paths no longer fit.
  void moveField(const QString& name, PivotArea area, int index = -1);
  // Date grouping of a field; a row or column field's axis forgets its collapsed groups.
  void setDateGroup(const QString& name, PivotDateGroup group);

  bool rowTotals = true;          // subtotals of row groups
  bool columnTotals = true;       // subtotals of column groups
  bool rowGrandTotals = true;     // the "Toplam" row
  bool columnGrandTotals = true;  // the "Toplam" column

  // Groups are named by the key texts of their path from the top level; all are expanded
  // unless collapsed here. axis: Row or Column.
  bool isCollapsed(PivotArea axis, const QStringList& path) const;
  void setCollapsed(PivotArea axis, const QStringList& path, bool collapsed);
  void expandAll(PivotArea axis);
  QList<QStringList> collapsedPaths(PivotArea axis) const;

  // INI text; fromText replaces the whole layout, or leaves it unchanged and gives the
  // reason when the text is no pivot layout.
  QString toText() const;
  bool fromText(const QString& text, QString* error = nullptr);
  // UTF-8 files; save writes through a temporary file, so a failed save keeps the old one.
  bool save(const QString& path, QString* error = nullptr) const;
  bool load(const QString& path, QString* error = nullptr);

  friend bool operator==(const PivotLayout&, const PivotLayout&) = default;

 private:
  QStringList& list(PivotArea area);
  QSet<QString>& collapsedSet(PivotArea axis);
  const QSet<QString>& collapsedSet(PivotArea axis) const;

  QList<PivotField> fields_;
  QStringList rows_, columns_, data_, filters_;
  QSet<QString> rowCollapsed_, columnCollapsed_;
};

// The escaped list form of layout files: items joined by ';', with '\' escapes for
// '\', ';', line breaks and the NULL key.
namespace PivotText {
QString escape(const QString& s);
QString encodeList(const QStringList& items);
QStringList decodeList(const QString& text);
QString unescape(const QString& s);
}  // namespace PivotText
