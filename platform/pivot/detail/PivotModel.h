#pragma once
// The pivot of a row source as a table model: the whole arrangement of PivotGrid, header
// rows and columns included, with merged header cells as spans. It owns the layout and
// the engine; every change of the layout goes through it, so the view, the field chooser
// and the chart stay in step (pivotChanged()).
//
// Display role: the text as shown (expandable groups carry a ⊟/⊞ mark); edit role: the
// value (PivotEngine::value for values, the text for headers).
#include <QAbstractTableModel>
#include <memory>

#include "platform/pivot/detail/PivotEngine.h"
#include "platform/pivot/PivotGrid.h"
#include "platform/pivot/PivotLayout.h"

class PivotModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Roles {
    CellTypeRole = Qt::UserRole + 1,  // PivotGrid::CellType as int
    TotalRole,                        // PivotGrid::Total as int
    ExpandableRole,
    ExpandedRole,
    KindRole,    // PivotFieldKind of a value, as int; in headerData of PivotFlatModel too
    ScaledRole,  // numeric values in ten-thousandths (qint64)
  };

  explicit PivotModel(QObject* parent = nullptr);
  ~PivotModel() override;

  // The rows; not owned, and they must outlive their use here (setSource(nullptr) before
  // they go). The layout gains a hidden field for each new source field.
  void setSource(const PivotRowSource* src);
  const PivotRowSource* source() const { return src_; }

  const PivotLayout& layout() const { return layout_; }
  void setLayout(const PivotLayout& layout);
  const PivotEngine& engine() const { return engine_; }
  const PivotGrid& grid() const { return grid_; }

  // Computes the pivot again (after the source's rows changed). A sum beyond the exact
  // range raises EError and leaves the pivot empty.
  void refresh();

  // Layout changes; each recomputes what it needs.
  void moveField(const QString& name, PivotArea area, int index = -1);
  void setAggregate(const QString& name, PivotAggregate aggregate);
  void setDateGroup(const QString& name, PivotDateGroup group);
  void setFilter(const QString& name, const PivotFilter& filter);
  void setRowTotals(bool on);
  void setColumnTotals(bool on);
  void setGrandTotals(bool rows, bool columns);

  // Expansion of the group a header cell shows; false when the cell is no such group.
  bool isExpandable(const QModelIndex& index) const;
  bool setExpanded(const QModelIndex& index, bool expanded);
  bool toggleExpanded(const QModelIndex& index);
  void expandAll(PivotArea axis);
  void collapseAll(PivotArea axis);

  // Source rows behind a value or a header cell (ascending); empty elsewhere.
  QList<int> sourceRows(const QModelIndex& index) const;
  // The kind of a layout field in the source; Text when the source lacks it.
  PivotFieldKind fieldKind(const QString& name) const;
  bool hasSourceField(const QString& name) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QSize span(const QModelIndex& index) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // After every recomputation or rearrangement (the model was reset).
  void pivotChanged();

 private:
  void recompute();
  void rearrange();

  const PivotRowSource* src_ = nullptr;
  PivotLayout layout_;
  PivotEngine engine_;
  PivotGrid grid_;
};
