/*
 * Writes one HTML page holding a single table. begin() writes everything up to the opened tbody,
 * row() adds one tr, and finish() closes the tags begin() left open, so they must run in that
 * order. Title, captions and cell texts are escaped before they enter the markup.
 */
#include "platform/grid/detail/GridHtmlWriter.h"

#include "platform/grid/GridFormat.h"

bool GridHtmlWriter::begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) {
  columns_ = columns;
  options_ = options;
  // The encoding option is not used here, because the head below declares utf-8 and the bytes must
  // agree with it.
  if (!open(QStringLiteral("UTF-8"), false, error)) return false;
  const QString title = options.title.toHtmlEscaped();
  QString head = QStringLiteral(
                     "<!DOCTYPE html>\r\n<html lang=\"tr\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>%1</title>\r\n"
                     "<style>table{border-collapse:collapse;font-family:Arial,sans-serif;font-size:9pt}"
                     "th,td{border:1px solid #999;padding:2px 4px}th{background:#ddd}td.n{text-align:right}</style>\r\n"
                     "</head>\r\n<body>\r\n")
                     .arg(title);
  if (!options.title.isEmpty()) head += QStringLiteral("<h3>") + title + QStringLiteral("</h3>\r\n");
  head += QStringLiteral("<table>\r\n");
  if (options.header) {
    head += QStringLiteral("<thead><tr>");
    for (const GridColumn& c : columns_) head += QStringLiteral("<th>") + c.displayCaption().toHtmlEscaped() + QStringLiteral("</th>");
    head += QStringLiteral("</tr></thead>\r\n");
  }
  head += QStringLiteral("<tbody>\r\n");
  return put(head, error);
}

bool GridHtmlWriter::row(const QVariantList& values, QString* error) {
  QString tr = QStringLiteral("<tr>");
  for (int i = 0; i < columns_.size(); ++i) {
    const GridColumn& c = columns_[i];
    const QString text = GridFormat::displayText(values.value(i), c.kind, c.displayFormat).toHtmlEscaped();
    // The class "n" is what the style in the head aligns to the right.
    tr += gridColumnKindIsNumeric(c.kind) ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>");
    tr += text + QStringLiteral("</td>");
  }
  return put(tr + QStringLiteral("</tr>\r\n"), error);
}

bool GridHtmlWriter::finish(QString* error) {
  // If the closing tags cannot be written, commit() is skipped and the target keeps its earlier
  // content.
  return put(QStringLiteral("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n"), error) && commit(error);
}
