#pragma once
// What a grid column shows: a field of the owner's model with its caption, kind, display
// format and size. The grid knows its data only through these and the model.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

enum class GridColumnKind { Text, Number, Money, Date, Time, DateTime, Bool, Lookup };

// Stable text names of the kinds ("text", "number", "money", "date", "time", "datetime",
// "bool", "lookup"), used in layouts and exports.
QString gridColumnKindName(GridColumnKind kind);
GridColumnKind gridColumnKindFromName(const QString& name, GridColumnKind def = GridColumnKind::Text);
// Number and money columns align right, compare as numbers and export as numbers.
bool gridColumnKindIsNumeric(GridColumnKind kind);
bool gridColumnKindIsTemporal(GridColumnKind kind);

struct GridColumn {
  QString fieldName;
  QString caption;
  GridColumnKind kind = GridColumnKind::Text;
  // Display format in the form the system's designs use ("#,##0.00", "dd.mm.yyyy",
  // "HH:MM"); empty means the kind's default.
  QString displayFormat;
  int width = 100;  // pixels
  bool visible = true;
  bool readOnly = false;
  // Content style's background; invalid: the grid's own.
  QColor background;
  // Column of the model that holds the field; -1: found by field name in the model's
  // header (GridRoles::FieldNameRole, else the display header text).
  int modelColumn = -1;

  QString displayCaption() const { return caption.isEmpty() ? fieldName : caption; }
};

namespace GridRoles {
// headerData(section, Qt::Horizontal, FieldNameRole) names the field of a model column.
constexpr int FieldNameRole = Qt::UserRole + 40;
}  // namespace GridRoles
