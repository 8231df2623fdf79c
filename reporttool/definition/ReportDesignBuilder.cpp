// TfReportToolDM: the default print design of a report, built from its grid view: title,
// page header and footer from the grid printout's page setup, a group header and footer
// per grouped column, column captions, data rows with every second line shaded, summaries,
// all widths scaled to the printable width.
#include <QFile>
#include <QImage>
#include <cmath>

#include "platform/os/Paths.h"
#include "platform/report/Band.h"
#include "platform/report/Line.h"
#include "platform/report/Page.h"
#include "platform/report/Picture.h"
#include "platform/report/Report.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportToolDM.h"

namespace {

// The grid's style set (the viewer's fixed palette) and which of its styles are assigned:
// ContentOdd is not, so data rows take Content.
struct StyleDef {
  const char* name;
  bool assigned;
  QColor fill;
  QColor text;
};
const StyleDef kStyles[] = {
    {"Background", true, QColor(255, 255, 255), QColor(0, 0, 0)},
    {"Content", true, QColor(255, 255, 255), QColor(0, 0, 0)},
    {"ContentEven", true, QColor(234, 240, 250), QColor(0, 0, 0)},
    {"ContentOdd", false, QColor(), QColor()},
    {"Footer", true, QColor(221, 228, 240), QColor(0, 0, 0)},
    {"Group", true, QColor(199, 212, 235), QColor(0, 0, 0)},
    {"GroupFooterSortedSummary", true, QColor(221, 228, 240), QColor(0, 0, 0)},
    {"Header", true, QColor(185, 201, 228), QColor(0, 0, 0)},
};
// An unknown name and an unassigned style both give null, and callers then leave the object's own
// colours alone.
const StyleDef* style(const char* name) {
  for (const StyleDef& s : kStyles)
    if (qstrcmp(s.name, name) == 0) return s.assigned ? &s : nullptr;
  return nullptr;
}

// Builds one page from top to bottom. y_ is the top of the next band: band() places at it, and the
// calling method moves it on. The methods share what earlier ones leave behind: pageHeader sets
// header_, where dataBands puts the column captions, and dataBands fills data_ and tags_ for the
// summary and the group footers. The order in run() therefore matters.
class Builder {
 public:
  Builder(rpt::Report& r, TNrvReportDesigner& def, ReportGridView& view, GridPageSetup& link, bool dot)
      : r_(r), def_(def), view_(view), link_(link), dot_(dot) {}

  void run() {
    r_.clear();
    r_.dataSets = {QStringLiteral("MasterDataSet")};
    page_ = r_.addPage(QStringLiteral("Page1"));
    page_->orientation = link_.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Page setup margins are in thousandths of a millimetre, the page's in millimetres: 12000
    // becomes 12.
    page_->marginLeft = link_.MarginLeft / 1000;
    page_->marginRight = link_.MarginRight / 1000;
    page_->marginTop = link_.MarginTop / 1000;
    page_->marginBottom = link_.MarginBottom / 1000;
    // Read only after orientation and margins are set, since the printable width depends on them.
    full_ = page_->printableWidth();
    // Scale: the visible columns' widths over the printable width at 96 units per inch.
    double W = 0;
    for (int i = 0; i < view_.ColumnCount(); ++i)
      if (view_.Columns(i)->Visible) W += view_.Columns(i)->Width;
    const double cm = (page_->paperSizeMm().width() - (page_->marginLeft + page_->marginRight)) / 10;
    // For paper 210 mm wide with margins of 10 mm, 19 cm give 718 whole units. Visible columns
    // totalling 1436 then get a scale of 0.5, and a column 200 wide prints 100 wide.
    scale_ = std::trunc(cm * rpt::UnitsPerInch / 2.54) / W;
    title();
    pageHeader();
    const QStringList groups = view_.GroupFields();
    for (const QString& g : groups) groupHeader(g);
    dataBands();
    // One footer for each group header. They are all built alike, so the level is not passed on.
    for (int level = int(groups.size()) - 1; level >= 0; --level) groupFooter();
    summary();
    pageFooter();
  }

 private:
  // Sets the common look of a text: no wrapping, 8 point, and a fixed-pitch font for dot-matrix
  // output. Callers change size, weight or alignment afterwards.
  rpt::Text* memo(rpt::Band* b, double left, double top, double width, double height, const QString& text) {
    rpt::Text* t = b->addText(r_.uniqueName(QStringLiteral("Memo")), left, top, width, height, text);
    t->wordWrap = false;
    t->font.size = 8;
    if (dot_) t->font.family = QStringLiteral("Courier New");
    return t;
  }
  void styled(rpt::Text* t, const char* name) {
    if (const StyleDef* s = style(name)) {
      t->fill = s->fill;
      t->font.color = s->text;
    }
  }
  // Does not move y_. A caller that forgets to do so would put the next band at the same top.
  rpt::Band* band(rpt::BandKind k, double height) {
    rpt::Band* b = page_->addBand(k);
    b->top = y_;
    b->height = height;
    return b;
  }
  double step() const { return dot_ ? 53 : 105; }
  // The first division is between integers and drops the remainder: 12750 gives 127 and then 63.5.
  static double headerHeight(int thousandths) { return (thousandths / 100) / 2.0; }

  void title() {
    rpt::Band* b = band(rpt::BandKind::ReportTitle, 50);
    b->stretch = true;
    // The caption moves below a logo: an image 60 high makes the band 110 high and puts the
    // caption at 62. Without the file the caption stays at the top and a company name field is
    // added lower down.
    double captionTop = 0;
    const QString logo = Paths::local(QStringLiteral("logo\\logo.jpg"));
    if (QFile::exists(logo)) {
      const QImage img(logo);
      auto pic = std::make_unique<rpt::Picture>();
      pic->name = r_.uniqueName(QStringLiteral("Picture"));
      pic->file = logo;
      pic->width = img.width();
      pic->height = img.height();
      b->addObject(std::move(pic));
      b->height += img.height();
      captionTop = img.height() + 2;
    } else {
      rpt::Text* f = memo(b, 0, 49, full_, 20, QStringLiteral("[FirmaUnvanı]"));
      f->stretch = rpt::Text::Stretch::ToText;
      b->height += 20;
    }
    // link_ refers to the tool's own page setup, so this default stays there after the build.
    if (link_.HeaderRight.trimmed().isEmpty()) link_.HeaderRight = QStringLiteral("[Date] [Time]");
    // Made after the logo or company name has enlarged the band, so its box covers the full
    // height.
    rpt::Text* when = memo(b, 0, 0, full_, b->height, link_.HeaderRight);
    when->hAlign = rpt::HAlign::Right;
    when->font.bold = true;
    rpt::Text* cap = memo(b, 0, captionTop, full_, 32, def_.ReportCaption());
    cap->hAlign = rpt::HAlign::Center;
    cap->vAlign = rpt::VAlign::Center;
    styled(cap, "Background");
    cap->font.bold = true;
    cap->font.size = 16;
    rpt::Text* ft = memo(b, 0, 27, full_, 20, QStringLiteral("[ReportFilterText]"));
    ft->stretch = rpt::Text::Stretch::ToText;
    y_ += step();
  }

  void pageHeader() {
    // Only the left and centre texts are printed here; the right one already stands in the title
    // band.
    rpt::Band* b = band(rpt::BandKind::PageHeader, headerHeight(link_.Header));
    b->stretch = true;
    header_ = b;
    for (const auto& [text, align] : {std::pair{link_.HeaderLeft, rpt::HAlign::Left},
                                      std::pair{link_.HeaderCenter, rpt::HAlign::Center}}) {
      rpt::Text* t = memo(b, 0, 0, full_, b->height, text);
      t->hAlign = align;
      t->font.bold = true;
    }
    y_ += std::floor(b->height) + step();
  }

  void groupHeader(const QString& field) {
    const ReportGridColumn* c = view_.FindByFieldName(field);
    const double h = dot_ ? 40 : 30;
    rpt::Band* b = band(rpt::BandKind::GroupHeader, h);
    // The group breaks when this field's value changes from one row to the next.
    b->condition = QStringLiteral("MasterDataSet.\"%1\"").arg(field);
    rpt::Text* t = memo(b, 0, 2, page_->printableWidth() / 2, h - 8,
                        QStringLiteral("%1 : [MasterDataSet.\"%2\"]").arg(c ? c->Caption : field, field));
    t->vAlign = rpt::VAlign::Center;
    t->font.bold = true;
    styled(t, "Group");
    y_ += dot_ ? 50 : 30;
  }

  // Widens the short grid form: ",0.00 TL" becomes "#,##0.00 TL". A format without ",0.00" passes
  // through unchanged.
  static QString currencyFormat(const QString& f) {
    QString s = f;
    if (!s.contains(QLatin1String("#,##0.00"))) s.replace(QStringLiteral(",0.00"), QStringLiteral("#,##0.00"));
    return s;
  }
  // Only date and currency columns get a format; other texts keep the default. Data cells ask for
  // a decimal comma and a thousands point, summaries do not.
  void formatFor(rpt::Text* t, const ReportGridColumn& c, bool separators) {
    if (c.IsDateEdit()) {
      t->format.kind = rpt::DisplayFormat::DateTime;
      t->format.format = c.DisplayFormat;
    } else if (c.Properties() == QLatin1String(kCurrencyEdit)) {
      t->format.kind = rpt::DisplayFormat::Numeric;
      t->format.format = currencyFormat(c.DisplayFormat.isEmpty() ? QStringLiteral(",0.00") : c.DisplayFormat);
      if (separators) {
        t->format.decimalSeparator = QStringLiteral(",");
        t->format.thousandSeparator = QStringLiteral(".");
      }
    }
  }
  // An alignment set on a column with an editor wins: 1 is right, 2 is centre, other values from 0
  // up are left. A negative one counts as not set, and then numbers go right and the rest left.
  static rpt::HAlign alignOf(const ReportGridColumn& c, bool numeric) {
    if (c.HasEditor() && c.Alignment >= 0)
      return c.Alignment == 1 ? rpt::HAlign::Right : c.Alignment == 2 ? rpt::HAlign::Center : rpt::HAlign::Left;
    return numeric ? rpt::HAlign::Right : rpt::HAlign::Left;
  }
  // The band name tells the report which rows to run over. COUNT needs nothing else, so kind 4
  // leaves the field out. A kind outside 1 to 5 gives an empty text.
  static QString aggregate(int kind, const QString& field, const QString& band) {
    switch (kind) {
      case 1: return QStringLiteral("[SUM(<MasterDataSet.\"%1\">,%2)]").arg(field, band);
      case 2: return QStringLiteral("[MIN(<MasterDataSet.\"%1\">,%2)]").arg(field, band);
      case 3: return QStringLiteral("[MAX(<MasterDataSet.\"%1\">,%2)]").arg(field, band);
      case 4: return QStringLiteral("[COUNT(%1)]").arg(band);
      case 5: return QStringLiteral("[AVG(<MasterDataSet.\"%1\">,%2)]").arg(field, band);
      default: return {};
    }
  }

  void dataBands() {
    rpt::Band* data = band(rpt::BandKind::MasterData, 20);
    data->dataSet = QStringLiteral("MasterDataSet");
    data_ = data;
    y_ += 23;
    rpt::Band* foot = band(rpt::BandKind::Footer, dot_ ? 40 : 20);
    auto line = std::make_unique<rpt::Line>();
    line->name = r_.uniqueName(QStringLiteral("Line"));
    line->width = full_;
    foot->addObject(std::move(line));
    double x = 0;
    int shown = 0, visible = 0;
    // Counted in advance so that the loop below can recognise the last printed column. The
    // condition must stay the same as the loop's own.
    for (int i = 0; i < view_.ColumnCount(); ++i) visible += view_.Columns(i)->Visible && !view_.Columns(i)->FieldName.isEmpty();
    for (int i = 0; i < view_.ColumnCount(); ++i) {
      ReportGridColumn* c = view_.Columns(i);
      if (!c->Visible || c->FieldName.isEmpty()) continue;
      const double w = c->Width * scale_;
      const bool last = ++shown == visible;
      // Captions stand a little apart so that their bottom lines do not join: with a first column
      // 100 wide, its caption runs from 0 to 98 and the next one starts at 102.
      const double capLeft = shown > 1 ? x + 2 : x;
      // Captions sit on the lower edge of the page header: a band of 63.5 puts them at 43.5. A
      // band lower than 20 puts them at its top.
      rpt::Text* cap = memo(header_, capLeft, std::max(0.0, header_->height - 20), last ? w : w - 2, 20, c->Caption);
      cap->vAlign = rpt::VAlign::Center;
      cap->font.bold = true;
      cap->frame.bottom = true;
      styled(cap, "Header");
      // Keeps the column's left edge so that groupFooter can set its totals under the same column.
      // Only printed columns get an entry.
      tags_.insert(c->FieldName, x);
      const bool numeric = ReportColumnKind(*c, view_.DataSet()) == GridColumnKind::Money ||
                           ReportColumnKind(*c, view_.DataSet()) == GridColumnKind::Number;
      rpt::Text* t = memo(data, x, 0, w, 20, QStringLiteral("[MasterDataSet.\"%1\"]").arg(c->FieldName));
      if (const StyleDef* even = style("ContentEven")) {
        rpt::Highlight h;
        h.condition = QStringLiteral("<Line> mod 2 = 0");
        h.setFont = true;
        // The highlight brings its own font, so the cell's font is copied first and only the
        // colour changed; otherwise shaded rows could differ in face or size.
        h.font = t->font;
        h.font.color = even->text;
        h.fill = even->fill;
        t->highlights << h;
      }
      t->hAlign = alignOf(*c, numeric);
      t->vAlign = rpt::VAlign::Center;
      formatFor(t, *c, true);
      styled(t, style("ContentOdd") ? "ContentOdd" : "Content");
      // Entry 0 is the total over the whole list, entry 1 the group total used in groupFooter.
      // Zero or less means no total.
      if (c->SummaryKind[0] > 0) {
        // The dot-matrix footer is 40 high, so the total sits in its lower half at 20; on the 20
        // high laser footer it starts at 0.
        rpt::Text* s = memo(foot, x, dot_ ? foot->height - 20 : 0, w, 20,
                            aggregate(c->SummaryKind[0], c->FieldName, data->name));
        s->hAlign = numeric ? rpt::HAlign::Right : rpt::HAlign::Left;
        formatFor(s, *c, false);
        s->font.bold = true;
        s->frame.top = true;
        styled(s, "Footer");
      }
      x += w;
    }
    y_ += 23;
  }

  void groupFooter() {
    rpt::Band* b = band(rpt::BandKind::GroupFooter, 20);
    y_ += 23;
    for (int i = 0; i < view_.ColumnCount(); ++i) {
      const ReportGridColumn* c = view_.Columns(i);
      // A column that dataBands did not print has no left edge in tags_, so its group total is
      // left out even when one is set.
      if (c->SummaryKind[1] <= 0 || !tags_.contains(c->FieldName)) continue;
      const bool numeric = ReportColumnKind(*c, view_.DataSet()) == GridColumnKind::Money ||
                           ReportColumnKind(*c, view_.DataSet()) == GridColumnKind::Number;
      rpt::Text* s = memo(b, tags_.value(c->FieldName), 0, c->Width * scale_, 20,
                          aggregate(c->SummaryKind[1], c->FieldName, QStringLiteral("MasterData1")));
      s->hAlign = numeric ? rpt::HAlign::Right : rpt::HAlign::Left;
      formatFor(s, *c, false);
      s->font.bold = true;
      s->frame.top = true;
      styled(s, "GroupFooterSortedSummary");
    }
  }

  void summary() {
    rpt::Band* b = band(rpt::BandKind::ReportSummary, headerHeight(link_.Footer));
    b->stretch = true;
    // The record count is read through the data band's name, which is why this method runs after
    // dataBands.
    rpt::Text* t = memo(b, 0, 0, full_, b->height,
                        QStringLiteral("Listelenen [%1.Dataset.RecordCount]").arg(data_ ? data_->name : QStringLiteral("MasterData1")));
    t->font.bold = true;
    y_ += std::floor(b->height) + step();
  }

  void pageFooter() {
    // As with the title's right text, the default page number is written back into the shared page
    // setup.
    if (link_.FooterRight.trimmed().isEmpty()) link_.FooterRight = QStringLiteral("Sayfa : [Page#]/[TotalPages#]");
    rpt::Band* b = band(rpt::BandKind::PageFooter, headerHeight(link_.Footer));
    b->stretch = true;
    for (const auto& [text, align] : {std::pair{link_.FooterLeft, rpt::HAlign::Left},
                                      std::pair{link_.FooterCenter, rpt::HAlign::Center},
                                      std::pair{link_.FooterRight, rpt::HAlign::Right}}) {
      rpt::Text* t = memo(b, 0, 0, full_, b->height, text);
      t->hAlign = align;
      t->font.bold = true;
    }
    y_ += std::floor(b->height) + step();
  }

  rpt::Report& r_;
  TNrvReportDesigner& def_;
  ReportGridView& view_;
  GridPageSetup& link_;
  bool dot_;
  rpt::Page* page_ = nullptr;
  rpt::Band* header_ = nullptr;
  rpt::Band* data_ = nullptr;
  double y_ = 0, full_ = 0, scale_ = 1;
  QHash<QString, double> tags_;
};

}  // namespace

// Builds into frx with the tool's shared page setup. The Builder holds only references and lives
// for this one statement, so the caller keeps ownership of the definition and the view.
void TfReportToolDM::build(TNrvReportDesigner& def, ReportGridView& view, bool dotMatrix) {
  // "sablon.fr3" of the Windows tool has no effect on the built design.
  frx2->clear();
  Builder(*frx, def, view, CompPrinterLink1, dotMatrix).run();
}
