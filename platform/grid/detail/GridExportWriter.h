#pragma once
// One kind of grid output. The exporter walks the rows of a GridRowSource and hands each
// to a writer; spreadsheet, text, HTML, XML and CSV files are writers, and the grid's
// printer will be one more (laying the same rows out on pages through the printer seam).
#include <QList>
#include <QString>
#include <QVariantList>

#include "platform/grid/GridColumn.h"

struct GridExportOptions {
  QString title;                 // sheet name, HTML title, XML "Baslik"
  bool header = true;            // a first row of column captions
  // Spreadsheet cells take the grid's display formats instead of the spreadsheet's own.
  bool useGridFormats = false;
  // Text and CSV files: encoding by name ("UTF-8", "windows-1254" ...); a UTF-8 CSV gets a
  // byte-order mark so spreadsheet programs read its Turkish letters.
  QString encoding = QStringLiteral("UTF-8");
  QChar csvSeparator = QLatin1Char(';');
};

class GridExportWriter {
 public:
  virtual ~GridExportWriter() = default;
  virtual bool begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) = 0;
  // values: one per column, as GridRowSource::value gives them.
  virtual bool row(const QVariantList& values, QString* error) = 0;
  // Completes the output; the file appears only now, whole.
  virtual bool finish(QString* error) = 0;
  // Drops what was written (cancel or failure); an older file of the same name stays.
  virtual void abort() = 0;
};
