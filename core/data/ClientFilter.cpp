/*
 * Compiles a filter text into a tree of conditions and tests rows against it. FilterParser cuts
 * the text into tokens and builds the tree by recursive descent, one method per level of
 * precedence; Resolve then writes a field index into each condition, and Accepts walks the tree
 * for a row, fetching values and types through the caller's callbacks. The order Parse, Resolve,
 * Accepts is binding, since an unresolved condition asks for field -1. The tree belongs to the
 * filter and is shared by all holders of its pointer, field indexes included.
 */
#include "core/data/ClientFilter.h"

#include <QDateTime>
#include <QRegularExpression>
#include <vector>

#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/Errors.h"
#include "platform/value/NumberValue.h"

namespace {

// LIKE needs the pattern and the value folded by this same function, or letters differing in case
// would not meet.
QString fold(const QString& s) { return SqliteExtensions::turkishFold(s); }

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

// And and Or use both children, Not just a; the other kinds are leaves with a field. op is set for
// Compare alone, and negate serves IS NOT NULL and NOT LIKE.
struct TClientFilter::Node {
  enum Kind { And, Or, Not, Compare, Like, IsNull } kind = Compare;
  std::unique_ptr<Node> a, b;
  QString field;
  QString op;
  QVariant literal;
  bool literalIsNull = false;
  bool literalIsDate = false;
  bool negate = false;
  mutable QRegularExpression like;
  // Mutable because Parse hands out a pointer to const and binding comes later. It holds one
  // binding at a time: resolving for another field order replaces the former one.
  mutable int fieldIndex = -1;
};

namespace {

using Node = TClientFilter::Node;

struct FilterToken {
  enum Type { Word, Ident, String, Number, Date, Op, LParen, RParen, End } type = End;
  QString text;
};

class FilterParser {
 public:
  explicit FilterParser(const QString& text) : s_(text) { tokenize(); }

  std::unique_ptr<Node> parse() {
    if (toks_.size() == 1) return nullptr;  // only End: no condition
    auto n = parseOr();
    if (peek().type != FilterToken::End) fail();
    return n;
  }

 private:
  // [[noreturn]] is what lets literal() end its Word case with fail() without a break.
  [[noreturn]] void fail() const { throw EError(QStringLiteral("Filtre ifadesi hatalı: %1").arg(s_)); }

  void tokenize() {
    const int n = static_cast<int>(s_.size());
    int i = 0;
    while (i < n) {
      const QChar c = s_[i];
      if (c.isSpace()) {
        ++i;
      } else if (c == QLatin1Char('(')) {
        toks_.push_back({FilterToken::LParen, QStringLiteral("(")});
        ++i;
      } else if (c == QLatin1Char(')')) {
        toks_.push_back({FilterToken::RParen, QStringLiteral(")")});
        ++i;
      } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        QString v;
        ++i;
        bool closed = false;
        while (i < n) {
          if (s_[i] == c) {
            // A doubled quote is one literal quote: 'O''Neil' gives O'Neil. The other kind of
            // quote needs no doubling.
            if (i + 1 < n && s_[i + 1] == c) {
              v += c;
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          v += s_[i++];
        }
        if (!closed) fail();
        toks_.push_back({FilterToken::String, v});
      } else if (c == QLatin1Char('#')) {
        const int end = s_.indexOf(QLatin1Char('#'), i + 1);
        if (end < 0) fail();
        toks_.push_back({FilterToken::Date, s_.mid(i + 1, end - i - 1)});
        i = end + 1;
      } else if (c == QLatin1Char('[')) {
        // Brackets allow names with spaces, and names that are keywords: isWord() looks at Word
        // tokens alone, so [NOT] = 1 tests a field called NOT.
        const int end = s_.indexOf(QLatin1Char(']'), i + 1);
        if (end < 0) fail();
        toks_.push_back({FilterToken::Ident, s_.mid(i + 1, end - i - 1)});
        i = end + 1;
      } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) &&
                                 i + 1 < n && (s_[i + 1].isDigit() || s_[i + 1] == QLatin1Char('.')))) {
        int j = i + 1;
        while (j < n && (s_[j].isDigit() || s_[j] == QLatin1Char('.'))) ++j;
        toks_.push_back({FilterToken::Number, s_.mid(i, j - i)});
        i = j;
      } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('!')) {
        QString op(c);
        if (i + 1 < n && (s_[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && s_[i + 1] == QLatin1Char('>')))) {
          op += s_[i + 1];
          ++i;
        }
        ++i;
        if (op == QLatin1String("!")) fail();
        // One spelling for "not equal" leaves applyOp() and the NULL test with a single case.
        if (op == QLatin1String("!=")) op = QStringLiteral("<>");
        toks_.push_back({FilterToken::Op, op});
      } else if (isNameChar(c)) {
        // Dots are part of a word, so T.ADI is one name and reaches indexOf with its prefix.
        int j = i + 1;
        while (j < n && (isNameChar(s_[j]) || s_[j] == QLatin1Char('.'))) ++j;
        toks_.push_back({FilterToken::Word, s_.mid(i, j - i)});
        i = j;
      } else {
        fail();
      }
    }
    toks_.push_back({FilterToken::End, {}});
  }

  const FilterToken& peek() const { return toks_[pos_]; }
  // The position stops at the End token, so peek() stays in range however often a failing rule
  // takes.
  FilterToken take() { return toks_[pos_ < toks_.size() - 1 ? pos_++ : pos_]; }
  bool isWord(const char* w) const {
    return peek().type == FilterToken::Word && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }

  // Left-associative chain of one binary keyword over the next tighter level.
  std::unique_ptr<Node> parseChain(const char* word, Node::Kind kind,
                                         std::unique_ptr<Node> (FilterParser::*operand)()) {
    auto left = (this->*operand)();
    while (isWord(word)) {
      take();
      auto n = std::make_unique<Node>();
      n->kind = kind;
      // The tree so far becomes the left child: A OR B OR C gives Or(Or(A, B), C).
      n->a = std::move(left);
      n->b = (this->*operand)();
      left = std::move(n);
    }
    return left;
  }
  // OR binds loosest: A=1 OR B=2 AND C=3 is read as A=1 OR (B=2 AND C=3).
  std::unique_ptr<Node> parseOr() { return parseChain("OR", Node::Or, &FilterParser::parseAnd); }
  std::unique_ptr<Node> parseAnd() { return parseChain("AND", Node::And, &FilterParser::parseUnary); }
  // NOT binds tighter than AND, so NOT A=1 AND B=2 negates the first condition alone. Parentheses
  // start again at the OR level.
  std::unique_ptr<Node> parseUnary() {
    if (isWord("NOT")) {
      take();
      auto n = std::make_unique<Node>();
      n->kind = Node::Not;
      n->a = parseUnary();
      return n;
    }
    if (peek().type == FilterToken::LParen) {
      take();
      auto n = parseOr();
      if (take().type != FilterToken::RParen) fail();
      return n;
    }
    return parseComparison();
  }
  void literal(Node& n) {
    const FilterToken t = take();
    switch (t.type) {
      case FilterToken::String: n.literal = t.text; break;
      case FilterToken::Number: {
        bool ok = false;
        const double d = t.text.toDouble(&ok);
        if (!ok) fail();
        n.literal = t.text.contains(QLatin1Char('.')) ? QVariant(d) : QVariant(t.text.toLongLong());
        break;
      }
      // The text between the # signs is kept as it is; eval() converts it, and a text that is no
      // date is then compared by the later rules.
      case FilterToken::Date: n.literal = t.text; n.literalIsDate = true; break;
      case FilterToken::Word:
        // Unquoted NULL alone is the null literal; 'NULL' in quotes is ordinary text.
        if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
          n.literalIsNull = true;
          break;
        }
        if (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) { n.literal = true; break; }
        if (t.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) { n.literal = false; break; }
        fail();
      default: fail();
    }
  }
  std::unique_ptr<Node> parseComparison() {
    const FilterToken f = take();
    if (f.type != FilterToken::Word && f.type != FilterToken::Ident) fail();
    auto n = std::make_unique<Node>();
    n->field = f.text;
    if (isWord("IS")) {
      take();
      n->kind = Node::IsNull;
      if (isWord("NOT")) {
        take();
        n->negate = true;
      }
      if (!isWord("NULL")) fail();
      take();
      return n;
    }
    if (isWord("NOT")) {
      take();
      n->negate = true;
      // After a field name NOT can lead to LIKE and nothing else; to negate a comparison it goes
      // in front of the field.
      if (!isWord("LIKE")) fail();
    }
    if (isWord("LIKE")) {
      take();
      n->kind = Node::Like;
      literal(*n);
      if (n->literalIsNull) fail();
      QString pattern;
      // Everything but the two wildcards is escaped: 10.5% becomes 10\.5.* and the dot matches
      // just a dot. An underscore stands for itself, unlike in SQL.
      for (const QChar c : fold(n->literal.toString())) {
        if (c == QLatin1Char('*') || c == QLatin1Char('%')) pattern += QLatin1String(".*");
        else pattern += QRegularExpression::escape(QString(c));
      }
      // Anchored, so AB* means "begins with AB" and a pattern without wildcards must equal the
      // whole value. The option lets a wildcard run across line breaks.
      n->like = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                   QRegularExpression::DotMatchesEverythingOption);
      return n;
    }
    if (peek().type != FilterToken::Op) fail();
    n->kind = Node::Compare;
    n->op = take().text;
    literal(*n);
    return n;
  }

  QString s_;
  std::vector<FilterToken> toks_;
  size_t pos_ = 0;
};

bool applyOp(const QString& op, int c) {
  if (op == QLatin1String("=")) return c == 0;
  if (op == QLatin1String("<>")) return c != 0;
  if (op == QLatin1String("<")) return c < 0;
  if (op == QLatin1String(">")) return c > 0;
  if (op == QLatin1String("<=")) return c <= 0;
  if (op == QLatin1String(">=")) return c >= 0;
  return false;
}

template <class T>
int cmp3(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

void resolveNode(const Node* n, const std::function<int(const QString&)>& indexOf) {
  if (!n) return;
  if (n->kind == Node::And || n->kind == Node::Or || n->kind == Node::Not) {
    resolveNode(n->a.get(), indexOf);
    // A Not node has no second child; the null check at the top covers it.
    resolveNode(n->b.get(), indexOf);
    return;
  }
  n->fieldIndex = indexOf(n->field);
}

bool eval(const Node* n, const std::function<QVariant(int)>& value, const std::function<TFieldType(int)>& type) {
  switch (n->kind) {
    case Node::And: return eval(n->a.get(), value, type) && eval(n->b.get(), value, type);
    case Node::Or: return eval(n->a.get(), value, type) || eval(n->b.get(), value, type);
    case Node::Not: return !eval(n->a.get(), value, type);
    default: break;
  }
  const QVariant v = value(n->fieldIndex);
  const bool isNull = TField::VariantIsNull(v);
  // With negate set the result flips: a null value under IS NOT NULL gives true != true, hence
  // false.
  if (n->kind == Node::IsNull) return isNull != n->negate;
  if (n->literalIsNull) {
    if (n->op == QLatin1String("=")) return isNull;
    if (n->op == QLatin1String("<>")) return !isNull;
    return false;
  }
  // A null value fails all comparisons as well as LIKE and NOT LIKE, so A <> 5 leaves out rows
  // where A is null.
  if (isNull) return false;
  const TFieldType ft = type(n->fieldIndex);
  if (n->kind == Node::Like) return n->like.match(fold(TField::ToText(v))).hasMatch() != n->negate;
  int c = 0;
  if (n->literalIsDate || IsDateTimeFieldType(ft)) {
    const QDateTime a = TField::ToDateTime(v), b = TField::ToDateTime(n->literal);
    // When either side is no valid date the comparison goes on below, at the latest as text.
    if (a.isValid() && b.isValid()) return applyOp(n->op, cmp3(a, b));
  }
  if (n->literal.metaType().id() == QMetaType::Bool || ft == ftBoolean) {
    c = cmp3(int(TField::ToBoolean(v)), int(TField::ToBoolean(n->literal)));
    return applyOp(n->op, c);
  }
  if (IsNumberValue(n->literal) || (IsNumericFieldType(ft) && IsNumberValue(v))) {
    QString a, b;
    if (TField::CanonicalDecimal(v, &a) && TField::CanonicalDecimal(n->literal, &b)) {
      // Equality is settled on the exact decimals first, so rounding in the conversion to floating
      // point cannot part two equal values.
      if (a == b) return applyOp(n->op, 0);
      return applyOp(n->op, cmp3(TField::ToFloat(v), TField::ToFloat(n->literal)));
    }
  }
  // Ordered as the database orders the column (Turkish, case-insensitive, accents apart),
  // so a filter here keeps the rows the same filter on the server would.
  c = SqliteExtensions::turkishCompare(TField::ToText(v), TField::ToText(n->literal));
  return applyOp(n->op, c);
}

}  // namespace

// Defined here, where Node is complete: unique_ptr could not delete it from the header's forward
// declaration.
TClientFilter::~TClientFilter() = default;

std::shared_ptr<const TClientFilter> TClientFilter::Parse(const QString& text) {
  std::unique_ptr<Node> root = FilterParser(text).parse();
  if (!root) return nullptr;
  // Plain new, since make_shared has no access to the private constructor.
  std::shared_ptr<TClientFilter> f(new TClientFilter());
  f->root_ = std::move(root);
  return f;
}

void TClientFilter::Resolve(const std::function<int(const QString& name)>& indexOf) const {
  resolveNode(root_.get(), indexOf);
}

bool TClientFilter::Accepts(const std::function<QVariant(int field)>& value,
                            const std::function<TFieldType(int field)>& type) const {
  return !root_ || eval(root_.get(), value, type);
}
