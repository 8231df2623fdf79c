#pragma once
// Outputs of a prepared report: PDF, page images, HTML, CSV, plain text and XLSX, and
// painting onto any paged device (printers go through the program's printer backend).
#include <QString>
#include <QStringList>
#include <functional>

class QPagedPaintDevice;

namespace rpt {

class PreparedReport;

namespace Export {

// Told before each page is painted (1-based page, pages in all); false stops the output,
// which then fails with "İptal edildi".
using PageProgress = std::function<bool(int page, int total)>;

// Pages fromPage..toPage (1-based; 0 = all) onto a paged device that is not yet painted
// on. Each page gets its own paper size and orientation.
bool paint(const PreparedReport& r, QPagedPaintDevice* device, QString* error, int fromPage = 0, int toPage = 0,
           const PageProgress& progress = {});

bool pdf(const PreparedReport& r, const QString& path, QString* error, const PageProgress& progress = {});
// One file per page: base + "_" + page number + "." + format ("png", "jpg", "bmp").
bool images(const PreparedReport& r, const QString& base, const QString& format, int dpi, QStringList* files,
            QString* error);
bool html(const PreparedReport& r, const QString& path, QString* error);
// Rows of items (same top) as lines, cells in left-to-right order.
bool csv(const PreparedReport& r, const QString& path, QString* error, QChar separator = QLatin1Char(';'));
bool text(const PreparedReport& r, const QString& path, QString* error);
bool xlsx(const PreparedReport& r, const QString& path, QString* error);

// The plain-text form the text export writes (pages separated by a form feed).
QString plainText(const PreparedReport& r);
QString csvText(const PreparedReport& r, QChar separator = QLatin1Char(';'));

}  // namespace Export
}  // namespace rpt
