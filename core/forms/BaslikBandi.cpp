#include "core/forms/BaslikBandi.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int kGap = 4;  // between the caption and a button
}

TBaslikBandi::TBaslikBandi(QWidget* parent) : QLabel(parent) {}

QRect TBaslikBandi::BaslikAlani() const {
  const QRect c = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  int reserve = 0;
  for (const QObject* o : children()) {
    const auto* w = qobject_cast<const QWidget*>(o);
    if (!w || w->isWindow() || !w->isVisibleTo(this)) continue;
    const QRect g = w->geometry();
    if (g.right() < c.left() || g.left() > c.right()) continue;
    // A button on the right takes the band from its left edge on; one on the left up to
    // its right edge.
    if (g.center().x() >= c.center().x()) reserve = qMax(reserve, c.right() - g.left() + 1 + kGap);
    else reserve = qMax(reserve, g.right() - c.left() + 1 + kGap);
  }
  QRect r = c.adjusted(reserve, 0, -reserve, 0);
  if (r.width() < 0) r.setWidth(0);
  return r;
}

QString TBaslikBandi::GorunenBaslik() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, BaslikAlani().width());
}

QSize TBaslikBandi::minimumSizeHint() const {
  // A long caption is cut short, it never widens the dialog.
  QSize s = QLabel::minimumSizeHint();
  int buttons = 0;
  for (const QObject* o : children())
    if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isWindow() && !w->isHidden())
      buttons += w->sizeHint().width() + kGap;
  s.setWidth(2 * buttons + fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * margin());
  return s;
}

void TBaslikBandi::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter p(this);
  style()->drawItemText(&p, BaslikAlani(), int(alignment()), palette(), isEnabled(), GorunenBaslik(),
                        foregroundRole());
}
