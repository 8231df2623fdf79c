/*
 * Edits a filter as a tree whose items hold the criteria in their data roles; the tree is the
 * state and the controls beside it are a view of the current item. Selecting an item loads it into
 * the controls, and a change in a control is stored back at once and the item's label rebuilt. The
 * loading_ flag breaks the circle between the two directions. The root is a group, which inserting
 * and removing rely on. Applying reads the tree back into criteria and emits them; the filter
 * takes effect elsewhere.
 */
#include "platform/grid/detail/FilterBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/grid/detail/FilterRowSyntax.h"

namespace {
// Groups use the join and negation roles, conditions the field, operator, values and texts. The
// typed texts are kept beside the values read from them, so input that cannot be read is still
// there when the item is selected again.
enum Role {
  IsGroupRole = Qt::UserRole,
  JoinRole,
  NegatedRole,
  FieldRole,
  OpRole,
  ValuesRole,
  Text1Role,
  Text2Role,
};
}  // namespace

FilterBuilder::FilterBuilder(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("filterBuilder"));
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("filterTree"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setMinimumHeight(90);
  lay->addWidget(tree_, 3);

  auto* right = new QVBoxLayout;
  pages_ = new QStackedWidget(this);
  auto* groupPage = new QWidget(pages_);
  auto* gl = new QFormLayout(groupPage);
  joinBox_ = new QComboBox(groupPage);
  joinBox_->setObjectName(QStringLiteral("filterJoin"));
  // The enum value travels as item data, so the controls do not depend on the order of the
  // entries.
  joinBox_->addItem(QStringLiteral("VE"), int(FilterJoin::And));
  joinBox_->addItem(QStringLiteral("VEYA"), int(FilterJoin::Or));
  notBox_ = new QCheckBox(QStringLiteral("DEĞİL"), groupPage);
  notBox_->setObjectName(QStringLiteral("filterNot"));
  gl->addRow(QStringLiteral("Bağlaç"), joinBox_);
  gl->addRow(QString(), notBox_);
  pages_->addWidget(groupPage);

  auto* condPage = new QWidget(pages_);
  auto* cl = new QFormLayout(condPage);
  fieldBox_ = new QComboBox(condPage);
  fieldBox_->setObjectName(QStringLiteral("filterField"));
  opBox_ = new QComboBox(condPage);
  opBox_->setObjectName(QStringLiteral("filterOperator"));
  for (FilterOperator op : allFilterOperators()) opBox_->addItem(filterOperatorCaption(op), int(op));
  value1_ = new QLineEdit(condPage);
  value1_->setObjectName(QStringLiteral("filterValue1"));
  value2_ = new QLineEdit(condPage);
  value2_->setObjectName(QStringLiteral("filterValue2"));
  andLabel_ = new QLabel(QStringLiteral("ile"), condPage);
  auto* values = new QHBoxLayout;
  values->addWidget(value1_);
  values->addWidget(andLabel_);
  values->addWidget(value2_);
  cl->addRow(QStringLiteral("Alan"), fieldBox_);
  cl->addRow(QStringLiteral("Koşul"), opBox_);
  cl->addRow(QStringLiteral("Değer"), values);
  pages_->addWidget(condPage);
  right->addWidget(pages_);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& text, const QString& name, auto slot) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // Inside a dialog an auto-default button would take Enter as a click; here Enter applies the
    // filter.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  button(QStringLiteral("Koşul Ekle (Ins)"), QStringLiteral("btnKosulEkle"), [this] { addCondition(); });
  button(QStringLiteral("Grup Ekle (Ctrl+Ins)"), QStringLiteral("btnGrupEkle"), [this] { addGroup(); });
  button(QStringLiteral("Sil (Ctrl+Del)"), QStringLiteral("btnKosulSil"), [this] { removeCurrent(); });
  button(QStringLiteral("Uygula"), QStringLiteral("btnUygula"), [this] { emit applied(criteria().pruned()); });
  button(QStringLiteral("Vazgeç"), QStringLiteral("btnVazgec"), [this] { emit cancelled(); });
  right->addLayout(buttons);
  lay->addLayout(right, 2);

  // Connected after the controls exist, since the slots reach into them.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { loadControls(); });
  connect(joinBox_, &QComboBox::currentIndexChanged, this, [this] { storeControls(); });
  connect(notBox_, &QCheckBox::toggled, this, [this] { storeControls(); });
  connect(fieldBox_, &QComboBox::currentIndexChanged, this, [this] { storeControls(); });
  connect(opBox_, &QComboBox::currentIndexChanged, this, [this] {
    // The value fields are fitted to the new operator first, then the item is stored.
    updateValueEdits();
    storeControls();
  });
  connect(value1_, &QLineEdit::textChanged, this, [this] { storeControls(); });
  connect(value2_, &QLineEdit::textChanged, this, [this] { storeControls(); });

  // Runs once all the controls are built, so that the shortcuts work whichever of them has the
  // focus. A widget added after this point needs its own call to watch.
  for (QWidget* w : findChildren<QWidget*>()) watch(w);
  setCriteria(FilterCriteria::makeGroup(FilterJoin::And));
}

void FilterBuilder::watch(QWidget* w) { w->installEventFilter(this); }

void FilterBuilder::setColumns(const QList<GridColumn>& columns) {
  columns_ = columns;
  // Clearing and refilling the box moves its current index, which would otherwise write a wrong
  // field into the current condition.
  loading_ = true;
  fieldBox_->clear();
  for (const GridColumn& c : columns_) fieldBox_->addItem(c.displayCaption(), c.fieldName);
  loading_ = false;
}

// Ignores case. The pointer leads into columns_ and is good until the next setColumns.
const GridColumn* FilterBuilder::columnFor(const QString& field) const {
  for (const GridColumn& c : columns_)
    if (c.fieldName.compare(field, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

void FilterBuilder::setCriteria(const FilterCriteria& criteria) {
  loading_ = true;
  tree_->clear();
  // A lone condition is wrapped in an AND group, so that the root can take children and a
  // condition has a parent.
  FilterCriteria root = criteria.group ? criteria : FilterCriteria::makeGroup(FilterJoin::And, {criteria});
  QTreeWidgetItem* item = newItem(root, nullptr, 0);
  tree_->expandAll();
  loading_ = false;
  tree_->setCurrentItem(item);
  // Called outright as well, because setCurrentItem raises no signal when the item is current
  // already.
  loadControls();
}

// Builds the item and, by calling itself, everything below it. The item enters the tree first and
// is filled afterwards; its label comes last, because it is made from the stored roles.
QTreeWidgetItem* FilterBuilder::newItem(const FilterCriteria& node, QTreeWidgetItem* parent, int at) {
  auto* item = new QTreeWidgetItem;
  if (parent) {
    parent->insertChild(at, item);
  } else {
    tree_->insertTopLevelItem(at, item);
  }
  item->setData(0, IsGroupRole, node.group);
  if (node.group) {
    item->setData(0, JoinRole, int(node.join));
    item->setData(0, NegatedRole, node.negated);
    // The child count grows with each call, so children are appended in their order.
    for (const FilterCriteria& c : node.children) newItem(c, item, item->childCount());
  } else {
    item->setData(0, FieldRole, node.field);
    item->setData(0, OpRole, int(node.op));
    item->setData(0, ValuesRole, node.values);
    const GridColumn* col = columnFor(node.field);
    // A field missing from the columns still gets its values shown, through a column that carries
    // just the name.
    GridColumn plain;
    plain.fieldName = node.field;
    const GridColumn& c = col ? *col : plain;
    // Arity -1 means a list of any length, edited in one line: the texts a, b and c become
    // "a;b;c", which storeControls splits again.
    if (filterOperatorArity(node.op) == -1) {
      QStringList parts;
      for (const QVariant& v : node.values) parts << FilterRowSyntax::valueText(v, c);
      item->setData(0, Text1Role, parts.join(QLatin1Char(';')));
    } else {
      item->setData(0, Text1Role, node.values.isEmpty() ? QString() : FilterRowSyntax::valueText(node.values.value(0), c));
      item->setData(0, Text2Role, node.values.size() < 2 ? QString() : FilterRowSyntax::valueText(node.values.value(1), c));
    }
  }
  refreshText(item);
  return item;
}

// Rebuilds the criteria from the roles, not from the labels, so a label's wording or its
// incomplete mark has no effect on the filter.
FilterCriteria FilterBuilder::readItem(const QTreeWidgetItem* item) const {
  if (item->data(0, IsGroupRole).toBool()) {
    FilterCriteria g = FilterCriteria::makeGroup(FilterJoin(item->data(0, JoinRole).toInt()), {},
                                                 item->data(0, NegatedRole).toBool());
    for (int i = 0; i < item->childCount(); ++i) g.children.push_back(readItem(item->child(i)));
    return g;
  }
  return FilterCriteria::condition(item->data(0, FieldRole).toString(), FilterOperator(item->data(0, OpRole).toInt()),
                                   item->data(0, ValuesRole).toList());
}

FilterCriteria FilterBuilder::criteria() const {
  if (tree_->topLevelItemCount() == 0) return FilterCriteria::makeGroup(FilterJoin::And);
  return readItem(tree_->topLevelItem(0));
}

void FilterBuilder::refreshText(QTreeWidgetItem* item) {
  if (item->data(0, IsGroupRole).toBool()) {
    QString t = FilterJoin(item->data(0, JoinRole).toInt()) == FilterJoin::And ? QStringLiteral("VE") : QStringLiteral("VEYA");
    if (item->data(0, NegatedRole).toBool()) t = QStringLiteral("DEĞİL ") + t;
    item->setText(0, t);
    return;
  }
  // Goes through readItem, so the label tells what criteria() would return for this item. A field
  // without a column is shown by its own name.
  const FilterCriteria c = readItem(item);
  QString t = c.toText([this](const QString& f) {
    const GridColumn* col = columnFor(f);
    return col ? col->displayCaption() : f;
  });
  if (!c.isComplete()) t += QStringLiteral("  (eksik)");
  item->setText(0, t);
}

void FilterBuilder::updateValueEdits() {
  // By arity: 0 hides both fields, 1 shows the first, 2 shows both with the label between them,
  // and -1 shows the first with a hint on how to separate the values.
  const int arity = filterOperatorArity(FilterOperator(opBox_->currentData().toInt()));
  value1_->setVisible(arity != 0);
  value1_->setPlaceholderText(arity == -1 ? QStringLiteral("değer;değer;...") : QString());
  andLabel_->setVisible(arity == 2);
  value2_->setVisible(arity == 2);
}

void FilterBuilder::loadControls() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  // Each setter below can raise a change signal. Without the flag, choosing the field would store
  // the previous item's value text into this item before its own text had been read.
  loading_ = true;
  if (item->data(0, IsGroupRole).toBool()) {
    pages_->setCurrentIndex(0);
    joinBox_->setCurrentIndex(joinBox_->findData(item->data(0, JoinRole).toInt()));
    notBox_->setChecked(item->data(0, NegatedRole).toBool());
  } else {
    pages_->setCurrentIndex(1);
    // MatchFixedString compares without regard to case, as columnFor does. An unknown field shows
    // the first entry, while the item itself is left as it is here.
    int f = fieldBox_->findData(item->data(0, FieldRole).toString(), Qt::UserRole, Qt::MatchFixedString);
    fieldBox_->setCurrentIndex(qMax(0, f));
    opBox_->setCurrentIndex(qMax(0, opBox_->findData(item->data(0, OpRole).toInt())));
    value1_->setText(item->data(0, Text1Role).toString());
    value2_->setText(item->data(0, Text2Role).toString());
    // Needed even though the operator box is connected to it: no signal comes when two conditions
    // have the same operator.
    updateValueEdits();
  }
  loading_ = false;
}

// Writes the controls into the current item. The raw texts are stored first; the values are then
// read from them according to the operator's arity.
void FilterBuilder::storeControls() {
  if (loading_) return;
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  if (item->data(0, IsGroupRole).toBool()) {
    item->setData(0, JoinRole, joinBox_->currentData().toInt());
    item->setData(0, NegatedRole, notBox_->isChecked());
    refreshText(item);
    return;
  }
  const QString field = fieldBox_->currentData().toString();
  const FilterOperator op = FilterOperator(opBox_->currentData().toInt());
  item->setData(0, FieldRole, field);
  item->setData(0, OpRole, int(op));
  item->setData(0, Text1Role, value1_->text());
  item->setData(0, Text2Role, value2_->text());
  const GridColumn* col = columnFor(field);
  GridColumn plain;
  plain.fieldName = field;
  const GridColumn& c = col ? *col : plain;
  QVariantList values;
  bool bad = false;
  auto read = [&](const QString& text) {
    QVariant v;
    // Blank text is no value, and no error either: the condition just has fewer values.
    if (text.trimmed().isEmpty()) return;
    // Like patterns keep their outer spaces, which can be part of the match, and are read without
    // the real column, so that its settings do not decide how a pattern is read. For the other
    // operators the text is trimmed and read by the column.
    if (FilterRowSyntax::readValue(op == FilterOperator::Like || op == FilterOperator::NotLike ? text : text.trimmed(),
                                   (op == FilterOperator::Like || op == FilterOperator::NotLike) ? plain : c, &v)) {
      values << v;
    } else {
      bad = true;
    }
  };
  const int arity = filterOperatorArity(op);
  if (arity == -1) {
    // "10; ;20" splits into three parts; the blank one is skipped by read, which leaves two
    // values.
    for (const QString& part : value1_->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) read(part);
  } else if (arity >= 1) {
    read(value1_->text());
    if (arity == 2) read(value2_->text());
  }
  value1_->setStyleSheet(bad ? QStringLiteral("QLineEdit { color: #c00000; }") : QString());
  // One unreadable part drops all the values, so a half-read list cannot pass as the filter. The
  // text stays in its role and in the field, shown in red, to be corrected.
  item->setData(0, ValuesRole, bad ? QVariantList() : values);
  refreshText(item);
}

// A current group takes the node as its last child; a current condition gets it as the next
// sibling. The parent exists in the second case because the root is a group. With no current item
// the root is used.
QTreeWidgetItem* FilterBuilder::insertNode(const FilterCriteria& node) {
  QTreeWidgetItem* cur = tree_->currentItem();
  if (!cur) cur = tree_->topLevelItem(0);
  QTreeWidgetItem* parent;
  int at;
  if (cur->data(0, IsGroupRole).toBool()) {
    parent = cur;
    at = cur->childCount();
  } else {
    parent = cur->parent();
    at = parent->indexOfChild(cur) + 1;
  }
  loading_ = true;
  QTreeWidgetItem* item = newItem(node, parent, at);
  parent->setExpanded(true);
  item->setExpanded(true);
  loading_ = false;
  return item;
}

void FilterBuilder::addCondition() {
  QString field = defaultField_;
  // Without a usable default field the first column is taken; with no columns at all the field
  // stays as it was.
  if (!columnFor(field) && !columns_.isEmpty()) field = columns_.first().fieldName;
  QTreeWidgetItem* item = insertNode(FilterCriteria::condition(field, FilterOperator::Equal));
  // Making the item current loads it into the controls, so the field box that gets the focus
  // already belongs to the new condition.
  tree_->setCurrentItem(item);
  fieldBox_->setFocus(Qt::OtherFocusReason);
}

void FilterBuilder::addGroup() {
  QString field = defaultField_;
  if (!columnFor(field) && !columns_.isEmpty()) field = columns_.first().fieldName;
  // The new group starts with one condition, which becomes current, so the user can fill it in at
  // once instead of facing an empty group.
  QTreeWidgetItem* group = insertNode(FilterCriteria::makeGroup(
      FilterJoin::Or, {FilterCriteria::condition(field, FilterOperator::Equal)}));
  tree_->setCurrentItem(group->child(0));
  fieldBox_->setFocus(Qt::OtherFocusReason);
}

void FilterBuilder::removeCurrent() {
  QTreeWidgetItem* cur = tree_->currentItem();
  // The root has no parent and stays, so the tree keeps a place for new nodes.
  if (!cur || !cur->parent()) return;
  // Read before the delete, which takes the item out of the tree together with everything below
  // it.
  QTreeWidgetItem* parent = cur->parent();
  delete cur;
  tree_->setCurrentItem(parent);
  tree_->setFocus(Qt::OtherFocusReason);
}

void FilterBuilder::focusTree() {
  // Gives the controls an item to work on when nothing is current.
  if (!tree_->currentItem()) tree_->setCurrentItem(tree_->topLevelItem(0));
  tree_->setFocus(Qt::OtherFocusReason);
}

// Receives the key presses of the watched controls before they do. True uses the key up; false
// lets the control handle it, so typing and moving about work as usual.
bool FilterBuilder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* ke = static_cast<QKeyEvent*>(event);
  const bool ctrl = ke->modifiers() & Qt::ControlModifier;
  switch (ke->key()) {
    case Qt::Key_Insert:
      ctrl ? addGroup() : addCondition();
      return true;
    case Qt::Key_Delete:
      if (ctrl) {
        removeCurrent();
        return true;
      }
      // Delete without Ctrl belongs to the control, for instance to remove a character in a value
      // field.
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The same result as the apply button, from whichever control has the focus.
      emit applied(criteria().pruned());
      return true;
    case Qt::Key_Escape:
      emit cancelled();
      return true;
    default:
      return false;
  }
}
