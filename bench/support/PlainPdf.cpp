/*
 * Copies the non-empty text items of a prepared report into per-page lists once, then replays them
 * with a bare QPainter into an A4 PDF, so write() needs no report and can be run again and again.
 */
#include "bench/support/PlainPdf.h"

#include <QPainter>
#include <QPdfWriter>

#include "platform/report/Object.h"

using namespace rpt;

PlainPdf::PlainPdf(const PreparedReport& pr) : fonts_(pr.fonts) {
  for (const PreparedPage& p : pr.pages) {
    std::vector<Text> items;
    for (const PreparedItem& it : p.items) {
      if (it.kind != PreparedItem::Kind::Text || it.text.isEmpty()) continue;
      int flags = it.hAlign == HAlign::Right ? Qt::AlignRight : it.hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
      flags |= Qt::AlignTop;
      items.push_back({it.rect.adjusted(TextGapX, TextGapY, -TextGapX, -TextGapY), it.font, flags, it.text});
    }
    pages_.push_back(std::move(items));
  }
}

void PlainPdf::write(const QString& file) const {
  QPdfWriter w(file);
  w.setResolution(1200);
  w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  QPainter p(&w);
  std::vector<QFont> fonts;
  // Font indexes in the items point into this list, built for the writer's own vertical
  // resolution.
  for (const Font& f : fonts_) fonts.push_back(PreparedReport::qfont(f, w.logicalDpiY()));
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (i > 0) w.newPage();
    p.save();
    PreparedReport::beginPage(&p);
    for (const Text& t : pages_[i]) {
      // An index outside the list leaves the painter's current font in place.
      if (t.font >= 0 && size_t(t.font) < fonts.size()) p.setFont(fonts[size_t(t.font)]);
      p.drawText(t.rect, t.flags, t.text);
    }
    p.restore();
  }
}
