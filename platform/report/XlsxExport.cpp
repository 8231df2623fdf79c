// The spreadsheet output of a prepared report through libxlsxwriter: each row of texts
// becomes a sheet row, each column position a sheet column; texts that are numbers in the
// report's own formatting become numbers.
#include <xlsxwriter.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <map>

#include "platform/report/Exports.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/detail/RowLayout.h"
#include "platform/os/SafeFile.h"

namespace rpt::Export {

namespace {

// "1.234,50", "-12,5", "42": a number written with ',' decimals and '.' thousands.
bool reportNumber(const QString& text, double* value, int* decimals, bool* grouped) {
  // Groups need exactly three digits after each dot, so "1.234" is read as 1234 while "1.23" does
  // not match and stays text. Capture 2 is filled only when there are thousands groups, and
  // capture 4 holds the digits after the comma.
  static const QRegularExpression re(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,(\\d+))?$"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  if (!m.hasMatch()) return false;
  QString t = text.trimmed();
  *grouped = !m.captured(2).isEmpty();
  *decimals = m.captured(4).size();
  // The dots must go first: "1.234,50" becomes "1234,50" and then "1234.50". In the other order
  // the new decimal point would be removed as well.
  t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  *value = t.toDouble(&ok);
  return ok;
}

}  // namespace

bool xlsx(const PreparedReport& r, const QString& path, QString* error) {
  // The workbook is built under a temporary name beside the target, so an error before the final
  // commit returns without having touched path.
  const QString tmp = path + QStringLiteral(".part");
  const QByteArray file = QFile::encodeName(tmp);
  lxw_workbook* wb = workbook_new(file.constData());
  if (!wb) {
    if (error) *error = path + QStringLiteral(": yazılamadı");
    return false;
  }
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  // One format object serves all cells with the same look. The workbook owns the formats, so the
  // map holds plain pointers and frees nothing.
  std::map<QString, lxw_format*> formats;
  auto formatFor = [&](bool bold, int decimals, bool grouped, bool number) -> lxw_format* {
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(bold).arg(decimals).arg(grouped).arg(number);
    auto it = formats.find(key);
    if (it != formats.end()) return it->second;
    lxw_format* f = workbook_add_format(wb);
    if (bold) format_set_bold(f);
    if (number) {
      // Number formats in the file use ',' for groups and '.' for the point whatever the locale; a
      // grouped number with two decimals gets "#,##0.00".
      QString nf = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
      if (decimals > 0) nf += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
      format_set_num_format(f, nf.toUtf8().constData());
    }
    formats[key] = f;
    return f;
  };
  // The grid is made from the whole report, so one horizontal position maps to the same sheet
  // column on every page.
  const ColumnGrid grid(r);
  std::vector<double> widths(std::max(grid.count(), 1), 0);
  lxw_row_t row = 0;
  for (const PreparedPage& page : r.pages) {
    for (const QList<const PreparedItem*>& items : textRows(page)) {
      lxw_col_t lastCol = 0;
      bool any = false;
      for (const PreparedItem* it : items) {
        lxw_col_t col = static_cast<lxw_col_t>(grid.columnOf(it->rect.left()));
        // With columns 2, 2, 3 the texts land in 2, 3 and 4. The any flag keeps a first text in
        // column 0 from being shifted against the initial lastCol.
        if (any && col <= lastCol) col = lastCol + 1;  // two texts in one column: the second moves right
        any = true;
        lastCol = col;
        // A shifted text can land beyond the grid's last column, so the widths grow with it.
        if (col >= widths.size()) widths.resize(col + 1, 0);
        widths[col] = std::max(widths[col], it->rect.width());
        const bool bold = it->font >= 0 && r.fonts[it->font].bold;
        const QString text = QString(it->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        double v = 0;
        int decimals = 0;
        bool grouped = false;
        if (reportNumber(text, &v, &decimals, &grouped))
          worksheet_write_number(ws, row, col, v, formatFor(bold, decimals, grouped, true));
        else
          worksheet_write_string(ws, row, col, text.toUtf8().constData(), formatFor(bold, 0, false, false));
      }
      ++row;
    }
  }
  for (size_t c = 0; c < widths.size(); ++c)
    if (widths[c] > 0) worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c] / 7.0, nullptr);
  // Closing writes the file and frees the workbook with its sheets and formats, also on failure;
  // wb, ws and the cached formats must not be used after this.
  const lxw_error err = workbook_close(wb);
  if (err != LXW_NO_ERROR) {
    QFile::remove(tmp);
    if (error) *error = path + QStringLiteral(": yazılamadı (") + QString::fromUtf8(lxw_strerror(err)) + QLatin1Char(')');
    return false;
  }
  QString why;
  if (!SafeFile::commit(tmp, path, &why)) {
    if (error) *error = SafeFile::message(path, why);
    return false;
  }
  return true;
}

}  // namespace rpt::Export
