/*
 * Draws a strip of bold summary texts beneath a table view, each right-aligned under its column.
 * setTexts stores texts and tips by logical column; paintEvent and the tooltip branch of event
 * both ask cellRect for the place. No positions are kept: the header and scroll bar signals just
 * trigger a repaint, which reads the geometry anew.
 */
#include "platform/grid/GridFooter.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

GridFooter::GridFooter(QTableView* view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName(QStringLiteral("gridFooter"));
  auto* h = view->horizontalHeader();
  connect(h, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
  connect(h, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
  connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void GridFooter::setTexts(const QHash<int, QString>& texts, const QHash<int, QString>& tips) {
  texts_ = texts;
  tips_ = tips;
  update();
}

QSize GridFooter::sizeHint() const { return {100, fontMetrics().height() + 8}; }

QRect GridFooter::cellRect(int logical) const {
  const QHeaderView* h = view_->horizontalHeader();
  // Left edge of the view's viewport in footer coordinates; mapTo needs parentWidget() to be an
  // ancestor of the view. With the viewport at 40 in the parent and the footer at 10, x0 is 30,
  // and a section scrolled to -15 starts at 15.
  const int x0 = view_->mapTo(parentWidget(), view_->viewport()->geometry().topLeft()).x() - x();
  return QRect(x0 + h->sectionViewportPosition(logical), 0, h->sectionSize(logical), height());
}

void GridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().button());
  p.setPen(palette().mid().color());
  p.drawLine(rect().topLeft(), rect().topRight());
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  p.setPen(palette().buttonText().color());
  const QHeaderView* h = view_->horizontalHeader();
  for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) {
    if (h->isSectionHidden(it.key())) continue;
    const QRect r = cellRect(it.key()).adjusted(3, 1, -4, -1);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, p.fontMetrics().elidedText(it.value(), Qt::ElideLeft, r.width()));
  }
}

bool GridFooter::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    for (auto it = tips_.cbegin(); it != tips_.cend(); ++it) {
      // A hidden section has size 0, so its rectangle contains no point.
      if (cellRect(it.key()).contains(he->pos())) {
        QToolTip::showText(he->globalPos(), it.value() + QStringLiteral(": ") + texts_.value(it.key()), this);
        return true;
      }
    }
    QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}
