#pragma once
// Exports of a grid's visible columns: XLSX (numbers as numbers, dates as dates), fixed
// width and tab separated text, HTML, XML and CSV. Rows come from a GridRowSource, so an
// "all rows" export walks the owner's whole result rather than the window on screen.
#include <QString>
#include <functional>
#include <memory>

#include "platform/grid/DataGrid.h"
#include "platform/grid/detail/GridExportWriter.h"

class GridRowSource;

enum class GridExportFormat { Xlsx, TextFixed, TextTab, Html, Xml, Csv };

// Called every so many rows and at the end with the rows written and the total (-1 when
// unknown); returning false cancels the export.
using GridExportProgress = std::function<bool(qint64 done, qint64 total)>;

class GridExporter {
 public:
  static std::unique_ptr<GridExportWriter> writerFor(GridExportFormat format, const QString& path);
  // The usual extension of a format ("xlsx", "txt", "html", "xml", "csv").
  static QString extension(GridExportFormat format);

  // Writes every row of rows; false with *error on a failure or a cancel, and then no
  // file is left behind. *written gets the number of data rows written.
  static bool write(GridExportWriter& writer, const QList<GridColumn>& columns, GridRowSource& rows,
                    const GridExportOptions& options, const GridExportProgress& progress, QString* error,
                    qint64* written = nullptr);
  static bool exportFile(GridExportFormat format, const QString& path, const QList<GridColumn>& columns,
                         GridRowSource& rows, const GridExportOptions& options, const GridExportProgress& progress,
                         QString* error, qint64* written = nullptr);
  // The grid's visible columns in their order, rows by scope (All: the owner's result).
  static bool exportGrid(const DataGrid& grid, GridExportFormat format, const QString& path,
                         DataGrid::RowScope scope, const GridExportOptions& options,
                         const GridExportProgress& progress, QString* error, qint64* written = nullptr);
};
