#pragma once
// CSV: a caption line and one line per row, separated by the option's separator (";" by
// default, since the decimal comma is the comma); fields with the separator, quotes or
// line breaks are quoted. Numbers carry no thousands points, with a decimal comma unless
// the separator is the comma.
#include "platform/grid/detail/GridFileWriter.h"

class GridCsvWriter : public GridFileWriter {
 public:
  explicit GridCsvWriter(const QString& path) : GridFileWriter(path) {}
  bool begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) override;
  bool row(const QVariantList& values, QString* error) override;
  bool finish(QString* error) override;

 private:
  QString field(const QString& text) const;
  QString cell(const QVariant& v, const GridColumn& c) const;
};
