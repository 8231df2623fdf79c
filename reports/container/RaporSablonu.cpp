/*
 * Builds a complete default design in memory: named styles first, then one page whose bands are
 * stacked from the top down, each filled with its text objects. The small helpers turn pixel sizes
 * into points and carry a running top position from band to band, so the order of the band calls
 * is the layout. The styles must exist before the page is filled, because the title memo copies
 * its font and fill from them.
 */
#include "reports/container/RaporSablonu.h"

#include "platform/report/Report.h"

namespace {

// The template's sizes are given in pixels at 96 per inch; fonts take points.
double px(double pixels) { return pixels * 72.0 / 96.0; }

// Takes the size in pixels and stores points: 16 becomes 12, 13 becomes 9.75 and 12 becomes 9.
rpt::Font arial(double pixels, bool bold = false, QColor color = QColor(Qt::black)) {
  rpt::Font f;
  f.family = QStringLiteral("Arial");
  f.size = px(pixels);
  f.bold = bold;
  f.color = color;
  return f;
}

rpt::Style style(const char* name, double pixels, bool bold, QColor color = QColor(Qt::black)) {
  rpt::Style s;
  s.name = QString::fromLatin1(name);
  s.font = arial(pixels, bold, color);
  return s;
}

// Places the band at *top and moves *top past it plus a gap of 20. The title, 62.46 high at 0,
// puts the page header at 82.46, and that one, 20.68 high, puts the group header at 123.14.
rpt::Band* band(rpt::Page* p, rpt::BandKind kind, const char* name, double height, double* top) {
  rpt::Band* b = p->addBand(kind, QString::fromLatin1(name));
  b->height = height;
  b->top = *top;
  *top += height + 20;
  return b;
}

rpt::Text* text(rpt::Band* b, const char* name, double left, double top, double width, double height,
                const QString& content, double pixels) {
  rpt::Text* t = b->addText(QString::fromLatin1(name), left, top, width, height, content);
  t->font = arial(pixels);
  return t;
}

}  // namespace

void VarsayilanRaporSablonu(rpt::Report& r) {
  r.clear();
  const QColor maroon(128, 0, 0);
  // The order matters: the lines below reach the title style as index 0 and the header line as
  // index 5.
  r.styles = {style("Title", 16, true, Qt::white), style("Header", 13, true, maroon),
              style("Group header", 13, true), style("Data", 13, false),
              style("Group footer", 13, true), style("Header line", 13, false)};
  // White title text needs a ground to be read on.
  r.styles[0].setFill = true;
  r.styles[0].fill = QColor(Qt::gray);
  r.styles[5].setFrame = true;
  r.styles[5].frame.bottom = true;
  r.dataSets = {QStringLiteral("frDB")};

  rpt::Page* p = r.addPage(QStringLiteral("Page1"));
  p->paper = QPageSize::A4;
  p->orientation = QPageLayout::Portrait;
  p->marginLeft = p->marginTop = p->marginRight = p->marginBottom = 10;
  // Read after paper, orientation and margins are set; the full-width memos and the right-hand
  // positions are worked out from it.
  const double W = p->printableWidth();
  double top = 0;

  rpt::Band* title = band(p, rpt::BandKind::ReportTitle, "ReportTitle1", 62.46, &top);
  rpt::Text* memo1 = text(title, "Memo1", 0, 31.78, W, 30.68, QStringLiteral("Report"), 16);
  memo1->style = QStringLiteral("Title");
  // text() left a plain black font here; the copy makes it the bold white of the style, on its
  // gray fill.
  memo1->font = r.styles[0].font;
  memo1->fill = r.styles[0].fill;
  memo1->hAlign = rpt::HAlign::Center;
  memo1->vAlign = rpt::VAlign::Center;
  text(title, "Unvan1", 0, 4, 248, 26.44, QStringLiteral("Norvane"), 12);

  rpt::Band* pageHeader = band(p, rpt::BandKind::PageHeader, "PageHeader1", 20.68, &top);
  text(pageHeader, "Kosullar", 0, 2, W, 16, QString(), 12);

  rpt::Band* groupHeader = band(p, rpt::BandKind::GroupHeader, "GroupHeader1", 20, &top);
  text(groupHeader, "GMemo", 0, 2, W, 16, QString(), 12);

  band(p, rpt::BandKind::Header, "Header1", 20, &top);

  rpt::Band* data = band(p, rpt::BandKind::MasterData, "MasterData1", 18.90, &top);
  data->dataSet = QStringLiteral("frDB");
  rpt::Text* memo4 = text(data, "Memo4", 0, 0, W, 18.90, QString(), 13);
  memo4->hideZeros = true;
  rpt::Highlight every;
  every.condition = QStringLiteral("<Line#> mod 2");
  every.setFont = true;
  every.font = memo4->font;
  every.font.color = QColor(Qt::red);
  memo4->highlights = {every};

  rpt::Band* footer = band(p, rpt::BandKind::Footer, "Footer1", 30, &top);
  rpt::Text* memo3 = text(footer, "Memo3", 0, 0, W, 26, QString(), 13);
  memo3->frame.top = true;
  memo3->frame.width = 2;

  rpt::Band* groupFooter = band(p, rpt::BandKind::GroupFooter, "GroupFooter1", 24, &top);
  rpt::Text* memo2 = text(groupFooter, "Memo2", 0, 0, W, 22, QString(), 13);
  memo2->frame.top = true;

  rpt::Band* pageFooter = band(p, rpt::BandKind::PageFooter, "PageFooter1", 40, &top);
  rpt::Text* memo36 = text(pageFooter, "Memo36", W - 115.59, 9, 115.59, 14.68, QStringLiteral(" [Page#]"), 12);
  memo36->hAlign = rpt::HAlign::Right;
  text(pageFooter, "Yetkili", 0, 8, 246, 14, QStringLiteral("Yetkili"), 12);
  rpt::Text* memo34 = text(pageFooter, "Memo34", 0, 2, W, 2.46, QString(), 12);
  memo34->frame.top = true;
  memo34->frame.width = 2;

  // Belongs to the page and not to a band. The page takes ownership in addObject, after which
  // memo5 is null, so everything is set before that.
  auto memo5 = std::make_unique<rpt::Text>();
  memo5->name = QStringLiteral("Memo5");
  memo5->left = W - 136;
  memo5->top = 15.90;
  memo5->width = 136;
  memo5->height = 34;
  memo5->text = QStringLiteral("[Date]\n[Time]");
  memo5->hAlign = rpt::HAlign::Right;
  memo5->font = arial(12);
  p->addObject(std::move(memo5));
}
