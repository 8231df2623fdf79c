/*
 * Writes rows as separated text through the file helpers of the base class. begin() has to come
 * first, because it opens the file and stores the columns and options that later calls rely on.
 * Each value goes through cell() for its text and then field() for quoting.
 */
#include "platform/grid/detail/GridCsvWriter.h"

#include "platform/grid/GridFormat.h"

bool GridCsvWriter::begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) {
  columns_ = columns;
  options_ = options;
  if (!open(options.encoding, true, error)) return false;
  if (!options.header) return true;
  QStringList caps;
  for (const GridColumn& c : columns_) caps << field(c.displayCaption());
  return put(caps.join(options_.csvSeparator) + QStringLiteral("\r\n"), error);
}

QString GridCsvWriter::field(const QString& text) const {
  const bool quote = text.contains(options_.csvSeparator) || text.contains(QLatin1Char('"')) ||
                     text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                     text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
  if (!quote) return text;
  QString q = text;
  // Inner quotes are doubled before the outer pair is added: 5" pipe becomes "5"" pipe".
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

QString GridCsvWriter::cell(const QVariant& v, const GridColumn& c) const {
  if (gridColumnKindIsNumeric(c.kind)) {
    QString dec = GridFormat::decimalText(v);
    if (dec.isEmpty()) return v.toString();
    // With ";" as separator 1234.5 is written 1234,5; with "," the point stays, so the number
    // needs no quoting.
    if (options_.csvSeparator != QLatin1Char(',')) dec.replace(QLatin1Char('.'), QLatin1Char(','));
    return dec;
  }
  return GridFormat::displayText(v, c.kind, c.displayFormat);
}

bool GridCsvWriter::row(const QVariantList& values, QString* error) {
  QStringList cells;
  // value(i) yields an empty variant past the end, so a short row still gets one field per column.
  for (int i = 0; i < columns_.size(); ++i) cells << field(cell(values.value(i), columns_[i]));
  return put(cells.join(options_.csvSeparator) + QStringLiteral("\r\n"), error);
}

bool GridCsvWriter::finish(QString* error) { return commit(error); }
