#pragma once
// The band report engine: lays a design out over its data into a prepared report. Data
// bands print one band per row of their data source, groups break where their condition
// changes, headers repeat on new pages when asked, bands stretch with their text and split
// across pages, aggregates total what their data band printed, and [TotalPages#] takes a
// second pass. The engine knows nothing of the host's datasets: hosts bind DataSources by
// name, answer variables and functions, and run the design's queries.
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/DataSource.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/Values.h"

namespace rpt {

struct HostFunction {
  QString name;         // as called ("Yaziyla"); matched ignoring case
  QString declaration;  // "function Yaziyla(Sayi:Extended):string"
  QString description;
  QString category;
  std::function<QVariant(const QVariantList& args)> fn;  // may raise EvalError
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Data sources by name (ignoring case); not owned. nullptr unbinds.
  void setDataSource(const QString& name, DataSource* ds);
  DataSource* dataSource(const QString& name) const;
  QStringList dataSourceNames() const;

  // A value for a variable; it wins over the design's variable of that name.
  void setVariable(const QString& name, const QVariant& value);
  void clearVariables();
  // Variables neither the host nor the design knows (true when answered).
  std::function<bool(const QString& name, QVariant* value)> onGetValue;

  void addFunction(HostFunction f);
  const std::vector<HostFunction>& functions() const { return functions_; }

  // Runs a design query; nullptr with *error. Without it a design with queries fails.
  std::function<std::unique_ptr<DataSource>(const Query& q, const QVariantMap& params, QString* error)> openQuery;
  // Reads a picture file of the design (the host resolves folders); a null image prints nothing.
  std::function<QImage(const QString& file)> loadPicture;
  // After each page laid out (page number from 1).
  std::function<void(int page)> onProgress;
  // Objects the host hides or changes before each preparation may be set on the design.
  TextSettings settings;

  // Lays the design out; false with *error naming the band or object that failed.
  bool prepare(const Report& r, PreparedReport* out, QString* error);

  // Evaluates one expression against the bound sources (first rows) and the variables.
  bool evaluate(const Report& r, const QString& expression, QVariant* value, QString* error);

 private:
  friend class Run;
  struct Impl;
  std::unique_ptr<Impl> d;
  std::vector<HostFunction> functions_;
};

}  // namespace rpt
