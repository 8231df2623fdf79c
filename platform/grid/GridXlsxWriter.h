#pragma once
// XLSX through libxlsxwriter, streamed row by row (its constant-memory mode), so a
// million-row export needs no more memory than one row. Numbers and money are numeric
// cells, dates and times are date cells with a date format, booleans are boolean cells,
// texts are UTF-8. Past the sheet's row limit the rows go on in a new sheet.
#include <QByteArray>
#include <QList>

#include "platform/grid/detail/GridExportWriter.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class GridXlsxWriter : public GridExportWriter {
 public:
  explicit GridXlsxWriter(const QString& path);
  ~GridXlsxWriter() override;

  bool begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) override;
  bool row(const QVariantList& values, QString* error) override;
  bool finish(QString* error) override;
  void abort() override;

  // A sheet name the format accepts: no []:*?/\, at most 31 characters, never empty.
  static QString sheetName(const QString& title);
  // One value into a cell as its column's kind exports (numbers and money as numbers,
  // dates as date cells in format f, booleans, else text in textFormat); an empty value
  // writes nothing. The libxlsxwriter error code.
  static int writeCell(lxw_worksheet* sheet, int row, int column, const QVariant& value, const GridColumn& c,
                       lxw_format* f, lxw_format* textFormat = nullptr);
  // Rows of one sheet, header included (the format's limit; lowered by tests).
  static inline int sheetRowLimit = 1'048'576;

 private:
  bool addSheet(QString* error);
  bool check(int lxwError, QString* error);

  QString path_;
  QString tempPath_;
  QList<GridColumn> columns_;
  GridExportOptions options_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* headerFormat_ = nullptr;
  QList<lxw_format*> formats_;  // per column, may be null
  int sheets_ = 0;
  int row_ = 0;
};
