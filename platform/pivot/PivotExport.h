#pragma once
// The pivot as shown, to HTML (merged headers as row and column spans) and to plain text
// (columns padded to their widest cell, values aligned right). Spreadsheets are written
// by the grid exporter from PivotFlatModel.
#include <QString>

class PivotGrid;

class PivotExport {
 public:
  static QString toHtml(const PivotGrid& grid, const QString& title = {});
  static QString toText(const PivotGrid& grid);
  // UTF-8 files, written whole or not at all.
  static bool writeHtml(const PivotGrid& grid, const QString& path, const QString& title, QString* error = nullptr);
  static bool writeText(const PivotGrid& grid, const QString& path, QString* error = nullptr);
};
