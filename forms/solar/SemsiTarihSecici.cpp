/*
 * A line edit that shows a date in the Persian calendar and holds it as a QDate. Typed text stays
 * apart from the held date until commit parses it, on Enter, on leaving the field or before an
 * arrow key steps. Qt's modified flag tells the two apart: showDate clears it, and commit does
 * nothing without it.
 */
#include "forms/solar/SemsiTarihSecici.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QRegularExpression>

#include "core/msg/Messages.h"
#include "core/util/PersianDate.h"
#include "platform/os/Clock.h"
#include "platform/ui/ActionGuard.h"

TSemsiTarihSecici::TSemsiTarihSecici(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("SemsiTarihSecici"));
  setPlaceholderText(QStringLiteral("yyyy/aa/gg"));
}

void TSemsiTarihSecici::setDate(const QDate& d) {
  // The text is redrawn even for an equal date, which tidies "1402-1-5", but listeners hear only
  // of a real change.
  const bool changed = d != date_;
  date_ = d;
  showDate();
  if (changed) emit dateChanged(date_);
}

void TSemsiTarihSecici::showDate() {
  QString text;
  if (date_.isValid()) {
    try {
      text = PersianDateToStr(date_);
    } catch (const EError&) {
      text.clear();  // before the solar calendar's start
    }
  }
  setText(text);
  setModified(false);
}

QDate TSemsiTarihSecici::parse(const QString& text) {
  // The Unicode option lets \d match Persian digits too. The three separators may be mixed, and
  // spaces around them are allowed.
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})\\s*[/.\\-]\\s*(\\d{1,2})\\s*[/.\\-]\\s*(\\d{1,2})\\s*$"),
                                      QRegularExpression::UseUnicodePropertiesOption);
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return {};
  auto number = [&](int i) {
    int v = 0;
    // digitValue reads digits of any script; 1402 builds up as 1, 14, 140, 1402.
    for (const QChar c : m.captured(i)) v = v * 10 + c.digitValue();
    return v;
  };
  try {
    return PersianEncodeDate(number(1), number(2), number(3));
  } catch (const EError&) {
    return {};
  }
}

bool TSemsiTarihSecici::commit() {
  if (committing_ || !isModified()) return true;
  committing_ = true;
  const QString typed = text();
  // An emptied field returns to the held date; if none is held, it counts as invalid.
  const QDate d = typed.trimmed().isEmpty() ? date_ : parse(typed);
  if (!d.isValid()) {
    // The old text returns before the message opens: this clears the modified flag, so losing
    // focus to the message does not commit the bad text again.
    showDate();
    committing_ = false;
    MesajGoster(QStringLiteral("Geçersiz tarih: %1").arg(typed.trimmed()));
    return false;
  }
  // A listener of dateChanged that leads back into commit returns at once, since committing_ is
  // still set.
  setDate(d);
  committing_ = false;
  return true;
}

bool TSemsiTarihSecici::event(QEvent* e) {
  // Enter reaches the form's keys first (they move on or confirm): the text is taken
  // before, when the key is offered as a shortcut.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) Guarded([this] { commit(); });
  }
  return QLineEdit::event(e);
}

void TSemsiTarihSecici::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // Typed text is taken first, so the step starts from it; an invalid entry stops the step.
      if (!commit()) return;
      // Without a date the step starts from today, so Up gives tomorrow.
      const QDate base = date_.isValid() ? date_ : Clock::today();
      setDate(base.addDays(e->key() == Qt::Key_Up ? 1 : -1));
      return;
    }
    case Qt::Key_Escape:
      // The first Escape only undoes typing; the next one passes on to the form.
      if (isModified()) {
        showDate();
        return;
      }
      e->ignore();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      commit();
      // The ignored key travels on to the parent, which still gets its Enter.
      e->ignore();
      return;
    default:
      QLineEdit::keyPressEvent(e);
  }
}

void TSemsiTarihSecici::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  Guarded([this] { commit(); });
}

// The picker becomes a sibling of the editor and copies its state once; later changes are not
// carried over. Without an editor it has no parent, so the caller must own it.
QWidget* SemsiTarihSeciciYarat(QWidget* dateEditor) {
  auto* picker = new TSemsiTarihSecici(dateEditor ? dateEditor->parentWidget() : nullptr);
  if (auto* ed = qobject_cast<QDateTimeEdit*>(dateEditor)) {
    picker->setDate(ed->date());
    picker->setEnabled(ed->isEnabled());
    picker->setReadOnly(ed->isReadOnly());
  }
  return picker;
}
