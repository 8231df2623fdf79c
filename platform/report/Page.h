#pragma once
// A report page: paper, orientation and margins, its bands, and objects placed on the
// page itself (printed on every page of the output at their place).
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/Band.h"

namespace rpt {

class Report;

class Page {
 public:
  explicit Page(QString name = QStringLiteral("Page1"));
  Page(const Page& other);
  Page& operator=(const Page&) = delete;

  Report* report() const { return report_; }

  QString name;
  QPageSize::PageSizeId paper = QPageSize::A4;
  QSizeF customSizeMm;  // paper == QPageSize::Custom: width x height in portrait
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;  // mm

  // Paper size in millimetres as printed (turned for landscape).
  QSizeF paperSizeMm() const;
  // The area inside the margins, in report units.
  double printableWidth() const;
  double printableHeight() const;
  void setOrientation(QPageLayout::Orientation o) { orientation = o; }

  const std::vector<std::unique_ptr<Band>>& bands() const { return bands_; }
  Band* findBand(const QString& name) const;  // case-insensitive
  // The bands of a kind in their order.
  std::vector<Band*> bandsOfKind(BandKind k) const;
  // A new band at the end (an empty name gets a unique one, e.g. "MasterData2").
  Band* addBand(BandKind kind, const QString& name = {});
  Band* addBand(std::unique_ptr<Band> band);
  bool removeBand(const QString& name);
  void moveBand(Band* b, int index);

  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  Object* addObject(std::unique_ptr<Object> o);
  bool removeObject(const QString& name);
  Object* findObject(const QString& name) const;  // page objects and those of its bands

 private:
  friend class Report;
  Report* report_ = nullptr;
  std::vector<std::unique_ptr<Band>> bands_;
  std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace rpt
