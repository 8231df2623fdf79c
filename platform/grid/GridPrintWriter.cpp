/*
 * Lays exported rows out as framed text cells on report pages. The calls must come in the order
 * begin, row for each record, then finish: begin fixes margins, fonts and column edges and opens
 * the first page, row moves a vertical cursor down and opens a new page when the next row would
 * not fit, and finish adds the footers. Coordinates are in units of 1/96 inch, while paper and
 * margins are given in millimetres.
 */
#include "platform/grid/GridPrintWriter.h"

#include <QFontMetricsF>
#include <algorithm>
#include <tuple>

#include "platform/grid/GridFormat.h"
#include "platform/report/PreparedReport.h"

namespace {

constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double kBaseFont = 8;  // points, before shrinking to the paper's width
constexpr double kFooter = 16;   // units kept for the page number

}  // namespace

GridPrintWriter::GridPrintWriter(const GridPrintOptions& print) : print_(print) {}

GridPrintWriter::~GridPrintWriter() = default;

// Adds to the last page, so a page must have been opened before any call.
void GridPrintWriter::text(const QRectF& rect, const QString& s, int font, rpt::HAlign h, bool framed, bool fill) {
  rpt::PreparedItem it = rpt::cellText(rect, s, font, h, framed);
  if (fill) it.fill = QColor(230, 230, 230);
  report_->pages.back().items.push_back(std::move(it));
}

bool GridPrintWriter::begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) {
  if (columns.isEmpty()) {
    *error = QStringLiteral("Yazdırılacak kolon yok");
    return false;
  }
  columns_ = columns;
  title_ = options.title;
  header_ = options.header;
  report_ = std::make_shared<rpt::PreparedReport>();
  report_->title = title_;
  QSizeF paper = print_.paperMm;
  // A paper size with a zero or negative side is replaced by 210 x 297 mm before the landscape
  // turn.
  if (paper.width() <= 0 || paper.height() <= 0) paper = QSizeF(210, 297);
  if (print_.landscape) paper.transpose();
  // Stores the turned size, which newPage reads for the page's size and orientation.
  print_.paperMm = paper;
  // Limits a margin to a quarter of the paper's shorter side, so opposite margins leave at least
  // half of it free. On 210 x 297 mm an 80 mm margin becomes 52.5 mm.
  const auto edge = [&](double mm) {
    return std::clamp(mm < 0 ? print_.marginMm : mm, 0.0, std::min(paper.width(), paper.height()) / 4) * kUnitsPerMm;
  };
  left_ = edge(print_.marginLeftMm);
  top_ = edge(print_.marginTopMm);
  width_ = paper.width() * kUnitsPerMm - left_ - edge(print_.marginRightMm);
  bottom_ = paper.height() * kUnitsPerMm - edge(print_.marginBottomMm) - kFooter;

  // Columns shrink in proportion but never widen. With 10 mm margins on 210 mm paper about 718
  // units are free, so columns totalling 1000 get a scale of 0.718 and the font drops from 8 to
  // about 5.7 points. The 10-unit minimum width must be the same here and in the edge computation
  // below.
  double total = 0;
  for (const GridColumn& c : columns_) total += std::max(c.width, 10);
  const double scale = total > width_ ? width_ / total : 1.0;
  rpt::Font plain, bold, small;
  // Below half scale the font stays at 4 points while the columns go on shrinking.
  plain.size = bold.size = std::max(kBaseFont * scale, 4.0);
  bold.bold = true;
  small.size = 7;
  fPlain_ = report_->fontIndex(plain);
  fBold_ = report_->fontIndex(bold);
  fTitle_ = report_->fontIndex(print_.titleFont);
  fSmall_ = report_->fontIndex(small);
  // Measured on the bold font, so that caption and data rows share one height.
  rowHeight_ = QFontMetricsF(rpt::PreparedReport::measureFont(bold)).height() + 3;
  // Holds one edge more than there are columns; cell i spans xs_[i] to xs_[i + 1].
  xs_ = {left_};
  for (const GridColumn& c : columns_) xs_ << xs_.back() + std::max(c.width, 10) * scale;
  newPage();
  return true;
}

void GridPrintWriter::newPage() {
  report_->pages.emplace_back();
  rpt::PreparedPage& page = report_->pages.back();
  page.sizeMm = print_.paperMm;
  page.orientation = print_.paperMm.width() > print_.paperMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
  y_ = top_;
  const double titleHeight = QFontMetricsF(rpt::PreparedReport::measureFont(print_.titleFont)).height() + 4;
  if (!title_.isEmpty()) text(QRectF(left_, y_, width_, titleHeight), title_, fTitle_, rpt::HAlign::Center, false);
  if (!print_.headerLeft.isEmpty())
    text(QRectF(left_, y_, width_ / 3, titleHeight), print_.headerLeft, fSmall_, rpt::HAlign::Left, false);
  if (!print_.headerCenter.isEmpty() && title_.isEmpty())
    text(QRectF(left_ + width_ / 3, y_, width_ / 3, titleHeight), print_.headerCenter, fSmall_, rpt::HAlign::Center, false);
  if (!print_.headerRight.isEmpty())
    text(QRectF(left_ + width_ * 2 / 3, y_, width_ / 3, titleHeight), print_.headerRight, fSmall_, rpt::HAlign::Right, false);
  // Must repeat the conditions of the texts above: the line takes up height just when something
  // was drawn on it.
  const bool headerLine = !print_.headerLeft.isEmpty() || !print_.headerRight.isEmpty() ||
                          (!print_.headerCenter.isEmpty() && title_.isEmpty());
  if (!title_.isEmpty() || headerLine) y_ += titleHeight + 4;
  if (!print_.headerCenter.isEmpty() && !title_.isEmpty()) {
    // Below the title, which holds the centre of the first line.
    text(QRectF(left_, y_, width_, titleHeight), print_.headerCenter, fSmall_, rpt::HAlign::Center, false);
    y_ += titleHeight;
  }
  if (!header_) return;
  for (int i = 0; i < columns_.size(); ++i)
    text(QRectF(xs_[i], y_, xs_[i + 1] - xs_[i], rowHeight_), columns_[i].displayCaption(), fBold_,
         gridColumnKindIsNumeric(columns_[i].kind) ? rpt::HAlign::Right : rpt::HAlign::Left, true, true);
  y_ += rowHeight_;
}

bool GridPrintWriter::row(const QVariantList& values, QString* error) {
  Q_UNUSED(error)
  if (y_ + rowHeight_ > bottom_ + 0.01) newPage();
  // Missing trailing values print as cells for an invalid value, so the frame stays complete.
  for (int i = 0; i < columns_.size(); ++i) {
    const GridColumn& c = columns_[i];
    text(QRectF(xs_[i], y_, xs_[i + 1] - xs_[i], rowHeight_), GridFormat::oneLine(GridFormat::displayText(values.value(i), c.kind, c.displayFormat)),
         fPlain_, gridColumnKindIsNumeric(c.kind) ? rpt::HAlign::Right : rpt::HAlign::Left, true);
  }
  y_ += rowHeight_;
  return true;
}

// Footers wait until here because "n / N" needs the final page count, which is unknown while rows
// still arrive.
bool GridPrintWriter::finish(QString* error) {
  Q_UNUSED(error)
  const int n = report_->pageCount();
  // Lies in the strip of kFooter units that begin kept free below bottom_.
  const double footTop = bottom_ + 2;
  for (int p = 0; p < n; ++p) {
    // The last number is the third of the width where the text starts: 0 for left, 1 for centre.
    for (const auto& [t, h, x] : {std::tuple{print_.footerLeft, rpt::HAlign::Left, 0.0},
                                  std::tuple{print_.footerCenter, rpt::HAlign::Center, 1.0}}) {
      if (t.isEmpty()) continue;
      rpt::PreparedItem side;
      side.kind = rpt::PreparedItem::Kind::Text;
      side.font = fSmall_;
      side.vAlign = rpt::VAlign::Center;
      side.hAlign = h;
      side.rect = QRectF(left_ + x * width_ / 3, footTop, width_ / 3, kFooter - 2);
      side.text = t;
      report_->pages[size_t(p)].items.push_back(std::move(side));
    }
    rpt::PreparedItem it;
    it.kind = rpt::PreparedItem::Kind::Text;
    it.font = fSmall_;
    it.vAlign = rpt::VAlign::Center;
    it.hAlign = rpt::HAlign::Right;
    it.rect = QRectF(left_, footTop, width_, kFooter - 2);
    it.text = (print_.footerRight.isEmpty() ? QString() : print_.footerRight + QStringLiteral("   ")) +
              QStringLiteral("%1 / %2").arg(p + 1).arg(n);
    report_->pages[size_t(p)].items.push_back(std::move(it));
  }
  return true;
}

// Drops the pages, so report() returns null afterwards.
void GridPrintWriter::abort() { report_.reset(); }
