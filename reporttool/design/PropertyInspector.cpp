// PropertyInspector: the rows, their in-place editors and what a posted edit reports.
#include "reporttool/design/PropertyInspector.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridFooter.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridRowModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"
#include "reporttool/definition/ReportGridColumn.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/viewer/KeyWindowModel.h"
#include "reporttool/definition/NrvReportDesigner.h"


namespace {
constexpr int kValuesRole = Qt::UserRole + 1;
// Set on rows only, so its presence tells a row from a category; the lookups test isValid()
// because ekReadOnly is stored as 0, which still counts as set.
constexpr int kEditRole = Qt::UserRole + 2;
}  // namespace

PropertyInspector::PropertyInspector(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setIndentation(10);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setStretchLastSection(true);
}

// The item is created inside the tree first: spanning and expanding are state of the view and
// would have no effect on an item outside it. No edit kind is stored, which keeps categories out
// of Row and Captions.
QTreeWidgetItem* PropertyInspector::AddCategory(const QString& caption) {
  auto* item = new QTreeWidgetItem(this, QStringList{caption});
  item->setFirstColumnSpanned(true);
  QFont f = item->font(0);
  f.setBold(true);
  item->setFont(0, f);
  item->setExpanded(true);
  return item;
}

// Places the item, stores its list values and edit kind on column 0, then builds the editor and
// wires its signals to post. When both are given, `after` wins and `category` is ignored; the new
// row becomes a sibling of `after`, at whatever level that is.
QTreeWidgetItem* PropertyInspector::AddRow(const QString& caption, const QString& value, TEditKind edit,
                                       const QStringList& items, QTreeWidgetItem* category, QTreeWidgetItem* after,
                                       const QStringList& values) {
  QTreeWidgetItem* item;
  if (after) {
    QTreeWidgetItem* parentItem = after->parent();
    item = parentItem ? new QTreeWidgetItem(parentItem, after) : new QTreeWidgetItem(this, after);
  } else if (category) {
    item = new QTreeWidgetItem(category);
  } else {
    item = new QTreeWidgetItem(this);
  }
  item->setText(0, caption);
  // Parallel to the item texts: post looks up the value at the position of the shown text, so
  // values must keep the order of items.
  item->setData(0, kValuesRole, values.isEmpty() ? items : values);
  item->setData(0, kEditRole, int(edit));
  QWidget* editor = nullptr;
  switch (edit) {
    case ekReadOnly:
    case ekText: {
      auto* e = new QLineEdit(value);
      e->setReadOnly(edit == ekReadOnly);
      // editingFinished comes on Enter and again when focus leaves. The modified flag lets only a
      // user's edit through, and clearing it before post keeps a handler that moves the focus from
      // posting the same text twice.
      connect(e, &QLineEdit::editingFinished, this, [this, item, e] {
        if (e->isModified()) {
          e->setModified(false);
          post(item);
        }
      });
      editor = e;
      break;
    }
    case ekEllipsis: {
      auto* w = new QWidget;
      auto* l = new QHBoxLayout(w);
      l->setContentsMargins(0, 0, 0, 0);
      l->setSpacing(0);
      auto* e = new QLineEdit(value);
      e->setObjectName(caption + QStringLiteral("_Edit"));
      auto* b = new QToolButton;
      b->setText(QStringLiteral("…"));
      b->setObjectName(caption + QStringLiteral("_Button"));
      l->addWidget(e, 1);
      l->addWidget(b);
      connect(e, &QLineEdit::editingFinished, this, [this, item, e] {
        if (e->isModified()) {
          e->setModified(false);
          post(item);
        }
      });
      // Ctrl+Enter in the text opens what the button opens.
      e->addAction(new QAction(e));
      auto* press = new QAction(e);
      press->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
      // Limited to the focused edit; with a wider context the same keys in several ellipsis rows
      // would be ambiguous.
      press->setShortcutContext(Qt::WidgetShortcut);
      e->addAction(press);
      connect(press, &QAction::triggered, b, &QToolButton::click);
      connect(b, &QToolButton::clicked, this, [this, caption] {
        if (OnButton) Guarded([&] { OnButton(caption); });
      });
      editor = w;
      break;
    }
    case ekFixedList:
    case ekFreeList: {
      auto* c = new QComboBox;
      c->setEditable(edit == ekFreeList);
      c->addItems(items);
      const QStringList vals = values.isEmpty() ? items : values;
      // The value is looked up among the values first and then among the texts. With items Left,
      // Right and values 0, 1, both "1" and "Right" give index 1 and show Right. If neither
      // matches, a free list shows the value itself and a fixed list has no selection.
      int at = int(vals.indexOf(value));
      if (at < 0) at = int(items.indexOf(value));
      if (edit == ekFreeList) {
        c->setCurrentIndex(at);
        c->setEditText(at >= 0 ? items.value(at) : value);
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, item, c] {
          if (c->lineEdit()->isModified()) {
            c->lineEdit()->setModified(false);
            post(item);
          }
        });
        // activated comes from a user's choice, not from setCurrentIndex, so filling the row posts
        // nothing. A pick posts at once, while typed text waits for the end of editing.
        connect(c, &QComboBox::activated, this, [this, item] { post(item); });
      } else {
        c->setCurrentIndex(at);
        connect(c, &QComboBox::activated, this, [this, item] { post(item); });
      }
      editor = c;
      break;
    }
  }
  editor->setObjectName(caption);
  editor->setProperty("inspectorRow", true);
  // The tree takes ownership of the editor here; the item must already be in the tree for the
  // widget to attach.
  setItemWidget(item, 1, editor);
  return item;
}

// Returns the first match in tree order, so with duplicate captions the later rows can't be
// reached by name. The iterator needs a non-const tree, hence the cast; nothing is changed through
// it.
QTreeWidgetItem* PropertyInspector::Row(const QString& caption) const {
  for (QTreeWidgetItemIterator it(const_cast<PropertyInspector*>(this)); *it; ++it)
    if ((*it)->text(0) == caption && (*it)->data(0, kEditRole).isValid()) return *it;
  return nullptr;
}

QStringList PropertyInspector::Captions() const {
  QStringList out;
  for (QTreeWidgetItemIterator it(const_cast<PropertyInspector*>(this)); *it; ++it)
    if ((*it)->data(0, kEditRole).isValid()) out << (*it)->text(0);
  return out;
}

// Repeats until no row has the caption, so duplicates go too. Deleting an item also deletes its
// children.
void PropertyInspector::RemoveRow(const QString& caption) {
  while (QTreeWidgetItem* item = Row(caption)) delete item;
}

// Removes the categories along with the rows, so item pointers kept from AddCategory or AddRow are
// invalid afterwards.
void PropertyInspector::ClearRows() { clear(); }

QWidget* PropertyInspector::Editor(const QString& caption) const {
  QTreeWidgetItem* item = Row(caption);
  return item ? itemWidget(item, 1) : nullptr;
}

namespace {
// Finds the text field of an editor: the edit itself, the edit inside a combo (null for a fixed
// list), or the one inside the ellipsis row's container. A null widget gives null.
QLineEdit* lineOf(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
  return w ? w->findChild<QLineEdit*>() : nullptr;
}
}  // namespace

// The combo is tested first because a fixed list has no line edit to read. An unknown caption
// gives an empty string, the same as an empty row.
QString PropertyInspector::Value(const QString& caption) const {
  QWidget* w = Editor(caption);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (QLineEdit* e = lineOf(w)) return e->text();
  return {};
}

// Returns false without posting for an unknown caption, a read-only row, or a text that a fixed
// list doesn't hold. Lists are matched by shown text, not by the value behind it.
bool PropertyInspector::SetValue(const QString& caption, const QString& text) {
  QTreeWidgetItem* item = Row(caption);
  if (!item) return false;
  QWidget* w = itemWidget(item, 1);
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    const int at = c->findText(text);
    if (c->isEditable()) {
      c->setCurrentIndex(at);
      c->setEditText(text);
    } else {
      if (at < 0) return false;
      c->setCurrentIndex(at);
    }
  } else if (QLineEdit* e = lineOf(w)) {
    if (e->isReadOnly()) return false;
    e->setText(text);
  }
  // Setting the editors from code triggers neither activated nor a modified edit, so the change
  // has to be posted here.
  post(item);
  return true;
}

// Reads the editor's current state and reports it through OnChange, if one is set. With items
// Left, Right and values 0, 1, choosing Right reports the text "Right" and the value "1"; text not
// found in the combo is reported as its own value.
void PropertyInspector::post(QTreeWidgetItem* item) {
  const QString caption = item->text(0);
  QWidget* w = itemWidget(item, 1);
  QString text;
  QString value;
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    text = c->currentText();
    const QStringList vals = item->data(0, kValuesRole).toStringList();
    const int at = c->findText(text);
    value = at >= 0 ? vals.value(at) : text;
  } else if (QLineEdit* e = lineOf(w)) {
    text = value = e->text();
  }
  if (OnChange) Guarded([&] { OnChange(caption, text, value); });
}

