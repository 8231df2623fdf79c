/*
 * Keeps what the host binds to the engine and starts the layout work. Names of sources and
 * variables are stored in upper case, which makes lookups ignore case. Each prepare or evaluate
 * call builds its own Run over these bindings.
 */
#include "platform/report/Engine.h"

#include "platform/report/detail/Run.h"

namespace rpt {

Engine::Engine() : d(std::make_unique<Impl>()) {}
Engine::~Engine() = default;

void Engine::setDataSource(const QString& name, DataSource* ds) {
  if (ds) d->sources.insert(name.toUpper(), ds);
  else d->sources.remove(name.toUpper());
}

DataSource* Engine::dataSource(const QString& name) const { return d->sources.value(name.toUpper()); }

// Names come back in upper case, not as the host wrote them.
QStringList Engine::dataSourceNames() const { return d->sources.keys(); }

void Engine::setVariable(const QString& name, const QVariant& value) { d->variables.insert(name.toUpper(), value); }

void Engine::clearVariables() { d->variables.clear(); }

// A function of the same name is replaced in place, keeping its position in the list.
void Engine::addFunction(HostFunction f) {
  for (HostFunction& e : functions_)
    if (e.name.compare(f.name, Qt::CaseInsensitive) == 0) {
      e = std::move(f);
      return;
    }
  functions_.push_back(std::move(f));
}

bool Engine::prepare(const Report& r, PreparedReport* out, QString* error) {
  Run run(*this, r, out);
  return run.execute(error);
}

bool Engine::evaluate(const Report& r, const QString& expression, QVariant* value, QString* error) {
  // Run needs a report to write to; this one is discarded afterwards.
  PreparedReport scratch;
  Run run(*this, r, &scratch);
  return run.evaluateOnce(expression, value, error);
}

}  // namespace rpt
