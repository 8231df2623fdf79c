// TfrmFilter: the value editors of a row, their default values and their keys.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <climits>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/msg/Messages.h"
#include "platform/report/Engine.h"
#include "platform/report/Report.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "platform/text/Typed.h"

namespace {

// Doubles as the blank state of the date editors: dateEditor makes it the minimum, EditorText
// reads it as no value, and eventFilter does not step from it. A change here must suit those
// three.
const QDate kNoDate(1899, 12, 30);

bool isTemporal(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp; }
bool isInteger(TFieldType t) { return t == ftSmallint || t == ftInteger || t == ftLargeint || t == ftWord || t == ftShortint || t == ftByte; }

QDateTimeEdit* dateEditor(QWidget* parent, bool withTime) {
  auto* e = withTime ? new QDateTimeEdit(parent) : new QDateEdit(parent);
  e->setDisplayFormat(withTime ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy"));
  e->setMinimumDate(kNoDate);
  // The lowest date stands for "no date": the editor shows nothing.
  e->setSpecialValueText(QStringLiteral(" "));
  // Qt shows the special text while the value equals the minimum, so the editor starts at the
  // minimum date and midnight.
  e->setDateTime(QDateTime(kNoDate, QTime(0, 0)));
  e->setProperty("nrvEditor", QStringLiteral("date"));
  return e;
}

}  // namespace

// Answers ftUnknown while the query is closed or lacks the field. makeEditor then goes by the
// column alone, and rowCondition makes no condition for the row.
TFieldType TfrmFilter::fieldType(const QString& field) const {
  const TField* f = Q && Q->Active() ? Q->FindField(field) : nullptr;
  return f ? f->FieldType() : ftUnknown;
}

// Chooses by precedence: the editor the column asks for, then the field's type, then a plain line
// edit. The panel is the parent and so owns the result.
QWidget* TfrmFilter::makeEditor(const QString& field, const ReportGridColumn* col, QWidget* panel) {
  QWidget* e = nullptr;
  const TFieldType t = fieldType(field);
  if (col && col->IsDateEdit()) {
    e = dateEditor(panel, col->Kind == 1);
  } else if (col && col->IsCheckBox()) {
    auto* c = new QCheckBox(panel);
    c->setProperty("nrvEditor", QStringLiteral("check"));
    e = c;
  } else if (col && col->Properties() == QLatin1String(kCurrencyEdit)) {
    auto* l = new QLineEdit(panel);
    l->setProperty("nrvEditor", QStringLiteral("currency"));
    l->setAlignment(Qt::AlignRight);
    e = l;
  } else if (col && col->IsLookup()) {
    auto* cb = new QComboBox(panel);
    cb->setProperty("nrvEditor", QStringLiteral("lookup"));
    cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Item 0 carries an invalid key and means no choice: EditorText returns an empty string for
    // it, and SetEditorText falls back to it when a value is not found.
    cb->addItem(QString(), QVariant());
    if (FDesigner)
      for (const auto& [key, text] : LookupItems(*FDesigner, *col)) cb->addItem(text, key);
    e = cb;
  } else if ((!col || !col->HasEditor()) && col && isTemporal(t)) {
    e = dateEditor(panel, t != ftDate);
  } else if ((!col || !col->HasEditor()) && col && isInteger(t)) {
    auto* sp = new QSpinBox(panel);
    sp->setRange(INT_MIN, INT_MAX);
    sp->setSpecialValueText(QStringLiteral(" "));
    // INT_MIN is given up as a value to serve as blank; the special text hides it and EditorText
    // returns an empty string for it.
    sp->setValue(INT_MIN);
    sp->setProperty("nrvEditor", QStringLiteral("spin"));
    e = sp;
  } else {
    auto* l = new QLineEdit(panel);
    l->setProperty("nrvEditor", QStringLiteral("text"));
    e = l;
  }
  // A negative alignment leaves the editor as it is. Date and number editors share the
  // QAbstractSpinBox cast; check boxes and combo boxes match neither cast.
  if (col && col->HasEditor() && col->Alignment >= 0) {
    const Qt::Alignment a = col->Alignment == 1 ? Qt::AlignRight : col->Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (auto* l = qobject_cast<QLineEdit*>(e)) l->setAlignment(a);
    if (auto* s = qobject_cast<QAbstractSpinBox*>(e)) s->setAlignment(a);
  }
  if (col && !col->DisplayFormat.isEmpty()) e->setProperty("nrvFormat", col->DisplayFormat);
  // Text editors browse the column's values, date editors step by days.
  if (qobject_cast<QLineEdit*>(e) && e->property("nrvEditor").toString() == QLatin1String("text") &&
      (!col || !col->HasEditor() || col->Properties() == QLatin1String(kTextEdit)))
    e->setProperty("nrvBrowseField", field);
  // Up and Down must reach eventFilter before the editor's own key handling, which in a date
  // editor would step one section.
  e->installEventFilter(this);
  panel->layout()->addWidget(e);
  return e;
}

// The old editors go first, so a cleared or unknown field name leaves the row without editors;
// rowCondition then reads an empty value and skips the row.
void TfrmFilter::repFieldsPropertiesEditValueChanged(int row) {
  if (row < 0 || row >= kRows) return;
  for (bool last : {false, true})
    while (QWidget* e = RowEditor(row, last)) delete e;
  QComboBox* box = TableCB[row];
  const QString text = box->currentText();
  if (text.isEmpty()) return;
  int at = box->currentIndex();
  // The index can lag behind text typed into the box, so it counts only if its item has that text.
  // Item 0 has no field, hence the shift by one: item 3 is FFieldOrder[2].
  if (at <= 0 || box->itemText(at) != text) at = box->findText(text, Qt::MatchExactly);
  if (at <= 0) return;
  const QString field = FFieldOrder.value(at - 1);
  if (field.isEmpty()) return;
  const ReportGridColumn* col = FFields.value(field);
  QWidget* first = makeEditor(field, col, ValuePanel(row, false));
  QWidget* second = makeEditor(field, col, ValuePanel(row, true));
  if (col && FDesigner) {
    applyDefault(first, FDesigner->FDefaultValues.value(field));
    applyDefault(second, FDesigner->FDefaultValues2.value(field));
  }
}

// Evaluates the expression against an empty report and sets the result in the form the editor
// needs. "Sonuc := 1+2;" is cut down to "1+2" before it is evaluated.
void TfrmFilter::applyDefault(QWidget* editor, const QString& expression) {
  QString expr = expression.trimmed();
  if (expr.isEmpty()) return;
  // Stored defaults may still carry the script form "Sonuc := ...".
  static const QRegularExpression assign(QStringLiteral("^\\s*Sonuc\\s*:=\\s*"), QRegularExpression::CaseInsensitiveOption);
  expr.remove(assign);
  if (expr.endsWith(QLatin1Char(';'))) expr.chop(1);
  rpt::Engine engine;
  rpt::Report r;
  QVariant v;
  QString err;
  // A failed expression is reported and the editor keeps the blank state makeEditor gave it.
  if (!engine.evaluate(r, expr, &v, &err)) {
    MesajGoster(err);
    return;
  }
  if (auto* d = qobject_cast<QDateTimeEdit*>(editor)) {
    if (v.canConvert<QDateTime>() && v.toDateTime().isValid()) d->setDateTime(v.toDateTime());
    else if (v.toDate().isValid()) d->setDate(v.toDate());
    return;
  }
  if (auto* c = qobject_cast<QCheckBox*>(editor)) {
    c->setChecked(v.toBool());
    return;
  }
  SetEditorText(editor, v.toString());
}

// An empty string means no value, which is how rowCondition recognises a blank row. A check box
// has no blank state: unchecked it reads "0".
QString TfrmFilter::EditorText(const QWidget* e) {
  if (!e) return {};
  if (auto* d = qobject_cast<const QDateTimeEdit*>(e)) {
    if (d->date() <= kNoDate) return {};
    return d->dateTime().toString(d->displayFormat());
  }
  if (auto* c = qobject_cast<const QCheckBox*>(e)) return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* s = qobject_cast<const QSpinBox*>(e)) return s->value() == s->minimum() ? QString() : QString::number(s->value());
  if (auto* cb = qobject_cast<const QComboBox*>(e)) {
    const QVariant key = cb->currentData();
    return key.isValid() ? key.toString() : QString();
  }
  if (auto* l = qobject_cast<const QLineEdit*>(e)) return l->text();
  return {};
}

// The reverse of EditorText. A text that is no number blanks a spin box, while an unreadable date
// leaves the date editor unchanged.
void TfrmFilter::SetEditorText(QWidget* e, const QString& text) {
  if (!e) return;
  if (auto* d = qobject_cast<QDateTimeEdit*>(e)) {
    if (text.trimmed().isEmpty()) {
      d->setDateTime(QDateTime(kNoDate, QTime(0, 0)));
      return;
    }
    QDateTime dt = QDateTime::fromString(text.trimmed(), d->displayFormat());
    if (!dt.isValid()) dt = Typed::dateTime(text);
    if (dt.isValid()) d->setDateTime(dt);
    return;
  }
  if (auto* c = qobject_cast<QCheckBox*>(e)) {
    const QString t = text.trimmed().toLower();
    c->setChecked(t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("evet"));
    return;
  }
  if (auto* s = qobject_cast<QSpinBox*>(e)) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    s->setValue(ok ? v : s->minimum());
    return;
  }
  if (auto* cb = qobject_cast<QComboBox*>(e)) {
    // EditorText hands out the key, so the key is looked up first and the visible text second.
    int i = cb->findData(text);
    if (i < 0) i = cb->findText(text);
    cb->setCurrentIndex(i < 0 ? 0 : i);
    return;
  }
  if (auto* l = qobject_cast<QLineEdit*>(e)) l->setText(text);
}

// Returns true when the key is used up, even if there was nothing to show, and false when the
// editor has no field to browse.
bool TfrmFilter::browseValues(QLineEdit* editor, bool up) {
  const QString field = editor->property("nrvBrowseField").toString();
  if (field.isEmpty()) return false;
  if (FQLimited) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Q->Close();
    Q->eTop = QStringLiteral("50000");
    // Lowered before the reopening, so the larger query is tried once and not again at each key
    // press.
    FQLimited = false;
    const bool ok = OpenQ(Q.get());
    QApplication::restoreOverrideCursor();
    if (!ok) return true;
  }
  if (!Q->Active() || Q->IsEmpty()) return true;
  const TField* f = Q->FindField(field);
  if (!f) return true;
  // The value is taken before the cursor moves: with Q on row 1, the first Down shows row 1 and
  // leaves Q on row 2.
  editor->setText(Q->FieldByName(field)->AsString());
  if (up) Q->Prior();
  else Q->Next();
  return true;
}

bool TfrmFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && k->modifiers() == Qt::NoModifier) {
      if (auto* l = qobject_cast<QLineEdit*>(watched); l && l->property("nrvBrowseField").isValid())
        return browseValues(l, k->key() == Qt::Key_Up);
      if (auto* d = qobject_cast<QDateTimeEdit*>(watched)) {
        // Whole days are stepped and the time of day stays: Up turns 31.01.2024 into 01.02.2024. A
        // blank date stays blank, but the key is still consumed.
        if (d->date() > kNoDate) d->setDateTime(d->dateTime().addDays(k->key() == Qt::Key_Up ? 1 : -1));
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
