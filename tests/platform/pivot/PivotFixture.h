#pragma once
// A small table of card transactions for the pivot's grid, view and chart tests.
#include <QDate>
#include <QStringList>

#include "platform/pivot/PivotGrid.h"
#include "platform/pivot/detail/PivotMemorySource.h"
#include "platform/pivot/detail/PivotModel.h"

inline void fillCardRows(PivotMemorySource& src) {
  src.addField("TARIH", PivotFieldKind::Date);
  src.addField("KTIPI", PivotFieldKind::Text);
  src.addField("AD", PivotFieldKind::Text);
  src.addField("BORC", PivotFieldKind::Decimal, "Tutar");
  src.addField("KISI", PivotFieldKind::Integer);
  const QDate m1(2024, 3, 8), m2(2024, 3, 9), a1(2024, 4, 1);
  src.addRow({m1, "Normal", "Ali", "10.10", 2});
  src.addRow({m1, "Normal", "Ayşe", "5.05", 1});
  src.addRow({m1, "Anlık", "Ali", "-2.50", 1});
  src.addRow({m2, "Normal", "Ali", "0.35", 3});
  src.addRow({m2, "Anlık", "Can", QVariant(), 1});
  src.addRow({a1, "Anlık", "Can", "100", 4});
}

// The shown texts, row by row; a cell inside another's span is "~".
inline QList<QStringList> gridTexts(const PivotGrid& g) {
  QList<QStringList> out;
  for (int r = 0; r < g.rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < g.columnCount(); ++c) {
      const PivotGrid::Cell cell = g.cell(r, c);
      row << (cell.covered ? QStringLiteral("~") : cell.text);
    }
    out << row;
  }
  return out;
}

inline QString dump(const QList<QStringList>& rows) {
  QString s;
  for (const QStringList& r : rows) s += r.join(QStringLiteral(" | ")) + QLatin1Char('\n');
  return s;
}

// Model cell showing the text (first match, row by row); invalid when none.
inline QModelIndex findCell(const PivotModel& m, const QString& text) {
  for (int r = 0; r < m.rowCount(); ++r)
    for (int c = 0; c < m.columnCount(); ++c)
      if (m.grid().cell(r, c).text == text && !m.grid().cell(r, c).covered) return m.index(r, c);
  return {};
}
