#include "platform/grid/detail/CurrentRowLink.h"

#include <QAbstractProxyModel>
#include <QItemSelectionModel>

#include "platform/grid/CurrentRowModel.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"

CurrentRowLink::CurrentRowLink(GridView* view, GridRowModel* rows, QObject* parent)
    : QObject(parent), view_(view), rows_(rows) {
  // Grouping, expanding and ungrouping lay the rows out anew.
  connect(rows_, &QAbstractItemModel::modelReset, this, [this] { follow(); });
}

void CurrentRowLink::setModel(QAbstractItemModel* model, const std::function<void()>& attach) {
  if (model_) disconnect(model_, nullptr, this, nullptr);
  if (current_) disconnect(current_, nullptr, this, nullptr);
  model_ = model;
  current_ = nullptr;
  proxies_.clear();
  changing_ = 0;
  for (QAbstractItemModel* m = model; m;) {
    if (auto* c = qobject_cast<CurrentRowModel*>(m)) {
      current_ = c;
      break;
    }
    auto* p = qobject_cast<QAbstractProxyModel*>(m);
    if (!p) break;
    proxies_ << p;
    m = p->sourceModel();
  }
  if (!current_) {
    proxies_.clear();
    attach();
    return;
  }
  // Connected before the grid's rows hear of a change, so that the view's own moves while
  // the rows change (the selection's to a neighbour of a removed row) are known as such.
  auto begin = [this] { ++changing_; };
  connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
  connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, begin);
  connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
  attach();
  // ... and after the rows have taken the change in.
  auto end = [this] {
    if (changing_ > 0) --changing_;
  };
  connect(model, &QAbstractItemModel::rowsInserted, this, end);
  connect(model, &QAbstractItemModel::rowsRemoved, this, end);
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    if (changing_ > 0) --changing_;
    follow();  // a reset leaves the view on no row
  });
  connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
    if (changing_ > 0) --changing_;
    follow();
  });
  connect(current_, &CurrentRowModel::currentRowChanged, this, [this] { follow(); });
  follow();
}

int CurrentRowLink::toCurrent(int modelRow) const {
  if (modelRow < 0 || !model_) return -1;
  if (proxies_.isEmpty()) return modelRow;
  QModelIndex ix = model_->index(modelRow, 0);
  for (const auto& p : proxies_) {
    if (!p) return -1;
    ix = p->mapToSource(ix);
  }
  return ix.isValid() ? ix.row() : -1;
}

int CurrentRowLink::fromCurrent(int row) const {
  if (row < 0 || !current_) return -1;
  if (proxies_.isEmpty()) return row;
  QModelIndex ix = current_->index(row, 0);
  for (auto it = proxies_.crbegin(); it != proxies_.crend(); ++it) {
    if (!*it) return -1;
    ix = (*it)->mapFromSource(ix);
  }
  return ix.isValid() ? ix.row() : -1;
}

bool CurrentRowLink::apart() const {
  if (!current_) return false;
  const int m = fromCurrent(current_->currentRow());
  const int r = m >= 0 ? rows_->rowForSource(m) : -1;
  const QModelIndex cur = view_->currentIndex();
  QItemSelectionModel* sel = view_->selectionModel();
  if (r >= 0) return !cur.isValid() || cur.row() != r || !sel->isRowSelected(r, {});
  // No row to show: apart while a row is highlighted, or focused though the model has none.
  return sel->hasSelection() || (m < 0 && cur.isValid());
}

bool CurrentRowLink::viewMoved(int modelRow) {
  if (!current_) return true;
  if (changing_ > 0) return false;
  if (following_ || modelRow < 0) return true;
  const int row = toCurrent(modelRow);
  if (row < 0 || row == current_->currentRow()) return true;
  driving_ = true;
  current_->setCurrentRow(row);
  driving_ = false;
  // Refused (a pending edit that does not post), or the model went elsewhere: the view goes
  // back to the model's row once the event that moved it is over.
  if (!followQueued_ && current_ && current_->currentRow() != row) {
    followQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          followQueued_ = false;
          follow();
        },
        Qt::QueuedConnection);
  }
  return true;
}

void CurrentRowLink::follow() {
  if (!current_ || driving_ || changing_ > 0 || following_) return;
  const int m = fromCurrent(current_->currentRow());
  const int r = m >= 0 ? rows_->rowForSource(m) : -1;
  if (!apart()) {
    // The model has no row (an empty list) or one out of sight: the counters still hear it.
    if (r < 0) emit followed(m);
    return;
  }
  following_ = true;
  struct Done {
    bool& b;
    ~Done() { b = false; }
  } done{following_};
  const QModelIndex before = view_->currentIndex();
  if (r >= 0) {
    view_->goToRow(r);
    // Already focused there (the view's move to a removed row's neighbour): only the
    // highlight changed, and the listeners hear of it here.
    if (before.isValid() && before.row() == r) emit followed(m);
    return;
  }
  // No row, or one inside a collapsed group: nothing stays highlighted for the commands.
  view_->selectionModel()->clearSelection();
  if (m < 0) view_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  if (!before.isValid() || view_->currentIndex().isValid()) emit followed(m);
}
