#pragma once
// The pivot as printed pages: A4 landscape with 12.7 mm margins, the form's caption as the
// centre title and the report conditions as the left title of every page, the table
// shrunk to the page width, its column headers repeated on every page and the row groups
// fully written out. The pages go to the report preview, which prints through the
// program's printer backend.
#include <QString>
#include <memory>

class PivotGrid;
namespace rpt {
class PreparedReport;
}

class TAnalizBaski {
 public:
  static std::shared_ptr<rpt::PreparedReport> Hazirla(const PivotGrid& grid, const QString& title,
                                                      const QString& leftTitle);
};
