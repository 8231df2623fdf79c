// Page layout of one preparation: bands in their order over the data, page breaks,
// repeated headers, groups, stretching and split bands.
#include <QFile>
#include <QFontMetricsF>
#include <QTextLayout>
#include <map>

#include "platform/report/detail/Run.h"
#include "platform/report/Line.h"
#include "platform/report/Picture.h"

namespace rpt {

// Font and metrics are kept together because wrapping needs both: the metrics for the quick width
// test, the font for QTextLayout. The metrics sit behind a pointer since QFontMetricsF has no
// default constructor and measureFor() fills the struct in steps.
struct TextMeasure {
  QFont font;
  std::unique_ptr<QFontMetricsF> metrics;
};

namespace {

// The engine measures text at 96 per inch, the unit of the designs.
QPaintDevice* measureDevice() {
  // 3780 dots per metre times 0.0254 is 96.01 dots per inch. The image is built once, on first
  // use, and only serves as a device to measure against.
  static QImage img = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(3780);
    i.setDotsPerMeterY(3780);
    return i;
  }();
  return &img;
}

// One per thread: a report prepared on a worker thread never shares the map (or a font's
// metrics) with one prepared on another.
std::map<QString, TextMeasure>& measures() {
  thread_local std::map<QString, TextMeasure> m;
  return m;
}

// The reference stays valid while the thread lives, because a std::map does not move its nodes and
// nothing here erases one. CompiledText::measure relies on that when it keeps the address.
TextMeasure& measureFor(const Font& f) {
  const QString key = QStringLiteral("%1|%2|%3%4%5%6").arg(f.family).arg(f.size).arg(f.bold).arg(f.italic).arg(f.underline).arg(f.strikeOut);
  auto& all = measures();
  auto it = all.find(key);
  if (it != all.end()) return it->second;
  TextMeasure m;
  m.font = PreparedReport::measureFont(f);
  m.metrics = std::make_unique<QFontMetricsF>(m.font, measureDevice());
  return all.emplace(key, std::move(m)).first->second;
}

// Appends at least one line per paragraph. An empty paragraph gives an empty line, so blank lines
// in a text keep their height.
void wrapParagraph(const QString& para, TextMeasure& m, double width, QStringList* out) {
  if (para.isEmpty() || m.metrics->horizontalAdvance(para) <= width) {
    out->append(para);
    return;
  }
  // The layout uses the same font and device as the metrics, so the breaks agree with the width
  // test above.
  QTextLayout layout(para, m.font, measureDevice());
  QTextOption opt;
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(opt);
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // The width is set before the next createLine(), which continues where this line ended. At
    // least 1 unit is given, so an object narrower than its gaps still gets a usable width.
    line.setLineWidth(std::max(width, 1.0));
    QString piece = para.mid(line.textStart(), line.textLength());
    while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
    out->append(piece);
  }
  layout.endLayout();
}

// Whether lines of that height, placed as the painter places them, reach past the
// rectangle the painter clips to (the rectangle and half a unit below and right).
bool linesPastRect(const PreparedItem& it, double block) {
  // With the gaps worked in, a centred block starts at half of height minus block, so it leaves
  // the top once it is taller than the whole rectangle. A bottom block does so already when it is
  // taller than the rectangle less one gap.
  const double inner = it.rect.height() - 2 * TextGapY;
  double y = TextGapY;
  if (it.vAlign == VAlign::Center) y += (inner - block) / 2;
  else if (it.vAlign == VAlign::Bottom) y += inner - block;
  return y < 0 || y + block > it.rect.height() + 0.5;
}

// A single line whose box reaches past the clip may still hold all its ink inside (a font
// whose line is taller than the box, digits without descenders): drawn without the clip,
// it looks the same. Half a unit is kept clear for measuring at 96 per inch against a
// finer device.
bool inkPastRect(const PreparedItem& it, TextMeasure& m, const QString& line) {
  // Blanks at an end move the line as the painter aligns it: judged with the clip.
  if (line.front().isSpace() || line.back().isSpace()) return true;
  // Its top is negative for ink above the baseline, so adding the baseline's position below gives
  // a place inside the rectangle.
  const QRectF ink = m.metrics->tightBoundingRect(line);  // from the start of the baseline
  if (ink.isEmpty()) return false;
  const double inner = it.rect.height() - 2 * TextGapY;
  double y = TextGapY;
  if (it.vAlign == VAlign::Center) y += (inner - it.lineHeight) / 2;
  else if (it.vAlign == VAlign::Bottom) y += inner - it.lineHeight;
  const double baseline = y + m.metrics->ascent();
  const double advance = m.metrics->horizontalAdvance(line);
  const double avail = it.rect.width() - 2 * TextGapX;
  double x = TextGapX;
  if (it.hAlign == HAlign::Right) x += avail - advance;
  else if (it.hAlign == HAlign::Center) x += (avail - advance) / 2;
  // It cancels the clip's extra half unit: the lower and right limits become the rectangle's own
  // edges, while the upper and left limits lie half a unit inside.
  constexpr double clear = 0.5;
  return baseline + ink.top() < clear || baseline + ink.bottom() > it.rect.height() + 0.5 - clear ||
         x + ink.left() < clear || x + ink.right() > it.rect.width() + 0.5 - clear;
}

}  // namespace

// Space to keep free at the foot of the page being started. Whether that page will be the last is
// not known yet, so printOnLastPage plays no part here; endPage() decides on it later.
double Run::footerHeight() const {
  double h = 0;
  for (Band* b : page_->bandsOfKind(BandKind::PageFooter)) {
    if (!b->visible) continue;
    if (firstOfDesignPage_ && !b->printOnFirstPage) continue;
    h += b->height;
  }
  return h;
}

void Run::layoutPage(PageLayout& pl) {
  // The page still open belongs to the previous design page, so it must be closed before page_
  // changes: endPage() takes footers and margins from page_.
  if (current_) endPage(false);
  page_ = pl.page;
  // Sources are rewound before startPage(), because title and header bands are rendered there and
  // their expressions may read the first row. runData() rewinds again for its own loop.
  for (DataBand* m : pl.masters)
    if (m->source) m->source->first();
  titlePending_ = true;
  firstOfDesignPage_ = true;
  startPage();
  for (DataBand* m : pl.masters) runData(*m);
  for (Band* b : page_->bandsOfKind(BandKind::ReportSummary)) showBand(b);
}

// Opens an output page and fills its top in a fixed order: page objects, title once, page headers,
// then the repeated headers of the data bands still running.
void Run::startPage() {
  out_->pages.emplace_back();
  current_ = &out_->pages.back();
  current_->sizeMm = page_->paperSizeMm();
  current_->orientation = page_->orientation;
  ++pageNo_;
  y_ = 0;
  // Bands may fill the page down to here. With a printable height of 1000 and footers of 60 the
  // limit is 940.
  bottom_ = page_->printableHeight() - footerHeight();
  const bool savedBreak = inPageBreak_;
  // While this is set placeBand() places without looking at the space left. Otherwise headers too
  // tall for the page would call newPage(), which comes back here, without end.
  inPageBreak_ = true;
  // Objects on the page itself print on every page at their place.
  if (!page_->objects().empty()) {
    RenderedBand rb;
    const Band* saved = printing_;
    // These objects belong to no band, and place() at 0 leaves y_ alone, so the bands print over
    // the same area from the top.
    printing_ = nullptr;
    for (const auto& o : page_->objects()) renderObject(o.get(), &rb);
    printing_ = saved;
    place(rb, 0);
  }
  if (titlePending_) {
    titlePending_ = false;
    for (Band* b : page_->bandsOfKind(BandKind::ReportTitle)) showBand(b);
  }
  for (Band* b : page_->bandsOfKind(BandKind::PageHeader))
    if (!(firstOfDesignPage_ && !b->printOnFirstPage)) showBand(b);
  reprintHeaders();
  inPageBreak_ = savedBreak;
  // Taken after all headers, so that pageEmpty() calls a page with nothing but headers empty.
  bodyStart_ = y_;
}

void Run::reprintHeaders() {
  // Outer data bands come first, as runData() adds itself before it runs its details. A group
  // takes part only while it is open, which its valid value shows.
  for (DataBand* db : active_) {
    for (const Band* h : db->headers)
      if (h->repeatOnEveryPage) showBand(h);
    for (const Group& g : db->groups)
      if (g.value.isValid() && g.header->repeatOnEveryPage) showBand(g.header);
  }
}

// Closes the open page with its footers, or does nothing when there is none. The footers that
// apply are gathered first, since their total height decides where the first one starts.
void Run::endPage(bool last) {
  if (!current_) return;
  std::vector<Band*> footers;
  double h = 0;
  for (Band* b : page_->bandsOfKind(BandKind::PageFooter)) {
    if (!b->visible) continue;
    if (firstOfDesignPage_ && !b->printOnFirstPage) continue;
    if (last && !b->printOnLastPage) continue;
    footers.push_back(b);
    h += b->height;
  }
  // Footers of 40 and 20 on a printable height of 1000 start at 940 and 980. If one is left out on
  // the last page, the others still end at the bottom edge.
  double y = page_->printableHeight() - h;
  for (Band* b : footers) {
    const Band* saved = printing_;
    printing_ = b;
    RenderedBand rb;
    renderBand(b, &rb);
    printing_ = saved;
    place(rb, y);
    // The design height is used, as in footerHeight(), so the positions match the space reserved.
    y += b->height;
    resetScoped(b);
  }
  resetScoped(nullptr);
  // Cleared only now: the choice of footers above must see the same flag with which startPage()
  // reserved their space.
  firstOfDesignPage_ = false;
  if (engine_.onProgress) engine_.onProgress(pageNo_);
}

void Run::newPage() {
  // A page ended by a break has another one after it, so it is never closed as the last.
  endPage(false);
  startPage();
}

// Asked before each forced break, so that a page holding only headers is not left behind. The
// small tolerance absorbs rounding in the added heights.
bool Run::pageEmpty() const { return y_ <= bodyStart_ + 0.01; }

// The band is rendered completely before a place is sought, so a page break inside placeBand()
// does not change its contents. The headers and footers of that break save and restore printing_
// themselves.
void Run::showBand(const Band* b) {
  if (!b || !b->visible) return;
  const Band* saved = printing_;
  printing_ = b;
  RenderedBand rb;
  renderBand(b, &rb);
  placeBand(std::move(rb), b);
  printing_ = saved;
  if (!isDataBand(b->kind())) resetScoped(b);
}

// Runs one data band over its rows and calls itself for the details of each row. Without a source
// the band prints rowCount times.
void Run::runData(DataBand& db) {
  DataSource* src = db.source;
  int rowsLeft = src ? 0 : db.band->rowCount;
  // A detail band comes here once per row of its master, so its source has to start over each
  // time.
  if (src) src->first();
  auto atEnd = [&] { return src ? src->eof() : rowsLeft <= 0; };
  // Without rows, headers and footers print only if printIfEmpty is set, and the band never enters
  // active_.
  if (atEnd()) {
    if (db.band->printIfEmpty) {
      for (const Band* h : db.headers) showBand(h);
      for (const Band* f : db.footers) showBand(f);
    }
    return;
  }
  // From here until the footers are done, every page break repeats the headers marked for it.
  active_.push_back(&db);
  for (const Band* h : db.headers) showBand(h);
  db.line = 0;
  const size_t n = db.groups.size();
  std::vector<QVariant> snapshot;
  std::vector<QVariant> values(n);
  // Closes from the innermost group outwards: with three groups and from = 1 the indexes are 2,
  // then 1. The value is cleared after the footer, so the group still counts as open if that
  // footer breaks the page.
  auto closeGroups = [&](size_t from) {
    for (size_t i = n; i-- > from;) {
      if (db.groups[i].footer) showBand(db.groups[i].footer);
      db.groups[i].value = QVariant();
    }
  };
  bool firstRow = true;
  while (!atEnd()) {
    if (n > 0) {
      for (size_t i = 0; i < n; ++i) {
        const Band* saved = printing_;
        // The condition is evaluated as part of the group's header band; the old value is put back
        // on failure too.
        printing_ = db.groups[i].header;
        try {
          values[i] = rpt::evaluate(db.groups[i].condition->root(), *this);
        } catch (const EvalError& e) {
          printing_ = saved;
          throw EvalError(QStringLiteral("%1 koşulu: %2").arg(db.groups[i].header->name, e.message()));
        }
        printing_ = saved;
        if (!values[i].isValid()) values[i] = QString();  // an open group always holds a value
      }
      // k is the outermost group that changed, n when none did. On the first row all groups open.
      size_t k = firstRow ? 0 : n;
      if (!firstRow)
        for (size_t i = 0; i < n; ++i)
          if (!equal(values[i], db.groups[i].value)) {
            k = i;
            break;
          }
      if (k < n) {
        if (!firstRow) {
          // The source already stands on the next row, while the footers belong to the group that
          // ended. The overlay lets them read the last row printed, and is removed before the new
          // headers are rendered.
          if (src) overlay_[src] = snapshot;
          closeGroups(k);
          overlay_.erase(src);
        }
        // Inner groups reopen even if their own value is unchanged. If the second of three groups
        // changes, the second and third get new headers and the first stays open.
        for (size_t i = k; i < n; ++i) {
          db.groups[i].value = values[i];
          if (db.groups[i].header->startNewPage && !firstRow && !pageEmpty()) newPage();
          showBand(db.groups[i].header);
          db.line = 0;
        }
      }
    }
    ++db.line;
    // Done before rendering as well, so that the row is already counted in when its own band
    // prints.
    accumulate(db.band);
    if (db.band->startNewPage && !firstRow && !pageEmpty()) newPage();
    showBand(db.band);
    for (DataBand* d : db.details) runData(*d);
    // Kept only where group footers may need it, and before next() leaves the row.
    if (n > 0 && src) {
      const int fc = static_cast<int>(src->fieldNames().size());
      snapshot.resize(fc);
      for (int i = 0; i < fc; ++i) snapshot[i] = src->value(i);
    }
    firstRow = false;
    if (src) src->next();
    else --rowsLeft;
  }
  closeGroups(0);
  for (const Band* f : db.footers) showBand(f);
  // Removed after the footers, so a page that a footer starts still gets the repeated headers.
  active_.pop_back();
}

// ------------------------------------------------------------------ rendering

QImage Run::picture(const Picture* p) {
  // Each picture object is loaded once. The cache holds its index in the prepared report's images,
  // or -1 for a failed load, which is then not tried again for every row.
  auto it = pictureCache_.find(p);
  if (it != pictureCache_.end()) return it->second < 0 ? QImage() : out_->images[it->second];
  QImage img;
  // Embedded data wins over a file name; the engine's loader, when set, replaces reading the file
  // directly.
  if (!p->data.isEmpty()) img.loadFromData(p->data);
  else if (!p->file.isEmpty()) img = engine_.loadPicture ? engine_.loadPicture(p->file) : QImage(p->file);
  pictureCache_[p] = img.isNull() ? -1 : out_->addImage(img);
  return img;
}

void Run::renderText(CompiledText& ct, RenderedItem* ri) {
  const Text* t = ct.obj;
  QString text = textOf(ct);
  Font font = ct.font;
  QColor fill = ct.fill;
  // Highlights apply in order, font and fill separately. If two conditions hold, the later one
  // wins in what it sets and the earlier one keeps the rest.
  for (size_t i = 0; i < ct.highlights.size(); ++i) {
    if (!ct.highlights[i] || !toBool(rpt::evaluate(ct.highlights[i]->root(), *this))) continue;
    const Highlight& h = t->highlights[static_cast<int>(i)];
    if (h.setFont) font = h.font;
    if (h.fill.isValid()) fill = h.fill;
  }
  // The values 5, 5, 7 print as 5, blank, 7. The last text is kept through the blanks, so a longer
  // run stays suppressed.
  if (t->suppressRepeated) {
    if (text == ct.last) text.clear();
    else ct.last = text;
  }
  PreparedItem& it = ri->item;
  it.kind = PreparedItem::Kind::Text;
  it.rect = QRectF(t->left, t->top, t->width, t->height);
  it.hAlign = t->hAlign;
  it.vAlign = t->vAlign;
  it.fill = fill;
  it.frame = ct.frame;
  // Only the design font's index is remembered in ct. A highlight's font varies by row and is
  // looked up each time.
  if (font == ct.font) {
    if (ct.fontIndex < 0) ct.fontIndex = out_->fontIndex(font);
    it.font = ct.fontIndex;
  } else {
    it.font = out_->fontIndex(font);
  }
  it.object = t->name;
  // An empty text still yields an item, with its fill and frame at the design size.
  if (text.isEmpty()) return;
  if (font == ct.font && !ct.measure) ct.measure = &measureFor(font);
  TextMeasure& m = font == ct.font ? *ct.measure : measureFor(font);
  const double avail = t->width - 2 * TextGapX;
  const QStringList paras = text.contains(QLatin1Char('\n')) ? text.split(QLatin1Char('\n')) : QStringList{text};
  double widest = 0;
  if (t->autoWidth || !t->wordWrap) {
    ri->lines = paras;
    for (const QString& l : paras) widest = std::max(widest, m.metrics->horizontalAdvance(l));
    if (t->autoWidth) it.rect.setWidth(widest + 2 * TextGapX);
  } else {
    for (const QString& p : paras) wrapParagraph(p, m, avail, &ri->lines);
  }
  ri->lineHeight = m.metrics->lineSpacing();
  const double needed = ri->lines.size() * ri->lineHeight + 2 * TextGapY;
  // Stretching only enlarges. Three lines of 15 need 45 plus both gaps; a taller design height
  // stays.
  if (t->stretch != Text::Stretch::None && needed > it.rect.height()) it.rect.setHeight(needed);
  it.text = ri->lines.size() == 1 ? ri->lines.front() : ri->lines.join(QLatin1Char('\n'));
  it.lineHeight = ri->lineHeight;
  const bool wide = !t->autoWidth && !t->wordWrap && widest > avail;
  // Clipping is decided after width and height are final. The exact ink test can lift it only for
  // a single line that is not too wide.
  it.clip = wide || linesPastRect(it, ri->lines.size() * ri->lineHeight);
  if (it.clip && !wide && ri->lines.size() == 1) it.clip = inkPastRect(it, m, ri->lines.front());
}

void Run::renderObject(const Object* o, RenderedBand* rb) {
  if (!o->visible) return;
  // Set for the time the object is evaluated and cleared on every way out, including the error
  // path.
  object_ = o;
  RenderedItem ri;
  try {
    switch (o->kind()) {
      case Object::Kind::Text:
        renderText(*compiled(o), &ri);
        break;
      case Object::Kind::Line: {
        const Line* l = static_cast<const Line*>(o);
        ri.item.kind = PreparedItem::Kind::Line;
        ri.item.line = QLineF(l->left, l->top, l->left + l->width, l->top + l->height);
        // A line may run left or up with a negative width or height. The normalized rectangle
        // gives splitting and stretching a true top and bottom.
        ri.item.rect = QRectF(l->left, l->top, l->width, l->height).normalized();
        ri.item.lineWidth = l->lineWidth;
        ri.item.lineColor = l->color;
        ri.item.object = l->name;
        break;
      }
      case Object::Kind::Picture: {
        const Picture* p = static_cast<const Picture*>(o);
        const QImage img = picture(p);
        if (img.isNull()) {
          object_ = nullptr;
          return;
        }
        ri.item.kind = PreparedItem::Kind::Picture;
        // picture() has just filled this entry, and a non-null image means it is a valid index.
        ri.item.image = pictureCache_[p];
        QRectF r(p->left, p->top, p->width, p->height);
        // Pixels become units of 96 per inch: 600 pixels at 300 per inch are 192 units.
        QSizeF natural(img.width() * 96.0 / std::max(1.0, img.dotsPerMeterX() * 0.0254),
                       img.height() * 96.0 / std::max(1.0, img.dotsPerMeterY() * 0.0254));
        if (img.dotsPerMeterX() <= 0) natural = img.size();
        // Unstretched, width and height are each cut to the object's size. With keepAspect a 200
        // by 100 picture in a 100 by 100 box becomes 100 by 50.
        QSizeF s = p->stretch ? r.size() : natural.boundedTo(r.size());
        if (p->stretch && p->keepAspect) s = natural.scaled(r.size(), Qt::KeepAspectRatio);
        QPointF at = r.topLeft();
        if (p->center) at += QPointF((r.width() - s.width()) / 2, (r.height() - s.height()) / 2);
        ri.item.rect = QRectF(at, s);
        ri.item.frame = p->frame;
        ri.item.object = p->name;
        break;
      }
    }
  } catch (const EvalError& e) {
    object_ = nullptr;
    throw EvalError(QStringLiteral("%1: %2").arg(o->name, e.message()));
  }
  object_ = nullptr;
  ri.obj = o;
  rb->items.push_back(std::move(ri));
}

void Run::renderBand(const Band* b, RenderedBand* rb) {
  rb->height = b->height;
  // Counting pages, only a band that may grow needs its objects.
  if (counting_ && !b->stretch) return;
  for (const auto& o : b->objects()) renderObject(o.get(), rb);
  if (b->stretch)
    for (const RenderedItem& ri : rb->items) rb->height = std::max(rb->height, ri.item.rect.bottom());
  // A second pass, as the band's final height is known only now. If the band grew to 70, a
  // MaxHeight text at top 5 becomes 65 high.
  for (RenderedItem& ri : rb->items) {
    const Object* o = ri.obj;
    if (o && o->kind() == Object::Kind::Text && static_cast<const Text*>(o)->stretch == Text::Stretch::MaxHeight)
      ri.item.rect.setHeight(std::max(ri.item.rect.height(), rb->height - ri.item.rect.top()));
  }
}

// ------------------------------------------------------------------ placing

void Run::place(RenderedBand& rb, double y) {
  // When only counting, nothing is output; the callers still move y_ on, which is what causes the
  // page breaks.
  if (counting_) return;
  const double dx = page_->marginLeft * UnitsPerMm;
  const double dy = page_->marginTop * UnitsPerMm + y;
  for (RenderedItem& ri : rb.items) {
    PreparedItem& it = ri.item;
    it.rect.translate(dx, dy);
    if (it.kind == PreparedItem::Kind::Line) it.line.translate(dx, dy);
    current_->items.push_back(std::move(it));
  }
}

// Divides a rendered band at avail, measured from its top. Items above the break stay, items below
// it move up by avail, and only a text of several lines is cut in two.
void Run::split(const RenderedBand& rb, double avail, RenderedBand* first, RenderedBand* rest) {
  first->height = avail;
  rest->height = rb.height - avail;
  for (const RenderedItem& ri : rb.items) {
    const QRectF r = ri.item.rect;
    if (r.bottom() <= avail + 0.01) {
      first->items.push_back(ri);
      continue;
    }
    if (r.top() >= avail - 0.01) {
      RenderedItem moved = ri;
      moved.item.rect.translate(0, -avail);
      if (moved.item.kind == PreparedItem::Kind::Line) moved.item.line.translate(0, -avail);
      rest->items.push_back(std::move(moved));
      continue;
    }
    // Straddling the break: a text continues with the lines that do not fit.
    const int total = static_cast<int>(ri.lines.size());
    int fit = 0;
    if (ri.item.kind == PreparedItem::Kind::Text && ri.lineHeight > 0 && total > 1)
      fit = static_cast<int>((avail - r.top() - TextGapY) / ri.lineHeight);
    // With 62 units left below the gap and lines of 15, four lines stay. If none or all of the
    // lines would fit, the object moves whole instead.
    if (fit >= 1 && fit < total) {
      RenderedItem a = ri, b = ri;
      a.lines = ri.lines.mid(0, fit);
      a.item.text = a.lines.join(QLatin1Char('\n'));
      a.item.rect.setHeight(avail - r.top());
      a.item.clip = false;
      b.lines = ri.lines.mid(fit);
      b.item.text = b.lines.join(QLatin1Char('\n'));
      const double needed = b.lines.size() * ri.lineHeight + 2 * TextGapY;
      b.item.rect = QRectF(r.left(), 0, r.width(), std::max(needed, r.bottom() - avail));
      b.item.clip = false;
      first->items.push_back(std::move(a));
      rest->items.push_back(std::move(b));
    } else {
      RenderedItem moved = ri;
      // An object that cannot be cut starts at the top of the next page.
      moved.item.rect.moveTop(0);
      if (moved.item.kind == PreparedItem::Kind::Line) moved.item.line.translate(0, -r.top());
      rest->items.push_back(std::move(moved));
    }
  }
  // Moved objects may need more than the height left over: of a 120 band cut at 100, an object
  // from 70 to 110 makes the rest 40 high, not 20.
  for (const RenderedItem& ri : rest->items) rest->height = std::max(rest->height, ri.item.rect.bottom());
}

// Finds room for a rendered band, breaking pages as needed. Each turn of the loop places it, moves
// it whole to a new page, or places one part and goes on with the rest.
void Run::placeBand(RenderedBand rb, const Band* b) {
  for (int guard = 0; guard < 100000; ++guard) {
    const double avail = bottom_ - y_;
    if (rb.height <= avail + 0.01 || inPageBreak_) {
      place(rb, y_);
      y_ += rb.height;
      return;
    }
    const bool empty = pageEmpty();
    // A band that may not split is still split on an empty page, where another new page would give
    // it no more room.
    if (!empty && (!b->allowSplit || avail < 1)) {
      newPage();
      continue;
    }
    RenderedBand first, rest;
    split(rb, avail, &first, &rest);
    // split() leaves rb untouched, so the whole band can be tried again on the new page.
    if (first.items.empty()) {
      if (!empty) {
        newPage();
        continue;
      }
      // Nothing of it fits even on an empty page: it prints as far as it goes.
      place(rb, y_);
      // The page counts as full, so the next band with any height starts a new one.
      y_ = bottom_;
      return;
    }
    place(first, y_);
    y_ += avail;
    newPage();
    rb = std::move(rest);
  }
}

}  // namespace rpt
