/*
 * Turns the pages of a prepared report into files or paints them on a paged device. Device, PDF
 * and image output draw each page through PreparedReport::beginPage and paintPage, while HTML is
 * built from the items themselves, and CSV and plain text from the rows that textRows makes of a
 * page. The text formats are assembled whole in memory before writeText stores them. The error
 * pointer may be null throughout.
 */
#include "platform/report/Exports.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

#include "platform/report/PreparedReport.h"
#include "platform/report/detail/RowLayout.h"
#include "platform/os/SafeFile.h"

namespace rpt::Export {

namespace {

// QPageSize wants the portrait form, with the turn given by the orientation: a 297 x 210 mm page
// is passed as 210 x 297 plus its landscape flag.
QPageLayout layoutOf(const PreparedPage& p) {
  QSizeF portrait = p.sizeMm;
  if (portrait.width() > portrait.height()) portrait.transpose();
  return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), p.orientation, QMarginsF(0, 0, 0, 0));
}

// QSaveFile writes to a temporary file and replaces the target in commit(), so a failed or short
// write leaves an existing file at path as it was.
bool writeText(const QString& path, const QByteArray& data, QString* error) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
    if (error) *error = path + QStringLiteral(": yazılamadı (") + f.errorString() + QLatin1Char(')');
    return false;
  }
  return true;
}

// Escaping comes first; the other way round, the inserted break tags would be escaped too and show
// up as text.
QString htmlEscape(const QString& s) { return s.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")); }

// Alpha is dropped: a half-transparent red comes out as #ff0000.
QString cssColor(const QColor& c) { return c.name(QColor::HexRgb); }

}  // namespace

bool paint(const PreparedReport& r, QPagedPaintDevice* device, QString* error, int fromPage, int toPage,
           const PageProgress& progress) {
  if (r.pageCount() == 0) {
    if (error) *error = QStringLiteral("Raporda yazdırılacak sayfa yok");
    return false;
  }
  // Out-of-range requests are pulled into the report. With 5 pages, 0..0 gives 1..5, 4..2 gives
  // page 4 alone and 9..0 gives page 5 alone.
  const int from = fromPage <= 0 ? 1 : std::min(fromPage, r.pageCount());
  const int to = toPage <= 0 ? r.pageCount() : std::clamp(toPage, from, r.pageCount());
  // The layout must be in place before begin(), which opens the first sheet with it.
  device->setPageLayout(layoutOf(r.pages[from - 1]));
  QPainter p;
  if (!p.begin(device)) {
    if (error) *error = QStringLiteral("Çıktı aygıtı açılamadı");
    return false;
  }
  for (int i = from; i <= to; ++i) {
    // Progress counts within the chosen range: for pages 4..6 the first call gets 1 of 3.
    if (progress && !progress(i - from + 1, to - from + 1)) {
      if (error) *error = QStringLiteral("İptal edildi");
      // A printer's job is dropped, not sent with the pages so far.
      if (auto* printer = dynamic_cast<QPrinter*>(device)) printer->abort();
      p.end();
      return false;
    }
    // begin() has already opened the first sheet, so newPage() is called from the second page on;
    // calling it earlier would put out a blank sheet. A new layout has to be set before newPage()
    // to apply to that page.
    if (i > from) {
      const PreparedPage& prev = r.pages[i - 2];
      const PreparedPage& page = r.pages[i - 1];
      // The layout is set again only where the paper changes.
      if (page.sizeMm != prev.sizeMm || page.orientation != prev.orientation) device->setPageLayout(layoutOf(page));
      if (!device->newPage()) {
        if (error) *error = QStringLiteral("Yeni sayfa açılamadı");
        p.end();
        return false;
      }
    }
    // Painter state changed for one page is undone before the next, so transforms or clips cannot
    // pile up from page to page.
    p.save();
    PreparedReport::beginPage(&p);
    r.paintPage(i - 1, &p);
    p.restore();
  }
  return p.end();
}

bool pdf(const PreparedReport& r, const QString& path, QString* error, const PageProgress& progress) {
  // Painting goes to a side file, so a cancelled or failed export does not touch an existing file
  // at path.
  const QString tmp = path + QStringLiteral(".part");
  {
    // The writer has its own block so that it is destroyed, and its file closed, before the commit
    // below takes the file over.
    QPdfWriter w(tmp);
    w.setTitle(r.title);
    w.setCreator(QStringLiteral("Norvane Gisemo"));
    w.setResolution(1200);
    if (!paint(r, &w, error, 0, 0, progress)) {
      QFile::remove(tmp);
      return false;
    }
  }
  QString why;
  if (!SafeFile::commit(tmp, path, &why)) {
    if (error) *error = SafeFile::message(path, why);
    return false;
  }
  return true;
}

// Stops at the first page that cannot be saved. Pages saved before it stay on disk and in *files,
// which is appended to and not cleared.
bool images(const PreparedReport& r, const QString& base, const QString& format, int dpi, QStringList* files,
            QString* error) {
  for (int i = 0; i < r.pageCount(); ++i) {
    const QSizeF mm = r.pages[i].sizeMm;
    // Millimetres go through inches to pixels: A4 at 300 dpi gives 2480 x 3508.
    QImage img(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    // Qt stores resolution per metre, so 300 dpi becomes 11811. It is set before painting because
    // the painter takes its logical resolution from the image.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage has undefined pixels, so the paper colour must be filled in first.
    img.fill(Qt::white);
    {
      // The painter ends with this block, before the image is saved.
      QPainter p(&img);
      PreparedReport::beginPage(&p);
      r.paintPage(i, &p);
    }
    const QString file = QStringLiteral("%1_%2.%3").arg(base).arg(i + 1).arg(format);
    if (!img.save(file, format.toUpper().toLatin1().constData())) {
      if (error) *error = file + QStringLiteral(": yazılamadı");
      return false;
    }
    if (files) files->append(file);
  }
  return true;
}

bool html(const PreparedReport& r, const QString& path, QString* error) {
  QString h;
  h += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n").arg(htmlEscape(r.title));
  h += QStringLiteral(
      "<style>body{background:#888;margin:0}.page{position:relative;background:#fff;margin:8px auto;overflow:hidden}"
      ".t{position:absolute;box-sizing:border-box;padding:1px 2px;overflow:hidden;white-space:pre}</style>\n</head><body>\n");
  for (int i = 0; i < r.pageCount(); ++i) {
    const PreparedPage& pg = r.pages[i];
    // CSS has 96 pixels per inch, the same as report units, so item rectangles below are used as
    // pixels without scaling. A4 becomes about 794 x 1123.
    const double w = pg.sizeMm.width() / 25.4 * 96, hgt = pg.sizeMm.height() / 25.4 * 96;
    h += QStringLiteral("<div class=\"page\" style=\"width:%1px;height:%2px\">\n").arg(w).arg(hgt);
    for (const PreparedItem& it : pg.items) {
      const QRectF& rc = it.rect;
      QString style = QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
                          .arg(rc.left(), 0, 'f', 1)
                          .arg(rc.top(), 0, 'f', 1)
                          .arg(rc.width(), 0, 'f', 1)
                          .arg(rc.height(), 0, 'f', 1);
      if (it.kind == PreparedItem::Kind::Text) {
        // A negative index means the item has no font, and the browser's default applies.
        if (it.font >= 0) {
          const Font& f = r.fonts[it.font];
          style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;").arg(f.family).arg(f.size).arg(cssColor(f.color));
          if (f.bold) style += QStringLiteral("font-weight:bold;");
          if (f.italic) style += QStringLiteral("font-style:italic;");
          if (f.underline) style += QStringLiteral("text-decoration:underline;");
        }
        if (it.fill.isValid()) style += QStringLiteral("background:%1;").arg(cssColor(it.fill));
        // Left and Justify add nothing and so appear left-aligned.
        if (it.hAlign == HAlign::Center) style += QStringLiteral("text-align:center;");
        else if (it.hAlign == HAlign::Right) style += QStringLiteral("text-align:right;");
        auto border = [&](bool on, const char* side) {
          if (on) style += QStringLiteral("border-%1:%2px solid %3;").arg(QLatin1String(side)).arg(it.frame.width).arg(cssColor(it.frame.color));
        };
        border(it.frame.left, "left");
        border(it.frame.top, "top");
        border(it.frame.right, "right");
        border(it.frame.bottom, "bottom");
        h += QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(style, htmlEscape(it.text));
      } else if (it.kind == PreparedItem::Kind::Line) {
        // Normalizing gives a non-negative size whichever way the line was drawn. A horizontal
        // line has height 0, so the line width becomes its thickness: 200 units long at width 1
        // gives a 200 x 1 box.
        const QRectF lr = QRectF(it.line.p1(), it.line.p2()).normalized();
        h += QStringLiteral("<div style=\"position:absolute;left:%1px;top:%2px;width:%3px;height:%4px;background:%5\"></div>\n")
                 .arg(lr.left())
                 .arg(lr.top())
                 .arg(std::max(lr.width(), it.lineWidth))
                 .arg(std::max(lr.height(), it.lineWidth))
                 .arg(cssColor(it.lineColor));
      } else if (it.image >= 0) {
        // Pictures are embedded as base64 PNG, which keeps the export a single file.
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        r.images[it.image].save(&buf, "PNG");
        h += QStringLiteral("<img style=\"position:absolute;%1\" src=\"data:image/png;base64,%2\">\n")
                 .arg(style, QString::fromLatin1(png.toBase64()));
      }
    }
    h += QStringLiteral("</div>\n");
  }
  h += QStringLiteral("</body></html>\n");
  return writeText(path, h.toUtf8(), error);
}

// Rows of successive pages follow each other with no mark between pages.
QString csvText(const PreparedReport& r, QChar sep) {
  QString out;
  for (int i = 0; i < r.pageCount(); ++i) {
    for (const QList<const PreparedItem*>& row : textRows(r.pages[i])) {
      QStringList cells;
      for (const PreparedItem* it : row) {
        QString c = it->text;
        // Line breaks become spaces so that each row stays on one line.
        c.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A cell is quoted when it holds the separator or a quote, and inner quotes are doubled:
        // 5" pipe becomes "5"" pipe".
        if (c.contains(sep) || c.contains(QLatin1Char('"'))) c = QLatin1Char('"') + c.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        cells << c;
      }
      out += cells.join(sep) + QStringLiteral("\r\n");
    }
  }
  return out;
}

bool csv(const PreparedReport& r, const QString& path, QString* error, QChar separator) {
  return writeText(path, csvText(r, separator).toUtf8(), error);
}

// Lays out each page in two passes: the first finds the leftmost item, the second places texts in
// character columns counted from it, so the left margin is not printed as blanks.
QString plainText(const PreparedReport& r) {
  constexpr double charWidth = 7.0;  // report units per character column
  QString out;
  for (int i = 0; i < r.pageCount(); ++i) {
    if (i > 0) out += QLatin1Char('\f');
    const QList<QList<const PreparedItem*>> rows = textRows(r.pages[i]);
    double origin = 1e9;
    for (const auto& row : rows)
      for (const PreparedItem* it : row) origin = std::min(origin, it->rect.left());
    for (const QList<const PreparedItem*>& row : rows) {
      QString line;
      for (const PreparedItem* it : row) {
        const QString t = QString(it->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Rounds to the nearest column: with origin 10, an item at 145 is 135 units in, or 19.3
        // columns, and lands in column 19.
        int col = static_cast<int>((it->rect.left() - origin) / charWidth + 0.5);
        const int w = std::max(1, static_cast<int>(it->rect.width() / charWidth));
        // Alignment is imitated by shifting within the item's width. A 70 unit item is 10 columns
        // wide, so a 5 character text moves by 5 when right-aligned and by 2 when centred; a text
        // that does not fit starts at the left edge.
        if (it->hAlign == HAlign::Right && t.size() < w) col += w - t.size();
        else if (it->hAlign == HAlign::Center && t.size() < w) col += (w - t.size()) / 2;
        // When earlier text already reaches this column, one space keeps the two apart and the
        // item slides right instead of overwriting.
        if (line.size() < col) line += QString(col - line.size(), QLatin1Char(' '));
        else if (!line.isEmpty()) line += QLatin1Char(' ');
        line += t;
      }
      while (line.endsWith(QLatin1Char(' '))) line.chop(1);
      out += line + QLatin1Char('\n');
    }
  }
  return out;
}

bool text(const PreparedReport& r, const QString& path, QString* error) {
  return writeText(path, plainText(r).toUtf8(), error);
}

}  // namespace rpt::Export
