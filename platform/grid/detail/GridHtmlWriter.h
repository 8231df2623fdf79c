#pragma once
// HTML: one table with the captions as its head and the rows as the grid shows them.
#include "platform/grid/detail/GridFileWriter.h"

class GridHtmlWriter : public GridFileWriter {
 public:
  explicit GridHtmlWriter(const QString& path) : GridFileWriter(path) {}
  bool begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) override;
  bool row(const QVariantList& values, QString* error) override;
  bool finish(QString* error) override;
};
