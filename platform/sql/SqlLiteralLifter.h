#pragma once
// The literals of a composed statement lifted out into bound values, so that statements
// differing only in their values share one prepared statement on SQLite (as SQL Server's
// simple parameterization does). Each value keeps the type its literal had: '1001' a text,
// 1001 an integer, 12.34 a real, so comparisons, affinities, collations and stored values
// are those of the literal text.
//
// Never lifted (they stay in the text): literals of statements other than SELECT, INSERT,
// UPDATE, DELETE, REPLACE and WITH (DDL, PRAGMA, ATTACH, batches); of a statement with
// GROUP BY, HAVING or WINDOW (expressions that must match the select list); in a select
// list (result column names, subqueries there included); after ORDER BY, PARTITION BY,
// LIMIT, OFFSET and TOP; in the arguments of CONVERT, CAST and IDENT_CURRENT and in type
// sizes; after AS; where a table or column name stands (after FROM, JOIN, INTO, UPDATE,
// the column list of an INSERT); dates alone ('2024-01-05', which the rewriting of SQL
// Server text may turn into the stored form), blobs, hexadecimal numbers and integers
// beyond 64 bits. A text with named or numbered parameters is not lifted at all.
//
// The lifting happens on the statement as composed (SQL Server text), before the rewriting
// into SQLite SQL: each lifted literal becomes a sentinel of its kind (a text, a text that
// reads as a number, a number), which the rewriting treats as it treats the literal. The
// rewriting of the sentinel text is then checked against the rewriting of the statement
// itself; where they disagree, the statement runs as written.
#include <QString>
#include <QVariant>
#include <vector>

class SqlLiteralLifter {
 public:
  enum class Kind : quint8 { Text, Integer, Real };
  struct Value {
    Kind kind = Kind::Text;
    QString text;      // Text: the value; Real: the literal as written
    qint64 integer = 0;
  };

  // Where a lifted literal stands in the text scanned, and its kind there.
  struct Literal {
    qsizetype b = 0, e = 0;   // [b, e)
    quint8 token = 0;
    bool numericText = false;  // a text that reads as a number
  };
  struct Scan {
    bool liftable = false;  // false: run the statement as written
    QString key;            // the statement with each lifted literal turned into a sentinel
    std::vector<Value> values;  // the lifted literals, in the order of the text
    int placeholders = 0;   // the caller's '?' in the statement
    std::vector<Literal> literals;  // as values
  };
  static Scan scan(const QString& sql);
  // The same into out, whose room is kept from one scan to the next; out.liftable.
  static bool scan(const QString& sql, Scan* out);
  // sql read against a text scanned before (text, its scan's literals): true when sql is
  // that text with each lifted literal replaced by one of the same kind that is lifted
  // too. Then sql has text's key and placeholders, and values are its literals' values,
  // as a scan of sql would give them. False: sql must be scanned.
  static bool match(const QString& text, const std::vector<Literal>& literals, const QString& sql,
                    std::vector<Value>* values);

  // The statement a key stands for on SQLite: rewrite makes the engine's text of the
  // sentinel text, and the sentinels there become '?'. order has one entry per '?' of the
  // text: >= 0 the lifted value of that index, < 0 the caller's bind -1 - order. An empty
  // text: the statement cannot be lifted (its rewriting treats a literal by its value, or
  // moves it to where it must stay). original is the statement the scan was made of.
  struct Shape {
    QString text;
    std::vector<int> order;
  };
  static Shape shape(const Scan& s, const QString& original, QString (*rewrite)(const QString&));
};
