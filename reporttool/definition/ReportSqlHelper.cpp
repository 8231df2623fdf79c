/*
 * Builds and frees report grid views, matches their columns to the data's fields, and composes the
 * SQL around a report's query. The wrappers put the query into a derived table and add a filter or
 * sort order outside it, returning it unchanged when there is nothing to add. They rely on the
 * comment scan to keep the closing parenthesis out of a trailing line comment. Sort keys become an
 * ORDER BY list through the identifier check and the dialect's quoting, and field names become
 * readable captions.
 */
#include "reporttool/definition/ReportSqlHelper.h"

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlLiterals.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"
#include "reporttool/definition/FilterWhere.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/NrvReportDesigner.h"

std::unique_ptr<ReportGridView> CreateServerModeGridView() {
  return std::make_unique<ReportGridView>(ReportGridView::gvServerMode);
}

std::unique_ptr<ReportGridView> CreateServerModeGridViewOn(TDDSet* source) {
  return std::make_unique<ReportGridView>(ReportGridView::gvServerMode, source);
}

std::unique_ptr<ReportGridView> CreateDBGridViewOn(TDDSet* query) {
  return std::make_unique<ReportGridView>(ReportGridView::gvDataSet, query);
}

void FreeGridView(std::unique_ptr<ReportGridView>& view) {
  if (!view) return;
  // Detaches the data set before the view is destroyed. The caller's pointer ends up null, so a
  // second call does nothing.
  view->SetDataSet(nullptr);
  view.reset();
}

void SyncGridColumns(ReportGridView* view) {
  if (!view) return;
  const QStringList fields = view->DataFields();
  TDDSet* data = view->DataSet();
  for (const QString& f : fields) {
    // Existing columns are left untouched, so captions, widths and visibility from a loaded design
    // survive.
    if (view->FindByFieldName(f)) continue;
    ReportGridColumn* c = view->CreateColumn();
    c->FieldName = f;
    c->Name = view->UniqueName(QStringLiteral("TcxGrid"), f);
    c->Caption = f;
    if (const TField* fld = data ? data->FindField(f) : nullptr) c->Visible = fld->Visible;
  }
  // While the data is closed its field list is no proof that a column is obsolete, so nothing is
  // removed.
  if (!view->DataActive()) return;
  // Runs backwards because removing a column shifts the indexes of those after it.
  for (int i = view->ColumnCount() - 1; i >= 0; --i) {
    ReportGridColumn* c = view->Columns(i);
    bool has = false;
    for (const QString& f : fields) has = has || f.compare(c->FieldName, Qt::CaseInsensitive) == 0;
    if (!has) view->RemoveColumn(c);
  }
}

QString WithCommentHead(const QString& head, const QString& SQL, const TNorvaneDB& db) {
  return head + (db.engine() == SqlEngine::Sqlite ? QStringLiteral("\r\n") : QStringLiteral("\r")) + SQL;
}

// Runs the statement and reads just the column names from the cursor, then finishes it. A missing
// connection throws here, whereas TryExecSql returns false.
QStringList GetFieldList(const QString& SQL, TNorvaneDB* connection) {
  if (!connection) throw EError(QStringLiteral("Alan listesi için bağlantı yok."));
  connection->EnsureConnected();
  TSqlCursor c =
      connection->Query(WithCommentHead(QStringLiteral("--- Field listesini getir toplam 1 kayıt"), SQL, *connection));
  QStringList out;
  for (const TSqlColumn& col : *c.columns()) out << col.name;
  c.finish();
  return out;
}

bool TryExecSql(const QString& SQL, TNorvaneDB* connection) {
  if (!connection) return false;
  try {
    connection->EnsureConnected();
    TSqlCursor c = connection->Query(SQL);
    c.finish();
    return true;
  } catch (const EAbort&) {
    // An abort is not a failed statement, so it reaches the caller instead of becoming false.
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

void NewGuid(QUuid& g) {
  const QUuid n = QUuid::createUuid();
  if (!n.isNull()) g = n;
}

// Scans the SQL once, tracking whether it is inside code, a quoted text, a bracketed name or a
// comment, so that "--" counts only in code. "SELECT 1 -- x" gives true, "SELECT '--'" gives
// false. A doubled quote inside a text closes and reopens it at once, which leaves the state
// right.
bool EndsInLineComment(const QString& SQL) {
  enum { Code, Single, Double, Bracket, Line, Block } st = Code;
  const qsizetype n = SQL.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = SQL[i];
    const QChar next = i + 1 < n ? SQL[i + 1] : QChar();
    switch (st) {
      case Code:
        if (c == QLatin1Char('\'')) st = Single;
        else if (c == QLatin1Char('"')) st = Double;
        else if (c == QLatin1Char('[')) st = Bracket;
        else if (c == QLatin1Char('-') && next == QLatin1Char('-')) st = Line, ++i;
        else if (c == QLatin1Char('/') && next == QLatin1Char('*')) st = Block, ++i;
        break;
      case Single: if (c == QLatin1Char('\'')) st = Code; break;
      case Double: if (c == QLatin1Char('"')) st = Code; break;
      case Bracket: if (c == QLatin1Char(']')) st = Code; break;
      case Line: if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) st = Code; break;
      case Block: if (c == QLatin1Char('*') && next == QLatin1Char('/')) st = Code, ++i; break;
    }
  }
  return st == Line;
}

namespace {
// The inner SQL of a wrapper: a trailing line comment would swallow the closing part.
QString inner(const QString& SQL) { return EndsInLineComment(SQL) ? SQL + QStringLiteral("\r\n") : SQL; }
}  // namespace

void WrapSqlWithFilter(const QString& SQL, FilterWhere* frame, QString& result) {
  const QString where = frame ? frame->GetWhere() : QString();
  if (where.isEmpty()) {
    result = SQL;
    return;
  }
  // Both values go into one arg call, so a "%2" inside the report's own SQL, as in a LIKE pattern,
  // is not taken for the placeholder.
  result = QStringLiteral("SELECT TOP 100 PERCENT * FROM (%1) T WHERE %2 ").arg(inner(SQL), where);
}

bool IsPlainIdentifier(const QString& s) {
  if (s.isEmpty() || s.front().isDigit()) return false;
  // Letters outside ASCII, such as Ş, make a name non-plain, so SqlFieldName quotes it.
  for (const QChar c : s)
    if (!((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_'))) return false;
  return true;
}

QString SqlFieldName(const QString& field, const SqlDialect& dialect) {
  return IsPlainIdentifier(field) ? field : dialect.quoteIdentifier(field);
}

void GetGridOrderBy(const ReportGridView* view, QString& order, const SqlDialect* dialect) {
  order.clear();
  if (!view) return;
  // Falls back to the dialect of the view's connection, or to what LiteralDialect gives for null
  // when the view has no data set.
  const SqlDialect& d = dialect ? *dialect
                                : LiteralDialect(view->DataSet() ? view->DataSet()->Connection() : nullptr);
  for (const GridSortKey& k : view->SortKeys()) {
    order += SqlFieldName(k.field, d);
    if (k.order == Qt::DescendingOrder) order += QStringLiteral(" DESC ");
    order += QLatin1Char(',');
  }
  // Every key adds a comma after itself, so the last one is cut off. No sort keys leave the order
  // empty, and WrapSqlWithOrderBy then adds nothing.
  if (order.endsWith(QLatin1Char(','))) order.chop(1);
}

void WrapSqlWithOrderBy(const QString& SQL, const QString& order, QString& result) {
  // SQL Server refuses ORDER BY inside a derived table unless TOP is present, so TOP 100 PERCENT
  // lets this result be wrapped again.
  result = order.isEmpty() ? SQL : QStringLiteral("SELECT TOP 100 PERCENT * FROM (") + inner(SQL) +
                                       QStringLiteral(") T ORDER BY ") + order;
}

QString PrettifyName(const QString& text) {
  QString s = text;
  // Maps case by hand for A-Z only, because Unicode case rules would also change letters such as
  // İ.
  const auto lowerAZ = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c; };
  const auto upperaz = [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c; };
  for (QChar& c : s) c = lowerAZ(c);
  if (!s.isEmpty()) s[0] = upperaz(s[0]);
  // STOK_KODU is "Stok_kodu" by now; at index 4 the underscore becomes a space and the k after it
  // a capital, giving "Stok Kodu". Double underscores become two spaces, so the length never
  // changes.
  for (qsizetype i = 0; i < s.size(); ++i)
    if (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('_')) {
      s[i] = QLatin1Char(' ');
      if (i + 1 < s.size()) s[i + 1] = upperaz(s[i + 1]);
    }
  return s;
}

void PrettifyFieldLabels(TDDSet* source) {
  if (!source) return;
  for (int i = 0; i < source->FieldCount(); ++i) {
    TField* f = source->Fields(i);
    // Replaces each label without checking for an earlier one, unlike the column captions below.
    f->DisplayLabel = PrettifyName(f->FieldName());
  }
}

void PrettifyColumnCaptions(ReportGridView* view) {
  if (!view) return;
  for (int i = 0; i < view->ColumnCount(); ++i) {
    ReportGridColumn* c = view->Columns(i);
    // A caption equal to the field name is what SyncGridColumns gives a new column; a different
    // one was set elsewhere and is kept.
    if (c->Caption == c->FieldName) c->Caption = PrettifyName(c->FieldName);
  }
}
