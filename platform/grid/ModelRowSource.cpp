/*
 * A forward cursor over model rows that stands before the first row until next is called, so next
 * must return true before value is read. It walks either the whole model, fetching further rows
 * when it reaches the end of the loaded ones, or the given ranges in their order. A model
 * destroyed meanwhile ends the walk.
 */
#include "platform/grid/ModelRowSource.h"

ModelRowSource::ModelRowSource(QAbstractItemModel* model, QList<int> columns, QList<GridColumnKind> kinds)
    : model_(model), columns_(std::move(columns)), kinds_(std::move(kinds)), all_(true) {}

ModelRowSource::ModelRowSource(QAbstractItemModel* model, QList<int> columns, QList<GridColumnKind> kinds,
                               QList<QPair<int, int>> ranges)
    : model_(model), columns_(std::move(columns)), kinds_(std::move(kinds)), all_(false), ranges_(std::move(ranges)) {}

qint64 ModelRowSource::count() const {
  if (!model_) return 0;
  // While the model can still fetch, the total is unknown and reported as -1.
  if (all_) return model_->canFetchMore({}) ? -1 : model_->rowCount();
  qint64 n = 0;
  // Both ends belong to the range: 3 to 5 counts 3 rows.
  for (const auto& r : ranges_) n += r.second - r.first + 1;
  return n;
}

bool ModelRowSource::next() {
  if (!model_) return false;
  if (all_) {
    ++row_;
    while (row_ >= model_->rowCount() && model_->canFetchMore({})) {
      const int before = model_->rowCount();
      model_->fetchMore({});
      // A fetch that added no row would otherwise repeat forever.
      if (model_->rowCount() == before) break;
    }
    return row_ < model_->rowCount();
  }
  if (row_ < 0) {
    if (ranges_.isEmpty()) return false;
    range_ = 0;
    row_ = ranges_[0].first;
    return true;
  }
  if (row_ < ranges_[range_].second) {
    ++row_;
    return true;
  }
  if (++range_ >= ranges_.size()) return false;
  row_ = ranges_[range_].first;
  return true;
}

QVariant ModelRowSource::value(int i) const {
  if (!model_ || i < 0 || i >= columns_.size() || columns_[i] < 0) return {};
  const QModelIndex idx = model_->index(row_, columns_[i]);
  if (kinds_.value(i) == GridColumnKind::Lookup) return model_->data(idx, Qt::DisplayRole);
  const QVariant v = model_->data(idx, Qt::EditRole);
  return v.isValid() ? v : model_->data(idx, Qt::DisplayRole);
}
