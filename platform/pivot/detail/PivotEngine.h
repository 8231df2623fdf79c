#pragma once
// The computed pivot: the row and column group trees of a row source under a layout and
// the aggregates of every data field at every pair of groups, grand totals and subtotals
// included, with the source rows behind each pair for drill-down.
//
// Results (value()) in Qt::EditRole form: counts and sums of integers as qint64; sums,
// averages, minima and maxima of decimals as decimal text in the SQL form ("1234.5",
// Para), exact; averages of integers as decimal text too, rounded to four
// decimals half away from zero; minima and maxima of other fields as the field's value
// (QDate, QDateTime, QTime, bool, QString). A pair of groups no row falls in has no value.
#include <QCollator>
#include <QHash>
#include <QList>
#include <QVariant>
#include <optional>

#include "platform/pivot/detail/PivotKey.h"
#include "platform/pivot/PivotLayout.h"

class PivotRowSource;

class PivotEngine {
 public:
  // A layout field resolved against the source.
  struct Field {
    QString name, caption;
    int source = -1;
    PivotFieldKind kind = PivotFieldKind::Text;
    PivotDateGroup group = PivotDateGroup::None;
    PivotAggregate aggregate = PivotAggregate::Sum;  // the effective one
    int decimals = -1;
  };
  // A group: node 0 of an axis is its root, the grand total.
  struct Node {
    int parent = -1;
    int level = -1;  // -1 for the root, else the index of its field on the axis
    int key = -1;    // the key of that field
    QList<int> children;  // in the order of their keys
  };

  PivotEngine();
  ~PivotEngine();

  // Raises EError when a sum leaves the exact range (about 922 trillion) or a numeric
  // field holds a value that is no number; the engine is then empty.
  void compute(const PivotRowSource& src, const PivotLayout& layout);
  void clear();

  // The row, column and data fields that took part (fields of the layout the source
  // does not have are left out).
  const QList<Field>& rowFields() const { return rowFields_; }
  const QList<Field>& columnFields() const { return columnFields_; }
  const QList<Field>& dataFields() const { return dataFields_; }
  const QList<Field>& axisFields(PivotArea axis) const { return axis == PivotArea::Column ? columnFields_ : rowFields_; }

  const QList<Node>& nodes(PivotArea axis) const { return axis == PivotArea::Column ? colNodes_ : rowNodes_; }
  const PivotKey& nodeKey(PivotArea axis, int node) const;
  // "Toplam" for the root.
  QString nodeText(PivotArea axis, int node) const;
  // The key texts from the top level down to the node; empty for the root.
  QStringList nodePath(PivotArea axis, int node) const;
  bool isWithin(PivotArea axis, int node, int ancestor) const;

  // The caption of a data field with its aggregate ("BORC", "BORC (Adet)").
  QString dataCaption(int d) const;
  // The kind of a data field's results.
  PivotFieldKind resultKind(int d) const;
  bool hasValue(int rowNode, int colNode, int d) const;
  QVariant value(int rowNode, int colNode, int d) const;
  // The value as shown ("1.234,56", "12", "08.03.2024"); empty without a value.
  QString text(int rowNode, int colNode, int d) const;
  // Numeric results in ten-thousandths (counts and integers scaled as well); for charts.
  std::optional<qint64> scaled(int rowNode, int colNode, int d) const;

  // Source rows (ascending) that pass the filters and fall in both groups.
  QList<int> sourceRows(int rowNode, int colNode) const;
  int rowsPassed() const { return rowsPassed_; }

  // Every value of a field in the source, as the field groups it, in order: key text and
  // display text. For the filter's value list.
  static QList<QPair<QString, QString>> fieldValues(const PivotRowSource& src, const PivotField& field);

 private:
  struct Acc {
    qint64 count = 0;
    qint64 sum = 0;
    PivotKey min, max;
  };
  struct Axis;
  void build(const PivotRowSource& src, const PivotLayout& layout);
  const Acc* acc(int rowNode, int colNode, int d) const;
  int compare(const PivotKey& a, const PivotKey& b) const;

  QCollator collator_;
  QList<Field> rowFields_, columnFields_, dataFields_;
  QList<QList<PivotKey>> rowKeys_, columnKeys_;  // per field, by key id
  QList<Node> rowNodes_, colNodes_;
  QHash<quint64, int> cellIndex_;  // (row node << 32 | column node) -> cell
  QList<Acc> cells_;               // cell * data fields + d
  QList<int> leafRow_, leafColumn_;  // per source row; -1 when filtered out
  int rowsPassed_ = 0;
};
