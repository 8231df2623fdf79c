/*
 * Answers the view from the values array instead of the base class's item data. data() makes text
 * of a value when asked and derives icon, font and image index from the node's kind, using the
 * look shared through the widget. setData() writes the array before the base class signals the
 * change, so a handler already reads the new value.
 */
#include "reporttool/tree/ReportTreeNode.h"

#include "core/data/Field.h"
#include "reporttool/tree/FrameTree.h"
#include "reporttool/tree/ReportTreeWidget.h"

TReportTreeNode::TReportTreeNode() : QTreeWidgetItem(UserType) {
  setFlags(flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}

QVariant TReportTreeNode::data(int column, int role) const {
  if (column < 0 || column >= 9) return QTreeWidgetItem::data(column, role);
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    const QVariant& v = values[column];
    return v.typeId() == QMetaType::QString ? v : QVariant(TField::ToText(v));
  }
  if (column != TTreeTITLE || (role != Qt::DecorationRole && role != Qt::FontRole && role != Qt::UserRole))
    return QTreeWidgetItem::data(column, role);
  QVariant own = QTreeWidgetItem::data(column, role);
  // An icon, font or image index set on the node itself wins over that of its kind.
  if (own.isValid()) return own;
  const bool report = TfrmTree::isReport(this);
  if (role == Qt::UserRole) return report ? 1 : 0;  // the image index
  auto* tree = qobject_cast<ReportTreeWidget*>(treeWidget());
  if (!tree) return {};
  if (role == Qt::DecorationRole) return report ? tree->NodeLook().report : tree->NodeLook().category;
  return report ? QVariant() : QVariant(tree->NodeLook().bold);
}

void TReportTreeNode::setData(int column, int role, const QVariant& value) {
  if (column >= 0 && column < 9 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
    // Compared with the text data() gives; an equal text ends here and raises no itemChanged.
    if (data(column, role) == value) return;
    values[column] = value;
  }
  // The widget's own setData as well: it tells the view and raises itemChanged (a write
  // after the load, so the load itself keeps no second copy).
  QTreeWidgetItem::setData(column, role, value);
}
