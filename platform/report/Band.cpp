/*
 * Translates band kinds to and from their names and manages the objects a band owns. Objects enter
 * through addObject or moveObject, which point them back at this band, and leave through
 * takeObject, which clears that link. Copying a band clones its objects by the same route.
 */
#include "platform/report/Band.h"

#include <algorithm>

namespace rpt {

namespace {
struct KindName {
  BandKind kind;
  const char* name;
};
// Both lookups read this one table, so a kind left out of it has an empty name and cannot be read
// back.
constexpr KindName kKindNames[] = {
    {BandKind::ReportTitle, "ReportTitle"}, {BandKind::PageHeader, "PageHeader"},
    {BandKind::Header, "Header"},           {BandKind::GroupHeader, "GroupHeader"},
    {BandKind::MasterData, "MasterData"},   {BandKind::DetailData, "DetailData"},
    {BandKind::GroupFooter, "GroupFooter"}, {BandKind::Footer, "Footer"},
    {BandKind::ReportSummary, "ReportSummary"}, {BandKind::PageFooter, "PageFooter"},
};
}  // namespace

QString bandKindName(BandKind k) {
  for (const auto& kn : kKindNames)
    if (kn.kind == k) return QString::fromLatin1(kn.name);
  return {};
}

// *k is written only on a match, so a caller's default survives an unknown name.
bool bandKindFromName(const QString& name, BandKind* k) {
  for (const auto& kn : kKindNames)
    if (name.compare(QLatin1String(kn.name), Qt::CaseInsensitive) == 0) {
      *k = kn.kind;
      return true;
    }
  return false;
}

bool isDataBand(BandKind k) { return k == BandKind::MasterData || k == BandKind::DetailData; }

Band::Band(BandKind kind, QString n) : name(std::move(n)), kind_(kind) {}

// Written by hand because the unique_ptr list cannot be copied. A new field must be added here
// too, or copies silently get its default; page_ is left null on purpose of the contract in the
// header.
Band::Band(const Band& o)
    : name(o.name),
      top(o.top),
      height(o.height),
      visible(o.visible),
      stretch(o.stretch),
      allowSplit(o.allowSplit),
      startNewPage(o.startNewPage),
      printOnFirstPage(o.printOnFirstPage),
      printOnLastPage(o.printOnLastPage),
      repeatOnEveryPage(o.repeatOnEveryPage),
      printIfEmpty(o.printIfEmpty),
      dataSet(o.dataSet),
      rowCount(o.rowCount),
      condition(o.condition),
      parentBand(o.parentBand),
      groupHeader(o.groupHeader),
      kind_(o.kind_) {
  // Going through addObject makes each clone point at the new band instead of the source.
  for (const auto& obj : o.objects_) addObject(obj->clone());
}

// When names repeat, the first in painting order is found.
Object* Band::findObject(const QString& n) const {
  for (const auto& o : objects_)
    if (o->name.compare(n, Qt::CaseInsensitive) == 0) return o.get();
  return nullptr;
}

Object* Band::addObject(std::unique_ptr<Object> o) {
  // The object is used before it is stored, so o must not be null.
  o->band_ = this;
  objects_.push_back(std::move(o));
  return objects_.back().get();
}

Text* Band::addText(const QString& n, double l, double t, double w, double h, const QString& text) {
  auto o = std::make_unique<Text>();
  o->name = n;
  o->left = l;
  o->top = t;
  o->width = w;
  o->height = h;
  o->text = text;
  return static_cast<Text*>(addObject(std::move(o)));
}

bool Band::removeObject(const QString& n) {
  Object* o = findObject(n);
  if (!o) return false;
  // The returned pointer is dropped here, which destroys the object.
  takeObject(o);
  return true;
}

// Matches by address, so an object of another band gives nullptr and stays where it is.
std::unique_ptr<Object> Band::takeObject(Object* o) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<Object> r = std::move(*it);
  objects_.erase(it);
  r->band_ = nullptr;
  return r;
}

void Band::moveObject(Object* o, int index) {
  std::unique_ptr<Object> p = takeObject(o);
  if (!p) return;
  p->band_ = this;
  // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C and gives
  // B, C, A. Out-of-range values go to the nearest end.
  index = std::clamp(index, 0, static_cast<int>(objects_.size()));
  objects_.insert(objects_.begin() + index, std::move(p));
}

}  // namespace rpt
