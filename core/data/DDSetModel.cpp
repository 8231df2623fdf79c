/*
 * Qt's model calls are answered straight from the dataset behind ds_, and only the column-to-field
 * map columns_ is held here. Dataset signals are turned into the matching model notifications, so
 * views follow changes made elsewhere. Reads go from data() to cell(); edits go from setData()
 * through writableField() into the dataset's edit buffer. Because ds_ is a QPointer that can
 * become null, methods test it before use.
 */
#include "core/data/DDSetModel.h"

#include <QTimer>
#include <exception>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "platform/grid/GridColumn.h"
#include "platform/ui/ActionGuard.h"

DDSetModel::DDSetModel(TDDSet* dataSet, QObject* parent) : CurrentRowModel(parent), ds_(dataSet) {
  rebuildColumns();
  if (!ds_) return;
  // The reset comes in two halves: columns_ is rebuilt between begin and end, so a view never sees
  // new columns outside a reset.
  connect(ds_, &TDDSet::aboutToReset, this, [this] { beginResetModel(); });
  connect(ds_, &TDDSet::reset, this, [this] {
    rebuildColumns();
    endResetModel();
  });
  // Qt needs the begin call before the row count changes and the end call after it, hence one
  // handler for each half.
  connect(ds_, &TDDSet::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
  connect(ds_, &TDDSet::rowInserted, this, [this](int) { endInsertRows(); });
  connect(ds_, &TDDSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
  connect(ds_, &TDDSet::rowRemoved, this, [this](int) { endRemoveRows(); });
  connect(ds_, &TDDSet::rowChanged, this, [this](int row) {
    // With no columns the last column would come out as -1, giving an invalid index.
    if (row < 0 || row >= rowCount() || columns_.empty()) return;
    emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
  });
  connect(ds_, &TDDSet::currentChanged, this, [this] { emit currentRowChanged(currentRow()); });
  connect(ds_, &TDDSet::stateChanged, this, [this] {
    const int row = currentRow();
    // The vertical header carries the edit or insert mark of the current row, so a state change
    // repaints that one section.
    if (row >= 0 && !columns_.empty()) emit headerDataChanged(Qt::Vertical, row, row);
  });
  // Fields changed by hand after the last reset (visibility, labels) show at the next one;
  // a dataset that goes away leaves an empty model.
  connect(ds_, &QObject::destroyed, this, [this] {
    // ds_ is already null when destroyed is emitted, so rowCount() gives 0, but columnCount()
    // reads columns_ alone and needs it cleared.
    beginResetModel();
    columns_.clear();
    endResetModel();
  });
}

void DDSetModel::rebuildColumns() {
  columns_.clear();
  if (!ds_) return;
  // With fields 0, 1 and 2 and field 1 hidden, columns_ becomes {0, 2}, so column 1 shows field 2.
  for (int i = 0; i < ds_->FieldCount(); ++i)
    if (ds_->Fields(i)->Visible) columns_.push_back(i);
}

int DDSetModel::fieldIndex(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(column)] : -1;
}

// Searches columns_ backwards from field to column; a hidden field exists in the dataset but still
// gives -1.
int DDSetModel::columnOf(const QString& fieldName) const {
  if (!ds_) return -1;
  TField* f = ds_->FindField(fieldName);
  if (!f) return -1;
  for (size_t c = 0; c < columns_.size(); ++c)
    if (columns_[c] == f->Index()) return static_cast<int>(c);
  return -1;
}

int DDSetModel::currentRow() const { return ds_ ? ds_->CurrentRow() : -1; }

void DDSetModel::setCurrentRow(int row) {
  if (!ds_ || !ds_->Active() || row == currentRow()) return;
  // Record numbers start at 1, so row 0 is record 1.
  Guarded([&] { ds_->SetRecNo(row + 1); });
}

int DDSetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !ds_) return 0;
  return ds_->RecordCount();
}

int DDSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DDSetModel::data(const QModelIndex& index, int role) const {
  // A window the view paints may have to be read. A failed read paints empty cells and never
  // leaves the event loop's call; the user is told once, from the event loop, so blank rows
  // are never taken for data. A cell read again clears the failure.
  try {
    QVariant v = cell(index, role);
    readFailing_ = false;
    return v;
  } catch (const std::exception&) {
    if (!readFailing_) {
      readFailing_ = true;
      const std::exception_ptr error = std::current_exception();
      // The exception_ptr keeps the error alive after this handler ends. Passing the model as
      // context drops the call if the model is destroyed first.
      QTimer::singleShot(0, const_cast<DDSetModel*>(this), [error] { Guarded([error] { std::rethrow_exception(error); }); });
    }
    return {};
  }
}

QVariant DDSetModel::cell(const QModelIndex& index, int role) const {
  if (!ds_ || !index.isValid()) return {};
  const int fi = fieldIndex(index.column());
  // columns_ dates from the last rebuild, so its field index is checked against the present field
  // count.
  if (fi < 0 || fi >= ds_->FieldCount() || index.row() >= ds_->RecordCount()) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const QVariant v = ds_->RowValue(index.row(), fi);
      const TField* f = ds_->Fields(fi);
      // Null is tested before the type, so an empty boolean or date shows blank instead of being
      // converted.
      if (TField::VariantIsNull(v)) return QString();
      if (f->FieldType() == ftBoolean) return TField::ToBoolean(v) ? QStringLiteral("True") : QStringLiteral("False");
      if (IsDateTimeFieldType(f->FieldType())) return TField::ToDisplayText(TField::ToDateTime(v));
      return TField::ToDisplayText(v);
    }
    case Qt::EditRole:
    case ValueRole:
      return ds_->RowValue(index.row(), fi);
    case BookmarkRole:
      return QVariant::fromValue<qint64>(ds_->RowBookmark(index.row()));
    case Qt::TextAlignmentRole: {
      const TFieldType t = ds_->Fields(fi)->FieldType();
      if (IsNumericFieldType(t) && t != ftBoolean) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    }
    default:
      return {};
  }
}

bool DDSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!ds_ || !index.isValid() || (role != Qt::EditRole && role != ValueRole)) return false;
  const int fi = fieldIndex(index.column());
  if (fi < 0) return false;
  // Runs from the view's delegate inside the event loop: no exception may leave here.
  return Guarded([&] {
    TField* target = writableField(fi);
    if (!target) target = ds_->Fields(fi);  // refuses with the field's own message
    // The row must be current before Edit(), which copies the current row into the edit buffer.
    // Further cells of the same row skip the move, and Edit() returns at once when already
    // editing, so their values gather in one pending edit.
    if (index.row() != ds_->CurrentRow()) ds_->SetRecNo(index.row() + 1);
    ds_->Edit();
    target->SetValue(value);
  });
}

TField* DDSetModel::writableField(int fi) const {
  if (!ds_ || fi < 0 || fi >= ds_->FieldCount()) return nullptr;
  TField* f = ds_->Fields(fi);
  if (f->FieldKind == fkLookup && lookupKey_ && !f->ReadOnly) f = lookupKey_(*f);
  // The callback may return nullptr or a field of another dataset; an edit there would bypass this
  // dataset's row and state.
  if (!f || f->DataSet() != ds_.data()) return nullptr;
  return f->FieldKind == fkData ? f : nullptr;
}

QVariant DDSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The grid finds a column's field by its name; the title may be a display label.
  if (role == GridRoles::FieldNameRole && orientation == Qt::Horizontal && ds_) {
    const int fi = fieldIndex(section);
    return fi < 0 || fi >= ds_->FieldCount() ? QVariant() : QVariant(ds_->Fields(fi)->FieldName());
  }
  if (role != Qt::DisplayRole || !ds_) return {};
  if (orientation == Qt::Vertical) {
    // Only the current row can be in edit or insert state; other rows show their number from 1, so
    // section 4 reads 5.
    if (section == currentRow()) {
      if (ds_->state() == TDDSet::dsEdit) return QStringLiteral("I");
      if (ds_->state() == TDDSet::dsInsert) return QStringLiteral("*");
    }
    return section + 1;
  }
  const int fi = fieldIndex(section);
  if (fi < 0 || fi >= ds_->FieldCount()) return {};
  const TField* f = ds_->Fields(fi);
  return f->DisplayName();
}

Qt::ItemFlags DDSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags fl = CurrentRowModel::flags(index);
  if (!ds_ || !index.isValid()) return fl;
  const int fi = fieldIndex(index.column());
  if (fi < 0 || fi >= ds_->FieldCount()) return fl;
  const TField* f = writableField(fi);
  // For a lookup column f is the key field, so both fields must be free of ReadOnly. Joined
  // columns of another table are marked ReadOnly by the dataset and stay closed too.
  if (ds_->CanModify() && f && !f->ReadOnly) fl |= Qt::ItemIsEditable;
  return fl;
}
