/*
 * Writes grid rows to a file in one of several formats. exportGrid() takes the columns and a row
 * source from the grid, exportFile() picks the writer for the format, and write() drives the two:
 * begin, one call per row, then finish, or abort on any failure or cancel. Writers know nothing of
 * the grid, and row sources nothing of the format, so a new format needs a writer and an entry in
 * both switches.
 */
#include "platform/grid/GridExporter.h"

#include "platform/grid/detail/GridCsvWriter.h"
#include "platform/grid/detail/GridHtmlWriter.h"
#include "platform/grid/GridRowSource.h"
#include "platform/grid/detail/GridTextWriter.h"
#include "platform/grid/GridXlsxWriter.h"
#include "platform/grid/GridXmlWriter.h"

namespace {
constexpr qint64 kProgressStep = 1000;
}

std::unique_ptr<GridExportWriter> GridExporter::writerFor(GridExportFormat format, const QString& path) {
  switch (format) {
    case GridExportFormat::Xlsx: return std::make_unique<GridXlsxWriter>(path);
    case GridExportFormat::TextFixed: return std::make_unique<GridTextWriter>(path, GridTextWriter::Fixed);
    case GridExportFormat::TextTab: return std::make_unique<GridTextWriter>(path, GridTextWriter::Tab);
    case GridExportFormat::Html: return std::make_unique<GridHtmlWriter>(path);
    case GridExportFormat::Xml: return std::make_unique<GridXmlWriter>(path);
    case GridExportFormat::Csv: return std::make_unique<GridCsvWriter>(path);
  }
  return nullptr;
}

QString GridExporter::extension(GridExportFormat format) {
  switch (format) {
    case GridExportFormat::Xlsx: return QStringLiteral("xlsx");
    case GridExportFormat::TextFixed:
    case GridExportFormat::TextTab: return QStringLiteral("txt");
    case GridExportFormat::Html: return QStringLiteral("html");
    case GridExportFormat::Xml: return QStringLiteral("xml");
    case GridExportFormat::Csv: return QStringLiteral("csv");
  }
  return {};
}

bool GridExporter::write(GridExportWriter& writer, const QList<GridColumn>& columns, GridRowSource& rows,
                         const GridExportOptions& options, const GridExportProgress& progress, QString* error,
                         qint64* written) {
  QString err;
  qint64 done = 0;
  if (written) *written = 0;
  // Every early exit after this point goes through here, so the writer is aborted and *written
  // tells how many rows had been accepted before the stop.
  auto fail = [&](const QString& why) {
    writer.abort();
    if (error) *error = why;
    if (written) *written = done;
    return false;
  };
  if (!writer.begin(columns, options, &err)) return fail(err);
  const qint64 total = rows.count();
  // Asked once before the first row, so a cancel can take effect even when the export is shorter
  // than one progress step.
  if (progress && !progress(0, total)) return fail(QStringLiteral("Aktarım iptal edildi."));
  QVariantList values;
  values.reserve(columns.size());
  while (rows.next()) {
    values.clear();
    // Values are matched to columns by position alone, so the source must deliver them in the
    // order of columns.
    for (int i = 0; i < columns.size(); ++i) values.append(rows.value(i));
    if (!writer.row(values, &err)) return fail(err);
    ++done;
    // With 2500 rows progress is called at 0, 1000 and 2000 here, and at 2500 after the loop.
    if (progress && done % kProgressStep == 0 && !progress(done, total))
      return fail(QStringLiteral("Aktarım iptal edildi."));
  }
  // next() returns false at the end and on a failed read alike. Without this test before finish(),
  // a broken read would pass for a complete file.
  if (!rows.errorString().isEmpty()) return fail(rows.errorString());
  if (!writer.finish(&err)) return fail(err);
  if (written) *written = done;
  // The file is finished by now, so the answer is ignored and a cancel has no effect. An unknown
  // total is replaced by the real count, letting a progress display reach its end.
  if (progress) progress(done, total < 0 ? done : total);
  return true;
}

bool GridExporter::exportFile(GridExportFormat format, const QString& path, const QList<GridColumn>& columns,
                              GridRowSource& rows, const GridExportOptions& options, const GridExportProgress& progress,
                              QString* error, qint64* written) {
  auto writer = writerFor(format, path);
  return write(*writer, columns, rows, options, progress, error, written);
}

bool GridExporter::exportGrid(const DataGrid& grid, GridExportFormat format, const QString& path,
                              DataGrid::RowScope scope, const GridExportOptions& options,
                              const GridExportProgress& progress, QString* error, qint64* written) {
  const QList<GridColumn> columns = grid.visibleColumns();
  // The source must belong to the same grid as columns, since write() pairs them by index. A null
  // source means there is nothing to export, and no writer is created for it.
  auto rows = grid.rowSource(scope);
  if (!rows) {
    if (error) *error = QStringLiteral("Aktarılacak satır yok.");
    return false;
  }
  return exportFile(format, path, columns, *rows, options, progress, error, written);
}
