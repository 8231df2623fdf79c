/*
 * Draws the bands of a design page as stacked strips and turns mouse actions into selection, moves
 * and field drops. Painting and hit testing share one vertical layout: a margin, then for each
 * band a caption, the band's height cut to whole pixels, and a gap of 4. One page unit is one
 * pixel, so mouse distances apply directly to object positions. A press selects and may start a
 * drag, moves write into the object, and the release reports the change. Hosts are told through
 * the callbacks, which may be left unset except where a drop needs one.
 */
#include "platform/report/detail/DesignCanvas.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "platform/report/Line.h"
#include "platform/report/Page.h"
#include "platform/report/PreparedReport.h"

namespace rpt {

namespace {
const char* kFieldMime = "application/x-gisemo-report-field";
constexpr int Margin = 10;
}  // namespace

DesignCanvas::DesignCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("canvas"));
  setAcceptDrops(true);
  setMouseTracking(false);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(200, 200, 200));
  setPalette(pal);
}

// The selection is cleared because its pointers belong to the previous page. This also ends a
// running drag, since mouseMoveEvent stops without an object.
void DesignCanvas::setPage(Page* p) {
  page_ = p;
  band_ = nullptr;
  object_ = nullptr;
  updateGeometry();
  adjustSize();
  update();
}

// Does not call onSelect; only a mouse press does. A host can therefore set the selection from its
// own lists without being called back.
void DesignCanvas::select(Band* b, Object* o) {
  band_ = b;
  object_ = o;
  update();
}

QSize DesignCanvas::sizeHint() const {
  if (!page_) return {400, 300};
  int h = Margin;
  // This sum must use the same caption, cut height and gap as bandTop and bandAt, or the last
  // bands would fall outside the widget.
  for (const auto& b : page_->bands()) h += CaptionHeight + static_cast<int>(b->height) + 4;
  return {static_cast<int>(page_->printableWidth()) + 2 * Margin, std::max(h + Margin, 200)};
}

// With a first band of height 40, the tops are 10 + 16 = 26 and 26 + 40 + 4 + 16 = 86. Gives -1
// for a band that is not on the page; a page must be set.
int DesignCanvas::bandTop(const Band* band) const {
  int y = Margin;
  for (const auto& b : page_->bands()) {
    y += CaptionHeight;
    if (b.get() == band) return y;
    y += static_cast<int>(b->height) + 4;
  }
  return -1;
}

Band* DesignCanvas::bandAt(const QPoint& p) const {
  if (!page_) return nullptr;
  int y = Margin;
  for (const auto& b : page_->bands()) {
    const int bottom = y + CaptionHeight + static_cast<int>(b->height) + 4;
    // The caption and the gap below count as part of the band. The bottom is exclusive, so a point
    // on a border belongs to the lower band only.
    if (p.y() >= y && p.y() < bottom) return b.get();
    y = bottom;
  }
  return nullptr;
}

void DesignCanvas::paintEvent(QPaintEvent*) {
  if (!page_) return;
  QPainter p(this);
  const double w = page_->printableWidth();
  for (const auto& bp : page_->bands()) {
    const Band* b = bp.get();
    const int top = bandTop(b);
    QRectF caption(Margin, top - CaptionHeight, w, CaptionHeight);
    p.fillRect(caption, b == band_ && !object_ ? QColor(255, 220, 150) : QColor(230, 230, 240));
    p.setPen(Qt::darkGray);
    p.setFont(QFont(QStringLiteral("Sans"), 7));
    QString label = b->name + QStringLiteral("  (") + bandKindName(b->kind());
    if (!b->dataSet.isEmpty()) label += QStringLiteral(": ") + b->dataSet;
    if (!b->condition.isEmpty()) label += QStringLiteral(": ") + b->condition;
    p.drawText(caption.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, label + QLatin1Char(')'));
    QRectF area(Margin, top, w, b->height);
    p.fillRect(area, Qt::white);
    p.setPen(QPen(QColor(180, 180, 180), 0, Qt::DotLine));
    p.drawRect(area);
    p.save();
    // Clipping keeps an object larger than its band from painting over its neighbours; the extra
    // pixel leaves room for the outline. restore() lifts the clip before the next caption.
    p.setClipRect(area.adjusted(-1, -1, 1, 1));
    for (const auto& op : b->objects()) {
      const Object* o = op.get();
      const QRectF r(Margin + o->left, top + o->top, o->width, o->height);
      if (o->kind() == Object::Kind::Text) {
        const Text* t = static_cast<const Text*>(o);
        if (t->fill.isValid()) p.fillRect(r, t->fill);
        p.setFont(PreparedReport::measureFont(t->font));
        p.setPen(t->font.color);
        const QString shown = t->dataField.isEmpty() ? t->text : QStringLiteral("[%1.\"%2\"]").arg(t->dataSet, t->dataField);
        Qt::Alignment a = t->hAlign == HAlign::Right ? Qt::AlignRight : t->hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        a |= t->vAlign == VAlign::Bottom ? Qt::AlignBottom : t->vAlign == VAlign::Center ? Qt::AlignVCenter : Qt::AlignTop;
        p.drawText(r.adjusted(TextGapX, TextGapY, -TextGapX, -TextGapY), int(a), shown);
        p.setPen(QPen(QColor(150, 150, 220), 0, Qt::DashLine));
        p.drawRect(r);
      } else if (o->kind() == Object::Kind::Line) {
        p.setPen(QPen(static_cast<const Line*>(o)->color, static_cast<const Line*>(o)->lineWidth));
        p.drawLine(r.topLeft(), r.topLeft() + QPointF(o->width, o->height));
      } else {
        p.setPen(QPen(Qt::darkGreen, 0, Qt::DashLine));
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, o->name);
      }
      if (o == object_) {
        p.setPen(QPen(Qt::red, 1.5));
        p.drawRect(r.adjusted(-1, -1, 1, 1));
      }
    }
    p.restore();
  }
}

void DesignCanvas::mousePressEvent(QMouseEvent* e) {
  Band* b = bandAt(e->pos());
  Object* hit = nullptr;
  if (b) {
    const int top = bandTop(b);
    // Objects are painted in list order, so searching from the back finds the topmost one under
    // the mouse.
    for (auto it = b->objects().rbegin(); it != b->objects().rend(); ++it) {
      const Object* o = it->get();
      // Sides shorter than 3 are widened for the test only, so that a line of zero height can
      // still be clicked.
      const QRectF r(Margin + o->left, top + o->top, std::max(o->width, 3.0), std::max(o->height, 3.0));
      if (r.contains(e->pos())) {
        hit = it->get();
        break;
      }
    }
  }
  select(b, hit);
  // The handler must leave the hit object alive, because its position is read below to start the
  // drag.
  if (onSelect) onSelect(b, hit);
  if (hit && e->button() == Qt::LeftButton) {
    dragging_ = true;
    dragStart_ = e->pos();
    objectStart_ = QPointF(hit->left, hit->top);
  }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ || !object_ || !band_) return;
  const QPoint d = e->pos() - dragStart_;
  // The position comes from the drag's start, not from the last move, so clamping loses no
  // distance. On a page 700 wide an object of 100 stops at 600; the inner max keeps the upper
  // limit from going below 0 for an object wider than the page.
  object_->left = std::clamp(objectStart_.x() + d.x(), 0.0, std::max(0.0, page_->printableWidth() - object_->width));
  object_->top = std::clamp(objectStart_.y() + d.y(), 0.0, std::max(0.0, band_->height - object_->height));
  update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent*) {
  // Reported once per drag, and only when the object ended somewhere else; a plain click changes
  // nothing.
  if (dragging_ && object_ && QPointF(object_->left, object_->top) != objectStart_ && onChanged) onChanged();
  dragging_ = false;
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasFormat(QLatin1String(kFieldMime))) e->acceptProposedAction();
}

void DesignCanvas::dropEvent(QDropEvent* e) {
  const QPoint pos = e->position().toPoint();
  Band* b = bandAt(pos);
  if (!b || !onDropField) return;
  const QString field = QString::fromUtf8(e->mimeData()->data(QLatin1String(kFieldMime)));
  // A drop on the caption lies above the band's top and would give a negative y, so it is placed
  // at 0.
  onDropField(b, std::max(0, pos.x() - Margin), std::max(0, pos.y() - bandTop(b)), field);
  e->acceptProposedAction();
}

}  // namespace rpt
