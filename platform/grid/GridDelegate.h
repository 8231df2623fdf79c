#pragma once
// In-place editors by column kind: text, numbers with a decimal comma, date and time
// edits, a list for lookup columns; check boxes toggle without an editor. Enter confirms,
// Escape cancels (Qt's delegate rules).
#include <QStyledItemDelegate>
#include <functional>

#include "platform/grid/GridColumn.h"

class GridRowModel;

class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using LookupItems = std::function<QList<QPair<QVariant, QString>>(const QString& field)>;
  GridDelegate(GridRowModel* rows, QObject* parent = nullptr);
  void setLookupItems(LookupItems fn) { lookup_ = std::move(fn); }
  // Per-row painting: called with each cell's style option and its model row (not for
  // group rows), after the default settings.
  using RowStyle = std::function<void(QStyleOptionViewItem& option, int modelRow)>;
  void setRowStyle(RowStyle fn) { rowStyle_ = std::move(fn); }
  // The style option a cell is painted with.
  QStyleOptionViewItem styleOption(const QModelIndex& index) const;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  // Enter stores the typed value at once, before the key goes on (Qt would store it later,
  // from the event loop).
  bool eventFilter(QObject* object, QEvent* event) override;
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  const GridColumn* columnOf(const QModelIndex& index) const;
  GridRowModel* rows_;
  LookupItems lookup_;
  RowStyle rowStyle_;
};
