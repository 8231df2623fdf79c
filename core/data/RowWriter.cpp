/*
 * Writes single rows of a table with parameterised SQL and finds them again by the values they
 * were read with. ReadFacts has to run first: the key columns, defaults and rowid name it collects
 * steer the later calls. Find turns a row as read into a WHERE text with its binds, and Update,
 * Delete and Reread run on such a condition, while Insert follows a cached plan and then reads
 * back what the server added. The statement texts come from the DDSetSql functions at the end, and
 * the binds must be gathered in the order in which those place their question marks. A refused
 * write leaves through fail as an EError.
 */
#include "core/data/RowWriter.h"

#include <QDateTime>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>

#include "core/data/NorvaneDB.h"
#include "core/data/StoredDate.h"
#include "platform/decimal/Para.h"
#include "platform/sql/SqlDialect.h"
#include "platform/ui/Errors.h"

const char* const TRowWriter::kRowNotFound =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";
const char* const TRowWriter::kRowNotFoundForDelete =
    "Row cannot be located for deleting. Some values may have been changed since it was last read.";
const char* const TRowWriter::kNoBaseTable = "Insufficient base table information for updating or refreshing.";

namespace {

bool isNull(const QVariant& v) { return TField::VariantIsNull(v); }

// Trimmed and upper-cased, the form in which names are compared here and in which the facts cache
// is keyed.
QString key(const QString& name) { return name.trimmed().toUpper(); }

bool sameName(const QString& a, const QString& b) { return key(a) == key(b); }

// Kinds an equality test can hold on every engine (no blobs, no memo texts).
bool comparable(TFieldType t) { return !IsBlobFieldType(t) && t != ftBytes && t != ftVarBytes; }

// A DELETE compares what every driver hands back exactly; a date or a float read through
// another driver may come back rounded and would refuse every delete of its table.
bool exactOnEveryEngine(TFieldType t) { return comparable(t) && !IsDateTimeFieldType(t) && !IsFloatFieldType(t); }

const TRowWriter::Column* byField(const std::vector<TRowWriter::Column>& cols, int field) {
  for (const auto& c : cols)
    if (c.field == field) return &c;
  return nullptr;
}

// Whether names holds name as Qt compares without case (one character for one, so names
// of another length never match): the length first, for every column of every insert.
bool hasName(const QStringList& names, const QString& name) {
  for (const QString& n : names)
    if (n.size() == name.size() && n.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString newGuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// The facts of a SQLite table, kept per connection and table while the schema stays as it
// was (the file's schema version counts the changes of every desk).
struct SqliteFacts {
  // A cached entry counts only while both numbers match those of the connection; ReadFacts checks
  // them before using it.
  qint64 version = -1;
  quint64 generation = 0;
  QStringList keyColumns, newidColumns, defaulted;
  QString rowid, rowidColumn;
  bool triggers = false, generated = false;
};

struct FactsCache {
  QPointer<TNorvaneDB> db;
  QHash<QString, SqliteFacts> tables;
};

// The reference points into a QHash, which may move its entries when another connection is added,
// so it should not be kept across a call for a different one.
FactsCache& factsCacheOf(TNorvaneDB& db) {
  static QHash<const TNorvaneDB*, FactsCache> caches;
  FactsCache& c = caches[&db];
  if (c.db != &db) {  // a connection gone and another one at its address
    c.db = &db;
    c.tables.clear();
  }
  return c;
}

}  // namespace

QVariant TRowWriter::BindValue(SqlEngine engine, const QVariant& v) {
  // A null of whatever type goes out as one null string variant, so the conversions below deal
  // with real values only.
  if (isNull(v)) return QVariant(QMetaType::fromType<QString>());
  if (Para::isPara(v)) {
    const Para p = v.value<Para>();
    return engine == SqlEngine::Sqlite ? QVariant(p.toDouble()) : QVariant(p.toSql());
  }
  if (engine != SqlEngine::Sqlite) return v;
  // SQLite has no date or Boolean storage type, so these become text and numbers. A QDate of 5
  // March 2024 is bound as "2024-03-05 00:00:00", with a zero time, and a QTime loses its
  // milliseconds.
  switch (v.metaType().id()) {
    case QMetaType::QDateTime: return StoredDate::Text(*static_cast<const QDateTime*>(v.constData()));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
  }
}

bool TRowWriter::KeyName(const QString& name) {
  const QString u = name.toUpper();
  // The first "ID" must also be the end: ORDERID has it at 5 = 7 - 2 and passes, while VIDEOID has
  // it at 1 and fails. Without the length test a one-letter name would pass, since "not found"
  // (-1) equals 1 - 2.
  return u.size() >= 2 && u.indexOf(QLatin1String("ID")) == u.size() - 2;
}

void TRowWriter::fail(const char* text) const { throw EError(prefix_ + QString::fromLatin1(text)); }

// Fills the facts about table t that the other methods use. The early exit compares the table's
// name alone, not the connection or its schema version, so Reset is what forces a new read of the
// same table.
void TRowWriter::ReadFacts(TNorvaneDB& db, const Table& t) {
  // Asked before every write: the same table is told without making its name anew.
  const qsizetype dot = t.schema.size();
  if (factsFor_.size() == dot + 1 + t.name.size() && factsFor_.at(dot) == QLatin1Char('.') &&
      QStringView(factsFor_).first(dot) == t.schema && QStringView(factsFor_).sliced(dot + 1) == t.name)
    return;
  const QString id = t.schema + QLatin1Char('.') + t.name;
  plan_ = InsertPlan();  // made from the facts read now
  keyColumns_.clear();
  newidColumns_.clear();
  rowid_.clear();
  auto isNewid = [](const QString& dflt) {
    const QString d = dflt.toLower();
    return d.contains(QLatin1String("newid")) || d.contains(QLatin1String("newsequentialid"));
  };
  // Connect before taking the dialect: connecting replaces it.
  db.EnsureConnected();
  const SqlDialect& dl = db.dialect();
  // On engines other than SQLite this stays false, which makes serverMakesValues answer true and
  // has Insert try to read the row back.
  factsKnown_ = false;
  triggers_ = generated_ = false;
  defaulted_.clear();
  rowidColumn_.clear();
  if (db.engine() == SqlEngine::Sqlite) {
    const QString schema = t.schema.isEmpty() ? QString() : dl.quoteIdentifier(t.schema) + QLatin1Char('.');
    // The cursors below live in blocks of their own, so each is destroyed before the next query
    // starts.
    qint64 version = -1;
    {
      TSqlCursor v = db.Query(QStringLiteral("PRAGMA ") + schema + QStringLiteral("schema_version"));
      if (v.next()) version = v.value(0).toLongLong();
    }
    FactsCache& cache = factsCacheOf(db);
    const QString cacheKey = key(t.schema) + QLatin1Char('.') + key(t.name);
    // A hit costs just the version query above. Both numbers have to agree, otherwise the table is
    // examined again and its entry overwritten.
    if (const auto it = cache.tables.constFind(cacheKey);
        it != cache.tables.constEnd() && it->version == version && it->generation == db.SchemaGeneration()) {
      keyColumns_ = it->keyColumns;
      newidColumns_ = it->newidColumns;
      defaulted_ = it->defaulted;
      rowid_ = it->rowid;
      rowidColumn_ = it->rowidColumn;
      triggers_ = it->triggers;
      generated_ = it->generated;
      factsKnown_ = true;
      factsFor_ = id;
      return;
    }
    QList<QPair<int, QString>> pk;
    QStringList names;
    QString pkType;
    {
      // table_xinfo is used because table_info leaves out generated columns. Its fields are 1
      // name, 2 type, 4 default, 5 place in the key and 6 hidden, where 2 and 3 mark generated
      // columns; those are noted and skipped, as they cannot be written.
      TSqlCursor q = db.Query(QStringLiteral("PRAGMA ") + schema + QStringLiteral("table_xinfo(") +
                              dl.quoteIdentifier(t.name) + QLatin1Char(')'));
      while (q.next()) {
        const QString name = q.value(1).toString();
        const int hidden = q.value(6).toInt();
        if (hidden == 2 || hidden == 3) {
          generated_ = true;
          continue;
        }
        names << key(name);
        if (!q.isNull(4)) {
          defaulted_ << name;
          if (isNewid(q.value(4).toString())) newidColumns_ << name;
        }
        // The value is the column's place in the key, counted from 1, while rows arrive in table
        // order. For PRIMARY KEY (B, A) with A declared first, the pairs (2, A) and (1, B) sort
        // into B, A.
        if (q.value(5).toInt() > 0) {
          pk << qMakePair(q.value(5).toInt(), name);
          pkType = q.value(2).toString();
        }
      }
    }
    std::sort(pk.begin(), pk.end());
    for (const auto& p : pk) keyColumns_ << p.second;
    // SQLite makes a single key column an alias of the rowid only when its type is exactly
    // INTEGER; INT does not count. pkType holds the type of the last key column seen, so it means
    // something only for a key of one.
    if (pk.size() == 1 && pkType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
      rowidColumn_ = pk.first().second;
    {
      TSqlCursor q = db.Query(QStringLiteral("SELECT COUNT(*) FROM ") + schema +
                                  QStringLiteral("sqlite_master WHERE type = 'trigger' AND lower(tbl_name) = lower(?)"),
                              {t.name});
      triggers_ = q.next() && q.value(0).toInt() > 0;
    }
    QString sql;
    {
      TSqlCursor q = db.Query(QStringLiteral("SELECT sql FROM ") + schema +
                                  QStringLiteral("sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                              {t.name});
      if (q.next()) sql = q.value(0).toString();
    }
    // A view or a WITHOUT ROWID table has no rowid; a column may have taken one of its names.
    if (!sql.isEmpty() && !sql.toUpper().simplified().contains(QLatin1String("WITHOUT ROWID")))
      for (const char* alias : {"rowid", "_rowid_", "oid"})
        if (!names.contains(key(QLatin1String(alias)))) {
          rowid_ = QLatin1String(alias);
          break;
        }
    // A view (no table text) may be written through triggers of its own: read back always.
    factsKnown_ = !sql.isEmpty();
    SqliteFacts& f = cache.tables[cacheKey];
    f.version = version;
    f.generation = db.SchemaGeneration();
    f.keyColumns = keyColumns_;
    f.newidColumns = newidColumns_;
    f.defaulted = defaulted_;
    f.rowid = rowid_;
    f.rowidColumn = rowidColumn_;
    // The cache has no mark for "unknown", so a view is stored as having triggers. After that its
    // facts can count as known, and serverMakesValues still asks for a read-back, now and on later
    // cache hits.
    f.triggers = triggers_ || !factsKnown_;
    f.generated = generated_;
    triggers_ = f.triggers;
    factsKnown_ = true;
  } else {
    QString sql = QStringLiteral(
        "SELECT KCU.COLUMN_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS TC "
        "INNER JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE KCU ON KCU.CONSTRAINT_NAME = TC.CONSTRAINT_NAME "
        "AND KCU.TABLE_SCHEMA = TC.TABLE_SCHEMA AND KCU.TABLE_NAME = TC.TABLE_NAME "
        "WHERE TC.CONSTRAINT_TYPE = 'PRIMARY KEY' AND TC.TABLE_NAME = ?");
    QString guids = QStringLiteral("SELECT COLUMN_NAME, COLUMN_DEFAULT FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ?");
    // One bind list serves both queries, so each must ask for the table name first and the schema
    // second. ORDER BY is added at the call, because the schema condition has to come before it.
    QVariantList binds{t.name};
    if (!t.schema.isEmpty()) {
      sql += QStringLiteral(" AND TC.TABLE_SCHEMA = ?");
      guids += QStringLiteral(" AND TABLE_SCHEMA = ?");
      binds << t.schema;
    }
    {
      QSqlQuery q = db.Exec(sql + QStringLiteral(" ORDER BY KCU.ORDINAL_POSITION"), binds);
      while (q.next()) keyColumns_ << q.value(0).toString();
    }
    QSqlQuery q = db.Exec(guids, binds);
    while (q.next())
      if (!q.isNull(1) && isNewid(q.value(1).toString())) newidColumns_ << q.value(0).toString();
  }
  factsFor_ = id;
}

// All or nothing, in key order: with a key of A and B but only A among cols the result is empty,
// since half a key could match several rows. Find then treats the row as keyless.
std::vector<TRowWriter::Column> TRowWriter::KeyFields(const std::vector<Column>& cols) const {
  std::vector<Column> out;
  for (const QString& k : keyColumns_) {
    const auto it = std::find_if(cols.begin(), cols.end(), [&k](const Column& c) { return sameName(c.name, k); });
    if (it == cols.end()) return {};
    out.push_back(*it);
  }
  return out;
}

// Builds the WHERE text and its binds together. asRead is indexed by field number, not by position
// in cols, and its values are bound as they stand, so they must already be in the form BindValue
// gives.
TRowWriter::Condition TRowWriter::Find(TNorvaneDB& db, const std::vector<Column>& cols, const QVector<QVariant>& asRead,
                                       const std::vector<Column>& compare) const {
  Condition k;
  std::vector<Column> keyCols = KeyFields(cols);
  if (keyCols.empty()) {
    // Set for the key-like first column too: its name suggests a key but no constraint vouches for
    // it, so the match still has to be counted.
    k.countFirst = true;
    if (!cols.empty() && cols.front().field == 0 && KeyName(cols.front().name) && !isNull(asRead[0])) {
      keyCols.push_back(cols.front());
    } else {
      // No key at all: every comparable column, and it must be the only such row.
      for (const Column& c : cols)
        if (comparable(c.type)) keyCols.push_back(c);
    }
  }
  // Reached when there is nothing to compare by, for example when all the columns are blobs.
  if (keyCols.empty()) fail(kNoBaseTable);
  QStringList names;
  QList<bool> nulls;
  for (const Column& c : keyCols) {
    const QVariant& v = asRead[c.field];
    names << c.name;
    nulls << isNull(v);
    // A NULL adds no bind because Where writes IS NULL for it, without a placeholder. In a
    // declared key it also marks the condition incomplete, on which Reread gives up.
    if (isNull(v)) {
      if (!k.countFirst) k.complete = false;
    } else {
      k.binds << v;
    }
  }
  k.where = DDSetSql::Where(db.dialect(), names, nulls);
  QStringList checked;
  QVariantList checkBinds;
  const int times = DDSetSql::MatchBinds(db.dialect());
  for (const Column& c : compare) {
    // Columns already tested as part of the key are left out, as are kinds that cannot be compared
    // and names met before.
    if (!comparable(c.type) || byField(keyCols, c.field) || checked.contains(c.name, Qt::CaseInsensitive)) continue;
    checked << c.name;
    // On SQL Server each value is bound twice in a row: for key ID and checked columns NAME and
    // QTY the binds are ID, NAME, NAME, QTY, QTY. This order must follow the text that Matches
    // writes.
    for (int i = 0; i < times; ++i) checkBinds << asRead[c.field];
  }
  if (!checked.isEmpty()) {
    k.where += QStringLiteral(" AND ") + DDSetSql::Matches(db.dialect(), checked);
    k.binds += checkBinds;
  }
  return k;
}

// When the row has a key, a change made elsewhere to nothing but a date, float or blob column does
// not stop the delete; a change in one of the columns compared here does.
TRowWriter::Condition TRowWriter::DeleteCondition(TNorvaneDB& db, const std::vector<Column>& cols,
                                                  const QVector<QVariant>& asRead) const {
  std::vector<Column> compare;
  for (const Column& c : cols)
    if (exactOnEveryEngine(c.type)) compare.push_back(c);
  return Find(db, cols, asRead, compare);
}

// Without a declared key the condition may fit several identical rows, and the write would then
// change them all. None and more than one are refused alike; a condition on the primary key skips
// the extra query.
void TRowWriter::checkSingleRow(TNorvaneDB& db, const Table& t, const Condition& c, const char* notFound) const {
  if (!c.countFirst) return;
  TSqlCursor q = db.Query(QStringLiteral("SELECT COUNT(*) FROM ") + t.quoted + QStringLiteral(" WHERE ") + c.where, c.binds);
  const int n = q.next() ? q.value(0).toInt() : 0;
  if (n != 1) fail(notFound);
}

void TRowWriter::Update(TNorvaneDB& db, const Table& t, const std::vector<Column>& cols,
                        const std::vector<Column>& changed, const QVector<QVariant>& values,
                        const QVector<QVariant>& asRead) const {
  // With no changed column the statement would have an empty SET list.
  if (changed.empty()) return;
  // By the key the row was read with (a changed key still finds its row), and only while
  // the written columns still hold what this desk read.
  const Condition c = Find(db, cols, asRead, changed);
  checkSingleRow(db, t, c, kRowNotFound);
  QStringList names;
  QVariantList binds;
  for (const Column& col : changed) {
    names << col.name;
    // New values are converted here, unlike those in asRead, which come in bind form already.
    binds << BindValue(db.engine(), values[col.field]);
  }
  // The SET values come first, then those of the condition. Changing QTY from 3 to 5 in the row
  // with ID 7 on SQLite gives SET QTY = ? WHERE ID = ? AND QTY IS ?, bound 5, 7, 3. If QTY has
  // changed meanwhile, no row matches and the update is refused.
  if (db.Run(DDSetSql::Update(db.dialect(), t.quoted, names, c.where), binds + c.binds) == 0) fail(kRowNotFound);
}

void TRowWriter::Delete(TNorvaneDB& db, const Table& t, const Condition& c) const {
  checkSingleRow(db, t, c, kRowNotFoundForDelete);
  if (db.Run(DDSetSql::Delete(t.quoted, c.where), c.binds) == 0) fail(kRowNotFoundForDelete);
}

// Reads one row into out, by field number. When no row is found, or single is set and a second one
// turns up, out is left as it was.
bool TRowWriter::readInto(TNorvaneDB& db, const QString& sql, const QVariantList& binds,
                          const std::vector<Column>& cols, QHash<int, QVariant>* out, bool single) const {
  TSqlCursor q = db.Query(sql, binds);
  if (!q.next()) return false;
  const TSqlColumns& rec = *q.columns();
  // Columns are matched by name, because SELECT * returns them in table order rather than field
  // order. One that the result lacks gets no entry in out.
  auto indexOf = [&rec](const QString& name) {
    for (size_t i = 0; i < rec.size(); ++i)
      if (rec[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
  };
  QHash<int, QVariant> got;
  for (const Column& c : cols) {
    const int at = indexOf(c.name);
    if (at >= 0) got.insert(c.field, q.value(at));
  }
  // Asked after the values are copied, since stepping to a second row moves the cursor off the
  // first.
  const bool more = single && q.next();
  if (more) fail(kRowNotFound);
  *out = got;
  return true;
}

bool TRowWriter::Reread(TNorvaneDB& db, const Table& t, const std::vector<Column>& cols,
                        const QVector<QVariant>& asRead, QHash<int, QVariant>* out, bool strict) const {
  const Condition k = Find(db, cols, asRead);
  // A keyless row is refused unless strict is set; in that case countFirst is passed on as single,
  // so that a second match raises an error.
  if (!k.complete || (k.countFirst && !strict)) return false;
  return readInto(db, QStringLiteral("SELECT * FROM ") + t.quoted + QStringLiteral(" WHERE ") + k.where, k.binds, cols,
                  out, k.countFirst);
}

// Returns the kept plan when the request is the same, else makes a new one. There is one slot, and
// the reference points into it: the next differing request, a ReadFacts that reads anew or a Reset
// overwrites it.
const TRowWriter::InsertPlan& TRowWriter::insertPlan(TNorvaneDB& db, const QString& quotedTable,
                                                     const std::vector<Column>& cols, const std::vector<Column>& write,
                                                     const QVector<QVariant>& values) const {
  InsertPlan& p = plan_;
  auto sameRequest = [&] {
    if (!p.made || p.dialect != &db.dialect() || p.table != quotedTable || p.fields.size() != write.size()) return false;
    for (size_t i = 0; i < write.size(); ++i)
      if (p.fields[i] != write[i].field || p.fieldNames[qsizetype(i)] != write[i].name) return false;
    if (newidColumns_.isEmpty()) return p.guids.empty();
    // The plan also depends on which GUID columns are NULL in this row. If the first row left one
    // NULL and the next brings its own value, g ends at 0 against one stored field and the plan is
    // made again.
    size_t g = 0;
    for (const Column& c : cols)
      if (isNull(values[c.field]) && newidColumns_.contains(c.name, Qt::CaseInsensitive)) {
        if (g >= p.guids.size() || p.guids[g] != c.field) return false;
        ++g;
      }
    return g == p.guids.size();
  };
  if (sameRequest()) return p;
  p = InsertPlan();
  p.table = quotedTable;
  p.dialect = &db.dialect();
  for (const Column& c : write) {
    p.fields.push_back(c.field);
    p.fieldNames << c.name;
  }
  for (const Column& c : cols)
    if (p.identity < 0 && c.type == ftAutoInc) p.identity = c.field;
  std::vector<Column> named = write;
  for (const Column& c : cols)
    if (isNull(values[c.field]) && newidColumns_.contains(c.name, Qt::CaseInsensitive)) {
      p.guids.push_back(c.field);
      if (!byField(named, c.field)) named.push_back(c);
    }
  for (const Column& c : named) {
    // Identity columns are left for the server to number. names and bindFields grow together, so
    // the placeholder at a given place belongs to the field at the same place.
    if (c.type == ftAutoInc || hasName(p.names, c.name)) continue;
    p.names << c.name;
    p.bindFields.push_back(c.field);
  }
  p.sql = p.identity >= 0 ? DDSetSql::InsertIdentity(db.dialect(), quotedTable, p.names)
                          : DDSetSql::Insert(db.dialect(), quotedTable, p.names);
  p.serverMakes = serverMakesValues(cols, p.names, p.identity);
  p.made = true;
  return p;
}

QHash<int, QVariant> TRowWriter::Insert(TNorvaneDB& db, const Table& t, const std::vector<Column>& cols,
                                        const std::vector<Column>& write, QVector<QVariant>& values) const {
  const SqlEngine engine = db.engine();
  // The plan is taken before any GUID is drawn, because it recognises the columns to draw by their
  // NULLs in values.
  const InsertPlan& plan = insertPlan(db, t.quoted, cols, write, values);
  const int identity = plan.identity;
  // A GUID the server would make is made here, so the row keeps a key to be found by.
  for (int f : plan.guids) values[f] = newGuid();
  QVariant rowid;
  if (engine == SqlEngine::Sqlite) {
    // Bound straight from the row; the cursor is gone before the row changes.
    rowid = db.QueryRow(plan.sql, values, plan.bindFields).lastInsertId();
    if (identity >= 0 && !isNull(rowid)) values[identity] = rowid.toLongLong();
  } else {
    QVariantList binds;
    binds.reserve(qsizetype(plan.bindFields.size()));
    // as_const keeps the index from detaching a shared vector, which would copy the whole row.
    for (int f : plan.bindFields) binds << BindValue(engine, std::as_const(values)[f]);
    if (identity < 0) {
      db.Run(plan.sql, binds);
    } else {
      QSqlQuery q = db.Exec(plan.sql, binds);
      // The batch holds the INSERT and then the SELECT of the identity. The INSERT's own result
      // has no rows, so results are skipped until one that has, or until none is left.
      while (!q.isSelect() && q.nextResult()) {
      }
      if (q.next() && !q.isNull(0)) values[identity] = q.value(0).toLongLong();
    }
  }
  QHash<int, QVariant> server;
  // Nothing was added by the server, so the row in memory is complete and the second query is
  // saved.
  if (engine == SqlEngine::Sqlite && !plan.serverMakes) return server;
  if (engine == SqlEngine::Sqlite && !rowid_.isEmpty() && !isNull(rowid)) {
    readInto(db, QStringLiteral("SELECT * FROM ") + t.quoted + QStringLiteral(" WHERE ") + rowid_ + QStringLiteral(" = ?"),
             {rowid}, cols, &server, false);
    return server;
  }
  // Without a usable rowid the row is looked up by its key, in bind form and with the GUIDs and
  // identity value set above. The outcome of Reread is not checked: when it finds nothing, server
  // stays empty.
  QVector<QVariant> asWritten(values.size());
  for (int i = 0; i < values.size(); ++i) asWritten[i] = BindValue(engine, std::as_const(values)[i]);
  Reread(db, t, cols, asWritten, &server, false);
  return server;
}

bool TRowWriter::InsertIsOneStatement(TNorvaneDB& db, const Table& t, const std::vector<Column>& cols,
                                      const std::vector<Column>& write, const QVector<QVariant>& values) const {
  if (db.engine() != SqlEngine::Sqlite) return false;
  // Asking also stores the plan, which an Insert with the same arguments then reuses.
  return !insertPlan(db, t.quoted, cols, write, values).serverMakes;
}

// True means the row has to be read back. If STATE has a default and is not among the written
// columns, the server fills it, so the answer is true; once STATE is written, it no longer counts.
bool TRowWriter::serverMakesValues(const std::vector<Column>& cols, const QStringList& written, int identity) const {
  if (!factsKnown_ || triggers_ || generated_) return true;
  auto isWritten = [&written](const QString& name) { return written.contains(name, Qt::CaseInsensitive); };
  for (const QString& d : defaulted_)
    if (!isWritten(d)) return true;
  if (!rowidColumn_.isEmpty() && !isWritten(rowidColumn_)) {
    // The rowid the engine drew is the identity value the row already took.
    const auto it = std::find_if(cols.begin(), cols.end(), [this](const Column& c) { return sameName(c.name, rowidColumn_); });
    // When the rowid column is the identity field, Insert has already stored its value. An integer
    // key that is not of the autoinc type has no such field (identity is -1), so it must be read
    // back. A column no field holds needs nothing.
    if (it != cols.end() && it->field != identity) return true;
  }
  return false;
}

namespace DDSetSql {

QString Insert(const SqlDialect& d, const QString& quotedTable, const QStringList& columns) {
  // An empty column list in brackets is not valid SQL on these engines, hence the separate form.
  if (columns.isEmpty()) return QStringLiteral("INSERT INTO ") + quotedTable + QStringLiteral(" DEFAULT VALUES");
  QStringList cols, marks;
  for (const QString& c : columns) {
    cols << d.quoteIdentifier(c);
    marks << QStringLiteral("?");
  }
  return QStringLiteral("INSERT INTO ") + quotedTable + QStringLiteral(" (") + cols.join(QLatin1Char(',')) +
         QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString InsertIdentity(const SqlDialect& d, const QString& quotedTable, const QStringList& columns) {
  const QString ins = Insert(d, quotedTable, columns);
  return d.engine() == SqlEngine::SqlServer ? ins + QStringLiteral("; SELECT SCOPE_IDENTITY()") : ins;
}

QString Update(const SqlDialect& d, const QString& quotedTable, const QStringList& columns, const QString& where) {
  QStringList sets;
  for (const QString& c : columns) sets << d.quoteIdentifier(c) + QStringLiteral(" = ?");
  return QStringLiteral("UPDATE ") + quotedTable + QStringLiteral(" SET ") + sets.join(QLatin1Char(',')) +
         QStringLiteral(" WHERE ") + where;
}

QString Delete(const QString& quotedTable, const QString& where) {
  return QStringLiteral("DELETE FROM ") + quotedTable + QStringLiteral(" WHERE ") + where;
}

// A column marked NULL takes no placeholder, so the caller must leave its value out of the binds,
// as Find does. Columns beyond the end of nullKeys count as not NULL.
QString Where(const SqlDialect& d, const QStringList& columns, const QList<bool>& nullKeys) {
  QStringList parts;
  for (int i = 0; i < columns.size(); ++i)
    parts << d.quoteIdentifier(columns[i]) +
                 (i < nullKeys.size() && nullKeys[i] ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
  return parts.join(QStringLiteral(" AND "));
}

QString Matches(const SqlDialect& d, const QStringList& columns) {
  QStringList parts;
  for (const QString& c : columns) {
    const QString q = d.quoteIdentifier(c);
    // A plain "= ?" is not true for NULL against NULL. The outer brackets matter because AND binds
    // tighter than OR: without them, one column's OR would break up the whole condition.
    parts << (d.engine() == SqlEngine::SqlServer ? QLatin1Char('(') + q + QStringLiteral(" = ? OR (") + q +
                                                       QStringLiteral(" IS NULL AND ? IS NULL))")
                                                 : q + QStringLiteral(" IS ?"));
  }
  return parts.join(QStringLiteral(" AND "));
}

// Must equal the number of question marks Matches writes per column, or the binds after the first
// column shift.
int MatchBinds(const SqlDialect& d) { return d.engine() == SqlEngine::SqlServer ? 2 : 1; }

}  // namespace DDSetSql
