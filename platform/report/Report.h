#pragma once
// A report design: pages with bands and objects, named styles, variables, the data
// sources it names and the queries it asks its host to run. Stored as XML of our own
// (ReportXml); a design carries no script: what it computes are expressions.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/report/Page.h"

namespace rpt {

// A variable: its value is an expression ("'SELECT ...'", "<frDB.\"KNO\">", "12").
struct Variable {
  QString name;
  QString value;
  friend bool operator==(const Variable&, const Variable&) = default;
};

// A query the host runs for the design (a SELECT; parameters ":NAME" bound from
// expressions) and offers as a data source of that name.
struct QueryParam {
  QString name;
  QString value;  // expression
  friend bool operator==(const QueryParam&, const QueryParam&) = default;
};
struct Query {
  QString name;
  QString sql;
  QList<QueryParam> params;
  friend bool operator==(const Query&, const Query&) = default;
};

class Report {
 public:
  static constexpr int FormatVersion = 1;

  Report();
  Report(const Report& other);
  Report& operator=(const Report& other);
  ~Report();

  QString name;         // the design's file name or its stored name
  QString description;  // stored designs keep their identity here
  QString author;
  bool doublePass = false;  // always two passes (TotalPages# forces them anyway)

  QList<Style> styles;
  QList<Variable> variables;
  QStringList dataSets;  // data source names the design uses (the designer lists them)
  QList<Query> queries;

  const std::vector<std::unique_ptr<Page>>& pages() const { return pages_; }
  Page* page(int i) const { return i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[i].get() : nullptr; }
  Page* findPage(const QString& name) const;
  Page* addPage(const QString& name = {});
  bool removePage(const QString& name);

  // Objects and bands by name over every page (case-insensitive); nullptr when missing.
  Object* findObject(const QString& name) const;
  Band* findBand(const QString& name) const;
  template <class T>
  T* find(const QString& name) const { return dynamic_cast<T*>(findObject(name)); }
  const Style* findStyle(const QString& name) const;
  Variable* findVariable(const QString& name);
  const Variable* findVariable(const QString& name) const;
  void setVariable(const QString& name, const QString& value);
  bool hasVariable(const QString& name) const { return findVariable(name) != nullptr; }

  // prefix + the first number not used by any page, band or object ("Memo12").
  QString uniqueName(const QString& prefix) const;
  // True when no page, band or object has the name.
  bool nameFree(const QString& name) const;

  // Empties the design: no pages, styles, variables, data sets or queries.
  void clear();
  // The empty design of a new report: one A4 portrait page without bands.
  void makeEmpty();

 private:
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace rpt
