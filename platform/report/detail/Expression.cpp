/*
 * Turns expression text into a tree of nodes by recursive descent, and splits templates into
 * literals and parsed expressions. The parser looks one token ahead: a grammar method expects its
 * first token already in tok_ and leaves there the token that follows its construct. The methods
 * call each other from the loosest operator level down to primary, which goes back to the loosest
 * one for parentheses, arguments and array elements. A syntax error at any depth is thrown and
 * becomes a null result with a message in Expression::parse. parseTextTemplate finds the bracketed
 * pieces itself and hands their contents to Expression::parse.
 */
#include "platform/report/detail/Expression.h"

#include <functional>

#include "platform/decimal/Para.h"

namespace rpt {

namespace {

struct Token {
  enum Type { End, Number, String, Ident, Op, LAngleRef } type = End;
  QString text;
  int pos = 0;
};

// Thrown by Parser::fail and caught in Expression::parse, so callers of the public functions see
// only the message.
class ParseError {
 public:
  QString message;
};

bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// '#' may continue a name but not start one, which makes Page# a single identifier and leaves a
// leading '#' for character codes.
bool identPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); }

class Parser {
 public:
  explicit Parser(const QString& s) : s_(s) {}

  std::unique_ptr<Node> parseAll() {
    // Loads the first token, which the grammar methods rely on. After the expression the text must
    // be used up, so "1 2" fails at the 2.
    next();
    auto n = expression();
    if (tok_.type != Token::End) fail(QStringLiteral("beklenmeyen '%1'").arg(tok_.text));
    return n;
  }

 private:
  // Positions count from 0 inside and from 1 in messages. They refer to the current token, so a
  // method that wants to point at a token must fail before reading past it.
  [[noreturn]] void fail(const QString& m) {
    throw ParseError{QStringLiteral("%1 (konum %2)").arg(m).arg(tok_.pos + 1)};
  }

  void skipBlanks() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
  }

  void next() {
    skipBlanks();
    // The fresh token has type End, so reaching the end of the text needs no more than its
    // position.
    tok_ = Token();
    tok_.pos = i_;
    if (i_ >= s_.size()) return;
    const QChar c = s_[i_];
    if (c.isDigit()) {
      int j = i_;
      while (j < s_.size() && s_[j].isDigit()) ++j;
      // The point belongs to the number only when a digit follows; otherwise it is left as an
      // operator token.
      if (j + 1 < s_.size() && s_[j] == QLatin1Char('.') && s_[j + 1].isDigit()) {
        ++j;
        while (j < s_.size() && s_[j].isDigit()) ++j;
      }
      if (j < s_.size() && (s_[j] == QLatin1Char('e') || s_[j] == QLatin1Char('E'))) {
        int k = j + 1;
        if (k < s_.size() && (s_[k] == QLatin1Char('+') || s_[k] == QLatin1Char('-'))) ++k;
        // An exponent counts only with at least one digit: "2e5" is one number, while "2e" is the
        // number 2 followed by the identifier e.
        if (k < s_.size() && s_[k].isDigit()) {
          while (k < s_.size() && s_[k].isDigit()) ++k;
          j = k;
        }
      }
      tok_ = {Token::Number, s_.mid(i_, j - i_), i_};
      i_ = j;
      return;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      QString v;
      int j = i_ + 1;
      for (;;) {
        if (j >= s_.size()) {
          tok_.text = c;
          fail(QStringLiteral("kapanmayan metin"));
        }
        if (s_[j] == c) {
          // A doubled quote stands for the quote itself: 'it''s' gives it's. The other kind of
          // quote needs no doubling.
          if (j + 1 < s_.size() && s_[j + 1] == c) {
            v += c;
            j += 2;
            continue;
          }
          break;
        }
        v += s_[j++];
      }
      tok_ = {Token::String, v, i_};
      i_ = j + 1;
      return;
    }
    if (c == QLatin1Char('#') && i_ + 1 < s_.size() && s_[i_ + 1].isDigit()) {  // #13 character code
      int j = i_ + 1;
      while (j < s_.size() && s_[j].isDigit()) ++j;
      tok_ = {Token::String, QString(QChar(s_.mid(i_ + 1, j - i_ - 1).toInt())), i_};
      i_ = j;
      return;
    }
    if (identStart(c)) {
      int j = i_;
      while (j < s_.size() && identPart(s_[j])) ++j;
      tok_ = {Token::Ident, s_.mid(i_, j - i_), i_};
      i_ = j;
      return;
    }
    // Tested before the single characters, or "<=" would be split into '<' and '='.
    static const char* two[] = {"<>", "<=", ">="};
    for (const char* t : two) {
      if (s_.mid(i_, 2) == QLatin1String(t)) {
        tok_ = {Token::Op, QString::fromLatin1(t), i_};
        i_ += 2;
        return;
      }
    }
    if (QStringLiteral("+-*/=<>(),.[];").contains(c)) {
      tok_ = {Token::Op, QString(c), i_};
      ++i_;
      return;
    }
    tok_.text = c;
    fail(QStringLiteral("tanınmayan karakter '%1'").arg(c));
  }

  bool isOp(const char* t) const { return tok_.type == Token::Op && tok_.text == QLatin1String(t); }
  bool isWord(const char* w) const {
    return tok_.type == Token::Ident && tok_.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  void expectOp(const char* t) {
    if (!isOp(t)) fail(QStringLiteral("'%1' bekleniyordu").arg(QLatin1String(t)));
    next();
  }

  static std::unique_ptr<Node> binary(OpCode op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
    auto n = std::make_unique<Node>();
    n->kind = NodeKind::Binary;
    n->op = op;
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return n;
  }

  std::unique_ptr<Node> expression() { return orExpr(); }

  // or and xor share one level and group from the left: "a or b xor c" is (a or b) xor c.
  std::unique_ptr<Node> orExpr() {
    auto a = andExpr();
    for (;;) {
      if (isWord("or")) {
        next();
        a = binary(OpCode::Or, std::move(a), andExpr());
      } else if (isWord("xor")) {
        next();
        a = binary(OpCode::Xor, std::move(a), andExpr());
      } else {
        return a;
      }
    }
  }

  std::unique_ptr<Node> andExpr() {
    auto a = notExpr();
    while (isWord("and")) {
      next();
      a = binary(OpCode::And, std::move(a), notExpr());
    }
    return a;
  }

  // not stands above the comparisons, so "not a = b" means not (a = b). Recursion allows "not not
  // a".
  std::unique_ptr<Node> notExpr() {
    if (isWord("not")) {
      next();
      auto n = std::make_unique<Node>();
      n->kind = NodeKind::Unary;
      n->op = OpCode::Not;
      n->args.push_back(notExpr());
      return n;
    }
    return relation();
  }

  // Takes one comparison at most. In "a < b < c" the second '<' is left over and reported as
  // unexpected by the caller. Comparisons bind tighter than and/or, so "a = 1 and b = 2" needs no
  // parentheses.
  std::unique_ptr<Node> relation() {
    auto a = additive();
    struct R {
      const char* t;
      OpCode op;
    };
    static const R rels[] = {{"=", OpCode::Eq}, {"<>", OpCode::Ne}, {"<=", OpCode::Le},
                             {">=", OpCode::Ge}, {"<", OpCode::Lt},  {">", OpCode::Gt}};
    for (const R& r : rels) {
      if (isOp(r.t)) {
        next();
        return binary(r.op, std::move(a), additive());
      }
    }
    return a;
  }

  // The loop makes operators group from the left: "10 - 3 - 2" is (10 - 3) - 2 = 5. A recursive
  // right side would give 9.
  std::unique_ptr<Node> additive() {
    auto a = term();
    for (;;) {
      if (isOp("+")) {
        next();
        a = binary(OpCode::Add, std::move(a), term());
      } else if (isOp("-")) {
        next();
        a = binary(OpCode::Sub, std::move(a), term());
      } else {
        return a;
      }
    }
  }

  std::unique_ptr<Node> term() {
    auto a = unary();
    for (;;) {
      if (isOp("*")) {
        next();
        a = binary(OpCode::Mul, std::move(a), unary());
      } else if (isOp("/")) {
        next();
        a = binary(OpCode::Div, std::move(a), unary());
      } else if (isWord("div")) {
        next();
        a = binary(OpCode::IntDiv, std::move(a), unary());
      } else if (isWord("mod")) {
        next();
        a = binary(OpCode::Mod, std::move(a), unary());
      } else {
        return a;
      }
    }
  }

  // A sign binds tighter than '*', so "-2 * 3" is (-2) * 3, and "2 * -3" needs no parentheses.
  std::unique_ptr<Node> unary() {
    if (isOp("-") || isOp("+")) {
      const bool neg = isOp("-");
      next();
      auto n = std::make_unique<Node>();
      n->kind = NodeKind::Unary;
      n->op = neg ? OpCode::Neg : OpCode::Plus;
      n->args.push_back(unary());
      return n;
    }
    return primary();
  }

  // A reference inside <...>: a name, optionally dotted, the last part possibly quoted.
  std::unique_ptr<Node> angleReference() {
    // The lexer has consumed '<'; read raw up to the matching '>' outside quotes.
    int j = i_;
    // While this is set, '>' is part of the name and does not end the reference. Reading raw also
    // lets through names with blanks or characters that next() would reject.
    QChar quote;
    while (j < s_.size()) {
      const QChar c = s_[j];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        quote = c;
      } else if (c == QLatin1Char('>')) {
        break;
      }
      ++j;
    }
    if (j >= s_.size()) fail(QStringLiteral("kapanmayan '<'"));
    const QString inner = s_.mid(i_, j - i_).trimmed();
    i_ = j + 1;
    // The path is split before the next token is read, so an error about an empty part still
    // points at the '<'.
    auto n = pathNode(splitPath(inner));
    next();
    return n;
  }

  // Quotes are dropped and dots inside them do not split: frDB."A.B" gives the parts frDB and A.B.
  // An empty part, as in "<a.>", is an error.
  QStringList splitPath(const QString& text) {
    QStringList parts;
    QString cur;
    QChar quote;
    for (const QChar c : text) {
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
        else cur += c;
      } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        quote = c;
      } else if (c == QLatin1Char('.')) {
        parts << cur.trimmed();
        cur.clear();
      } else {
        cur += c;
      }
    }
    parts << cur.trimmed();
    for (const QString& p : parts)
      if (p.isEmpty()) fail(QStringLiteral("boş başvuru <%1>").arg(text));
    return parts;
  }

  // Exactly two parts make a field. One part, or three and more, make an identifier with the dots
  // put back, such as "a.b.c".
  static std::unique_ptr<Node> pathNode(const QStringList& parts) {
    auto n = std::make_unique<Node>();
    if (parts.size() == 2) {
      n->kind = NodeKind::Field;
      n->name = parts[0];
      n->field = parts[1];
    } else {
      n->kind = NodeKind::Ident;
      n->name = parts.join(QLatin1Char('.'));
    }
    return n;
  }

  std::vector<std::unique_ptr<Node>> argumentList() {
    std::vector<std::unique_ptr<Node>> args;
    next();  // '('
    if (isOp(")")) {
      next();
      return args;
    }
    for (;;) {
      args.push_back(expression());
      if (isOp(",")) {
        next();
        continue;
      }
      expectOp(")");
      return args;
    }
  }

  // A single undotted name, the only form accepted as a band name. This is what tells a band from
  // an expression among the arguments.
  static bool bareIdent(const Node& n) { return n.kind == NodeKind::Ident && !n.name.contains(QLatin1Char('.')); }

  std::unique_ptr<Node> call(const QString& name) {
    // QString's upper case does not depend on the locale, so "iif" becomes IIF on a Turkish system
    // too.
    const QString up = name.toUpper();
    auto args = argumentList();
    auto n = std::make_unique<Node>();
    const bool aggregateName = up == QLatin1String("SUM") || up == QLatin1String("AVG") ||
                               up == QLatin1String("MIN") || up == QLatin1String("MAX");
    if (up == QLatin1String("IIF")) {
      if (args.size() != 3) fail(QStringLiteral("IIF üç değer alır"));
      n->kind = NodeKind::Iif;
    } else if (up == QLatin1String("COUNT") && !args.empty() && args.size() <= 3) {
      n->kind = NodeKind::Aggregate;
      // COUNT(Band[, flags]) or COUNT(expression, Band[, flags]).
      size_t bandArg = 0;
      // COUNT(Band) takes the band from the first argument; COUNT(<a.b>, Band) skips the field and
      // takes the second.
      if (!bareIdent(*args[0]) && args.size() >= 2) bandArg = 1;
      if (!bareIdent(*args[bandArg])) fail(QStringLiteral("COUNT bir veri bandı adı bekler"));
      n->field = args[bandArg]->name;
      // Bit 2 turns on the running total, so flags 2 and 3 do and 1 does not. The flag is read
      // from the node's literal value; an expression there has none and counts as 0.
      if (args.size() > bandArg + 1) n->runningTotal = (args[bandArg + 1]->value.toInt() & 2) != 0;
      // A second argument that is not a bare name leaves the aggregate form: MAX(3, 5) becomes an
      // ordinary call, MAX(<a.b>, Band) an aggregate over Band. With one argument the band stays
      // empty.
      args.clear();
    } else if (aggregateName && (args.size() == 1 || (args.size() >= 2 && bareIdent(*args[1])))) {
      n->kind = NodeKind::Aggregate;
      if (args.size() >= 2) n->field = args[1]->name;
      if (args.size() >= 3) n->runningTotal = (args[2]->value.toInt() & 2) != 0;
      // The band and the flag are now stored in the node, so only the expression remains for
      // evaluation and for tree walks.
      args.resize(1);
    } else {
      n->kind = NodeKind::Call;
    }
    n->name = up;
    n->args = std::move(args);
    return n;
  }

  std::unique_ptr<Node> primary() {
    auto n = std::make_unique<Node>();
    switch (tok_.type) {
      case Token::Number: {
        const QString t = tok_.text;
        bool ok = false;
        // Tried from the exact types to the inexact one: 42 is an integer, 12.50 a Para, and a
        // number neither can hold becomes a double.
        const qlonglong v = t.toLongLong(&ok);
        if (ok) n->value = v;
        else if (auto d = Para::parseExact(t)) n->value = d->toVariant();
        else n->value = t.toDouble();
        next();
        return n;
      }
      case Token::String:
        n->value = tok_.text;
        next();
        return n;
      case Token::Ident: {
        const QString word = tok_.text;
        if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
          n->value = word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
          next();
          return n;
        }
        // The node stays a constant whose value was never set, which is the null value.
        if (word.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0 ||
            word.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
          next();
          return n;
        }
        next();
        // The token after the word decides: '(' makes a call, '.' continues a path, and with
        // anything else the word stands alone.
        if (isOp("(")) return call(word);
        QStringList parts{word};
        while (isOp(".")) {
          next();
          if (tok_.type != Token::Ident && tok_.type != Token::String) fail(QStringLiteral("alan adı bekleniyordu"));
          parts << tok_.text;
          next();
        }
        return pathNode(parts);
      }
      case Token::Op:
        if (isOp("(")) {
          next();
          auto e = expression();
          expectOp(")");
          return e;
        }
        // Here an operand is expected, so '<' opens a reference. After an operand the same token
        // is seen by relation() as less-than.
        if (isOp("<")) return angleReference();
        if (isOp("[")) {
          n->kind = NodeKind::Array;
          next();
          if (isOp("]")) {
            next();
            return n;
          }
          for (;;) {
            n->args.push_back(expression());
            if (isOp(",")) {
              next();
              continue;
            }
            expectOp("]");
            return n;
          }
        }
        fail(QStringLiteral("beklenmeyen '%1'").arg(tok_.text));
      case Token::End:
      default:
        fail(QStringLiteral("ifade eksik"));
    }
  }

  // Only a reference: the text must outlive the parser.
  const QString& s_;
  int i_ = 0;
  Token tok_;
};

// Visits a node before its arguments and these from left to right, so an outer aggregate comes
// before one nested in it.
void walk(const Node& n, const std::function<void(const Node&)>& f) {
  f(n);
  for (const auto& a : n.args)
    if (a) walk(*a, f);
}

}  // namespace

std::shared_ptr<Expression> Expression::parse(const QString& text, QString* error) {
  auto e = std::make_shared<Expression>();
  e->text_ = text;
  try {
    // Parses the expression's own copy of the text, which lives at least as long as the parser.
    Parser p(e->text_);
    e->root_ = p.parseAll();
  } catch (const ParseError& pe) {
    if (error) *error = pe.message;
    return nullptr;
  }
  return e;
}

// The pointers lead into this expression's tree and are valid only while the expression exists.
std::vector<const Node*> Expression::aggregates() const {
  std::vector<const Node*> r;
  walk(*root_, [&](const Node& n) {
    if (n.kind == NodeKind::Aggregate) r.push_back(&n);
  });
  return r;
}

// Looks at identifier nodes only, with a dotted path compared as a whole. Function names, fields
// and the band names of aggregates do not count.
bool Expression::refersTo(const QString& ident) const {
  bool found = false;
  walk(*root_, [&](const Node& n) {
    if (n.kind == NodeKind::Ident && n.name.compare(ident, Qt::CaseInsensitive) == 0) found = true;
  });
  return found;
}

// "Page [Page#] of [TotalPages#]" gives two parts, "Page " with Page# and " of " with TotalPages#.
// On failure the parts read before the error stay in *parts, so callers must go by the result.
bool parseTextTemplate(const QString& text, std::vector<TextPart>* parts, QString* error) {
  parts->clear();
  QString literal;
  int i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c != QLatin1Char('[')) {
      literal += c;
      ++i;
      continue;
    }
    // Find the matching ']' outside quotes, counting nested brackets.
    int depth = 0, j = i;
    // Brackets inside quotes are not counted, so a text such as ']' cannot close the expression
    // early. Nested ones, as in an array for Format, raise the depth.
    QChar quote;
    for (; j < text.size(); ++j) {
      const QChar d = text[j];
      if (!quote.isNull()) {
        if (d == quote) quote = QChar();
        continue;
      }
      if (d == QLatin1Char('\'') || d == QLatin1Char('"')) quote = d;
      else if (d == QLatin1Char('[')) ++depth;
      else if (d == QLatin1Char(']') && --depth == 0) break;
    }
    if (j >= text.size()) {
      if (error) *error = QStringLiteral("kapanmayan '[' (konum %1)").arg(i + 1);
      return false;
    }
    QString inner = text.mid(i + 1, j - i - 1);
    TextPart part;
    part.literal = literal;
    literal.clear();
    // A format tag: " #n..." / " #d..." / " #b..." at the end, outside quotes.
    {
      QChar q;
      // The last match wins. The blank required before '#' keeps Page# from being taken for a tag,
      // and the letter required after it does the same for a character code such as #13.
      int tag = -1;
      for (int k = 0; k < inner.size(); ++k) {
        const QChar d = inner[k];
        if (!q.isNull()) {
          if (d == q) q = QChar();
        } else if (d == QLatin1Char('\'') || d == QLatin1Char('"')) {
          q = d;
        } else if (d == QLatin1Char('#') && k + 1 < inner.size() && k > 0 && inner[k - 1].isSpace() &&
                   QStringLiteral("ndbNDB").contains(inner[k + 1])) {
          tag = k;
        }
      }
      if (tag >= 0) {
        // For "<x> #n%2.2f" the kind is n, the format "%2.2f", and "<x> " is left to parse. The
        // kind is stored in lower case, so #N and #n are the same.
        part.formatKind = inner[tag + 1].toLower();
        part.format = inner.mid(tag + 2);
        inner = inner.left(tag);
      }
    }
    QString err;
    // Positions in this message count from the start of the trimmed expression, not of the whole
    // text. Empty brackets fail here as an incomplete expression.
    part.expr = Expression::parse(inner.trimmed(), &err);
    if (!part.expr) {
      if (error) *error = QStringLiteral("[%1]: %2").arg(inner, err);
      return false;
    }
    parts->push_back(std::move(part));
    i = j + 1;
  }
  // Text after the last bracket gets a part without an expression, so users of the parts must
  // check expr for null. An empty text gives no parts at all.
  if (!literal.isEmpty()) {
    TextPart tail;
    tail.literal = literal;
    parts->push_back(std::move(tail));
  }
  return true;
}

}  // namespace rpt
