#pragma once
// The filter box's editor: the criteria tree with the controls of the chosen node.
// Keyboard: Insert adds a condition, Ctrl+Insert a group, Ctrl+Delete removes the node,
// Enter applies, Escape cancels; Tab walks the controls, letters pick in the lists.
#include <QWidget>

#include "platform/grid/FilterCriteria.h"
#include "platform/grid/GridColumn.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class FilterBuilder : public QWidget {
  Q_OBJECT
 public:
  explicit FilterBuilder(QWidget* parent = nullptr);

  void setColumns(const QList<GridColumn>& columns);
  // The tree to edit; a condition at the root is put into an AND group.
  void setCriteria(const FilterCriteria& criteria);
  // The tree as edited (incomplete conditions included).
  FilterCriteria criteria() const;
  // Field of the conditions Insert adds (the grid's current column).
  void setDefaultField(const QString& field) { defaultField_ = field; }
  void focusTree();

  QTreeWidget* tree() const { return tree_; }
  QComboBox* fieldBox() const { return fieldBox_; }
  QComboBox* operatorBox() const { return opBox_; }
  QComboBox* joinBox() const { return joinBox_; }
  QCheckBox* notBox() const { return notBox_; }
  QLineEdit* valueEdit(int i) const { return i == 0 ? value1_ : value2_; }

  void addCondition();
  void addGroup();
  void removeCurrent();

 signals:
  void applied(const FilterCriteria& criteria);
  void cancelled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidgetItem* newItem(const FilterCriteria& node, QTreeWidgetItem* parent, int at);
  FilterCriteria readItem(const QTreeWidgetItem* item) const;
  void refreshText(QTreeWidgetItem* item);
  void loadControls();
  void storeControls();
  void updateValueEdits();
  const GridColumn* columnFor(const QString& field) const;
  QTreeWidgetItem* insertNode(const FilterCriteria& node);
  void watch(QWidget* w);

  QList<GridColumn> columns_;
  QString defaultField_;
  QTreeWidget* tree_;
  QStackedWidget* pages_;
  QComboBox* joinBox_;
  QCheckBox* notBox_;
  QComboBox* fieldBox_;
  QComboBox* opBox_;
  QLineEdit* value1_;
  QLabel* andLabel_;
  QLineEdit* value2_;
  bool loading_ = false;
};
