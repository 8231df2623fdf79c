#pragma once
// A filter as a tree: a node is either a condition (field, operator, values) or a group of
// nodes joined by AND or OR, optionally negated. The grid builds it from its filter row
// and filter box and hands it to its owner, which turns it into the query's condition;
// the type itself knows nothing of SQL.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

enum class FilterOperator {
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Like,        // pattern with % and _ as the user typed it
  NotLike,
  BeginsWith,
  Contains,
  Between,     // two values, bounds included
  NotBetween,
  In,          // any number of values
  NotIn,
  IsNull,      // no value
  IsNotNull,
};

enum class FilterJoin { And, Or };

// How many values an operator takes: 0, 1, 2, or -1 for a list of one or more.
int filterOperatorArity(FilterOperator op);
// Short stable names ("=", "<>", "like", "begins", "between", "in", "isnull" ...).
QString filterOperatorName(FilterOperator op);
bool filterOperatorFromName(const QString& name, FilterOperator* op);
// The words shown to the user ("=", "BENZER", "İLE BAŞLAR", "ARASINDA" ...).
QString filterOperatorCaption(FilterOperator op);
const std::vector<FilterOperator>& allFilterOperators();

struct FilterCriteria {
  // A group when true; otherwise a condition.
  bool group = true;

  // Group.
  FilterJoin join = FilterJoin::And;
  bool negated = false;
  std::vector<FilterCriteria> children;

  // Condition.
  QString field;
  FilterOperator op = FilterOperator::Equal;
  QVariantList values;

  static FilterCriteria condition(const QString& field, FilterOperator op, const QVariantList& values = {});
  static FilterCriteria makeGroup(FilterJoin join, std::vector<FilterCriteria> children = {}, bool negated = false);

  // A group with no condition anywhere below it (no filter).
  bool isEmpty() const;
  // A condition whose value count fits its operator (and whose values are not empty).
  bool isComplete() const;
  // The same tree without incomplete conditions and empty groups; a group left with one
  // child that is not negated gives way to that child (the root stays a group).
  FilterCriteria pruned() const;
  // Every field a condition below this node names, in order of first appearance.
  QStringList fields() const;

  // Readable text for the filter box and the status line, such as
  //   Adı 'ab' İLE BAŞLAR VE (Tutar >= 12 VEYA DEĞİL (Şehir ('ANKARA', 'İZMİR') İÇİNDE))
  // caption maps a field name to the text shown for it (the field name when empty).
  QString toText(const std::function<QString(const QString&)>& caption = {}) const;
  // One value as the text form shows it: texts quoted, dates dd.MM.yyyy, numbers with a
  // decimal comma.
  static QString valueText(const QVariant& v);

  bool operator==(const FilterCriteria& o) const;
  bool operator!=(const FilterCriteria& o) const { return !(*this == o); }
};
