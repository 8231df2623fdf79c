/*
 * Lays a pivot grid out as framed text cells on prepared report pages. Column widths are measured
 * at the base font, then widths, font and row height are scaled down together when the table is
 * too wide. Rows are placed from top to bottom; newPage writes the titles and header rows again
 * whenever the next row does not fit. The lambdas share page and y, so newPage has to run before
 * anything is written.
 */
#include "forms/analysis/AnalizBaski.h"

#include <QFontMetricsF>
#include <algorithm>

#include "platform/pivot/PivotGrid.h"
#include "platform/report/PreparedReport.h"

namespace {

// Page units are 96 to the inch, so the 12.7 mm margin is 48 units.
constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double kPageWidthMm = 297, kPageHeightMm = 210, kMarginMm = 12.7;
constexpr double kBaseFont = 9;  // points, before shrinking to the page width
constexpr double kPad = 3;       // units of space on each side of a cell's text

}  // namespace

std::shared_ptr<rpt::PreparedReport> TAnalizBaski::Hazirla(const PivotGrid& g, const QString& title,
                                                           const QString& leftTitle) {
  auto rep = std::make_shared<rpt::PreparedReport>();
  rep->title = title;
  const double left = kMarginMm * kUnitsPerMm, top = kMarginMm * kUnitsPerMm;
  const double width = (kPageWidthMm - 2 * kMarginMm) * kUnitsPerMm;
  const double bottom = (kPageHeightMm - kMarginMm) * kUnitsPerMm;

  const int rows = g.rowCount(), cols = g.columnCount();
  // Bold is for everything but plain values: headers, and values that are totals.
  auto bold = [&](const PivotGrid::Cell& c) {
    return c.type != PivotGrid::CellType::Value || c.total != PivotGrid::Total::None;
  };
  // Column widths at the base size; a cell spanning columns does not widen them.
  rpt::Font plain, strong;
  plain.size = strong.size = kBaseFont;
  strong.bold = true;
  const QFontMetricsF fmPlain(rpt::PreparedReport::measureFont(plain)), fmBold(rpt::PreparedReport::measureFont(strong));
  // No column starts narrower than 20 units, even if its cells are empty.
  QList<double> widths(cols, 20);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const PivotGrid::Cell cell = g.cell(r, c);
      if (cell.covered || cell.columnSpan > 1) continue;
      const double w = (bold(cell) ? fmBold : fmPlain).horizontalAdvance(cell.text) + 2 * kPad;
      widths[c] = std::max(widths[c], w);
    }
  double total = 0;
  for (double w : widths) total += w;
  // The table is only shrunk, never stretched. The usable width is about 1026 units, so a 2000
  // unit table gets a scale of about 0.51 and a font of about 4.6 points.
  const double scale = total > width ? width / total : 1.0;
  for (double& w : widths) w *= scale;
  plain.size = strong.size = kBaseFont * scale;
  const int fPlain = rep->fontIndex(plain), fBold = rep->fontIndex(strong);
  // The floor of 6 units keeps rows from collapsing when the scale is very small.
  const double rowHeight = std::max(fmBold.height() * scale + 2, 6.0);

  rpt::Font titleFont;
  titleFont.size = 12;
  titleFont.bold = true;
  rpt::Font condFont;
  condFont.size = 8;
  const int fTitle = rep->fontIndex(titleFont), fCond = rep->fontIndex(condFont);

  // Holds column edges, one more than there are columns, so a cell's width is the difference of
  // two edges even when it spans several columns.
  QList<double> xs(cols + 1, left);
  for (int c = 0; c < cols; ++c) xs[c + 1] = xs[c] + widths[c];

  rpt::PreparedPage* page = nullptr;
  double y = 0;
  auto text = [&](const QRectF& rect, const QString& s, int font, rpt::HAlign h, bool framed) {
    page->items.push_back(rpt::cellText(rect, s, font, h, framed));
  };
  // Row r at the current y; first: the first body row of a page (cells of a span begun
  // above it are written again).
  auto putRow = [&](int r, bool first) {
    for (int c = 0; c < cols; ++c) {
      PivotGrid::Cell cell = g.cell(r, c);
      int spanRows = cell.rowSpan, spanCols = cell.columnSpan;
      if (cell.covered) {
        // A span begun on the page before is written again from its leftmost column.
        if (!first) continue;
        const PivotGrid::Span* span = nullptr;
        // Only a span that began above r and has c as its leftmost column counts; its other
        // covered columns stay skipped, so the text is written once.
        for (const PivotGrid::Span& s : g.spans())
          if (r > s.row && r < s.row + s.rowSpan && c == s.column) span = &s;
        if (!span) continue;
        // The rows of the span still to come: one begun at row 4 with 6 rows, continued at row 7,
        // has 4 + 6 - 7 = 3 left.
        spanRows = span->row + span->rowSpan - r;
        spanCols = span->columnSpan;
        cell = g.cell(span->row, span->column);
      }
      // Spans are cut at the page's end.
      const int lastRow = std::min(r + spanRows, rows);
      double h = 0;
      for (int k = r; k < lastRow; ++k) {
        // Stops the frame at the last row that fits; the rest is drawn by the next page's first
        // row. The 0.01 absorbs rounding from adding up row heights.
        if (y + h + rowHeight > bottom + 0.01) break;
        h += rowHeight;
      }
      h = std::max(h, rowHeight);
      const QRectF rect(xs[c], y, xs[std::min(c + spanCols, cols)] - xs[c], h);
      const bool numeric = cell.type == PivotGrid::CellType::Value;
      text(rect, cell.text, bold(cell) ? fBold : fPlain,
           numeric ? rpt::HAlign::Right : rpt::HAlign::Left, true);
    }
    y += rowHeight;
  };
  auto newPage = [&] {
    rep->pages.emplace_back();
    page = &rep->pages.back();
    page->sizeMm = QSizeF(kPageWidthMm, kPageHeightMm);
    page->orientation = QPageLayout::Landscape;
    y = top;
    text(QRectF(left, y, width, 24), title, fTitle, rpt::HAlign::Center, false);
    text(QRectF(left, y, width / 3, 24), leftTitle, fCond, rpt::HAlign::Left, false);
    y += 30;
    // Header rows are passed as not first, because their spans begin again with row 0 on each page
    // and need no continuation.
    for (int r = 0; r < g.headerRows(); ++r) putRow(r, false);
  };
  newPage();
  for (int r = g.headerRows(); r < rows; ++r) {
    bool first = false;
    if (y + rowHeight > bottom + 0.01) {
      newPage();
      first = true;
    }
    // The first body row counts as first too, although no page break came before it.
    if (r == g.headerRows()) first = true;
    putRow(r, first);
  }
  return rep;
}
