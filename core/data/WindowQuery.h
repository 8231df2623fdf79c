#pragma once
// The statements of a list read in windows: the SELECT of the list (its conditions, no
// order and no row limit) as a derived table, under a total order (the list's order with
// the table's key after it). A window is a page of that order, by offset or, when the row
// before it is known, by seeking past that row (keyset), so the server reads the window and
// not the table. Values are '?' placeholders after those of the base statement; the
// engine's page syntax comes from the dialect.
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariantList>
#include <vector>

class SqlDialect;

class TWindowQuery {
 public:
  // An item of the order: a column of the result.
  struct Key {
    QString column;
    bool desc = false;
  };
  // A statement and the values of its placeholders after the base statement's.
  struct Statement {
    QString sql;
    QVariantList binds;
  };

  TWindowQuery(const SqlDialect& dialect, QString base, std::vector<Key> order);

  const std::vector<Key>& Order() const { return order_; }

  // The rows of the list.
  Statement Count() const;
  // These columns of every row of the list, in no order.
  Statement Columns(const QStringList& columns) const;
  // These columns of every row of the list, in the list's order.
  Statement Ordered(const QStringList& columns) const;
  // rows rows from offset on.
  Statement Page(qint64 offset, int rows) const;
  // The first rows rows after the row whose order values (one per key, bind form) are
  // given.
  Statement After(const QVariantList& values, int rows) const;
  // How many rows come before the row with these order values: its position.
  Statement Before(const QVariantList& values) const;
  // Rows that satisfy where (a condition over the result's columns with its own values),
  // in the list's order, from offset on.
  Statement Find(const QString& where, const QVariantList& whereBinds, qint64 offset, int rows) const;

 private:
  QString from() const;
  QString orderBy() const;
  // The condition "comes after" (or before) the row with these values in the order: for
  // each key the rows equal on the keys before it and past it on this one. NULL sorts
  // first ascending, last descending, as on both engines.
  QString past(const QVariantList& values, bool after, QVariantList* binds) const;

  const SqlDialect& d_;
  QString base_;
  std::vector<Key> order_;
};

// A view has no key of its own: the routine that makes a view of ours names the columns
// that identify its rows, so a list over the view is read in windows like one over a table.
// Names compare without case; an empty list takes the name back.
void GorunumAnahtariKaydet(const QString& view, const QStringList& keys);
QStringList GorunumAnahtari(const QString& view);
