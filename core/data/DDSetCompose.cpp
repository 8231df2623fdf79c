// TDDSet: the SELECT composed from the e... properties, the ":NAME" parameters and the
// master-detail link.
#include "core/data/DDSet.h"

#include "core/data/DDSetImpl.h"
#include "platform/ui/Errors.h"

using namespace ddset;

namespace ddset {

// One pass from left to right copies quoted text, bracketed names and comments untouched, so a ':'
// inside them is never a marker. "a=:Id AND b=':x'" gives "a=? AND b=':x'" with the single marker
// Id. A name used twice is listed twice, which keeps the list in step with the '?' written here.
Scanned scanMarkers(const QString& s) {
  Scanned out;
  // No ':' at all, no marker: the text as it is, without a pass of its own (the composed
  // lookups, whose literals the connection reads once more when it lifts them).
  if (!s.contains(QLatin1Char(':'))) {
    out.sql = s;
    return out;
  }
  out.sql.reserve(s.size());
  const int n = static_cast<int>(s.size());
  int i = 0;
  auto copyUntil = [&](QChar close, bool doubledEscapes) {
    // The opening character is copied first, so that a quote is not taken for its own end. A
    // doubled closing character stays part of the text, and an unclosed text runs to the end of
    // the statement.
    out.sql += s[i++];
    while (i < n) {
      const QChar c = s[i];
      out.sql += c;
      ++i;
      if (c == close) {
        if (doubledEscapes && i < n && s[i] == close) {
          out.sql += s[i++];
          continue;
        }
        return;
      }
    }
  };
  while (i < n) {
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      copyUntil(c, true);
    } else if (c == QLatin1Char('[')) {
      copyUntil(QLatin1Char(']'), true);
    } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
      while (i < n && s[i] != QLatin1Char('\n')) out.sql += s[i++];
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      const int end = s.indexOf(QLatin1String("*/"), i + 2);
      const int stop = end < 0 ? n : end + 2;
      out.sql += s.mid(i, stop - i);
      i = stop;
    } else if (c == QLatin1Char(':')) {
      if (next == QLatin1Char(':')) {
        // A doubled colon is the escape for one literal ':'.
        out.sql += QLatin1Char(':');
        i += 2;
      } else if (isNameChar(next) && !(i > 0 && isNameChar(s[i - 1]))) {
        // The marker begins only where no name character stands before the ':', so "a:b" stays as
        // written.
        int j = i + 1;
        while (j < n && isNameChar(s[j])) ++j;
        out.markers << s.mid(i + 1, j - i - 1);
        out.sql += QLatin1Char('?');
        i = j;
      } else {
        out.sql += c;
        ++i;
      }
    } else {
      out.sql += c;
      ++i;
    }
  }
  return out;
}

}  // namespace ddset

TParameter* TParameters::Items(int i) const {
  if (i < 0 || i >= Count()) throw EError(QStringLiteral("List index out of bounds (%1)").arg(i));
  return items_[static_cast<size_t>(i)].get();
}

TParameter* TParameters::FindParam(const QString& name) const {
  const QString k = fieldKey(name);
  for (const auto& p : items_)
    if (fieldKey(p->Name) == k) return p.get();
  return nullptr;
}

TParameter* TParameters::ParamByName(const QString& name) {
  if (TParameter* p = FindParam(name)) return p;
  // An unknown name is added with an invalid value, so the result is never null. Each parameter is
  // allocated on its own, so pointers handed out earlier survive the growth of the vector.
  items_.push_back(std::make_unique<TParameter>(TParameter{name, QVariant()}));
  return items_.back().get();
}

QStringList TParameters::ParseNames(const QString& sql) {
  QStringList out;
  for (const QString& m : scanMarkers(sql).markers) {
    bool seen = false;
    // Names equal under fieldKey count once, in the spelling met first.
    for (const QString& o : out) seen = seen || fieldKey(o) == fieldKey(m);
    if (!seen) out << m;
  }
  return out;
}

// ---- composition ----

// ---- composition ----
QString TDDSet::ComposeSelect() const {
  // Only a text of up to 30 characters is bracketed as one name; a longer one must already be
  // valid after FROM.
  QString table = eTableName.size() <= 30 ? QLatin1Char('[') + eTableName + QLatin1Char(']') : eTableName;
  const QString index = eForceIndexName.trimmed();
  if (!eNotUseWithNoLock)
    table += QLatin1String(" WITH(NOLOCK ") + (index.isEmpty() ? QString() : QLatin1String(", INDEX=") + index) +
             QLatin1String(") ");
  else if (!index.isEmpty())
    table += QLatin1String(" WITH(INDEX=") + index + QLatin1String(") ");

  QString s = eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
  if (!eTop.isEmpty()) s += QLatin1String("TOP ") + eTop + QLatin1Char(' ');
  if (!eColumns.isEmpty()) s += eColumns + QLatin1String(" FROM ") + table;
  else s += QLatin1String(" * FROM ") + table;

  QString w;
  // Each condition gets its own parentheses, so an OR inside one cannot reach over the AND: "a=1
  // OR b=2" with "c=3" keeps c=3 binding for both. Blank conditions add nothing.
  auto add = [&w](const QString& value, bool off) {
    if (off || value.trimmed().isEmpty()) return;
    if (!w.isEmpty()) w += QLatin1String(" AND ");
    w += QLatin1String(" (") + value + QLatin1String(") ");
  };
  // No filter option switches the master-detail condition off.
  add(eMasterDetayFilter, false);
  add(eFilter, eFilterOptions.testFlag(foNotUseFilter));
  add(eFilterUser, eFilterOptions.testFlag(foNotUseUserFilter));
  add(eFilterSube, eFilterOptions.testFlag(foNotUseSubeFilter));
  if (!w.trimmed().isEmpty()) s += QLatin1String(" WHERE (") + w + QLatin1Char(')');
  if (!eOrder.isEmpty()) s += QLatin1String(" ORDER BY ") + eOrder + QLatin1Char(' ');
  return s;
}

bool TDDSet::CloseOpen() {
  Close();
  // With an empty eFilter or eTableName, or with eNotClrCT set, the current CommandText survives
  // into the Open.
  if (!eFilter.isEmpty() && !eTableName.isEmpty() && !eNotClrCT) CommandText.clear();
  Open();
  return Active();
}

QString TDDSet::TableNameFind() const {
  if (!eTableName.isEmpty()) return eTableName;
  // The first "FROM " in any case. Its letters have no other case folding than their
  // ASCII ones, so the search compares ASCII letters alone.
  qsizetype p = -1;
  const QChar* c = CommandText.constData();
  // Stopping four short of the size keeps c[i + 4] inside the text; a shorter text skips the loop.
  for (qsizetype i = 0, n = CommandText.size() - 4; i < n; ++i)
    if ((c[i].unicode() | 0x20) == u'f' && (c[i + 1].unicode() | 0x20) == u'r' && (c[i + 2].unicode() | 0x20) == u'o' &&
        (c[i + 3].unicode() | 0x20) == u'm' && c[i + 4] == u' ') {
      p = i;
      break;
    }
  if (p < 0) return {};
  // Skips the five characters of "FROM " and looks at no more than 1000 after them.
  const QStringView rest = QStringView(CommandText).mid(p + 5, 1000);
  const qsizetype blank = rest.indexOf(QLatin1Char(' '));
  return (blank < 0 ? rest : rest.left(blank)).toString();
}

bool TDDSet::MasterDetailFields(QString* detailField, QString* masterField) const {
  // Expects one "detail=:master" pair. "(RezId = :Id)" shrinks to "RezId=:Id", the '=' is at 5,
  // and eq + 2 steps over it and the ':' to leave "Id".
  QString s = eMasterDetayFilter;
  s.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
  const int eq = s.indexOf(QLatin1Char('='));
  if (eq < 0) return false;
  const QString det = s.left(eq);
  const QString mas = s.mid(eq + 2);
  if (detailField) *detailField = det;
  if (masterField) *masterField = mas;
  return !det.isEmpty() && !mas.isEmpty();
}

TParameters& TDDSet::Parameters() { return d->params; }

TParameter* TDDSet::ParamByName(const QString& name) { return d->params.ParamByName(name); }

TDDSet* TDDSet::MasterSource() const { return d->master; }

void TDDSet::SetMasterSource(TDDSet* master) {
  if (master == d->master) return;
  // Walks up from the new master before any link changes, so a refusal leaves the old link intact.
  // A dataset named as its own master is caught at the first step.
  for (TDDSet* m = master; m; m = m->d->master)
    if (m == this) throw EError(d->prefix() + QStringLiteral("Circular datalinks are not allowed"));
  if (d->master) d->master->d->details.removeAll(QPointer<TDDSet>(this));
  d->master = master;
  if (master) master->d->details.append(QPointer<TDDSet>(this));
  // Forced, because another master may happen to hold equal values.
  d->masterChanged(true);
}

// ---- master-detail ----

// ---- statement, fields and rows ----
QVariant TDDSet::Impl::masterValue(const QString& name, bool* bound) const {
  *bound = false;
  if (!master) return {};
  QString detailField, masterField;
  const bool linked = q->MasterDetailFields(&detailField, &masterField) && fieldKey(masterField) == fieldKey(name);
  TField* f = master->Active() ? master->FindField(name) : nullptr;
  // The linked field counts as bound even while the master is closed or lacks it; its value is
  // then null. Other names must be found in an open master.
  if (!f && !linked) return {};
  *bound = true;
  return f && !master->IsEmpty() ? f->Value() : QVariant();
}

// ---- master-detail ----
QVariantList TDDSet::Impl::currentMasterValues() const {
  QVariantList out;
  for (const QString& m : scanMarkers(q->CommandText).markers) {
    bool bound = false;
    const QVariant v = masterValue(m, &bound);
    // Unbound markers are left out, so positions here count master values, not markers.
    if (bound) out << v;
  }
  return out;
}

void TDDSet::Impl::masterChanged(bool force) {
  if (st == dsInactive || st == dsCalcFields || st == dsFilter) return;
  if (!force) {
    const QVariantList now = currentMasterValues();
    // A different number of values counts as a change without comparing them.
    if (now.size() == masterValues.size()) {
      bool same = true;
      for (int i = 0; i < now.size() && same; ++i) {
        // Null matches only null, so a null and an empty text differ; other values compare by
        // their text.
        const bool an = TField::VariantIsNull(now[i]), bn = TField::VariantIsNull(masterValues[i]);
        same = (an && bn) || (!an && !bn && TField::ToText(now[i]) == TField::ToText(masterValues[i]));
      }
      if (same) return;
    }
  }
  q->Requery();
}

void TDDSet::Impl::notifyDetails(bool force) {
  // Loops over a copy, as a requery can run code that links or unlinks details.
  const auto list = details;
  for (const auto& dt : list)
    if (dt) dt->d->masterChanged(force);
}
