#pragma once
// The expression language of report designs, a Pascal-like subset: numbers, 'texts',
// data fields <frDB."FIELD"> (or frDB."FIELD"), variables and system values ([Page#],
// [TotalPages#], [Line#], [Date], [Time]), + - * / div mod, = <> < > <= >=, and or xor not,
// function calls, IIF(c, a, b), [a, b] arrays for Format, and the aggregates
// SUM/MIN/MAX/AVG(expression, Band) and COUNT(Band). Parsed once into a tree; evaluation
// is the Evaluator's.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace rpt {

enum class NodeKind { Const, Field, Ident, Call, Aggregate, Unary, Binary, Array, Iif };
enum class OpCode { None, Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Eq, Ne, Lt, Gt, Le, Ge, Neg, Plus, Not };

struct Node {
  NodeKind kind = NodeKind::Const;
  OpCode op = OpCode::None;
  QVariant value;  // Const
  // Field: the data source; Ident: the name (a dotted path as written); Call and Aggregate:
  // the function's name in upper case.
  QString name;
  // Field: the field name; Aggregate: the data band counted (empty: the object's own).
  QString field;
  std::vector<std::unique_ptr<Node>> args;  // Aggregate: args[0] the expression (none for COUNT)
  bool runningTotal = false;                // Aggregate: flag 2, never reset
  // Filled by the engine: the aggregate's accumulator, the field's cached position.
  mutable int slot = -1;
  mutable const void* cacheOwner = nullptr;
  mutable int cacheIndex = -1;
  mutable quint64 cacheGeneration = 0;
  mutable QString upperName;  // Ident: name in upper case, made on first use
};

class Expression {
 public:
  // nullptr with *error ("beklenmeyen ..." and the position) for a text that is no expression.
  static std::shared_ptr<Expression> parse(const QString& text, QString* error);

  const Node& root() const { return *root_; }
  const QString& text() const { return text_; }
  // Aggregate nodes in the order written.
  std::vector<const Node*> aggregates() const;
  // Whether an identifier of that name (case-insensitive) occurs.
  bool refersTo(const QString& ident) const;

 private:
  QString text_;
  std::unique_ptr<Node> root_;
};

// A text with [expressions]: literal pieces and expressions in order. An expression may
// carry a format tag after '#': "[<x> #n%2.2f]", "[<d> #ddd.mm.yyyy]".
struct TextPart {
  QString literal;
  std::shared_ptr<Expression> expr;
  QChar formatKind;  // 'n' number, 'd' date, 'b' boolean; null: none
  QString format;
};

// false with *error when a bracket is not closed or an expression does not parse.
bool parseTextTemplate(const QString& text, std::vector<TextPart>* parts, QString* error);

}  // namespace rpt
