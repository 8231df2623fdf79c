#pragma once
// The grid's printout: the rows an export walks laid out on pages of the report engine,
// which the report preview shows and prints through the printer backend. Every page has
// the title, the column captions and, at the foot, the page number and the page count; columns keep their
// widths on screen and shrink together when they do not fit the paper's width.
#include <QSizeF>
#include <memory>

#include "platform/grid/detail/GridExportWriter.h"
#include "platform/report/Object.h"

namespace rpt {
class PreparedReport;
}

struct GridPrintOptions {
  QSizeF paperMm{210, 297};  // portrait size of the paper
  bool landscape = false;
  double marginMm = 10;
  // Margins of each edge in mm; a negative one takes marginMm.
  double marginLeftMm = -1, marginTopMm = -1, marginRightMm = -1, marginBottomMm = -1;
  rpt::Font titleFont{QStringLiteral("Arial"), 14};
  QString headerLeft, headerCenter;
  QString headerRight;  // right-hand text of every page's header
  QString footerLeft, footerCenter;
  QString footerRight;  // put before the page number ("n / N") at the foot's right
};

class GridPrintWriter : public GridExportWriter {
 public:
  explicit GridPrintWriter(const GridPrintOptions& print);
  ~GridPrintWriter() override;

  bool begin(const QList<GridColumn>& columns, const GridExportOptions& options, QString* error) override;
  bool row(const QVariantList& values, QString* error) override;
  bool finish(QString* error) override;
  void abort() override;

  // The pages, once finish succeeded.
  std::shared_ptr<rpt::PreparedReport> report() const { return report_; }

 private:
  void newPage();
  void text(const QRectF& rect, const QString& s, int font, rpt::HAlign h, bool framed, bool fill = false);

  GridPrintOptions print_;
  QList<GridColumn> columns_;
  QList<double> xs_;
  std::shared_ptr<rpt::PreparedReport> report_;
  QString title_;
  bool header_ = true;
  int fPlain_ = -1, fBold_ = -1, fTitle_ = -1, fSmall_ = -1;
  double left_ = 0, top_ = 0, width_ = 0, bottom_ = 0, rowHeight_ = 0, y_ = 0;
};
