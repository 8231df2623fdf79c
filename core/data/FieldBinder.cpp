/*
 * Keeps form controls and the fields of a dataset's current row in step. Each bind() overload
 * records a control with its field name and connects the signals of user input. From there, values
 * travel control to valueOf() to assign() to the field, and show() carries them back whenever the
 * dataset signals a change. Typed text is held as pending until the control is left or the
 * dataset's update hook calls flush(), while choices such as a combo item or a tick are stored at
 * once. The showing_ flag keeps a repaint from being taken for user input.
 */
#include "core/data/FieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "core/data/DBLookupComboBox.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "platform/grid/GridFormat.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

namespace {
// Decides how a combo is matched with its field: one item with valid data is enough for the data
// to be the stored value, otherwise the item texts are. show() and valueOf() both ask here, so
// reading and writing agree.
bool comboHasData(const QComboBox* c) {
  for (int i = 0; i < c->count(); ++i)
    if (c->itemData(i).isValid()) return true;
  return false;
}
}  // namespace

// With no dataset nothing is connected, and fieldOf() then gives null for every binding. A change
// in another row is ignored, because the controls show the current row only. The hook hands over
// text still pending in a control that has not lost the focus.
FieldBinder::FieldBinder(TDDSet* dataSet, QObject* parent) : QObject(parent), ds_(dataSet) {
  if (!ds_) return;
  auto again = [this] { refresh(); };
  connect(ds_, &TDDSet::reset, this, again);
  connect(ds_, &TDDSet::currentChanged, this, again);
  connect(ds_, &TDDSet::stateChanged, this, again);
  connect(ds_, &TDDSet::rowChanged, this, [this](int row) {
    if (ds_ && row == ds_->CurrentRow()) refresh();
  });
  hookId_ = ds_->AddUpdateRecordHook([this] { flush(); });
}

// The hook's lambda holds this object's address, so it has to be removed before the object goes.
// The signal connections end by themselves with the QObject.
FieldBinder::~FieldBinder() {
  if (ds_) ds_->RemoveUpdateRecordHook(hookId_);
}

// Looked up by name at each use and not cached, so a binding survives closing and reopening the
// dataset. Null means closed or no such field; show() then empties the control.
TField* FieldBinder::fieldOf(const Binding& b) const {
  if (!ds_ || !ds_->Active()) return nullptr;
  return ds_->FindField(b.field);
}

// The pointer leads into bindings_, which add() and unbind() change. Callers therefore look it up
// again after anything that can run foreign handlers, such as entering edit state or storing a
// value.
FieldBinder::Binding* FieldBinder::find(QWidget* w) {
  for (auto& b : bindings_)
    if (b.widget == w) return &b;
  return nullptr;
}

namespace {
const char* const kBinderProperty = "_fieldBinder";
}

// The property alone is not proof, so the binder's own list must confirm that the control is still
// bound. The const_cast serves only the pointer comparison in find().
FieldBinder* FieldBinder::of(const QWidget* control) {
  if (!control) return nullptr;
  auto* b = qobject_cast<FieldBinder*>(control->property(kBinderProperty).value<QObject*>());
  return b && b->find(const_cast<QWidget*>(control)) ? b : nullptr;
}

QString FieldBinder::fieldNameOf(const QWidget* control) const {
  for (const auto& b : bindings_)
    if (b.widget == control) return b.field;
  return {};
}

// A control has one binding per binder: binding it again replaces the earlier entry. Entries whose
// widget is gone are swept out in the same pass. The field's value is shown right away, without
// waiting for a dataset signal.
void FieldBinder::add(Binding b) {
  if (b.widget) b.widget->setProperty(kBinderProperty, QVariant::fromValue<QObject*>(this));
  bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                 [&](const Binding& o) { return !o.widget || o.widget == b.widget; }),
                  bindings_.end());
  bindings_.push_back(std::move(b));
  show(bindings_.back());
}

void FieldBinder::unbind(QWidget* control) {
  if (!control) return;
  // Another binder may have taken the control over since, and its mark must stay.
  if (control->property(kBinderProperty).value<QObject*>() == this) control->setProperty(kBinderProperty, QVariant());
  disconnect(control, nullptr, this, nullptr);
  // An editable combo's typing signals come from its inner line edit, so disconnecting the combo
  // alone would leave them connected.
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
    disconnect(combo->lineEdit(), nullptr, this, nullptr);
  bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                 [&](const Binding& o) { return !o.widget || o.widget == control; }),
                  bindings_.end());
}

// Returns true only if the dataset really is in edit or insert state afterwards. The state is
// checked again after Edit(), as is ds_ itself, because a call that raises nothing does not prove
// the state was reached.
bool FieldBinder::beginEdit() {
  if (!ds_ || !ds_->Active()) return false;
  if (ds_->state() == TDDSet::dsEdit || ds_->state() == TDDSet::dsInsert) return true;
  return Guarded([this] { ds_->Edit(); }) && ds_ &&
         (ds_->state() == TDDSet::dsEdit || ds_->state() == TDDSet::dsInsert);
}

// If edit state is refused, the keystroke is taken back: pending is cleared first, since show()
// would otherwise keep the typed text, and the field's value returns to the control.
void FieldBinder::typed(QWidget* control) {
  Binding* b = find(control);
  if (!b) return;
  // Pending first: entering edit state repaints the controls, which must keep the keystroke.
  b->pending = true;
  if (!beginEdit()) {
    if ((b = find(control))) {
      b->pending = false;
      show(*b);
    }
  }
}

void FieldBinder::bind(QLineEdit* edit, const QString& fieldName) {
  if (!edit) return;
  add({Kind::Line, edit, fieldName, {}, {}, false});
  connect(edit, &QLineEdit::textEdited, this, [this, edit] { typed(edit); });
  connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
    Binding* b = find(edit);
    // Qt emits editingFinished also when nothing was typed, for instance on tabbing through.
    // Without this test every such pass would write to the field.
    if (!b || !b->pending) return;
    Guarded([&] { write(*b); });
  });
}

void FieldBinder::bind(QComboBox* combo, const QString& fieldName) {
  if (!combo) return;
  add({Kind::Combo, combo, fieldName, {}, {}, false});
  // activated comes only from a choice by the user, not from setCurrentIndex(), so show() can set
  // the combo without a showing_ test here.
  connect(combo, &QComboBox::activated, this, [this, combo] { choose(combo); });
  if (QLineEdit* le = combo->lineEdit()) {
    connect(le, &QLineEdit::textEdited, this, [this, combo] {
      Binding* b = find(combo);
      if (!b) return;
      b->pending = true;
      if (!beginEdit()) {
        if ((b = find(combo))) {
          b->pending = false;
          show(*b);
        }
      }
    });
    connect(le, &QLineEdit::editingFinished, this, [this, combo] {
      Binding* b = find(combo);
      if (!b || !b->pending) return;
      Guarded([&] { write(*b); });
    });
  }
}

void FieldBinder::bind(TDBLookupComboBox* box, const QString& fieldName) {
  if (!box) return;
  add({Kind::Lookup, box, fieldName, {}, {}, false});
  connect(box, &QComboBox::activated, this, [this, box] { choose(box); });
}

// Stores a value as if the user had entered it, without reading the control. True means the field
// took it; on refusal the control goes back to the field's value. After success it is shown again
// too, since the field may have converted the value.
bool FieldBinder::SetValue(QWidget* control, const QVariant& v) {
  Binding* b = find(control);
  if (!b) return false;
  if (!beginEdit()) {
    if ((b = find(control))) show(*b);
    return false;
  }
  if (!(b = find(control))) return false;
  if (!Guarded([&] { assign(*b, v); })) {
    if ((b = find(control))) show(*b);
    return false;
  }
  if ((b = find(control))) show(*b);
  return true;
}

void FieldBinder::bind(QPlainTextEdit* edit, const QString& fieldName) {
  if (!edit) return;
  add({Kind::Text, edit, fieldName, {}, {}, false});
  connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
    // textChanged also fires for setPlainText(), so without this test each repaint would mark the
    // text as pending and try to enter edit state.
    if (!showing_) typed(edit);
  });
  edit->installEventFilter(this);  // the text goes over as the focus leaves
}

// Writes pending text when the focus goes, then passes the event on so that the control still
// handles it.
bool FieldBinder::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusOut)
    if (Binding* b = find(qobject_cast<QWidget*>(o)); b && b->pending) Guarded([&] { write(*b); });
  return QObject::eventFilter(o, e);
}

void FieldBinder::bind(QSpinBox* spin, const QString& fieldName) {
  if (!spin) return;
  add({Kind::Spin, spin, fieldName, {}, {}, false});
  connect(spin, &QSpinBox::valueChanged, this, [this, spin] {
    if (!showing_) choose(spin);
  });
}

void FieldBinder::bind(QGroupBox* radios, const QString& fieldName) {
  if (!radios) return;
  add({Kind::Radio, radios, fieldName, {}, {}, false});
  for (QRadioButton* r : radios->findChildren<QRadioButton*>())
    connect(r, &QRadioButton::clicked, this, [this, radios] { choose(radios); });
}

void FieldBinder::bind(QCheckBox* box, const QString& fieldName, const QVariant& checked, const QVariant& unchecked) {
  if (!box) return;
  add({Kind::Check, box, fieldName, checked, unchecked, false});
  connect(box, &QCheckBox::clicked, this, [this, box] { choose(box); });
}

void FieldBinder::bind(QDateTimeEdit* edit, const QString& fieldName) {
  if (!edit) return;
  add({Kind::DateTime, edit, fieldName, {}, {}, false});
  connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, edit] {
    if (!showing_) choose(edit);
  });
}

// Paints one control from its field. Pending text in line, combo and text controls is left alone
// as long as the field exists; if the field is gone, the text is dropped and the control emptied.
void FieldBinder::show(Binding& b) {
  QWidget* w = b.widget;
  if (!w) return;
  // The earlier value is restored at the end instead of false, so a nested show() does not lift
  // the protection of the outer one.
  const bool wasShowing = showing_;
  showing_ = true;
  TField* f = fieldOf(b);
  const bool canWrite = f && ds_->CanModify() && !f->ReadOnly && f->FieldKind == fkData;
  switch (b.kind) {
    case Kind::Line: {
      auto* e = static_cast<QLineEdit*>(w);
      if (!b.pending || !f) {
        b.pending = false;
        // Money as the cashier reads and types it: "1234,5".
        const QString text = !f ? QString() : IsBcdFieldType(f->FieldType()) ? f->DisplayText() : f->AsString();
        if (e->text() != text) e->setText(text);
      }
      e->setReadOnly(!canWrite);
      if (f && IsStringFieldType(f->FieldType()) && f->Size > 0) e->setMaxLength(f->Size);
      break;
    }
    case Kind::Combo: {
      auto* c = static_cast<QComboBox*>(w);
      if (b.pending && f) break;
      b.pending = false;
      if (!f || f->IsNull()) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
        break;
      }
      const QString text = f->AsString();
      int idx = -1;
      // Data is compared as text, so an item holding the integer 2 matches a field whose text is
      // "2". Without a match the index stays -1, and only an editable combo can still show the
      // stored text.
      if (comboHasData(c)) {
        for (int i = 0; i < c->count() && idx < 0; ++i)
          if (c->itemData(i).isValid() && TField::ToText(c->itemData(i)) == text) idx = i;
      } else {
        idx = c->findText(text);
      }
      c->setCurrentIndex(idx);
      if (idx < 0 && c->isEditable()) c->setEditText(text);
      break;
    }
    case Kind::Check: {
      auto* x = static_cast<QCheckBox*>(w);
      bool on = false;
      if (f && !f->IsNull()) {
        // With a checked value given, only that value ticks the box; anything else, including
        // NULL, shows as unticked.
        if (b.checked.isValid()) on = TField::ToText(f->Value()) == TField::ToText(b.checked);
        else on = f->AsBoolean();
      }
      x->setChecked(on);
      break;
    }
    case Kind::Lookup:
      static_cast<TDBLookupComboBox*>(w)->SetKeyValue(f ? f->Value() : QVariant());
      break;
    case Kind::Text: {
      auto* e = static_cast<QPlainTextEdit*>(w);
      if (!b.pending || !f) {
        b.pending = false;
        const QString text = f ? f->AsString() : QString();
        if (e->toPlainText() != text) e->setPlainText(text);
      }
      e->setReadOnly(!canWrite);
      break;
    }
    case Kind::Spin: {
      auto* sp = static_cast<QSpinBox*>(w);
      // A QSpinBox clamps to its range: with 0 to 99, a stored 150 is shown as 99. Because
      // showing_ is set, the clamped number is not written back to the field.
      sp->setValue(f && !f->IsNull() ? f->AsInteger() : 0);
      sp->setReadOnly(!canWrite);
      break;
    }
    case Kind::Radio: {
      const QString text = f && !f->IsNull() ? f->AsString() : QString();
      for (QRadioButton* r : w->findChildren<QRadioButton*>()) {
        const bool on = !text.isEmpty() && r->property("deger").toString() == text;
        // Exclusive buttons cannot all be unticked one by one.
        r->setAutoExclusive(false);
        r->setChecked(on);
        r->setAutoExclusive(true);
      }
      break;
    }
    case Kind::DateTime: {
      auto* e = static_cast<QDateTimeEdit*>(w);
      const QDateTime dt = f ? f->AsDateTime() : QDateTime();
      // This control cannot be empty, so its minimum stands for NULL. valueOf() reads the minimum
      // back as NULL only when a special value text is set.
      e->setDateTime(dt.isValid() ? dt : e->minimumDateTime());
      e->setReadOnly(!canWrite);
      break;
    }
  }
  showing_ = wasShowing;
}

namespace {

// A date typed into a line edit, read as every typed date is ("15.03.1985", "15.03.85",
// "15031985"); a text that is no date is refused with a message, never stored as nothing.
QVariant lineEditDate(const QString& text, const TField* f) {
  if (text.trimmed().isEmpty()) return {};
  const bool withTime = f->FieldType() != ftDate;
  bool ok = false;
  const QVariant v = GridFormat::parseInput(text.trimmed(), withTime ? GridColumnKind::DateTime : GridColumnKind::Date, &ok);
  if (!ok) {
    const QString name = f->DisplayName();
    throw EError(QString::fromUtf8("%1: \"%2\" bir tarih değil. Tarihi gün.ay.yıl olarak yazınız (örnek: 15.03.1985).")
                     .arg(name, text));
  }
  return withTime ? QVariant(v.toDateTime()) : QVariant(v.toDate().startOfDay());
}

}  // namespace

// Reads what the control holds as a value for the field; an invalid QVariant means NULL. An empty
// line edit stays an empty string on string and memo fields but becomes NULL on number and date
// fields.
QVariant FieldBinder::valueOf(const Binding& b) const {
  TField* f = fieldOf(b);
  QWidget* w = b.widget;
  if (!f || !w) return {};
  switch (b.kind) {
    case Kind::Line: {
      const QString text = static_cast<QLineEdit*>(w)->text();
      // An emptied number or date edit means no value, not a conversion error.
      if (text.isEmpty() && !IsStringFieldType(f->FieldType()) && !IsMemoFieldType(f->FieldType())) return {};
      if (IsDateTimeFieldType(f->FieldType()) && f->FieldType() != ftTime) return lineEditDate(text, f);
      return text;
    }
    case Kind::Combo: {
      auto* c = static_cast<QComboBox*>(w);
      if (comboHasData(c)) return c->currentIndex() >= 0 ? c->itemData(c->currentIndex()) : QVariant();
      const QString text = c->currentText();
      return text.isEmpty() && !IsStringFieldType(f->FieldType()) ? QVariant() : QVariant(text);
    }
    case Kind::Check: {
      const bool on = static_cast<QCheckBox*>(w)->isChecked();
      // If only one of the two values was given, the other state yields an invalid QVariant, which
      // is stored as NULL.
      if (b.checked.isValid() || b.unchecked.isValid()) return on ? b.checked : b.unchecked;
      if (f->FieldType() == ftBoolean) return on;
      return on ? 1 : 0;
    }
    case Kind::Lookup:
      return static_cast<TDBLookupComboBox*>(w)->KeyValue();
    case Kind::Text:
      return static_cast<QPlainTextEdit*>(w)->toPlainText();
    case Kind::Spin:
      return static_cast<QSpinBox*>(w)->value();
    case Kind::Radio:
      for (QRadioButton* r : w->findChildren<QRadioButton*>())
        if (r->isChecked()) return r->property("deger");
      return {};
    case Kind::DateTime: {
      auto* e = static_cast<QDateTimeEdit*>(w);
      if (!e->specialValueText().isEmpty() && e->dateTime() == e->minimumDateTime()) return {};
      // An edit that displays no time would otherwise pass on a time of day the user cannot see.
      if (!(e->displayedSections() & QDateTimeEdit::TimeSections_Mask)) return QDateTime(e->date(), QTime(0, 0));
      return e->dateTime();
    }
  }
  return {};
}

void FieldBinder::write(Binding& b) { assign(b, valueOf(b)); }

void FieldBinder::assign(Binding& b, const QVariant& v) {
  TField* f = fieldOf(b);
  if (!f || !b.widget) return;
  // Cleared before storing, so that a repaint during SetValue() shows the field's converted value
  // and not the typed text. If the field refuses, the text kinds become pending again and the
  // exception goes on to the caller.
  b.pending = false;
  try {
    f->SetValue(v);
  } catch (...) {
    if (b.kind == Kind::Line || b.kind == Kind::Combo || b.kind == Kind::Text) b.pending = true;  // the typed text stays to be corrected
    throw;
  }
}

// A combo, check box or date edit: the user's choice is read before the edit state
// repaints the control with the row's value.
void FieldBinder::choose(QWidget* w) {
  Binding* b = find(w);
  if (!b) return;
  const QVariant v = valueOf(*b);
  if (!beginEdit()) {
    if ((b = find(w))) show(*b);
    return;
  }
  if (!(b = find(w))) return;
  if (!Guarded([&] { assign(*b, v); }) && (b = find(w))) show(*b);
}

// Not wrapped in Guarded, unlike the other writes: a refused value raises out of the hook to the
// dataset, and later bindings are not written. The loop goes by index because storing a value can
// run handlers that change bindings_.
void FieldBinder::flush() {
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].pending && bindings_[i].widget) write(bindings_[i]);
}

void FieldBinder::refresh() {
  // Text typed into a row that was cancelled or posted elsewhere is gone with it.
  const bool editing = ds_ && (ds_->state() == TDDSet::dsEdit || ds_->state() == TDDSet::dsInsert);
  // While editing, pending marks survive, which is what lets typed() enter edit state without
  // losing the first keystroke.
  for (auto& b : bindings_) {
    if (!editing) b.pending = false;
    show(b);
  }
}
