/*
 * Turns a grid layout into one INI section and back. Saving writes the field list under Columns,
 * then folds sort keys, group fields and summaries into keys prefixed with their column's field
 * name; loading goes through that list and rebuilds the separate lists from the per-column keys.
 * Key names and number codes must therefore agree between save and load. Comparison ignores the
 * order of summaries, because a round trip regroups them by column.
 */
#include "platform/grid/GridLayout.h"

#include "platform/ini/IniFile.h"

namespace {
// Indexed by GridSummaryPosition on saving, and the index is cast back to that enum on loading, so
// this order must match the enum's values.
const char* const kPositionKey[] = {"Summary.Footer", "Summary.GroupFooter", "Summary.Group"};

QString key(const QString& field, const char* name) { return field + QLatin1Char('.') + QLatin1String(name); }

// Missing, empty, non-numeric or overflowing text gives def: " 12 " reads as 12, "12px" as def.
int readInt(const IniFile& ini, const QString& section, const QString& k, int def) {
  bool ok = false;
  const int v = ini.readString(section, k).trimmed().toInt(&ok);
  return ok ? v : def;
}
}  // namespace

void GridLayout::save(IniFile& ini, const QString& section) const {
  // Clears the section first; otherwise keys of columns or summaries since removed would linger
  // beside the new ones.
  ini.eraseSection(section);
  QStringList names;
  for (const GridLayoutColumn& c : columns) names << c.field;
  ini.writeString(section, QStringLiteral("Version"), QStringLiteral("1"));
  ini.writeString(section, QStringLiteral("Columns"), names.join(QLatin1Char(',')));
  ini.writeString(section, QStringLiteral("Footer"), footerVisible ? QStringLiteral("1") : QStringLiteral("0"));
  ini.writeString(section, QStringLiteral("GroupFooters"), groupFootersVisible ? QStringLiteral("1") : QStringLiteral("0"));
  for (int i = 0; i < columns.size(); ++i) {
    const GridLayoutColumn& c = columns[i];
    ini.writeString(section, key(c.field, "Index"), QString::number(i));
    ini.writeString(section, key(c.field, "Visible"), c.visible ? QStringLiteral("1") : QStringLiteral("0"));
    ini.writeString(section, key(c.field, "Width"), QString::number(c.width));
    int sortIndex = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    // The position in the sort list becomes SortIndex. A column outside the list gets SortOrder 0
    // and SortIndex -1; the second key, descending, gets 2 and 1.
    for (int s = 0; s < sort.size(); ++s) {
      if (sort[s].field.compare(c.field, Qt::CaseInsensitive) == 0) {
        sortIndex = s;
        order = sort[s].order;
        break;
      }
    }
    ini.writeString(section, key(c.field, "SortOrder"),
                    QString::number(sortIndex < 0 ? 0 : (order == Qt::AscendingOrder ? 1 : 2)));
    ini.writeString(section, key(c.field, "SortIndex"), QString::number(sortIndex));
    int groupIndex = -1;
    for (int g = 0; g < groupFields.size(); ++g)
      if (groupFields[g].compare(c.field, Qt::CaseInsensitive) == 0) groupIndex = g;
    ini.writeString(section, key(c.field, "GroupIndex"), QString::number(groupIndex));
    for (const GridSummaryItem& s : summaries) {
      if (s.field.compare(c.field, Qt::CaseInsensitive) != 0 || s.kind == GridSummaryKind::None) continue;
      const char* base = kPositionKey[int(s.position)];
      ini.writeString(section, c.field + QLatin1Char('.') + QLatin1String(base) + QStringLiteral("Kind"),
                      QString::number(int(s.kind)));
      ini.writeString(section, c.field + QLatin1Char('.') + QLatin1String(base) + QStringLiteral("Format"), s.format);
    }
  }
}

bool GridLayout::load(const IniFile& ini, const QString& section) {
  // Columns is the marker of a stored layout. Even an empty value counts, and then loads as a
  // layout without columns.
  if (!ini.valueExists(section, QStringLiteral("Columns"))) return false;
  // Filled aside and assigned at the end, so settings missing from the section fall back to
  // defaults instead of keeping this object's old values.
  GridLayout out;
  const QStringList names = ini.readString(section, QStringLiteral("Columns")).split(QLatin1Char(','), Qt::SkipEmptyParts);
  out.footerVisible = readInt(ini, section, QStringLiteral("Footer"), 0) != 0;
  out.groupFootersVisible = readInt(ini, section, QStringLiteral("GroupFooters"), 0) != 0;
  struct Indexed {
    int index;
    int order;
    GridLayoutColumn col;
  };
  QList<Indexed> cols;
  QList<QPair<int, GridSortKey>> sorts;
  QList<QPair<int, QString>> groups;
  for (int i = 0; i < names.size(); ++i) {
    const QString f = names[i].trimmed();
    if (f.isEmpty()) continue;
    GridLayoutColumn c;
    c.field = f;
    c.visible = readInt(ini, section, key(f, "Visible"), 1) != 0;
    c.width = qMax(0, readInt(ini, section, key(f, "Width"), 100));
    cols.append({readInt(ini, section, key(f, "Index"), i), i, c});
    const int sortOrder = readInt(ini, section, key(f, "SortOrder"), 0);
    const int sortIndex = readInt(ini, section, key(f, "SortIndex"), -1);
    // A sorted column without a usable SortIndex goes behind the numbered ones, in Columns order:
    // the fourth name (i = 3) gets 1003.
    if (sortOrder == 1 || sortOrder == 2)
      sorts.append({sortIndex < 0 ? 1000 + i : sortIndex,
                    GridSortKey{f, sortOrder == 2 ? Qt::DescendingOrder : Qt::AscendingOrder}});
    const int groupIndex = readInt(ini, section, key(f, "GroupIndex"), -1);
    if (groupIndex >= 0) groups.append({groupIndex, f});
    for (int p = 0; p < 3; ++p) {
      const QString base = f + QLatin1Char('.') + QLatin1String(kPositionKey[p]);
      const int kind = readInt(ini, section, base + QStringLiteral("Kind"), 0);
      // Drops unknown kinds, and also 0, which is what a missing key reads as.
      if (kind < 1 || kind > 5) continue;
      out.summaries.append(GridSummaryItem{f, GridSummaryKind(kind), GridSummaryPosition(p),
                                           ini.readString(section, base + QStringLiteral("Format"))});
    }
  }
  // Index decides the order and the place in Columns breaks ties: A, B, C with indexes 2, 0, 0
  // become B, C, A.
  std::stable_sort(cols.begin(), cols.end(), [](const Indexed& a, const Indexed& b) {
    return a.index != b.index ? a.index < b.index : a.order < b.order;
  });
  for (const Indexed& c : cols) out.columns.append(c.col);
  std::stable_sort(sorts.begin(), sorts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& s : sorts) out.sort.append(s.second);
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& g : groups) out.groupFields.append(g.second);
  *this = out;
  return true;
}

bool GridLayout::operator==(const GridLayout& o) const {
  // Summaries are a set: the file keeps them by column.
  if (summaries.size() != o.summaries.size()) return false;
  // With equal counts and no item held twice, checking one direction is enough.
  for (const GridSummaryItem& s : summaries)
    if (!o.summaries.contains(s)) return false;
  return columns == o.columns && sort == o.sort && groupFields == o.groupFields &&
         footerVisible == o.footerVisible && groupFootersVisible == o.groupFootersVisible;
}
