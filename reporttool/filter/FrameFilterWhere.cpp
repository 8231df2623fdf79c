// TfrmFilter: the condition its rows, free condition and hotel list make. Values become
// SQL only as literals: texts quoted, dates in the engine's form, numbers parsed.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/sql/SqlLiterals.h"
#include "platform/grid/GridFormat.h"
#include "platform/sql/SqlDialect.h"
#include "platform/text/Typed.h"
#include "platform/ui/Errors.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/NrvReportDesigner.h"
#include "reporttool/definition/ReportSqlHelper.h"

namespace {

// Decides how rowCondition writes a value as a literal.
enum class Kind { None, Text, Date, Number, Bool };

// A type not listed, such as the ftUnknown of a closed query, becomes None, and its row adds no
// condition.
Kind kindOf(TFieldType t) {
  switch (t) {
    case ftString: case ftWideString: case ftFixedChar: case ftFixedWideChar: case ftMemo: case ftWideMemo:
    case ftFmtMemo: case ftGuid:
      return Kind::Text;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
      return Kind::Date;
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
    case ftLargeint: case ftAutoInc: case ftShortint: case ftByte: case ftLongWord: case ftExtended: case ftSingle:
      return Kind::Number;
    case ftBoolean:
      return Kind::Bool;
    default:
      return Kind::None;
  }
}

// The date a value editor holds, or one typed into a text editor.
QDate dateOf(const QWidget* e, const QString& text) {
  // Reading the date directly avoids parsing the display text again. The time part is dropped on
  // both paths.
  if (auto* d = qobject_cast<const QDateTimeEdit*>(e)) return d->date();
  return Typed::dateTime(text).date();
}

}  // namespace

// Builds one row's condition without its connector. An empty result means either nothing to filter
// or a bad value, so the caller must look at error before it skips the row.
QString TfrmFilter::rowCondition(int row, QString* error) {
  const QString text = TableCB[row]->currentText();
  int at = TableCB[row]->findText(text, Qt::MatchExactly);
  const QString field = at > 0 ? FFieldOrder.value(at - 1) : QString();
  if (field.isEmpty()) return {};
  QWidget* e1 = RowEditor(row, false);
  QWidget* e2 = RowEditor(row, true);
  const QString v1 = EditorText(e1), v2 = EditorText(e2);
  // The first value decides: a row with just the second one filled is ignored.
  if (v1.isEmpty()) return {};
  TNorvaneDB* db = FDesigner ? FDesigner->Cnn() : nullptr;
  // A dialect set on the frame takes precedence over the one of the connection.
  const SqlDialect& d = FDialect ? *FDialect : LiteralDialect(db);
  const QString F = SqlFieldName(field, d);
  const ReportGridColumn* col = FFields.value(field);
  const QString caption = col && !col->Caption.isEmpty() ? col->Caption : field;
  const auto between = [&](const QString& a, const QString& b) {
    return b.isEmpty() ? QString() : F + QStringLiteral(" between ") + a + QStringLiteral(" and ") + b;
  };
  switch (kindOf(fieldType(field))) {
    case Kind::Text:
      // One text gives a like, two give a between. No wildcard is added here, so a partial match
      // needs one in the typed text.
      return v2.isEmpty() ? F + QStringLiteral(" like ") + SQLTirnak(v1) : between(SQLTirnak(v1), SQLTirnak(v2));
    case Kind::Date: {
      // Writes the literal to out, or sets error and returns false. 5 March 2024 becomes
      // 03.05.2024 on SQL Server, and other engines get the dialect's own literal.
      const auto lit = [&](const QWidget* e, const QString& v, QString* out) {
        const QDate date = dateOf(e, v);
        if (!date.isValid()) {
          *error = QStringLiteral("%1 alanı için girilen '%2' bir tarih değil.").arg(caption, v);
          return false;
        }
        // SQL Server reads month first (the connection runs with DATEFORMAT mdy).
        *out = d.engine() == SqlEngine::SqlServer ? SQLTirnak(date.toString(QStringLiteral("MM.dd.yyyy")))
                                                  : d.dateLiteral(date);
        return true;
      };
      QString a, b;
      if (!lit(e1, v1, &a)) return {};
      if (v2.isEmpty()) return F + QStringLiteral(" = ") + a;
      if (!lit(e2, v2, &b)) return {};
      return between(a, b);
    }
    case Kind::Number: {
      // What goes into the condition is the parsed number's text, not the typed one; without a
      // result the row reports an error.
      const std::optional<QString> a = SQLSayiMetni(v1);
      if (!a) {
        *error = QStringLiteral("%1 alanı için girilen '%2' bir sayı değil.").arg(caption, v1);
        return {};
      }
      if (v2.isEmpty()) return F + QStringLiteral(" = ") + *a;
      const std::optional<QString> b = SQLSayiMetni(v2);
      if (!b) {
        *error = QStringLiteral("%1 alanı için girilen '%2' bir sayı değil.").arg(caption, v2);
        return {};
      }
      return between(*a, *b);
    }
    case Kind::Bool: {
      // The second value plays no part for a boolean field.
      const bool on = GridFormat::toBool(QVariant(v1));
      return F + (on ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
    }
    case Kind::None:
      return {};
  }
  return {};
}

// Joins the row conditions, the free condition and the hotel list. The first row with an unusable
// value stops it with an EError, so no partial filter is returned.
QString TfrmFilter::GetWhere() {
  QString T;
  for (int row = 0; row < kRows; ++row) {
    if (TableCB[row]->currentText().isEmpty()) continue;
    QString error;
    const QString c = rowCondition(row, &error);
    if (!error.isEmpty()) throw EError(error);
    if (c.isEmpty()) continue;
    T += row == 0 ? QStringLiteral(" and (") + c + QLatin1Char(')') : butOp[row]->text() + QStringLiteral(" (") + c + QLatin1Char(')');
  }
  // butOp[0] is free to join this part because row 0 has a fixed "and" in the loop above. With no
  // row condition before it, AND is used.
  const QString free = txtEkKosul->text();
  if (!free.isEmpty()) {
    if (!T.trimmed().isEmpty()) T += QLatin1Char(' ') + butOp[0]->text();
    else T = QStringLiteral(" AND ");
    T += QStringLiteral(" (") + free + QLatin1Char(')');
  }
  QString hotels = txtOtelAdi->text();
  if (!hotels.isEmpty()) {
    // A trailing comma closes the list; without one the last name is still a name.
    if (hotels.endsWith(QLatin1Char(','))) hotels.chop(1);
    // "A, B," loses its last comma and yields the quoted names A and B. Blank entries are dropped,
    // and a list of nothing but commas adds no IN, which would be invalid SQL when empty.
    QStringList quoted;
    for (const QString& h : hotels.split(QLatin1Char(',')))
      if (!h.trimmed().isEmpty()) quoted << SQLTirnak(h.trimmed());
    if (!quoted.isEmpty()) T += QStringLiteral(" AND ( OTEL IN(") + quoted.join(QLatin1Char(',')) + QStringLiteral(") )");
  }
  // The parts start with a connector, and 1=1 gives the first one a left side: a single condition
  // c becomes ( 1=1 and (c) ). Without parts the result stays empty.
  if (!T.trimmed().isEmpty()) T = QStringLiteral("  ( 1=1 ") + T + QStringLiteral(" )");
  return T;
}
