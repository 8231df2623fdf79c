/*
 * Lets a drag hover only where TfrmTree::CanDrop agrees, hands the drop to OnDropOn instead of
 * moving nodes itself, and builds the look shared by the nodes.
 */
#include "reporttool/tree/ReportTreeWidget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QStyle>

#include "platform/ui/ActionGuard.h"
#include "reporttool/tree/FrameTree.h"

ReportTreeWidget::ReportTreeWidget(QWidget* parent) : QTreeWidget(parent) {}

void ReportTreeWidget::dragMoveEvent(QDragMoveEvent* e) {
  QTreeWidgetItem* target = itemAt(e->position().toPoint());
  // The source test refuses drags begun in another widget.
  if (e->source() == this && TfrmTree::CanDrop(currentItem(), target))
    e->acceptProposedAction();
  else
    e->ignore();
}

void ReportTreeWidget::dropEvent(QDropEvent* e) {
  QTreeWidgetItem* target = itemAt(e->position().toPoint());
  // The move is ours: the widget's own would take the node out of the written order.
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  // target is null when the drop hits no node, so the handler must expect that.
  if (OnDropOn) Guarded([&] { OnDropOn(target); });
}

const ReportTreeWidget::TNodeLook& ReportTreeWidget::NodeLook() {
  // Built at the first call and kept, with the style and font in use at that moment.
  if (!look_) {
    look_ = std::make_unique<TNodeLook>();
    look_->report = style()->standardIcon(QStyle::SP_FileIcon);
    look_->category = style()->standardIcon(QStyle::SP_DirIcon);
    look_->bold = font();
    look_->bold.setBold(true);
  }
  return *look_;
}
