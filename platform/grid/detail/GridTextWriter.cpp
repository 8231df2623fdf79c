/*
 * Writes rows as text lines, padded to fixed widths or separated by tabs. begin() works out
 * widths_ before the first line, because line() lays out captions and values alike with them.
 * row() only formats the values and leaves the layout to line().
 */
#include "platform/grid/detail/GridTextWriter.h"

#include "platform/grid/GridFormat.h"

int GridTextWriter::charWidth(const GridColumn& c) {
  // Width on screen becomes characters at 7 units each, rounded up: 100 gives (100 + 6) / 7 = 15.
  // A longer caption wins, and the result stays within 1 to 200.
  return qBound(1, qMax(int(c.displayCaption().size()), (c.width + 6) / 7), 200);
}

bool GridTextWriter::begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) {
  columns_ = columns;
  options_ = options;
  widths_.clear();
  for (const GridColumn& c : columns_) widths_ << charWidth(c);
  if (!open(options.encoding, false, error)) return false;
  if (!options.header) return true;
  QStringList caps;
  for (const GridColumn& c : columns_) caps << c.displayCaption();
  if (!put(line(caps), error)) return false;
  if (mode_ == Fixed) {
    QStringList rule;
    // The dashes are joined by one blank, as line() joins cells, so the rule sits exactly under
    // the captions.
    for (int w : widths_) rule << QString(w, QLatin1Char('-'));
    if (!put(rule.join(QLatin1Char(' ')) + QStringLiteral("\r\n"), error)) return false;
  }
  return true;
}

QString GridTextWriter::line(const QStringList& cells) const {
  if (mode_ == Tab) {
    QStringList flatCells;
    for (const QString& c : cells) flatCells << GridFormat::oneLine(c);
    return flatCells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
  }
  QStringList out;
  for (int i = 0; i < cells.size(); ++i) {
    const int w = widths_.value(i, 10);
    // Text longer than the column is cut, which keeps the columns after it aligned.
    const QString s = GridFormat::oneLine(cells[i]).left(w);
    const bool right = i < columns_.size() && gridColumnKindIsNumeric(columns_[i].kind);
    out << (right ? s.rightJustified(w) : s.leftJustified(w));
  }
  // Trailing blanks of the last column carry nothing.
  QString text = out.join(QLatin1Char(' '));
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text + QStringLiteral("\r\n");
}

bool GridTextWriter::row(const QVariantList& values, QString* error) {
  QStringList cells;
  for (int i = 0; i < columns_.size(); ++i)
    cells << GridFormat::displayText(values.value(i), columns_[i].kind, columns_[i].displayFormat);
  return put(line(cells), error);
}

bool GridTextWriter::finish(QString* error) { return commit(error); }
