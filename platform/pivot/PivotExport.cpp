/*
 * Renders a pivot grid cell by cell as an HTML table or as padded plain text, and saves either one
 * as UTF-8. Both renderers ask the grid for its cells by position and rely on its span data: the
 * first cell of a merged area carries the text and the spans, and the others are flagged as
 * covered. HTML passes the spans on to the browser, while plain text first measures the columns in
 * one pass and then pads them in a second.
 */
#include "platform/pivot/PivotExport.h"

#include <QSaveFile>

#include "platform/pivot/PivotGrid.h"

namespace {
bool alignsRight(const PivotGrid::Cell& c) {
  // Data captions stand directly above the values, so they share their alignment.
  return c.type == PivotGrid::CellType::Value || c.type == PivotGrid::CellType::DataCaption;
}

bool isHeading(const PivotGrid::Cell& c) { return c.type != PivotGrid::CellType::Value; }

bool write(const QString& path, const QString& text, QString* error) {
  QSaveFile f(path);
  // QSaveFile writes to a temporary file and puts it in place at commit(); if any step fails, the
  // short circuit skips the rest and the file at the path stays as it was.
  if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}
}  // namespace

QString PivotExport::toHtml(const PivotGrid& grid, const QString& title) {
  QString out = QStringLiteral(
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
      "<style>table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 6px}"
      "th{background:#eee;text-align:left}.n{text-align:right}.t{font-weight:bold}</style>\n"
      "</head>\n<body>\n")
                    .arg(title.toHtmlEscaped());
  if (!title.isEmpty()) out += QStringLiteral("<h3>%1</h3>\n").arg(title.toHtmlEscaped());
  out += QLatin1String("<table>\n");
  for (int r = 0; r < grid.rowCount(); ++r) {
    out += QLatin1String("<tr>");
    for (int c = 0; c < grid.columnCount(); ++c) {
      const PivotGrid::Cell cell = grid.cell(r, c);
      // The browser already reserves this place for the spanning cell; writing a cell here would
      // push the rest of the row to the right.
      if (cell.covered) continue;
      const QLatin1String tag(isHeading(cell) ? "th" : "td");
      out += QLatin1Char('<') + tag;
      if (cell.rowSpan > 1) out += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan);
      if (cell.columnSpan > 1) out += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan);
      QStringList classes;
      if (alignsRight(cell)) classes << QStringLiteral("n");
      if (cell.total != PivotGrid::Total::None) classes << QStringLiteral("t");
      if (!classes.isEmpty()) out += QStringLiteral(" class=\"%1\"").arg(classes.join(QLatin1Char(' ')));
      out += QLatin1Char('>') + cell.text.toHtmlEscaped() + QLatin1String("</") + tag + QLatin1Char('>');
    }
    out += QLatin1String("</tr>\n");
  }
  out += QLatin1String("</table>\n</body>\n</html>\n");
  return out;
}

QString PivotExport::toText(const PivotGrid& grid) {
  const int rows = grid.rowCount(), cols = grid.columnCount();
  const QString sep = QStringLiteral("  ");
  QList<int> width(cols, 0);
  QList<PivotGrid::Cell> wide;  // spanning cells, widened after the single ones
  QList<int> wideColumn;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const PivotGrid::Cell cell = grid.cell(r, c);
      if (cell.covered) continue;
      // Spanning cells wait until the single ones have set the widths, so a long group heading
      // does not widen one column needlessly.
      if (cell.columnSpan == 1) {
        width[c] = qMax(width[c], int(cell.text.size()));
      } else {
        wide.append(cell);
        wideColumn.append(c);
      }
    }
  for (int i = 0; i < wide.size(); ++i) {
    const int c = wideColumn[i], n = wide[i].columnSpan;
    // A span also covers the separators between its columns. Over two columns of 4 and 5 it has 2
    // + 4 + 5 = 11 characters; a text of 15 widens the last column by 4, to 9. Widths only grow,
    // so spans handled earlier still fit.
    int have = int(sep.size()) * (n - 1);
    for (int k = c; k < c + n; ++k) have += width[k];
    if (have < wide[i].text.size()) width[c + n - 1] += int(wide[i].text.size()) - have;
  }
  QString out;
  for (int r = 0; r < rows; ++r) {
    QString line;
    int consumed = 0;  // columns already filled by a span starting in this row
    for (int c = 0; c < cols; ++c) {
      if (c < consumed) continue;
      const PivotGrid::Cell cell = grid.cell(r, c);
      if (c > 0) line += sep;
      // Covered from a row above, since columns covered from within this row were skipped through
      // consumed. Blanks keep the later columns in line.
      if (cell.covered) {
        line += QString(width[c], QLatin1Char(' '));
        continue;
      }
      int w = width[c];
      // Adds up the same widths and separators as the measuring pass, so the text fills its span
      // exactly and the next column starts where it does in the other rows.
      for (int k = c + 1; k < c + cell.columnSpan; ++k) w += int(sep.size()) + width[k];
      line += alignsRight(cell) ? cell.text.rightJustified(w) : cell.text.leftJustified(w);
      consumed = c + cell.columnSpan;
    }
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    out += line + QLatin1Char('\n');
  }
  return out;
}

bool PivotExport::writeHtml(const PivotGrid& grid, const QString& path, const QString& title, QString* error) {
  return write(path, toHtml(grid, title), error);
}

bool PivotExport::writeText(const PivotGrid& grid, const QString& path, QString* error) {
  return write(path, toText(grid), error);
}
