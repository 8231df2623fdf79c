/*
 * Shows the layout's fields in five area lists and lets the user move, reorder, aggregate, group
 * and filter them by mouse or keyboard. The lists hold no state of their own: an action changes
 * the model, and its pivotChanged signal leads to populate(), which refills them and then calls
 * showFieldSettings() for the field named in current_. That name ties the lists, the buttons and
 * the settings together. populating_ is up while widgets are filled, so that the signals they send
 * are not taken for choices of the user.
 */
#include "platform/pivot/detail/PivotFieldChooser.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/pivot/detail/PivotModel.h"
#include "platform/pivot/PivotRowSource.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

namespace {
const QString kMime = QStringLiteral("application/x-gisemo-pivot-field");
// The area lists keep the field name under the first role, the value list keeps the filter's key
// text under the second; the shown texts carry captions and suffixes and cannot serve as identity.
constexpr int kNameRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;

// An area's list: drags carry the field name; a drop moves the field through the chooser
// once the drag has finished (the lists are filled anew by then).
class PivotAreaList : public QListWidget {
 public:
  PivotAreaList(PivotFieldChooser* chooser, PivotArea area) : QListWidget(chooser), chooser_(chooser), area_(area) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
  }

 protected:
  QStringList mimeTypes() const override { return {kMime}; }
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
    auto* m = new QMimeData;
    // With nothing to drag the data has no such format, and the drop handlers then ignore it.
    if (!items.isEmpty()) m->setData(kMime, items.first()->data(kNameRole).toString().toUtf8());
    return m;
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasFormat(kMime))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (e->mimeData()->hasFormat(kMime))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dropEvent(QDropEvent* e) override {
    if (!e->mimeData()->hasFormat(kMime)) {
      e->ignore();
      return;
    }
    const QString name = QString::fromUtf8(e->mimeData()->data(kMime));
    QListWidgetItem* at = itemAt(e->position().toPoint());
    // On an item the field goes to that item's place; on the free space below, the index is the
    // count and the field goes to the end.
    const int index = at ? row(at) : count();
    // Copy, so the source list removes nothing itself.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // Name, area and index are copied, since the event is gone when the timer fires. The chooser
    // is the timer's context and also held by a guarded pointer, so closing it for good in between
    // drops the move.
    QPointer<PivotFieldChooser> chooser = chooser_;
    const PivotArea area = area_;
    QTimer::singleShot(0, chooser_, [chooser, name, area, index] {
      if (chooser) chooser->dropField(name, area, index);
    });
  }

 private:
  PivotFieldChooser* chooser_;
  PivotArea area_;
};

// kListNames and lists_ are indexed by the number of the area, not by the position in kAreas, so
// the names have to stay in step with the enum.
const PivotArea kAreas[] = {PivotArea::Hidden, PivotArea::Row, PivotArea::Column, PivotArea::Data, PivotArea::Filter};
const char* const kListNames[] = {"lstHidden", "lstRow", "lstColumn", "lstData", "lstFilter"};
}  // namespace

PivotFieldChooser::PivotFieldChooser(PivotModel* model, QWidget* parent) : QWidget(parent), model_(model) {
  setWindowTitle(QStringLiteral("Pivot Alanları"));
  for (PivotArea a : kAreas) {
    auto* l = new PivotAreaList(this, a);
    l->setObjectName(QLatin1String(kListNames[int(a)]));
    l->installEventFilter(this);
    lists_[int(a)] = l;
    connect(l, &QListWidget::currentItemChanged, this, [this, l](QListWidgetItem* item) {
      // Refilling a list changes its current item as well; without this test populate() would
      // overwrite current_ with whatever item came up. A null item means the list lost its current
      // one, and the field chosen before stays.
      if (populating_ || !item) return;
      lastList_ = l;
      current_ = item->data(kNameRole).toString();
      showFieldSettings();
    });
  }
  auto titled = [this](PivotArea a) {
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(Pivot::areaCaption(a), this));
    box->addWidget(lists_[int(a)]);
    return box;
  };
  auto* areas = new QGridLayout;
  areas->addLayout(titled(PivotArea::Filter), 0, 0);
  areas->addLayout(titled(PivotArea::Column), 0, 1);
  areas->addLayout(titled(PivotArea::Row), 1, 0);
  areas->addLayout(titled(PivotArea::Data), 1, 1);

  // The area commands act on the list in focus, so their keys are the lists' own (see
  // eventFilter) rather than window-wide mnemonics; the tool tip names them.
  auto button = [this](const char* name, const QString& text, const QString& keys, auto fn) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(keys);
    // A click does not take the focus from the list, so moveCurrent() still finds the list focused
    // and can keep the user there.
    b->setFocusPolicy(Qt::TabFocus);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, fn);
    return b;
  };
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(button("btnRow", QStringLiteral("Satır"), QStringLiteral("Alt+S"), [this] { moveCurrent(PivotArea::Row); }));
  buttons->addWidget(button("btnColumn", QStringLiteral("Kolon"), QStringLiteral("Alt+K"), [this] { moveCurrent(PivotArea::Column); }));
  buttons->addWidget(button("btnData", QStringLiteral("Veri"), QStringLiteral("Alt+V"), [this] { moveCurrent(PivotArea::Data); }));
  buttons->addWidget(button("btnFilter", QStringLiteral("Filtre"), QStringLiteral("Alt+F"), [this] { moveCurrent(PivotArea::Filter); }));
  buttons->addWidget(button("btnHide", QStringLiteral("Gizle"), QStringLiteral("Alt+G, Delete"), [this] { moveCurrent(PivotArea::Hidden); }));
  buttons->addWidget(button("btnUp", QStringLiteral("Yukarı"), QStringLiteral("Ctrl+Up"), [this] { shiftCurrent(-1); }));
  buttons->addWidget(button("btnDown", QStringLiteral("Aşağı"), QStringLiteral("Ctrl+Down"), [this] { shiftCurrent(1); }));

  lblField_ = new QLabel(this);
  lblField_->setObjectName(QStringLiteral("lblField"));
  cbAggregate_ = new QComboBox(this);
  cbAggregate_->setObjectName(QStringLiteral("cbAggregate"));
  cbDateGroup_ = new QComboBox(this);
  cbDateGroup_->setObjectName(QStringLiteral("cbDateGroup"));
  // Filled once, and before the signals are connected, as adding the first item changes the
  // current index. The aggregates depend on the field and are filled in showFieldSettings()
  // instead.
  for (PivotDateGroup g : {PivotDateGroup::None, PivotDateGroup::Year, PivotDateGroup::Month, PivotDateGroup::Day})
    cbDateGroup_->addItem(Pivot::dateGroupCaption(g), int(g));
  lstValues_ = new QListWidget(this);
  lstValues_->setObjectName(QStringLiteral("lstValues"));
  connect(cbAggregate_, &QComboBox::currentIndexChanged, this, &PivotFieldChooser::aggregateChosen);
  connect(cbDateGroup_, &QComboBox::currentIndexChanged, this, &PivotFieldChooser::dateGroupChosen);
  connect(lstValues_, &QListWidget::itemChanged, this, &PivotFieldChooser::valuesChanged);

  auto buddy = [this](const QString& text, QWidget* w) {
    auto* l = new QLabel(text, this);
    l->setBuddy(w);
    return l;
  };
  auto* settings = new QVBoxLayout;
  settings->addWidget(lblField_);
  settings->addWidget(buddy(QStringLiteral("Ö&zet:"), cbAggregate_));
  settings->addWidget(cbAggregate_);
  settings->addWidget(buddy(QStringLiteral("&Tarih Grubu:"), cbDateGroup_));
  settings->addWidget(cbDateGroup_);
  settings->addWidget(buddy(QStringLiteral("&Değerler:"), lstValues_));
  settings->addWidget(lstValues_, 1);
  btnAllValues_ = button("btnAllValues", QStringLiteral("Tümü"), QString(), [this] { checkAllValues(); });
  settings->addWidget(btnAllValues_);

  auto* top = new QHBoxLayout;
  top->addLayout(titled(PivotArea::Hidden), 1);
  top->addLayout(areas, 2);
  top->addLayout(settings, 1);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addLayout(buttons);

  // The lists are created in the order of kAreas, which is not how they stand on screen; Tab is
  // led through them as laid out and on to the settings.
  setTabOrder(lists_[int(PivotArea::Hidden)], lists_[int(PivotArea::Filter)]);
  setTabOrder(lists_[int(PivotArea::Filter)], lists_[int(PivotArea::Column)]);
  setTabOrder(lists_[int(PivotArea::Column)], lists_[int(PivotArea::Row)]);
  setTabOrder(lists_[int(PivotArea::Row)], lists_[int(PivotArea::Data)]);
  setTabOrder(lists_[int(PivotArea::Data)], cbAggregate_);
  setTabOrder(cbAggregate_, cbDateGroup_);
  setTabOrder(cbDateGroup_, lstValues_);

  connect(model_, &PivotModel::pivotChanged, this, &PivotFieldChooser::populate);
  populate();
}

QListWidget* PivotFieldChooser::areaList(PivotArea area) const { return lists_[int(area)]; }
QListWidget* PivotFieldChooser::listOf(PivotArea area) const { return lists_[int(area)]; }

// An unknown list counts as Hidden, for which Delete does nothing in eventFilter().
PivotArea PivotFieldChooser::areaOfList(const QObject* list) const {
  for (PivotArea a : kAreas)
    if (lists_[int(a)] == list) return a;
  return PivotArea::Hidden;
}

QString PivotFieldChooser::currentField() const { return current_; }

// The name is set before populate() runs, because that is where the matching item is made current.
void PivotFieldChooser::setCurrentField(const QString& name) {
  current_ = name;
  populate();
}

void PivotFieldChooser::populate() {
  // Clearing and filling the lists sends currentItemChanged; the flag keeps those signals from
  // changing current_ on the way.
  populating_ = true;
  const PivotLayout& layout = model_->layout();
  const PivotRowSource* src = model_->source();
  auto caption = [&](const PivotField& f) {
    if (!f.caption.isEmpty()) return f.caption;
    return src ? src->fieldCaption(src->fieldIndex(f.sourceField)) : f.name;
  };
  for (PivotArea a : kAreas) {
    QListWidget* l = listOf(a);
    l->clear();
    QStringList names;
    if (a == PivotArea::Hidden) {
      // Hidden fields are gathered from the whole field list by asking for their area, so they
      // appear in the layout's field order.
      for (const PivotField& f : layout.fields())
        if (layout.area(f.name) == PivotArea::Hidden) names << f.name;
    } else {
      names = layout.fieldsIn(a);
    }
    for (const QString& name : names) {
      // A field the source does not have stays in the layout but is not offered here.
      if (!model_->hasSourceField(name)) continue;
      const PivotField& f = *layout.field(name);
      const PivotFieldKind kind = model_->fieldKind(name);
      QString text = caption(f);
      if (a == PivotArea::Data)
        text += QStringLiteral(" (") + Pivot::aggregateCaption(Pivot::effectiveAggregate(f.aggregate, kind)) + QLatin1Char(')');
      else if (Pivot::isTemporal(kind) && f.dateGroup != PivotDateGroup::None)
        text += QStringLiteral(" (") + Pivot::dateGroupCaption(f.dateGroup) + QLatin1Char(')');
      auto* item = new QListWidgetItem(text, l);
      item->setData(kNameRole, name);
      // Only the list holding the current field gets a current item; the others have none until
      // they receive the focus, when eventFilter() picks their first row.
      if (name == current_) l->setCurrentItem(item);
    }
  }
  if (!current_.isEmpty() && model_->hasSourceField(current_)) lastList_ = listOf(layout.area(current_));
  populating_ = false;
  // Called after the flag is down, as it raises and restores the flag itself.
  showFieldSettings();
}

void PivotFieldChooser::showFieldSettings() {
  // The earlier state is put back at the end instead of plain false, so a call from within another
  // fill does not lift that one's guard.
  const bool wasPopulating = populating_;
  populating_ = true;
  const PivotField* f = current_.isEmpty() ? nullptr : model_->layout().field(current_);
  const PivotRowSource* src = model_->source();
  const PivotArea area = f ? model_->layout().area(current_) : PivotArea::Hidden;
  const PivotFieldKind kind = f ? model_->fieldKind(current_) : PivotFieldKind::Text;
  // The item's text is preferred because it carries the caption with the aggregate or date group;
  // the bare name stands in when the list has no current item.
  lblField_->setText(f ? listOf(area)->currentItem() ? listOf(area)->currentItem()->text() : f->name : QString());

  cbAggregate_->clear();
  if (f) {
    // An aggregate is offered only if the kind leaves it as it is. One that would be replaced by
    // another is left out, and the selected entry is the effective one, which may differ from the
    // one stored in the layout.
    for (PivotAggregate a : {PivotAggregate::Sum, PivotAggregate::Count, PivotAggregate::Average, PivotAggregate::Min,
                             PivotAggregate::Max})
      if (Pivot::effectiveAggregate(a, kind) == a) cbAggregate_->addItem(Pivot::aggregateCaption(a), int(a));
    cbAggregate_->setCurrentIndex(cbAggregate_->findData(int(Pivot::effectiveAggregate(f->aggregate, kind))));
  }
  cbAggregate_->setEnabled(f && area == PivotArea::Data);
  cbDateGroup_->setCurrentIndex(f ? cbDateGroup_->findData(int(f->dateGroup)) : 0);
  cbDateGroup_->setEnabled(f && Pivot::isTemporal(kind));

  // Checking a value leads to a refill of this list. For the same field the row is kept, so the
  // user can go on from there; another field starts at the top.
  const int keepRow = valuesField_ == current_ ? lstValues_->currentRow() : 0;
  valuesField_ = current_;
  lstValues_->clear();
  // Filters act in the row, column and filter areas only, so for data and hidden fields the list
  // stays empty and disabled.
  const bool filters = f && src && (area == PivotArea::Row || area == PivotArea::Column || area == PivotArea::Filter);
  QList<QPair<QString, QString>> values;
  if (filters) {
    // A field whose values are no numbers was already refused by the pivot's computation.
    try {
      values = PivotEngine::fieldValues(*src, *f);
    } catch (const EError&) {
    }
    for (const auto& [key, text] : values) {
      // An empty text would be an invisible line, so it gets a label; the key stored with the item
      // stays as it is.
      auto* item = new QListWidgetItem(text.isEmpty() ? QStringLiteral("(Boş)") : text, lstValues_);
      item->setData(kKeyRole, key);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(f->filter.passes(key) ? Qt::Checked : Qt::Unchecked);
    }
    // Fewer values than before pull the row back: row 7 of a list that now has 5 becomes 4, and -1
    // becomes 0.
    if (lstValues_->count()) lstValues_->setCurrentRow(qBound(0, keepRow, lstValues_->count() - 1));
  }
  lstValues_->setEnabled(filters);
  btnAllValues_->setEnabled(filters);
  populating_ = wasPopulating;
}

void PivotFieldChooser::valuesChanged() {
  if (populating_ || current_.isEmpty()) return;
  PivotFilter filter;
  // The filter is gathered anew from the whole list and holds the unchecked keys: with A, B and C
  // listed and B unchecked, it is just B. With each value checked the set is empty.
  for (int i = 0; i < lstValues_->count(); ++i)
    if (lstValues_->item(i)->checkState() != Qt::Checked) filter.values.insert(lstValues_->item(i)->data(kKeyRole).toString());
  // Copied, since another field may be current by the time the timer fires.
  const QString name = current_;
  // Called from the list's own item signal: change the pivot once that has returned.
  QTimer::singleShot(0, this, [this, name, filter] { Guarded([&] { model_->setFilter(name, filter); }); });
}

// Comes from a button and not from a signal of the value list, so the model can be changed at
// once, without a timer.
void PivotFieldChooser::checkAllValues() {
  if (current_.isEmpty()) return;
  Guarded([&] { model_->setFilter(current_, PivotFilter{}); });
}

void PivotFieldChooser::aggregateChosen(int index) {
  // Clearing the box in showFieldSettings() reports index -1, which is no choice either.
  if (populating_ || current_.isEmpty() || index < 0) return;
  const auto a = PivotAggregate(cbAggregate_->itemData(index).toInt());
  const QString name = current_;
  // Put off until the box has finished its signal, because the change leads to the box being
  // cleared and filled again.
  QTimer::singleShot(0, this, [this, name, a] { Guarded([&] { model_->setAggregate(name, a); }); });
}

void PivotFieldChooser::dateGroupChosen(int index) {
  if (populating_ || current_.isEmpty() || index < 0) return;
  const auto g = PivotDateGroup(cbDateGroup_->itemData(index).toInt());
  const QString name = current_;
  QTimer::singleShot(0, this, [this, name, g] { Guarded([&] { model_->setDateGroup(name, g); }); });
}

void PivotFieldChooser::moveCurrent(PivotArea area) {
  if (current_.isEmpty() || !model_->layout().field(current_)) return;
  const PivotArea from = model_->layout().area(current_);
  if (from == area) return;
  QListWidget* source = listOf(from);
  // Focus and row are read before the move, which may refill the lists and leave the source list
  // without a current item.
  const bool hadFocus = source->hasFocus();
  const int row = source->currentRow();
  const QString moved = current_;
  Guarded([&] { model_->moveField(moved, area); });
  // Stay in the list the field left, on the field that took its place; a list left
  // empty hands over to the field in its new area.
  if (source->count() > 0) {
    // Setting the row fires currentItemChanged, which makes the neighbour the current field and
    // shows its settings, so pressing the same key again moves the next field. After the last of
    // three fields has left, row 2 becomes 1.
    source->setCurrentRow(qBound(0, row, source->count() - 1));
    if (hadFocus) source->setFocus();
  } else {
    // No neighbour is left to take over, so the moved field stays current and is selected in its
    // new list.
    current_ = moved;
    populate();
    if (hadFocus) listOf(area)->setFocus();
  }
}

// Shifting stops at both ends without wrapping: in an area of three fields, index 0 moves down to
// 1, and index 2 moves no further. Hidden fields have no place of their own to shift.
void PivotFieldChooser::shiftCurrent(int delta) {
  if (current_.isEmpty()) return;
  const PivotArea area = model_->layout().area(current_);
  if (area == PivotArea::Hidden) return;
  const int index = model_->layout().areaIndex(current_) + delta;
  if (index < 0 || index >= model_->layout().fieldsIn(area).size()) return;
  const QString name = current_;
  Guarded([&] { model_->moveField(name, area, index); });
}

void PivotFieldChooser::dropField(const QString& name, PivotArea area, int index) {
  if (!model_->layout().field(name)) return;
  int at = index;
  const PivotLayout& layout = model_->layout();
  // Within one area the field first leaves its old place, so the places after it move up by one:
  // dropped from 0 onto the item at 2, it goes to 1. A drop further up needs no correction.
  if (layout.area(name) == area && area != PivotArea::Hidden && layout.areaIndex(name) < at) --at;
  current_ = name;
  // The hidden area is not ordered by hand, so the drop position is replaced by -1 there.
  Guarded([&] { model_->moveField(name, area, area == PivotArea::Hidden ? -1 : at); });
  // Called here as well, so the dropped field becomes the selected one even if the model reported
  // no change.
  populate();
}

bool PivotFieldChooser::eventFilter(QObject* watched, QEvent* event) {
  auto* list = qobject_cast<QListWidget*>(watched);
  if (list && event->type() == QEvent::FocusIn) {
    lastList_ = list;
    // A list without a current item would leave the area keys nothing to act on.
    if (!list->currentItem() && list->count()) list->setCurrentRow(0);
    // Coming back to a list whose item is still current sends no currentItemChanged, so the field
    // is taken over here.
    if (list->currentItem() && list->currentItem()->data(kNameRole).toString() != current_) {
      current_ = list->currentItem()->data(kNameRole).toString();
      showFieldSettings();
    }
  }
  if (list && event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    // Other modifiers are masked out, as arrow keys may carry the keypad one, and Ctrl+Up would
    // then not match.
    const auto mods = k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    // The keys act on the item of the list they were pressed in, even if another field was current
    // until then.
    if (list->currentItem()) current_ = list->currentItem()->data(kNameRole).toString();
    if (mods == Qt::AltModifier) {
      switch (k->key()) {
        case Qt::Key_S: moveCurrent(PivotArea::Row); return true;
        case Qt::Key_K: moveCurrent(PivotArea::Column); return true;
        case Qt::Key_V: moveCurrent(PivotArea::Data); return true;
        case Qt::Key_F: moveCurrent(PivotArea::Filter); return true;
        case Qt::Key_G: moveCurrent(PivotArea::Hidden); return true;
        // The settings of the field, as the labels' mnemonics reach them.
        case Qt::Key_Z: cbAggregate_->setFocus(Qt::ShortcutFocusReason); return true;
        case Qt::Key_T: cbDateGroup_->setFocus(Qt::ShortcutFocusReason); return true;
        case Qt::Key_D: lstValues_->setFocus(Qt::ShortcutFocusReason); return true;
        default: break;
      }
    } else if (mods == Qt::ControlModifier && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
      // Returning true keeps the key from the list, which would otherwise move its own selection
      // as well.
      shiftCurrent(k->key() == Qt::Key_Up ? -1 : 1);
      return true;
    } else if (mods == Qt::NoModifier && k->key() == Qt::Key_Delete && areaOfList(list) != PivotArea::Hidden) {
      moveCurrent(PivotArea::Hidden);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void PivotFieldChooser::keyPressEvent(QKeyEvent* event) {
  // Reached when the focused child leaves Escape unhandled. It goes through close(), so
  // closeEvent() reports it like the window's close button.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Merely hiding the window sends no close event, so closed() stands for an actual close.
void PivotFieldChooser::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}
