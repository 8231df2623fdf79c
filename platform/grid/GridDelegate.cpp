/*
 * Creates, fills and reads back the cell editors of a grid, choosing each by the kind of its
 * column, and adds the owner's row style to the painting. An edit runs through createEditor,
 * setEditorData and setModelData; the last two recognize the editor by its widget class, so a new
 * editor type must be handled in all three. The row model supplies the columns and translates view
 * rows to model rows. The owner's lookup callback and the model's write run inside Guarded, as
 * either may throw.
 */
#include "platform/grid/GridDelegate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimeEdit>

#include "platform/grid/GridFormat.h"
#include "platform/grid/GridRowModel.h"
#include "platform/os/Clock.h"
#include "platform/ui/ActionGuard.h"

GridDelegate::GridDelegate(GridRowModel* rows, QObject* parent) : QStyledItemDelegate(parent), rows_(rows) {}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor && event->type() == QEvent::KeyPress) {
    const auto* ke = static_cast<const QKeyEvent*>(event);
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    auto* combo = qobject_cast<QComboBox*>(editor);
    // While the list of a combo box is open, Enter must reach it to pick the entry; committing now
    // would store the old choice.
    const bool choosing = combo && combo->view() && combo->view()->isVisible();
    if (enter && !choosing && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // The commit has to come before the close, while the editor still holds the typed value.
      // Returning true then keeps the key from being handled a second time by the base class.
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!rowStyle_) return;
  const int row = rows_->sourceRow(index.row());
  // A negative row stands for one without a model row, such as a group row, and has nothing to
  // pass to the callback.
  if (row >= 0) rowStyle_(*option, row);
}

QStyleOptionViewItem GridDelegate::styleOption(const QModelIndex& index) const {
  QStyleOptionViewItem o;
  // Takes font, palette and state from the parent widget first, since initStyleOption() fills in
  // only what depends on the cell.
  if (auto* w = qobject_cast<QWidget*>(parent())) o.initFrom(w);
  initStyleOption(&o, index);
  return o;
}

// Null means no column description fits the index, and callers then fall back to Qt's default
// handling. The pointer leads into the row model's column list, so it must not be kept beyond the
// call.
const GridColumn* GridDelegate::columnOf(const QModelIndex& index) const {
  if (!index.isValid() || index.column() >= rows_->columns().size()) return nullptr;
  return &rows_->columns()[index.column()];
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const GridColumn* c = columnOf(index);
  if (!c) return QStyledItemDelegate::createEditor(parent, option, index);
  switch (c->kind) {
    case GridColumnKind::Number:
    case GridColumnKind::Money: {
      auto* e = new QLineEdit(parent);
      e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Limits typing to a sign, digits, dots and one decimal comma, as in -1.234,56. It also lets
      // through an empty text or a lone sign, so setModelData() still has to parse the result.
      e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[+-]?[0-9.]*,?[0-9]*$|^[+-]?[0-9]*\\.?[0-9]*$")), e));
      return e;
    }
    case GridColumnKind::Date: {
      auto* e = new QDateEdit(parent);
      e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
      e->setCalendarPopup(true);
      return e;
    }
    case GridColumnKind::Time: {
      auto* e = new QTimeEdit(parent);
      e->setDisplayFormat(QStringLiteral("HH:mm"));
      return e;
    }
    case GridColumnKind::DateTime: {
      auto* e = new QDateTimeEdit(parent);
      e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
      e->setCalendarPopup(true);
      return e;
    }
    case GridColumnKind::Lookup: {
      auto* e = new QComboBox(parent);
      QList<QPair<QVariant, QString>> items;
      // If the lookup throws, items stays empty and the editor opens with just the blank entry.
      if (lookup_) Guarded([&] { items = lookup_(c->fieldName); });
      // The blank entry must stay at index 0: setEditorData() selects it for null, and choosing it
      // stores an invalid QVariant, which empties the field.
      e->addItem(QString(), QVariant());
      for (const auto& it : items) e->addItem(it.second, it.first);
      return e;
    }
    case GridColumnKind::Bool:
      // Without an editor widget Qt opens none for the cell; the value is toggled elsewhere.
      return nullptr;
    case GridColumnKind::Text:
      break;
  }
  auto* e = new QLineEdit(parent);
  e->setFrame(false);
  return e;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const GridColumn* c = columnOf(index);
  const QVariant v = index.data(Qt::EditRole);
  // This one cast serves three editors, because QDateEdit and QTimeEdit derive from QDateTimeEdit.
  if (auto* e = qobject_cast<QDateTimeEdit*>(editor)) {  // date and time edits too
    const QDateTime dt = GridFormat::toDateTime(v);
    // Date and time apart: the value is a wall-clock time, not to be moved between zones.
    if (c && c->kind != GridColumnKind::Time) e->setDate(dt.isValid() ? dt.date() : Clock::today());
    e->setTime(dt.isValid() ? dt.time() : QTime(0, 0));
    return;
  }
  if (auto* e = qobject_cast<QComboBox*>(editor)) {
    int at = v.isNull() ? 0 : e->findData(v);
    // The stored value may be missing from the list's data, so the displayed text is tried next;
    // if that fails too, the blank entry is selected.
    if (at < 0) at = e->findText(index.data(Qt::DisplayRole).toString());
    e->setCurrentIndex(qMax(0, at));
    return;
  }
  if (auto* e = qobject_cast<QLineEdit*>(editor)) {
    if (c && gridColumnKindIsNumeric(c->kind)) {
      // Goes through decimal text rather than v.toString(), so the editor shows the number in the
      // form the user types it.
      const QString dec = GridFormat::decimalText(v);
      e->setText(dec.isEmpty() ? QString() : GridFormat::formatDecimal(dec, QString()));
    } else {
      e->setText(v.toString());
    }
    e->selectAll();
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const GridColumn* c = columnOf(index);
  if (!c) return QStyledItemDelegate::setModelData(editor, model, index);
  QVariant value;
  if (auto* e = qobject_cast<QDateTimeEdit*>(editor)) {
    if (c->kind == GridColumnKind::Time) {
      value = e->time();
    } else if (c->kind == GridColumnKind::Date) {
      value = e->date();
    } else {
      value = e->dateTime();
    }
    // A date stored as text (SQLite) is written back in the stored form.
    const QVariant was = index.data(Qt::EditRole);
    // The stored form has a time part even for a date: 5 March 2024 is written as 2024-03-05
    // 00:00:00. A time column keeps its QTime.
    if (c->kind != GridColumnKind::Time && was.typeId() == QMetaType::QString) {
      const QDateTime dt = c->kind == GridColumnKind::Date ? QDateTime(e->date(), QTime(0, 0)) : e->dateTime();
      value = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
  } else if (auto* e = qobject_cast<QComboBox*>(editor)) {
    value = e->currentData();
  } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
    const QString t = e->text();
    if (gridColumnKindIsNumeric(c->kind)) {
      // An emptied number field leaves value invalid, so the cell is cleared instead of being
      // refused as not a number.
      if (!t.trimmed().isEmpty()) {
        bool ok = false;
        value = GridFormat::parseInput(t, c->kind, &ok, true);
        if (!ok) return;  // not a number: the cell keeps its value
      }
    } else {
      value = t;
    }
  }
  // The model may refuse (a read-only field, a failed check that raises): no exception
  // leaves the editor's event.
  Guarded([&] { model->setData(index, value, Qt::EditRole); });
}
