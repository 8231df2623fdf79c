#pragma once
// Base of the writers of text files: the file is written beside its final name and put
// in place whole when the export finishes (QSaveFile), in the encoding asked for.
#include <QSaveFile>
#include <QStringEncoder>
#include <memory>

#include "platform/grid/detail/GridExportWriter.h"

class GridFileWriter : public GridExportWriter {
 public:
  explicit GridFileWriter(const QString& path);
  void abort() override;

 protected:
  // Opens the file; encoding empty means UTF-8. bom writes a UTF-8 byte-order mark.
  bool open(const QString& encoding, bool bom, QString* error);
  bool put(const QString& text, QString* error);
  bool commit(QString* error);
  QIODevice* device() { return &file_; }
  bool ioError(QString* error);

  QList<GridColumn> columns_;
  GridExportOptions options_;

 private:
  QSaveFile file_;
  std::unique_ptr<QStringEncoder> encoder_;
};
