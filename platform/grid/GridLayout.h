#pragma once
// The user's arrangement of one grid view: column order, widths and visibility, sort,
// grouping, summaries and the footers. Kept in an INI file, one section per view name
// (the standard list keeps its views in "<form>2.tnm", per user), with per-column keys
// named as the stored report designs name them ("ADI.Width", "ADI.SortOrder" ...).
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/grid/GridTypes.h"

class IniFile;

struct GridLayoutColumn {
  QString field;
  int width = 100;
  bool visible = true;
  bool operator==(const GridLayoutColumn& o) const {
    return width == o.width && visible == o.visible && field.compare(o.field, Qt::CaseInsensitive) == 0;
  }
};

struct GridLayout {
  QList<GridLayoutColumn> columns;  // in the order shown
  GridSortKeys sort;                // sort keys, group fields' directions included
  QStringList groupFields;          // outermost first
  GridSummaryItems summaries;       // at most one per field and position
  bool footerVisible = false;
  bool groupFootersVisible = false;

  // Replaces the section with this layout. The caller saves the file.
  void save(IniFile& ini, const QString& section) const;
  // Reads a layout; false (and *this untouched) when the section holds none.
  bool load(const IniFile& ini, const QString& section);

  bool operator==(const GridLayout& o) const;
};
