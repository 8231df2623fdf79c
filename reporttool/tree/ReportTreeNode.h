#pragma once
// A node of the report tree and the value positions it holds.
#include <QTreeWidgetItem>
#include <QVariant>

// Value positions of a tree node (only the title is shown).
enum TTreeColumn {
  TTreePARENTID = 0,
  TTreeREPORTID = 1,
  TTreeTITLE = 2,
  TTreeIMGINDEX = 3,
  TTreeORDERNO = 4,
  TTreeORDERNO2 = 5,
  TTreeREPORTTYPE = 6,
  TTreeGUID = 7,
  TTreeMASTERGUID = 8,
};

// A node: its nine values kept as read (a text when asked for), the title shown with the
// icon and font of its kind. A load makes thousands of nodes; display data of nine columns
// each would cost most of the load.
class TReportTreeNode : public QTreeWidgetItem {
 public:
  TReportTreeNode();
  QVariant values[9];  // by TTreeColumn; NULL: invalid
  QVariant data(int column, int role) const override;
  void setData(int column, int role, const QVariant& value) override;
};
