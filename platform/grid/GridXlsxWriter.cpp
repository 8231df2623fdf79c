/*
 * Writes rows into an .xlsx workbook through libxlsxwriter, under a temporary name that replaces
 * the target only when all is written. begin opens the book and its formats, row is then called
 * once per record from top to bottom, and finish closes the book and moves it into place. A full
 * sheet is followed by a new one with the same columns. abort, also run by the destructor, drops
 * an unfinished book and its temporary file.
 */
#include "platform/grid/GridXlsxWriter.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "platform/grid/GridFormat.h"
#include "platform/os/SafeFile.h"

namespace {
constexpr int kMaxCellText = 32767;  // characters a cell holds
}

GridXlsxWriter::GridXlsxWriter(const QString& path) : path_(path) {}

GridXlsxWriter::~GridXlsxWriter() { abort(); }

// Drops the characters a sheet name may not hold, then cuts to the 31 it may have: "Satış/İade"
// becomes "Satışİade", and a title with nothing left becomes "Liste".
QString GridXlsxWriter::sheetName(const QString& title) {
  QString s;
  for (QChar c : title)
    if (!QStringLiteral("[]:*?/\\").contains(c)) s += c;
  s = s.trimmed();
  while (s.startsWith(QLatin1Char('\''))) s.remove(0, 1);
  while (s.endsWith(QLatin1Char('\''))) s.chop(1);
  s = s.left(31).trimmed();
  return s.isEmpty() ? QStringLiteral("Liste") : s;
}

bool GridXlsxWriter::check(int err, QString* error) {
  if (err == LXW_NO_ERROR) return true;
  *error = QStringLiteral("Excel dosyası yazılamadı: ") + QString::fromUtf8(lxw_strerror(lxw_error(err)));
  return false;
}

bool GridXlsxWriter::begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) {
  columns_ = columns;
  options_ = options;
  if (columns_.size() > LXW_COL_MAX) {
    *error = QStringLiteral("Excel bir sayfada en çok %1 kolon alır.").arg(LXW_COL_MAX);
    return false;
  }
  const QFileInfo fi(path_);
  // The part file sits in the target's own folder, so the final move stays within one folder;
  // liste.xlsx gets a name like .liste.xlsx.1a2b3c4d.part.
  tempPath_ = fi.absoluteDir().filePath(QStringLiteral(".") + fi.fileName() + QStringLiteral(".") +
                                        QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".part"));
  const QByteArray tmpDir = QDir::tempPath().toUtf8();
  lxw_workbook_options opt{};
  // Keeps only the current row in memory, which is why rows must be written in order and cannot be
  // revisited.
  opt.constant_memory = LXW_TRUE;
  opt.tmpdir = const_cast<char*>(tmpDir.constData());
  opt.use_zip64 = LXW_TRUE;
  book_ = workbook_new_opt(tempPath_.toUtf8().constData(), &opt);
  if (!book_) {
    *error = QStringLiteral("Excel dosyası açılamadı: ") + path_;
    return false;
  }
  headerFormat_ = workbook_add_format(book_);
  format_set_bold(headerFormat_);
  formats_.clear();
  for (const GridColumn& c : columns_) {
    const QString nf = GridFormat::spreadsheetFormat(c.kind, c.displayFormat, options_.useGridFormats);
    lxw_format* f = nullptr;
    if (!nf.isEmpty()) {
      f = workbook_add_format(book_);
      format_set_num_format(f, nf.toUtf8().constData());
    }
    formats_ << f;
  }
  return addSheet(error);
}

bool GridXlsxWriter::addSheet(QString* error) {
  ++sheets_;
  QString name = sheetName(options_.title);
  // 25 characters plus a suffix up to " (999)" stay within 31.
  if (sheets_ > 1) name = name.left(25).trimmed() + QStringLiteral(" (%1)").arg(sheets_);
  sheet_ = workbook_add_worksheet(book_, name.toUtf8().constData());
  if (!sheet_) {
    *error = QStringLiteral("Excel sayfası eklenemedi: ") + name;
    return false;
  }
  for (int i = 0; i < columns_.size(); ++i) {
    const double width = qBound(4.0, columns_[i].width / 7.0, 80.0);
    worksheet_set_column(sheet_, lxw_col_t(i), lxw_col_t(i), width, nullptr);
  }
  row_ = 0;
  if (!options_.header) return true;
  for (int i = 0; i < columns_.size(); ++i) {
    if (!check(worksheet_write_string(sheet_, 0, lxw_col_t(i), columns_[i].displayCaption().toUtf8().constData(),
                                      headerFormat_),
               error))
      return false;
  }
  worksheet_freeze_panes(sheet_, 1, 0);
  row_ = 1;
  return true;
}

bool GridXlsxWriter::row(const QVariantList& values, QString* error) {
  // row_ counts the header row too, so the limit is for the whole sheet, not for its data rows.
  if (row_ >= sheetRowLimit && !addSheet(error)) return false;
  for (int i = 0; i < columns_.size(); ++i)
    if (!check(writeCell(sheet_, row_, i, values.value(i), columns_[i], formats_.value(i)), error)) return false;
  ++row_;
  return true;
}

// Writes a typed cell where the value converts; otherwise it falls through to text, so an
// unreadable number or date still shows. Null and empty values leave the cell unwritten and count
// as success.
int GridXlsxWriter::writeCell(lxw_worksheet* sheet, int row, int column, const QVariant& v, const GridColumn& c,
                              lxw_format* f, lxw_format* textFormat) {
  if (!v.isValid() || v.isNull()) return LXW_NO_ERROR;
  const lxw_row_t r = lxw_row_t(row);
  const lxw_col_t col = lxw_col_t(column);
  switch (c.kind) {
    case GridColumnKind::Number:
    case GridColumnKind::Money: {
      const QString dec = GridFormat::decimalText(v);
      bool ok = false;
      const double d = dec.toDouble(&ok);
      if (ok) return worksheet_write_number(sheet, r, col, d, f);
      break;
    }
    case GridColumnKind::Date:
    case GridColumnKind::Time:
    case GridColumnKind::DateTime: {
      const QDateTime dt = GridFormat::toDateTime(v);
      if (!dt.isValid()) break;
      const double dayPart = dt.time().msecsSinceStartOfDay() / 86400000.0;
      // Day numbers count from 30 December 1899: 1 March 1900 is 61, and with 12:00 it is 61.5.
      // Earlier dates go out as text, as Excel's calendar has a 29 February 1900 that did not
      // exist.
      const qint64 days = QDate(1899, 12, 30).daysTo(dt.date());
      if (c.kind == GridColumnKind::Time) return worksheet_write_number(sheet, r, col, dayPart, f);
      if (dt.date() >= QDate(1900, 3, 1))  // the format's calendar is right from here on
        return worksheet_write_number(sheet, r, col, double(days) + (c.kind == GridColumnKind::Date ? 0.0 : dayPart), f);
      break;
    }
    case GridColumnKind::Bool: {
      bool ok = false;
      const bool b = GridFormat::toBool(v, &ok);
      if (ok) return worksheet_write_boolean(sheet, r, col, b ? 1 : 0, textFormat);
      break;
    }
    default:
      break;
  }
  QString text = c.kind == GridColumnKind::Lookup || c.kind == GridColumnKind::Text
                     ? v.toString()
                     : GridFormat::displayText(v, c.kind, c.displayFormat);
  if (text.isEmpty()) return LXW_NO_ERROR;
  // A longer string makes the library return an error, which would fail the whole row over one
  // cell.
  if (text.size() > kMaxCellText) text.truncate(kMaxCellText);
  return worksheet_write_string(sheet, r, col, text.toUtf8().constData(), textFormat);
}

bool GridXlsxWriter::finish(QString* error) {
  if (!book_) return false;
  const lxw_error err = workbook_close(book_);
  // workbook_close frees the book whether it succeeds or not, so the pointer is cleared before any
  // return; otherwise abort would free it again.
  book_ = nullptr;
  if (err != LXW_NO_ERROR) {
    QFile::remove(tempPath_);
    return check(err, error);
  }
  // The whole file takes the place of an older one of that name at once.
  QString why;
  if (!SafeFile::commit(tempPath_, path_, &why, SafeFile::Durability::Unsynced)) {
    tempPath_.clear();
    *error = QStringLiteral("Excel dosyası yazılamadı: ") + path_ + QStringLiteral(" (") + why + QLatin1Char(')');
    return false;
  }
  tempPath_.clear();
  return true;
}

void GridXlsxWriter::abort() {
  if (book_) {
    // Freeing without closing writes no workbook, and path_ is left as it was.
    lxw_workbook_free(book_);
    book_ = nullptr;
  }
  if (!tempPath_.isEmpty()) {
    QFile::remove(tempPath_);
    tempPath_.clear();
  }
}
