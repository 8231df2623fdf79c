/*
 * Fills a combo box from the rows of a list dataset and keeps the chosen key in key_, apart from
 * the selected item. Changes to the list or its field names end in ReloadList(), which rebuilds
 * the items when they differ, and then anahtariGoster() selects the item for key_. A key without
 * an item stays in key_ and shows as placeholder text. While loading_ is set, index changes come
 * from the code and not from the user, and they leave key_ alone.
 */
#include "core/data/DBLookupComboBox.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTreeView>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "platform/ui/ActionGuard.h"

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  auto* tree = new QTreeView(this);
  tree->setRootIsDecorated(false);
  tree->setItemsExpandable(false);
  tree->setUniformRowHeights(true);
  tree->header()->setStretchLastSection(true);
  setView(tree);
  // clear() and addItem() can move the index too, so without the loading_ test a refill would
  // overwrite key_. An index of -1 also leaves key_ as it was.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!loading_ && i >= 0) key_ = itemData(i);
  });
}

void TDBLookupComboBox::SetListSource(TDDSet* list) {
  // The old connections go first, or the previous list would keep reloading this box.
  for (const auto& c : listConns_) disconnect(c);
  listConns_.clear();
  list_ = list;
  if (list_) {
    auto again = [this] { listeDegisti(); };
    listConns_ << connect(list_, &TDDSet::reset, this, again) << connect(list_, &TDDSet::rowInserted, this, again)
               << connect(list_, &TDDSet::rowRemoved, this, again) << connect(list_, &TDDSet::rowChanged, this, again);
  }
  ReloadList();
}

void TDBLookupComboBox::SetKeyField(const QString& name) {
  keyField_ = name;
  ReloadList();
}

void TDBLookupComboBox::SetListField(const QString& name) {
  listField_ = name;
  ReloadList();
}

void TDBLookupComboBox::SetListHeaderVisible(bool on) {
  if (auto* tree = qobject_cast<QTreeView*>(view())) tree->setHeaderHidden(!on);
}

bool TDBLookupComboBox::ListHeaderVisible() const {
  auto* tree = qobject_cast<QTreeView*>(view());
  return tree && !tree->isHeaderHidden();
}

void TDBLookupComboBox::SetKeyValue(const QVariant& key) {
  key_ = TField::VariantIsNull(key) ? QVariant() : key;
  anahtariGoster();
}

// loaded_ lets a box that has no items yet fill without focus. Later signals are skipped for an
// unfocused box, and showPopup() catches up because it reloads without these tests.
void TDBLookupComboBox::listeDegisti() {
  // A list that is being rebuilt (a reopen in steps) is read once it has settled.
  if (list_ && list_->ControlsDisabled()) return;
  // A list shared by several boxes is narrowed for the box in use: the others keep their
  // items until they are entered.
  if (loaded_ && !hasFocus() && !view()->isVisible()) return;
  ReloadList();
}

void TDBLookupComboBox::ReloadList() {
  TField* kf = list_ && list_->Active() ? list_->FindField(keyField_) : nullptr;
  TField* lf = list_ && list_->Active() ? list_->FindField(listField_.isEmpty() ? keyField_ : listField_) : nullptr;
  // The same rows keep their items (and the row a user is picking).
  if (kf && lf && loaded_ && list_->RecordCount() == count()) {
    // Both sides are compared as text, stopping at the first row that differs. The row counts are
    // already known to be equal here.
    bool same = true;
    for (int r = 0; r < count() && same; ++r)
      same = itemText(r) == TField::ToText(list_->RowValue(r, lf->Index())) &&
             TField::ToText(itemData(r)) == TField::ToText(list_->RowValue(r, kf->Index()));
    if (same) {
      anahtariGoster();
      return;
    }
  }
  loading_ = true;
  auto* m = qobject_cast<QStandardItemModel*>(model());
  clear();
  if (m) {
    m->setColumnCount(1);
    m->setHorizontalHeaderLabels({lf ? (lf->DisplayName()) : QString()});
  }
  if (kf && lf) {
    const int n = list_->RecordCount();
    for (int r = 0; r < n; ++r)
      addItem(TField::ToText(list_->RowValue(r, lf->Index())), list_->RowValue(r, kf->Index()));
  }
  loading_ = false;
  // A closed list or a missing field leaves loaded_ false, so the next signal of the list fills
  // the box even without focus.
  loaded_ = kf && lf;
  anahtariGoster();
}

// Finds the text for a key that has no item: the list field of the matching row, or the key's own
// text when no row matches.
QString TDBLookupComboBox::metniBul(const QVariant& key) const {
  if (TField::VariantIsNull(key)) return {};
  if (list_ && list_->Active() && !listField_.isEmpty() && listField_.compare(keyField_, Qt::CaseInsensitive) != 0) {
    const QVariant v = list_->Lookup(keyField_, key, listField_);
    if (!TField::VariantIsNull(v)) return TField::ToText(v);
  }
  return TField::ToText(key);
}

void TDBLookupComboBox::anahtariGoster() {
  int idx = -1;
  if (!TField::VariantIsNull(key_)) {
    const QString k = TField::ToText(key_);
    for (int i = 0; i < count() && idx < 0; ++i)
      if (TField::ToText(itemData(i)) == k) idx = i;
  }
  // The previous value is put back, not false, so a call made during a load would not end that
  // load early.
  const bool was = loading_;
  loading_ = true;
  setCurrentIndex(idx);
  setPlaceholderText(idx < 0 ? metniBul(key_) : QString());
  loading_ = was;
}

void TDBLookupComboBox::showPopup() {
  bool ok = true;
  // The handler runs before the reload, so a filter it sets on the list already shapes the items.
  // A false result keeps the list closed.
  if (OnInitPopup) ok = Guarded([this] { OnInitPopup(); });
  if (!ok) return;
  ReloadList();
  QComboBox::showPopup();
}

bool TDBLookupComboBox::event(QEvent* e) {
  // F3 is the box's chooser key: no shortcut of the window takes it first.
  if (e->type() == QEvent::ShortcutOverride && OnKeyDown) {
    auto* ke = static_cast<QKeyEvent*>(e);
    // Accepting the override makes Qt deliver F3 as an ordinary key press, which then reaches
    // OnKeyDown through keyPressEvent(). With Shift, Ctrl or Alt held, F3 is left to the window.
    if (ke->key() == Qt::Key_F3 && (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      e->accept();
      return true;
    }
  }
  return QComboBox::event(e);
}

void TDBLookupComboBox::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  // The focus coming back from the box's own list is no entering.
  if (e->reason() == Qt::PopupFocusReason || view()->isVisible()) return;
  if (OnInitPopup) Guarded([this] { OnInitPopup(); });
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent* e) {
  if (OnKeyDown) {
    bool used = false;
    Guarded([&] { used = OnKeyDown(e); });
    if (used) {
      e->accept();
      return;
    }
  }
  QComboBox::keyPressEvent(e);
}
