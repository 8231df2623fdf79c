/*
 * Finds the tables whose stored SQL still says COLLATE NOCASE and rebuilds them under the Turkish
 * collation. Everything rests on the text kept in sqlite_master: a small tokenizer splits it,
 * rewrite swaps the collation name, and an ordinary table counts as legacy when rewrite changes
 * its text or that of one of its indexes. needed only asks that question on the caller's
 * connection. run opens its own, takes the write lock, asks again and rebuilds table after table
 * in one transaction, so a failure part-way rolls all of it back.
 */
#include "platform/sql/SqliteCollationUpgrade.h"

#include <sqlite3.h>

#include <QStringList>

#include <vector>

#include "platform/sql/SqliteExtensions.h"

namespace {

// Half-open range [begin, end) into the statement, quotes included. No text is copied, so a Tok
// means something only together with the string it was cut from.
struct Tok {
  enum Kind { Word, Quoted, String, Other } kind;
  qsizetype begin, end;
};

bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The tokens of one statement, whitespace and comments left out.
std::vector<Tok> tokens(const QString& s) {
  std::vector<Tok> out;
  const qsizetype n = s.size();
  qsizetype p = 0;
  // Returns the position after the closing mark. A doubled mark is an escaped one and is skipped,
  // so 'it''s' is one token, but ] has no such escape. A run that is never closed ends at n.
  auto until = [&](QChar close, qsizetype from) {
    qsizetype q = from;
    while (q < n) {
      if (s[q] == close) {
        if (close != u']' && q + 1 < n && s[q + 1] == close) {
          q += 2;
          continue;
        }
        return q + 1;
      }
      ++q;
    }
    return n;
  };
  while (p < n) {
    const QChar c = s[p];
    const QChar c1 = p + 1 < n ? s[p + 1] : QChar();
    if (c.isSpace()) {
      ++p;
    } else if (c == u'-' && c1 == u'-') {
      while (p < n && s[p] != u'\n') ++p;
    } else if (c == u'/' && c1 == u'*') {
      const qsizetype e = s.indexOf(QLatin1String("*/"), p + 2);
      p = e < 0 ? n : e + 2;
    } else if (c == u'\'') {
      const qsizetype e = until(c, p + 1);
      out.push_back({Tok::String, p, e});
      p = e;
    } else if (c == u'"' || c == u'`' || c == u'[') {
      const qsizetype e = until(c == u'[' ? QChar(u']') : c, p + 1);
      out.push_back({Tok::Quoted, p, e});
      p = e;
    } else if (wordChar(c)) {
      const qsizetype b = p;
      while (p < n && wordChar(s[p])) ++p;
      out.push_back({Tok::Word, b, p});
    } else {
      out.push_back({Tok::Other, p, p + 1});
      ++p;
    }
  }
  return out;
}

// A name without its quotes.
QString nameOf(const QString& s, const Tok& t) {
  if (t.kind == Tok::Word) return s.mid(t.begin, t.end - t.begin);
  if (t.end - t.begin < 2) return {};
  return s.mid(t.begin + 1, t.end - t.begin - 2);
}

// Keywords are matched bare only: a column written "COLLATE" in quotes is a Quoted token and never
// passes for the keyword.
bool isWord(const QString& s, const Tok& t, const char* w) {
  return t.kind == Tok::Word && nameOf(s, t).compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

QString quoted(const QString& name) {
  QString q = name;
  q.replace(u'"', QLatin1String("\"\""));
  return u'"' + q + u'"';
}

// "CREATE TABLE x (...)" under another name; empty when the text is not of that shape.
QString renamedCreate(const QString& sql, const QString& name) {
  const std::vector<Tok> t = tokens(sql);
  size_t i = 0;
  auto word = [&](const char* w) {
    if (i < t.size() && isWord(sql, t[i], w)) {
      ++i;
      return true;
    }
    return false;
  };
  if (!word("CREATE")) return {};
  if (!word("TEMP")) word("TEMPORARY");
  if (!word("TABLE")) return {};
  if (word("IF") && !(word("NOT") && word("EXISTS"))) return {};
  if (i >= t.size() || (t[i].kind != Tok::Word && t[i].kind != Tok::Quoted)) return {};
  // The copy restarts after the old name, so the column list and options such as WITHOUT ROWID
  // come over unchanged. With a schema prefix the name ends two tokens later: main.Cari (a TEXT)
  // becomes "Cari_tr_yeni" (a TEXT).
  qsizetype end = t[i].end;
  if (i + 2 < t.size() && sql.mid(t[i + 1].begin, 1) == QLatin1String(".")) end = t[i + 2].end;
  return QLatin1String("CREATE TABLE ") + quoted(name) + sql.mid(end);
}

// ---- a small sqlite3 wrapper -------------------------------------------------------

class Db {
 public:
  explicit Db(sqlite3* h) : h_(h) {}
  QString error() const { return QString::fromUtf8(sqlite3_errmsg(h_)); }

  bool exec(const QString& sql) {
    return sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // Rows of text columns; false on an error.
  bool rows(const QString& sql, const QStringList& binds, std::vector<QStringList>& out) {
    out.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return false;
    for (int i = 0; i < binds.size(); ++i) {
      const QByteArray b = binds[i].toUtf8();
      sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      QStringList row;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        row << (p ? QString::fromUtf8(p, sqlite3_column_bytes(st, c)) : QString());
      }
      out.push_back(row);
    }
    // Finalized on success and error alike: a SELECT left open would make the later DROP TABLE
    // fail as locked.
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3* h_;
};

// Tables whose declaration or one of whose indexes names NOCASE.
bool legacyTables(Db& db, const QString& schema, QStringList& tables) {
  std::vector<QStringList> rows;
  if (!db.rows(QLatin1String("SELECT type, tbl_name, sql FROM ") + quoted(schema) +
                   QLatin1String(".sqlite_master WHERE type IN ('table','index') AND sql IS NOT NULL "
                                 "AND substr(tbl_name, 1, 7) <> 'sqlite_' "
                                 // only a text naming NOCASE can change (GLOB is the engine's own)
                                 "AND sql GLOB '*[Nn][Oo][Cc][Aa][Ss][Ee]*'"),
               {}, rows))
    return false;
  tables.clear();
  for (const QStringList& r : rows) {
    // renamedCreate accepts only CREATE [TEMP] TABLE, so a virtual table would fail the whole run;
    // it is passed over here.
    if (r[0] == QLatin1String("table") && r[2].simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
      continue;
    // GLOB also lets through a text with nocase in a comment or a column name; only a text that
    // rewrite changes counts. An index row names its table in tbl_name, and a table is listed once
    // however many of its texts match.
    if (SqliteCollationUpgrade::rewrite(r[2]) != r[2] && !tables.contains(r[1])) tables << r[1];
  }
  return true;
}

bool rebuild(Db& db, const QString& table, QString* error) {
  auto failed = [&](const QString& what) {
    if (error) *error = QStringLiteral("%1 (%2): %3").arg(table, what, db.error());
    return false;
  };
  std::vector<QStringList> rows;
  if (!db.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}, rows) ||
      rows.empty())
    return failed(QStringLiteral("tablo okunamadı"));
  const QString create = rows.front()[0];

  std::vector<QStringList> dependents;
  // Automatic indexes of PRIMARY KEY and UNIQUE have no SQL and come back with the new table. type
  // = 'trigger' is 0 or 1, so indexes are recreated before triggers.
  if (!db.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index','trigger') AND tbl_name = ? "
                              "AND sql IS NOT NULL ORDER BY type = 'trigger', rowid"),
               {table}, dependents))
    return failed(QStringLiteral("indeksler okunamadı"));

  std::vector<QStringList> columns;
  // hidden = 0 leaves out generated columns, which take no INSERT; the new table computes them
  // itself.
  if (!db.rows(QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0 ORDER BY cid"), {table},
               columns) ||
      columns.empty())
    return failed(QStringLiteral("sütunlar okunamadı"));
  QStringList names;
  for (const QStringList& c : columns) names << quoted(c[0]);
  const QString list = names.join(u',');

  // The AUTOINCREMENT counter would restart at the highest id still present.
  std::vector<QStringList> seq;
  const bool hasSequence =
      db.rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'"), {},
              seq) &&
      !seq.empty();
  QString oldSeq;
  if (hasSequence) {
    if (!db.rows(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table}, seq))
      return failed(QStringLiteral("sayaç okunamadı"));
    if (!seq.empty()) oldSeq = seq.front()[0];
  }

  // SQLite takes names that differ only in ASCII case for the same, hence NOCASE in the test
  // below. When the plain suffix is taken, _tr_yeni2 is tried, then _tr_yeni3.
  QString temp = table + QStringLiteral("_tr_yeni");
  for (int n = 2;; ++n) {
    std::vector<QStringList> taken;
    if (!db.rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ? COLLATE NOCASE"), {temp}, taken))
      return failed(QStringLiteral("ad seçilemedi"));
    if (taken.empty()) break;
    temp = table + QStringLiteral("_tr_yeni%1").arg(n);
  }
  const QString createNew = renamedCreate(SqliteCollationUpgrade::rewrite(create), temp);
  if (createNew.isEmpty()) {
    if (error) *error = QStringLiteral("%1: tablo tanımı okunamadı: %2").arg(table, create);
    return false;
  }
  if (!db.exec(createNew)) return failed(QStringLiteral("yeni tablo"));
  // One list serves both sides, so each value lands in its own column. Values the new collation
  // holds equal under a PRIMARY KEY or UNIQUE make this step fail.
  if (!db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quoted(temp), list, quoted(table))))
    return failed(QStringLiteral("satırlar"));
  if (!db.exec(QLatin1String("DROP TABLE ") + quoted(table))) return failed(QStringLiteral("eski tablo"));
  if (!db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(temp), quoted(table))))
    return failed(QStringLiteral("ad"));
  for (const QStringList& d : dependents)
    if (!db.exec(SqliteCollationUpgrade::rewrite(d[0]))) return failed(d[0]);
  if (!oldSeq.isEmpty()) {
    std::vector<QStringList> none;
    // With an old counter of 120 and a highest id of 90, max gives 120. The cast matters because
    // the value is bound as text, which SQLite ranks above every integer. When no row exists the
    // UPDATE changes nothing and the INSERT adds it.
    if (!db.rows(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, CAST(?1 AS INTEGER)) WHERE name = ?2"),
                 {oldSeq, table}, none) ||
        !db.rows(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?2, CAST(?1 AS INTEGER) "
                                "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?2)"),
                 {oldSeq, table}, none))
      return failed(QStringLiteral("sayaç"));
  }
  return true;
}

}  // namespace

namespace SqliteCollationUpgrade {

QString rewrite(const QString& sql) {
  const std::vector<Tok> t = tokens(sql);
  QString out;
  qsizetype copied = 0;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!isWord(sql, t[i], "COLLATE")) continue;
    const Tok& name = t[i + 1];
    // Only punctuation is turned away: nocase, "NOCASE" and 'NOCASE' after COLLATE are all
    // replaced.
    if (name.kind == Tok::Other) continue;
    if (nameOf(sql, name).compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) != 0) continue;
    out += sql.mid(copied, name.begin - copied);
    out += QLatin1String(SqliteExtensions::kTurkishCollation);
    copied = name.end;
  }
  // A replacement ends past position 0, so 0 means none happened; the text then goes back as it
  // came, which legacyTables detects by comparing.
  if (copied == 0) return sql;
  return out + sql.mid(copied);
}

std::optional<bool> needed(sqlite3* h, const QString& schema, QString* error) {
  Db db(h);
  QStringList tables;
  if (!legacyTables(db, schema, tables)) {
    if (error) *error = db.error();
    return std::nullopt;
  }
  return !tables.isEmpty();
}

bool run(const QString& file, QString* error) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    if (error) *error = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("açılamadı");
    sqlite3_close(h);
    return false;
  }
  struct Closer {
    sqlite3* h;
    ~Closer() { sqlite3_close(h); }
  } closer{h};
  sqlite3_busy_timeout(h, 5000);
  if (!SqliteExtensions::registerCollation(h, error)) return false;
  Db db(h);
  // Children of a rebuilt table keep their rows; names in views and triggers stay as written.
  if (!db.exec(QStringLiteral("PRAGMA foreign_keys=OFF")) || !db.exec(QStringLiteral("PRAGMA legacy_alter_table=ON")) ||
      !db.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
    if (error) *error = db.error();
    return false;
  }
  // Read again under the lock: another desk may have done the work meanwhile.
  QStringList tables;
  bool ok = legacyTables(db, QStringLiteral("main"), tables);
  if (!ok && error) *error = db.error();
  for (const QString& table : tables) {
    ok = rebuild(db, table, error);
    if (!ok) break;
  }
  if (ok && !db.exec(QStringLiteral("COMMIT"))) {
    ok = false;
    if (error) *error = db.error();
  }
  // Also reached when COMMIT itself fails, which can leave the transaction open. error is filled
  // before this, as ROLLBACK would replace SQLite's message.
  if (!ok) db.exec(QStringLiteral("ROLLBACK"));
  return ok;
}

}  // namespace SqliteCollationUpgrade
