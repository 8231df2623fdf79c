/*
 * Holds the finished pages of a report and draws them with QPainter. fontIndex and addImage fill
 * the shared font and image lists, and the items refer to these by position, so the lists must not
 * be reordered while pages use them. To draw a page, a caller scales the painter with beginPage
 * and then calls paintPage, which sizes its fonts through qfont to cancel that scale out. pageText
 * reads the same items back as plain text.
 */
#include "platform/report/PreparedReport.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace rpt {

namespace {

// The four flags are single digits and need no separator between them: bold opaque black Arial at
// 10 points gives "Arial|10|1000|4278190080".
QString fontKey(const Font& f) {
  return QStringLiteral("%1|%2|%3%4%5%6|%7")
      .arg(f.family)
      .arg(f.size)
      .arg(int(f.bold))
      .arg(int(f.italic))
      .arg(int(f.underline))
      .arg(int(f.strikeOut))
      .arg(f.color.rgba());
}

Qt::Alignment alignment(const PreparedItem& it) {
  Qt::Alignment a;
  switch (it.hAlign) {
    case HAlign::Left:
    // Justified text is drawn flush left.
    case HAlign::Justify: a |= Qt::AlignLeft; break;
    case HAlign::Center: a |= Qt::AlignHCenter; break;
    case HAlign::Right: a |= Qt::AlignRight; break;
  }
  switch (it.vAlign) {
    case VAlign::Top: a |= Qt::AlignTop; break;
    case VAlign::Center: a |= Qt::AlignVCenter; break;
    case VAlign::Bottom: a |= Qt::AlignBottom; break;
  }
  return a;
}

void drawFrame(QPainter* p, const QRectF& r, const Frame& f) {
  if (!f.any()) return;
  QPen pen(f.color, f.width);
  // Flat caps end a side exactly at the corner. The pen stays on the painter afterwards, which is
  // why paintPage forgets its text pen after a frame.
  pen.setCapStyle(Qt::FlatCap);
  p->setPen(pen);
  if (f.top) p->drawLine(r.topLeft(), r.topRight());
  if (f.bottom) p->drawLine(r.bottomLeft(), r.bottomRight());
  if (f.left) p->drawLine(r.topLeft(), r.bottomLeft());
  if (f.right) p->drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

PreparedItem cellText(const QRectF& rect, const QString& s, int font, HAlign h, bool framed) {
  PreparedItem it;
  it.kind = PreparedItem::Kind::Text;
  it.rect = rect;
  it.text = s;
  it.font = font;
  it.hAlign = h;
  it.vAlign = VAlign::Center;
  if (framed) {
    it.frame.left = it.frame.top = it.frame.right = it.frame.bottom = true;
    it.frame.width = 0.5;
  }
  return it;
}

int PreparedReport::fontIndex(const Font& f) {
  const QString k = fontKey(f);
  // Equal fonts share one entry, so asking again for the same font returns the first position and
  // the list does not grow.
  auto it = fontIndex_.constFind(k);
  if (it != fontIndex_.constEnd()) return *it;
  fonts.push_back(f);
  const int i = static_cast<int>(fonts.size()) - 1;
  fontIndex_.insert(k, i);
  return i;
}

int PreparedReport::addImage(const QImage& img) {
  // Images are not compared: adding the same one twice stores two entries.
  images.push_back(img);
  return static_cast<int>(images.size()) - 1;
}

void PreparedReport::clear() {
  pages.clear();
  fonts.clear();
  images.clear();
  // The remembered positions point into fonts and have to go with it, or fontIndex would hand out
  // places in an emptied list. The title is kept.
  fontIndex_.clear();
}

QFont PreparedReport::qfont(const Font& f, double deviceDpi) {
  QFont q(f.family);
  // Undoes the scale of beginPage. At 600 dpi a 10 point font becomes 10 * 96 / 600 = 1.6 points,
  // and the painter's factor of 600 / 96 = 6.25 brings it back to 10.
  q.setPointSizeF(f.size * 96.0 / deviceDpi);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeOut);
  q.setHintingPreference(QFont::PreferNoHinting);
  return q;
}

QFont PreparedReport::measureFont(const Font& f) { return qfont(f, 96.0); }

void PreparedReport::beginPage(QPainter* p) {
  const double s = p->device()->logicalDpiX() / 96.0;
  const double sy = p->device()->logicalDpiY() / 96.0;
  // This multiplies onto the scale the painter already has, so calling it twice for the same page
  // would enlarge the page twice.
  p->scale(s, sy);
}

void PreparedReport::paintPage(int index, QPainter* p) const {
  if (index < 0 || index >= pageCount()) return;
  const PreparedPage& page = pages[index];
  const double dpi = p->device()->logicalDpiY();
  std::vector<QFont> qfonts;
  qfonts.reserve(fonts.size());
  // The fonts are built once for the page, in the order of fonts, so that an item's font number
  // serves for both lists.
  for (const Font& f : fonts) qfonts.push_back(qfont(f, dpi));
  p->save();
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setRenderHint(QPainter::TextAntialiasing, true);
  // Font and colour change only where they differ from the item before (most rows share them).
  int fontSet = -1;
  QColor penColor;
  bool textPen = false;
  for (const PreparedItem& it : page.items) {
    switch (it.kind) {
      case PreparedItem::Kind::Text: {
        if (it.fill.isValid()) p->fillRect(it.rect, it.fill);
        if (!it.text.isEmpty() && it.font >= 0) {
          const Font& f = fonts[it.font];
          if (it.font != fontSet) {
            p->setFont(qfonts[it.font]);
            fontSet = it.font;
          }
          if (!textPen || penColor != f.color) {
            p->setPen(f.color);
            penColor = f.color;
            textPen = true;
          }
          // The text keeps a gap to the edges, while the fill and the frame use the full
          // rectangle.
          const QRectF inner = it.rect.adjusted(TextGapX, TextGapY, -TextGapX, -TextGapY);
          if (it.clip) {
            p->save();
            p->setClipRect(it.rect.adjusted(0, 0, 0.5, 0.5));
          }
          if (it.lineHeight > 0) {
            // Lines at the places the engine measured, whatever the device's own spacing; a
            // text of one line (most of them) is drawn without being split.
            const bool one = !it.text.contains(QLatin1Char('\n'));
            const QStringList lines = one ? QStringList() : it.text.split(QLatin1Char('\n'));
            const double block = (one ? 1 : lines.size()) * it.lineHeight;
            double y = inner.top();
            // With an inner height of 40 and two lines of 15 the block is 30, so centred text
            // starts 5 below the inner top and bottom text 10 below it.
            if (it.vAlign == VAlign::Center) y += (inner.height() - block) / 2;
            else if (it.vAlign == VAlign::Bottom) y += inner.height() - block;
            // The vertical place is already in y, so lines are drawn from the top. TextDontClip
            // keeps glyphs taller than lineHeight whole.
            const int flags = int((alignment(it) & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextDontClip);
            if (one) p->drawText(QRectF(inner.left(), y, inner.width(), it.lineHeight), flags, it.text);
            for (const QString& line : lines) {
              // An empty line draws nothing but still moves y down, which keeps the blank lines of
              // the text.
              if (!line.isEmpty()) p->drawText(QRectF(inner.left(), y, inner.width(), it.lineHeight), flags, line);
              y += it.lineHeight;
            }
          } else {
            int flags = int(alignment(it));
            if (it.wordWrap) flags |= Qt::TextWordWrap;
            p->drawText(inner, flags, it.text);
          }
          if (it.clip) {
            p->restore();
            // restore puts back the state saved before clipping; forgetting font and pen makes the
            // next text set both afresh.
            fontSet = -1;
            textPen = false;
          }
        }
        if (it.frame.any()) {
          drawFrame(p, it.rect, it.frame);
          textPen = false;
        }
        break;
      }
      case PreparedItem::Kind::Line: {
        QPen pen(it.lineColor, it.lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->drawLine(it.line);
        textPen = false;
        break;
      }
      case PreparedItem::Kind::Picture:
        if (it.image >= 0 && it.image < static_cast<int>(images.size())) p->drawImage(it.rect, images[it.image]);
        if (it.frame.any()) {
          drawFrame(p, it.rect, it.frame);
          textPen = false;
        }
        break;
    }
  }
  p->restore();
}

QString PreparedReport::pageText(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  std::vector<const PreparedItem*> texts;
  for (const PreparedItem& it : pages[index].items)
    if (it.kind == PreparedItem::Kind::Text && !it.text.isEmpty()) texts.push_back(&it);
  std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem* a, const PreparedItem* b) {
    return a->rect.top() < b->rect.top();
  });
  QStringList lines;
  size_t i = 0;
  while (i < texts.size()) {
    // Tops are compared with the first item of the row, not with the neighbour: tops 0, 1.5 and 3
    // give the rows {0, 1.5} and {3}.
    const double top = texts[i]->rect.top();
    std::vector<const PreparedItem*> row;
    while (i < texts.size() && texts[i]->rect.top() - top <= 2) row.push_back(texts[i++]);
    std::stable_sort(row.begin(), row.end(),
                     [](const PreparedItem* a, const PreparedItem* b) { return a->rect.left() < b->rect.left(); });
    QStringList cells;
    // Line breaks inside an item become blanks, so that one row of items stays one line of the
    // result.
    for (const PreparedItem* it : row) cells << QString(it->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines << cells.join(QLatin1Char(' '));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace rpt
