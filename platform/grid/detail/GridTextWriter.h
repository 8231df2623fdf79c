#pragma once
// Plain text: fixed-width columns (a caption line, a rule, then the rows; numbers to the
// right; a column is as wide as its caption or its width on screen) or tab separated.
#include "platform/grid/detail/GridFileWriter.h"

class GridTextWriter : public GridFileWriter {
 public:
  enum Mode { Fixed, Tab };
  GridTextWriter(const QString& path, Mode mode) : GridFileWriter(path), mode_(mode) {}

  bool begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) override;
  bool row(const QVariantList& values, QString* error) override;
  bool finish(QString* error) override;

  // Characters of a fixed-width column.
  static int charWidth(const GridColumn& c);

 private:
  QString line(const QStringList& cells) const;
  Mode mode_;
  QList<int> widths_;
};
