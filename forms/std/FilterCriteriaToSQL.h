#pragma once
// The list's filter criteria as the condition of its SELECT. One builder serves the
// filter row, the filter box and every other route of the standard list: the text follows
// the system's SQL Server form and runs on SQLite through the rewriter and the dialect's
// literals. Values become literals through the quoting routines only; field names come
// from the list's own fields and are checked before they are written.
#include <QString>
#include <functional>
#include <optional>

#include "platform/grid/FilterCriteria.h"

class SqlDialect;

struct FiltreAlani {
  enum class Tur { Metin, Sayi, Mantiksal, Tarih, Saat };
  QString Adi;
  Tur tur = Tur::Metin;
  // A lookup field: its key fields ("A;B"), the lookup table, the lookup key fields and
  // the result field the user filters on.
  bool Lookup = false;
  QString KeyFields, LookupTable, LookupKeyFields, LookupResultField;
};

class FilterCriteriaToSQL {
 public:
  using AlanBul = std::function<std::optional<FiltreAlani>(const QString& field)>;

  // table: the list's table, for the correlation of composite lookup keys.
  FilterCriteriaToSQL(const SqlDialect& dialect, AlanBul alanBul, QString table = {});

  // Guest name and voucher filters as contains searches (the reservation setting).
  bool IcerenArama = true;

  // The condition of the tree; empty for no filter. A field the list lacks or a value
  // that does not fit its field raises EError.
  QString Metin(const FilterCriteria& root) const;

 private:
  QString kosul(const FilterCriteria& c) const;
  QString metinKosulu(const QString& f, const FilterCriteria& c, const QString& onEk) const;
  QString sayiKosulu(const QString& f, const FilterCriteria& c) const;
  QString tarihKosulu(const QString& f, const FilterCriteria& c) const;
  QString saatKosulu(const QString& f, const FilterCriteria& c) const;
  QString lookupKosulu(const FiltreAlani& a, const FilterCriteria& c) const;
  QString metinLiteral(const QString& s) const;

  const SqlDialect& d_;
  AlanBul alanBul_;
  QString table_;
};

// The SQL operator of a comparison ("=", "<>", "<", "<=", ">", ">="); empty for others.
QString FilterOperatorSQL(FilterOperator op);
// The operator's own filter text: the comparisons, "LIKE", "NOT LIKE", "BETWEEN",
// "NOT BETWEEN", "IN", "NOT IN"; empty for the null tests.
QString FilterOperatorText(FilterOperator op);
// V followed by the wildcard unless it is empty or already ends with it.
QString FilterValueWithWildcard(const QString& v, QChar wildcard = QLatin1Char('%'));
bool EndsWithWildcard(const QString& v, QChar wildcard = QLatin1Char('%'));

// The walk of a criteria tree shared by every translator: the conditions of a list joined
// by its AND / OR, an item that gives no condition left out with its join, a nested list
// in parentheses (its own NOT before them), a negated root as NOT ( ... ). `kosul` gives
// one criterion's condition; `altGrupOnEki` stands before a nested list's parenthesis.
QString FiltreAgaciSQL(const FilterCriteria& root, const std::function<QString(const FilterCriteria&)>& kosul,
                       const QString& altGrupOnEki = {});
