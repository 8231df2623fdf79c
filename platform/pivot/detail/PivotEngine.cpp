/*
 * Groups the rows of a source into a row tree and a column tree and adds each passing row to the
 * cell of every pair of groups it falls in. build() resolves the fields, applies the filters,
 * replaces keys by small ids, grows both trees and then accumulates; that order matters, as the
 * trees take filtered rows only and the cells are addressed by tree nodes. value() and text() find
 * a pair through cellIndex_, while sourceRows() goes by the leaf noted for each row. The readers
 * answer from the last compute().
 */
#include "platform/pivot/detail/PivotEngine.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>

#include "platform/decimal/Para.h"
#include "platform/os/DeskLocale.h"
#include "platform/pivot/PivotRowSource.h"
#include "platform/ui/Errors.h"

namespace {
// The source index stays -1 for a field the source lacks, and the callers have to test for it. The
// date group is kept for temporal kinds only, and the aggregate becomes the one that is in effect
// for the kind.
PivotEngine::Field resolve(const PivotRowSource& src, const PivotField& f) {
  PivotEngine::Field r;
  r.name = f.name;
  r.source = src.fieldIndex(f.sourceField);
  if (r.source < 0) return r;
  r.kind = src.fieldKind(r.source);
  r.caption = f.caption.isEmpty() ? src.fieldCaption(r.source) : f.caption;
  r.group = Pivot::isTemporal(r.kind) ? f.dateGroup : PivotDateGroup::None;
  r.aggregate = Pivot::effectiveAggregate(f.aggregate, r.kind);
  r.decimals = f.decimals;
  return r;
}

QList<PivotEngine::Field> resolveArea(const PivotRowSource& src, const PivotLayout& layout, PivotArea area) {
  QList<PivotEngine::Field> out;
  for (const QString& name : layout.fieldsIn(area))
    if (const PivotField* f = layout.field(name)) {
      PivotEngine::Field r = resolve(src, *f);
      if (r.source >= 0) out.append(r);
    }
  return out;
}

// Keys of one field for every row, interned: ids per row and the distinct keys.
struct Interned {
  QList<int> ids;
  QList<PivotKey> keys;
};

// Ids follow first appearance: the keys B, A, B give the ids 0, 1, 0 and the list B, A. Filtering
// and ranking then work on distinct keys instead of rows, and groups are told apart by comparing
// ints.
Interned intern(const PivotRowSource& src, const PivotEngine::Field& f, int rows) {
  Interned out;
  out.ids.resize(rows);
  QHash<PivotKey, int> seen;
  for (int r = 0; r < rows; ++r) {
    PivotKey k = PivotKey::of(src, r, f.source, f.kind, f.group);
    auto it = seen.constFind(k);
    if (it == seen.constEnd()) {
      it = seen.insert(k, int(out.keys.size()));
      out.keys.append(std::move(k));
    }
    out.ids[r] = it.value();
  }
  return out;
}

// Packs two ints into one hash key, the first in the high half: (1, 2) gives 4294967298. The casts
// through quint32 keep a negative b from spilling its sign bits into the high half. Serves both
// (node, key id) in the trees and (row node, column node) for the cells.
quint64 pairKey(int a, int b) { return (quint64(quint32(a)) << 32) | quint32(b); }

QVariant keyValue(const PivotKey& k, PivotFieldKind kind) {
  if (k.type == PivotKey::Null) return {};
  if (k.type == PivotKey::Text) return k.s;
  switch (kind) {
    case PivotFieldKind::Decimal: return Para::fromRaw(k.n).toSql();
    case PivotFieldKind::Date: return QDate::fromJulianDay(k.n);
    // The number is read as UTC milliseconds, but the date and time are handed out without that
    // zone, so the clock time stays as stored instead of being shifted to local time.
    case PivotFieldKind::DateTime: {
      const QDateTime utc = QDateTime::fromMSecsSinceEpoch(k.n, QTimeZone::utc());
      return QDateTime(utc.date(), utc.time());
    }
    case PivotFieldKind::Time: return QTime::fromMSecsSinceStartOfDay(int(k.n));
    case PivotFieldKind::Bool: return k.n != 0;
    case PivotFieldKind::Text:
    case PivotFieldKind::Integer: break;
  }
  return qlonglong(k.n);
}
}  // namespace

PivotEngine::PivotEngine() : collator_(QLocale(QLocale::Turkish, QLocale::Turkey)) {
  rowNodes_.append(Node{});
  colNodes_.append(Node{});
}

PivotEngine::~PivotEngine() = default;

void PivotEngine::clear() {
  rowFields_.clear();
  columnFields_.clear();
  dataFields_.clear();
  rowKeys_.clear();
  columnKeys_.clear();
  // Both trees keep their root, so node 0 can be read on an empty engine too.
  rowNodes_ = {Node{}};
  colNodes_ = {Node{}};
  cellIndex_.clear();
  cells_.clear();
  leafRow_.clear();
  leafColumn_.clear();
  rowsPassed_ = 0;
}

// Total order of keys: by type first, then by number or by the Turkish collation. Texts the
// collator holds equal are told apart by plain string comparison, so different texts never tie and
// their order does not depend on the sort.
int PivotEngine::compare(const PivotKey& a, const PivotKey& b) const {
  if (a.type != b.type) return a.type < b.type ? -1 : 1;
  if (a.type == PivotKey::Number) return a.n < b.n ? -1 : a.n > b.n ? 1 : 0;
  if (a.type == PivotKey::Null) return 0;
  const int c = collator_.compare(a.s, b.s);
  return c != 0 ? c : QString::compare(a.s, b.s);
}

// One axis while it is built: the fields' interned keys, the key ranks and the tree.
struct PivotEngine::Axis {
  QList<Interned> keys;
  QList<QList<int>> rank;  // per field: key id -> position in order
  QList<Node>* nodes;
  QHash<quint64, int> child;

  // Walks from the root down one level per field, adding the groups that do not exist yet, and
  // returns the deepest one. Without fields on the axis the row lands on the root itself. The
  // lookup goes by (parent, key), so the same month under two years makes two nodes.
  int leaf(int row) {
    int node = 0;
    for (int level = 0; level < keys.size(); ++level) {
      const int key = keys[level].ids[row];
      const quint64 pk = pairKey(node, key);
      auto it = child.constFind(pk);
      if (it == child.constEnd()) {
        Node n;
        n.parent = node;
        n.level = level;
        n.key = key;
        // Appending can move the nodes in memory, so they refer to one another by index and the
        // parent is looked up again afterwards.
        nodes->append(n);
        const int id = int(nodes->size()) - 1;
        (*nodes)[node].children.append(id);
        it = child.insert(pk, id);
      }
      node = it.value();
    }
    return node;
  }

  void sortChildren() {
    for (Node& n : *nodes) {
      if (n.children.isEmpty()) continue;
      // Children belong to the field one level below their parent; the root has level -1, so its
      // children are ranked by field 0.
      const QList<int>& r = rank[n.level + 1];
      std::sort(n.children.begin(), n.children.end(),
                [&](int a, int b) { return r[(*nodes)[a].key] < r[(*nodes)[b].key]; });
    }
  }
};

void PivotEngine::compute(const PivotRowSource& src, const PivotLayout& layout) {
  try {
    build(src, layout);
  } catch (...) {
    // A failed build leaves half-filled trees and cells behind, so they are dropped before the
    // error goes on to the caller.
    clear();
    throw;
  }
}

void PivotEngine::build(const PivotRowSource& src, const PivotLayout& layout) {
  clear();
  rowFields_ = resolveArea(src, layout, PivotArea::Row);
  columnFields_ = resolveArea(src, layout, PivotArea::Column);
  dataFields_ = resolveArea(src, layout, PivotArea::Data);
  const int rows = src.rowCount();

  // Filters of the fields that stand in the row, column and filter areas.
  QList<bool> passes(rows, true);
  for (PivotArea a : {PivotArea::Row, PivotArea::Column, PivotArea::Filter})
    for (const QString& name : layout.fieldsIn(a)) {
      const PivotField* lf = layout.field(name);
      if (!lf || !lf->filter.isActive()) continue;
      const Field f = resolve(src, *lf);
      if (f.source < 0) continue;
      // The filter is asked once per distinct key and the answer spread over the rows by id. A row
      // has to pass each active filter; one refusal is enough to drop it.
      const Interned in = intern(src, f, rows);
      QList<bool> keyPasses;
      for (const PivotKey& k : in.keys) keyPasses.append(lf->filter.passes(k.keyText(f.kind, f.group)));
      for (int r = 0; r < rows; ++r)
        if (!keyPasses[in.ids[r]]) passes[r] = false;
    }

  auto buildAxis = [&](const QList<Field>& fields, QList<QList<PivotKey>>& keysOut, QList<Node>& nodes,
                       QList<int>& leaves) {
    Axis axis;
    axis.nodes = &nodes;
    for (const Field& f : fields) {
      axis.keys.append(intern(src, f, rows));
      const QList<PivotKey>& keys = axis.keys.last().keys;
      // order lists key ids by position, rank is its inverse. Keys met as C, A, B give order 1, 2,
      // 0 and rank 2, 0, 1, so siblings can be sorted by ints without comparing texts again.
      QList<int> order(keys.size());
      for (int i = 0; i < order.size(); ++i) order[i] = i;
      std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(keys[a], keys[b]) < 0; });
      QList<int> rank(keys.size());
      for (int i = 0; i < order.size(); ++i) rank[order[i]] = i;
      axis.rank.append(rank);
      keysOut.append(keys);
    }
    // Filtered rows keep -1, and since they never reach leaf(), a group that has only such rows
    // does not appear in the tree.
    leaves.fill(-1, rows);
    for (int r = 0; r < rows; ++r)
      if (passes[r]) leaves[r] = axis.leaf(r);
    axis.sortChildren();
  };
  buildAxis(rowFields_, rowKeys_, rowNodes_, leafRow_);
  buildAxis(columnFields_, columnKeys_, colNodes_, leafColumn_);

  const int d = int(dataFields_.size());
  QList<int> rowChain, colChain;
  QList<PivotKey> values(d);
  for (int r = 0; r < rows; ++r) {
    if (!passes[r]) continue;
    ++rowsPassed_;
    rowChain.clear();
    // The chain runs from the leaf up to and including the root, whose parent is -1. A row under
    // two row fields and one column field has chains of 3 and 2 nodes and so feeds 6 cells,
    // subtotals and grand total among them.
    for (int n = leafRow_[r]; n >= 0; n = rowNodes_[n].parent) rowChain.append(n);
    colChain.clear();
    for (int n = leafColumn_[r]; n >= 0; n = colNodes_[n].parent) colChain.append(n);
    for (int i = 0; i < d; ++i)
      values[i] = PivotKey::of(src, r, dataFields_[i].source, dataFields_[i].kind, PivotDateGroup::None);
    for (int rn : rowChain)
      for (int cn : colChain) {
        const quint64 pk = pairKey(rn, cn);
        auto it = cellIndex_.constFind(pk);
        if (it == cellIndex_.constEnd()) {
          // A cell takes d neighbouring slots: with two data fields and 6 slots in use, the new
          // cell is number 3 and gets slots 6 and 7. Without data fields it still takes one slot,
          // which also avoids dividing by zero.
          it = cellIndex_.insert(pk, int(cells_.size() / qMax(d, 1)));
          cells_.resize(cells_.size() + qMax(d, 1));
        }
        // Taken only after the resize above, which may move the slots.
        Acc* a = cells_.data() + qsizetype(it.value()) * qMax(d, 1);
        for (int i = 0; i < d; ++i) {
          const PivotKey& v = values[i];
          // Nulls count for nothing here: they are left out of count, sum, minimum and maximum,
          // and so of the average's divisor.
          if (v.type == PivotKey::Null) continue;
          ++a[i].count;
          if (Pivot::isNumeric(dataFields_[i].kind)) {
            const auto sum = Para::checkedSum(Para::fromRaw(a[i].sum), Para::fromRaw(v.n));
            if (!sum) throw EError(QStringLiteral("%1 toplamı hesaplanamadı: değer aralığın dışında.").arg(dataFields_[i].caption));
            a[i].sum = sum->raw();
          }
          // The first value sets both ends, as the fresh slot's own keys are no real values to
          // compare with.
          if (a[i].count == 1 || compare(v, a[i].min) < 0) a[i].min = v;
          if (a[i].count == 1 || compare(v, a[i].max) > 0) a[i].max = v;
        }
      }
  }
}

const PivotKey& PivotEngine::nodeKey(PivotArea axis, int node) const {
  // Static, because the function returns a reference that has to outlive the call for the root and
  // for nodes out of range.
  static const PivotKey none;
  const QList<Node>& ns = nodes(axis);
  if (node <= 0 || node >= ns.size()) return none;
  const QList<QList<PivotKey>>& keys = axis == PivotArea::Column ? columnKeys_ : rowKeys_;
  return keys[ns[node].level][ns[node].key];
}

QString PivotEngine::nodeText(PivotArea axis, int node) const {
  if (node <= 0) return Pivot::totalCaption();
  const Field& f = axisFields(axis)[nodes(axis)[node].level];
  return nodeKey(axis, node).displayText(f.kind, f.group);
}

QStringList PivotEngine::nodePath(PivotArea axis, int node) const {
  QStringList path;
  for (int n = node; n > 0; n = nodes(axis)[n].parent) {
    const Field& f = axisFields(axis)[nodes(axis)[n].level];
    path.prepend(nodeKey(axis, n).keyText(f.kind, f.group));
  }
  return path;
}

// Climbs from the node until it is no deeper than the ancestor, then compares. From a level 2 node
// to an ancestor at level 0 that takes two steps. A node is within itself, and any valid node is
// within the root.
bool PivotEngine::isWithin(PivotArea axis, int node, int ancestor) const {
  const QList<Node>& ns = nodes(axis);
  if (node < 0 || ancestor < 0 || node >= ns.size() || ancestor >= ns.size()) return false;
  const int level = ns[ancestor].level;
  while (node > 0 && ns[node].level > level) node = ns[node].parent;
  return node == ancestor;
}

QString PivotEngine::dataCaption(int d) const {
  const Field& f = dataFields_[d];
  if (f.aggregate == PivotAggregate::Sum) return f.caption;
  return f.caption + QStringLiteral(" (") + Pivot::aggregateCaption(f.aggregate) + QLatin1Char(')');
}

PivotFieldKind PivotEngine::resultKind(int d) const {
  const Field& f = dataFields_[d];
  switch (f.aggregate) {
    case PivotAggregate::Count: return PivotFieldKind::Integer;
    case PivotAggregate::Average: return PivotFieldKind::Decimal;
    case PivotAggregate::Sum:
    case PivotAggregate::Min:
    case PivotAggregate::Max: break;
  }
  return f.kind;
}

const PivotEngine::Acc* PivotEngine::acc(int rowNode, int colNode, int d) const {
  if (d < 0 || d >= dataFields_.size()) return nullptr;
  // A pair of groups that shares no row has no entry, which is how empty crossings are told from
  // zero sums.
  const auto it = cellIndex_.constFind(pairKey(rowNode, colNode));
  if (it == cellIndex_.constEnd()) return nullptr;
  const Acc* a = cells_.data() + qsizetype(it.value()) * dataFields_.size() + d;
  return a;
}

bool PivotEngine::hasValue(int rowNode, int colNode, int d) const {
  const Acc* a = acc(rowNode, colNode, d);
  if (!a) return false;
  // A count of nothing is a zero; the other aggregates have no value without values.
  return a->count > 0 || dataFields_[d].aggregate == PivotAggregate::Count;
}

QVariant PivotEngine::value(int rowNode, int colNode, int d) const {
  if (!hasValue(rowNode, colNode, d)) return {};
  const Acc* a = acc(rowNode, colNode, d);
  const Field& f = dataFields_[d];
  switch (f.aggregate) {
    case PivotAggregate::Count: return qlonglong(a->count);
    case PivotAggregate::Sum: return keyValue(PivotKey::number(a->sum), f.kind);
    case PivotAggregate::Average: {
      try {
        // Sums are held as raw numbers: for decimals that is already the scaled form, for integers
        // whole units that must be scaled first. The divisor cannot be zero, since hasValue() lets
        // an average through only with a count above zero.
        const Para sum = f.kind == PivotFieldKind::Decimal ? Para::fromRaw(a->sum) : Para::fromUnits(a->sum);
        return (sum / a->count).toSql();
      } catch (const EError&) {
        return {};
      }
    }
    case PivotAggregate::Min: return keyValue(a->min, f.kind);
    case PivotAggregate::Max: return keyValue(a->max, f.kind);
  }
  return {};
}

std::optional<qint64> PivotEngine::scaled(int rowNode, int colNode, int d) const {
  const QVariant v = value(rowNode, colNode, d);
  if (!v.isValid()) return std::nullopt;
  const PivotFieldKind k = resultKind(d);
  if (k != PivotFieldKind::Decimal && k != PivotFieldKind::Integer) return std::nullopt;
  // Going through the variant brings counts and integers to the same scale as decimals: a count of
  // 12 becomes 120000.
  if (const auto p = Para::fromVariant(v)) return p->raw();
  return std::nullopt;
}

QString PivotEngine::text(int rowNode, int colNode, int d) const {
  const QVariant v = value(rowNode, colNode, d);
  if (!v.isValid()) return {};
  const Field& f = dataFields_[d];
  switch (resultKind(d)) {
    case PivotFieldKind::Integer: return DeskLocale().toString(v.toLongLong());
    case PivotFieldKind::Decimal: {
      const auto p = Para::parse(v.toString());
      return p ? p->format(f.decimals < 0 ? 2 : f.decimals) : QString();
    }
    case PivotFieldKind::Text: return v.toString();
    default: break;
  }
  // Dates, times and booleans have no number format, so the stored key is shown through its own
  // display text, ungrouped.
  const Acc* a = acc(rowNode, colNode, d);
  return (f.aggregate == PivotAggregate::Min ? a->min : a->max).displayText(f.kind, PivotDateGroup::None);
}

QList<int> PivotEngine::sourceRows(int rowNode, int colNode) const {
  QList<int> out;
  // A scan over the source rows, which yields them in ascending order. Testing the row leaf is
  // enough to skip filtered rows, as both leaves are set under the same condition. Asking for (0,
  // 0) returns each row that passed.
  for (int r = 0; r < leafRow_.size(); ++r)
    if (leafRow_[r] >= 0 && isWithin(PivotArea::Row, leafRow_[r], rowNode) &&
        isWithin(PivotArea::Column, leafColumn_[r], colNode))
      out.append(r);
  return out;
}

QList<QPair<QString, QString>> PivotEngine::fieldValues(const PivotRowSource& src, const PivotField& field) {
  const Field f = resolve(src, field);
  if (f.source < 0) return {};
  const Interned in = intern(src, f, src.rowCount());
  // An otherwise empty engine, made for its collator, so that the list is in the same order as the
  // groups. The field's own filter is not applied, so refused values are listed too.
  PivotEngine order;
  QList<int> ids(in.keys.size());
  for (int i = 0; i < ids.size(); ++i) ids[i] = i;
  std::sort(ids.begin(), ids.end(), [&](int a, int b) { return order.compare(in.keys[a], in.keys[b]) < 0; });
  QList<QPair<QString, QString>> out;
  for (int i : ids) out.append({in.keys[i].keyText(f.kind, f.group), in.keys[i].displayText(f.kind, f.group)});
  return out;
}
