/*
 * A popup list in which each item carries its column's field name and a check state. A change of
 * the check state, by mouse or by Space, ends in the list's itemChanged signal, which is passed on
 * as visibilityChanged. Filling the list raises the same signal, so a flag silences it meanwhile.
 */
#include "platform/grid/detail/ColumnChooser.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

ColumnChooser::ColumnChooser(QWidget* parent) : QWidget(parent, Qt::Popup) {
  setObjectName(QStringLiteral("columnChooser"));
  setWindowTitle(QStringLiteral("Kolon Seçici"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  lay->addWidget(new QLabel(QStringLiteral("Gösterilecek kolonlar"), this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("columnList"));
  // The list has the keyboard focus, so its keys are caught here before it handles them.
  list_->installEventFilter(this);
  lay->addWidget(list_);
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
    if (filling_) return;
    emit visibilityChanged(it->data(Qt::UserRole).toString(), it->checkState() == Qt::Checked);
  });
}

void ColumnChooser::setColumns(const QList<GridColumn>& columns) {
  filling_ = true;
  list_->clear();
  for (const GridColumn& c : columns) {
    auto* it = new QListWidgetItem(c.displayCaption(), list_);
    it->setData(Qt::UserRole, c.fieldName);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Sets the state after the item is in the list, which raises itemChanged; without filling_
    // each column would be announced as changed.
    it->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
  }
  if (list_->count() > 0) list_->setCurrentRow(0);
  filling_ = false;
}

bool ColumnChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      close();
      return true;
    }
    if (ke->key() == Qt::Key_Space && list_->currentItem()) {
      QListWidgetItem* it = list_->currentItem();
      // Raises itemChanged, so the keyboard takes the same path as a click. Returning true keeps
      // the list from toggling the item a second time.
      it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
