#pragma once
// Evaluates expression trees against what the engine offers: data fields, system values
// and variables, host functions and aggregates. The built-in functions (formatting, text,
// number and date routines) are here; none of them runs statements or touches files.
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/report/detail/Expression.h"
#include "platform/report/Values.h"

namespace rpt {

class EvalError : public std::exception {
 public:
  explicit EvalError(QString m) : msg_(std::move(m)) {}
  const QString& message() const { return msg_; }
  const char* what() const noexcept override { return "report expression error"; }

 private:
  QString msg_;
};

class EvalContext {
 public:
  virtual ~EvalContext() = default;
  // Each raises EvalError for a name it does not know.
  virtual QVariant field(const Node& n) = 0;
  virtual QVariant ident(const Node& n) = 0;
  // A function that is not built in (host functions).
  virtual QVariant call(const Node& n, const QVariantList& args) = 0;
  virtual QVariant aggregate(const Node& n) = 0;
  virtual const TextSettings& settings() const = 0;
};

QVariant evaluate(const Node& n, EvalContext& ctx);

// Built-in functions: true with *out when name (upper case) is one of them.
bool callBuiltin(const QString& name, const QVariantList& args, const TextSettings& s, QVariant* out);
// Declarations of the built-in functions, for the designer ("FormatFloat(Format: String; Value: Extended): String").
QStringList builtinDeclarations();

}  // namespace rpt
