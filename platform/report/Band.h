#pragma once
// A band of a report page: a horizontal strip printed once (titles, summaries), on every
// page (page header and footer), around data (headers, footers, group headers and
// footers) or once per data row (master and detail data).
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/Text.h"

namespace rpt {

class Page;

enum class BandKind {
  ReportTitle,
  PageHeader,
  Header,  // column header of a data band
  GroupHeader,
  MasterData,
  DetailData,
  GroupFooter,
  Footer,  // after the rows of a data band
  ReportSummary,
  PageFooter,
};

QString bandKindName(BandKind k);
bool bandKindFromName(const QString& name, BandKind* k);
bool isDataBand(BandKind k);

class Band {
 public:
  Band(BandKind kind, QString name);
  Band(const Band& other);  // copies the objects; the copy belongs to no page
  Band& operator=(const Band&) = delete;

  BandKind kind() const { return kind_; }
  Page* page() const { return page_; }

  QString name;
  double top = 0;  // position in the designer; pages print bands by kind, not by position
  double height = 20;
  bool visible = true;
  bool stretch = false;            // grows with its stretched objects
  bool allowSplit = false;         // a band taller than the room left continues on the next page
  bool startNewPage = false;       // begins a new page (not before the first row)
  bool printOnFirstPage = true;    // page header, page footer
  bool printOnLastPage = true;     // page footer
  bool repeatOnEveryPage = false;  // header, group header: printed again on each new page
  bool printIfEmpty = false;       // data band: header and footer also without rows
  // Data bands: the data source printed (one row per band), or rowCount rows without one.
  QString dataSet;
  int rowCount = 0;
  // Group header: the expression whose change starts a new group.
  QString condition;
  // Header, footer, group header, group footer, detail data: the data band they belong
  // to (empty: the page's first master data band, or for a detail the master before it).
  QString parentBand;
  // Group footer: its group header (empty: paired by position, innermost group first).
  QString groupHeader;

  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  Object* findObject(const QString& name) const;  // case-insensitive
  // Takes ownership; the object's position is relative to the band.
  Object* addObject(std::unique_ptr<Object> o);
  Text* addText(const QString& name, double left, double top, double width, double height, const QString& text = {});
  bool removeObject(const QString& name);
  std::unique_ptr<Object> takeObject(Object* o);
  // Moves an object to position index (0 = first painted).
  void moveObject(Object* o, int index);

 private:
  friend class Page;
  BandKind kind_;
  Page* page_ = nullptr;
  std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace rpt
