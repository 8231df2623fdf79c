/*
 * Holds the paper geometry of a report page and manages the bands and page-level objects it owns.
 * Additions go through addBand and addObject, which also set the back pointers, and the copy
 * constructor uses the same path. Name lookups ignore case and return plain pointers that are
 * valid only while the page keeps the item.
 */
#include "platform/report/Page.h"

#include <algorithm>

#include "platform/report/Report.h"

namespace rpt {

Page::Page(QString n) : name(std::move(n)) {}

// Bands and objects are copied deeply, so the two pages share none. report_ is not taken over: the
// copy belongs to no report at first.
Page::Page(const Page& o)
    : name(o.name),
      paper(o.paper),
      customSizeMm(o.customSizeMm),
      orientation(o.orientation),
      marginLeft(o.marginLeft),
      marginTop(o.marginTop),
      marginRight(o.marginRight),
      marginBottom(o.marginBottom) {
  for (const auto& b : o.bands_) addBand(std::make_unique<Band>(*b));
  for (const auto& obj : o.objects_) addObject(obj->clone());
}

// An empty size falls back to A4. The sides are swapped only when they disagree with the
// orientation, so a custom 300 x 200 in portrait gives 200 x 300.
QSizeF Page::paperSizeMm() const {
  QSizeF s = paper == QPageSize::Custom ? customSizeMm : QPageSize(paper).size(QPageSize::Millimeter);
  if (s.isEmpty()) s = QSizeF(210, 297);
  const bool wide = s.width() > s.height();
  if ((orientation == QPageLayout::Landscape) != wide) s.transpose();
  return s;
}

// A4 portrait with 10 mm margins leaves 190 mm, about 718 units.
double Page::printableWidth() const { return (paperSizeMm().width() - marginLeft - marginRight) * UnitsPerMm; }

double Page::printableHeight() const { return (paperSizeMm().height() - marginTop - marginBottom) * UnitsPerMm; }

Band* Page::findBand(const QString& n) const {
  for (const auto& b : bands_)
    if (b->name.compare(n, Qt::CaseInsensitive) == 0) return b.get();
  return nullptr;
}

std::vector<Band*> Page::bandsOfKind(BandKind k) const {
  std::vector<Band*> r;
  for (const auto& b : bands_)
    if (b->kind() == k) r.push_back(b.get());
  return r;
}

Band* Page::addBand(BandKind kind, const QString& n) {
  QString nm = n;
  // Without a report there is nothing to ask for a unique name, so the kind's name simply gets a
  // 1.
  if (nm.isEmpty()) nm = report_ ? report_->uniqueName(bandKindName(kind)) : bandKindName(kind) + QLatin1Char('1');
  return addBand(std::make_unique<Band>(kind, nm));
}

// The band must not be null. The returned pointer survives later additions, since the vector moves
// the owning pointers and not the bands.
Band* Page::addBand(std::unique_ptr<Band> band) {
  band->page_ = this;
  bands_.push_back(std::move(band));
  return bands_.back().get();
}

bool Page::removeBand(const QString& n) {
  auto it = std::find_if(bands_.begin(), bands_.end(),
                         [&](const auto& b) { return b->name.compare(n, Qt::CaseInsensitive) == 0; });
  if (it == bands_.end()) return false;
  bands_.erase(it);
  return true;
}

// index counts positions after the band is taken out: in A, B, C, moving A to 1 gives B, A, C. Too
// large an index means last, and a band of another page is ignored.
void Page::moveBand(Band* b, int index) {
  auto it = std::find_if(bands_.begin(), bands_.end(), [b](const auto& p) { return p.get() == b; });
  if (it == bands_.end()) return;
  // Ownership is taken out first, because erasing the slot would otherwise destroy the band.
  std::unique_ptr<Band> p = std::move(*it);
  bands_.erase(it);
  index = std::clamp(index, 0, static_cast<int>(bands_.size()));
  bands_.insert(bands_.begin() + index, std::move(p));
}

Object* Page::addObject(std::unique_ptr<Object> o) {
  o->band_ = nullptr;
  objects_.push_back(std::move(o));
  return objects_.back().get();
}

// Looks at page-level objects alone, unlike findObject, which goes on into the bands.
bool Page::removeObject(const QString& n) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const auto& o) { return o->name.compare(n, Qt::CaseInsensitive) == 0; });
  if (it == objects_.end()) return false;
  objects_.erase(it);
  return true;
}

// A page-level object wins over one of the same name in a band.
Object* Page::findObject(const QString& n) const {
  for (const auto& o : objects_)
    if (o->name.compare(n, Qt::CaseInsensitive) == 0) return o.get();
  for (const auto& b : bands_)
    if (Object* o = b->findObject(n)) return o;
  return nullptr;
}

}  // namespace rpt
