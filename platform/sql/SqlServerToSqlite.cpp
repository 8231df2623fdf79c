/*
 * Rewrites a SQL Server statement as SQLite SQL without building a syntax tree. The text is cut
 * once into tokens, brackets and CASE...END are paired, and then several passes record edits on
 * the tokens: replaced text, deletions and text to add around them. output() finally joins the
 * edited tokens with the original whitespace and comments. Passes see deletions of earlier ones
 * through next() and prev(), but still read the source text of replaced tokens, so their order
 * matters. A construct that a pass does not fully recognize stays as written, and a statement with
 * unpaired brackets is returned unchanged.
 */
#include "platform/sql/SqlServerToSqlite.h"

#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace {

enum class Kind { Word, Quoted, String, NString, Blob, Number, Param, Op, LParen, RParen, Comma, Semi, Dot, End };

// Offsets point into the source, which stays untouched, so a replaced token can still be examined
// by its old text. lead starts where the previous token ended, so leads and tokens together cover
// the statement without gaps. upper is filled for words and quoted identifiers only.
struct Token {
  Kind kind;
  qsizetype lead;   // start of the whitespace and comments before the token
  qsizetype begin;  // the token itself is [begin, end)
  qsizetype end;
  QString upper;    // words: upper case; quoted identifiers: the name inside, upper case
  // Edits. before goes ahead of the leading whitespace, pre and post round the text.
  QString before, pre, post, text;
  bool replaced = false;
  bool deleted = false;
  bool dropLead = false;
  bool keepSpace = false;  // first of an erased run: its blank still separates what follows
};

// With @ and # as starting characters, @id, #temp and @@IDENTITY each come out as one word.
bool isWordStart(QChar c) {
  return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}

// A $ may continue a word but not start one; at the start it introduces a named parameter.
bool isWordChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') ||
         c == QLatin1Char('$');
}

// ASCII digits only: QChar::isDigit would also accept digits of other scripts, which SQL numbers
// do not allow.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

template <typename... S>
QSet<QString> words(S... s) {
  return QSet<QString>{QString::fromLatin1(s)...};
}

// Words that never name a column or a table here: they end an operand.
const QSet<QString>& keywords() {
  // LEFT, RIGHT, ISNULL and EXISTS are here although they can be calls; operand() lets them
  // through when a parenthesis follows.
  static const QSet<QString> k = words(
      "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "NULL", "LIKE", "GLOB", "REGEXP", "MATCH",
      "BETWEEN", "EXISTS", "CASE", "WHEN", "THEN", "ELSE", "END", "AS", "ON", "JOIN", "INNER", "LEFT", "RIGHT",
      "FULL", "OUTER", "CROSS", "NATURAL", "GROUP", "ORDER", "BY", "HAVING", "UNION", "ALL", "DISTINCT", "TOP",
      "INTO", "VALUES", "SET", "UPDATE", "DELETE", "INSERT", "WITH", "ASC", "DESC", "LIMIT", "OFFSET", "COLLATE",
      "ESCAPE", "USING", "OVER", "PARTITION", "EXCEPT", "INTERSECT", "IF", "BEGIN", "DECLARE", "EXEC",
      "EXECUTE", "RETURN", "WHILE", "PERCENT", "TIES", "TABLE", "VIEW", "INDEX", "CREATE", "DROP", "ALTER",
      "PRIMARY", "KEY", "REFERENCES", "DEFAULT", "CHECK", "UNIQUE", "CONSTRAINT", "FOREIGN", "ISNULL",
      "NOTNULL", "FILTER", "WINDOW", "RETURNING", "OPTION", "FOR");
  return k;
}

const QSet<QString>& tableHints() {
  static const QSet<QString> k = words(
      "NOLOCK", "READUNCOMMITTED", "UPDLOCK", "HOLDLOCK", "ROWLOCK", "PAGLOCK", "TABLOCK", "TABLOCKX", "XLOCK",
      "READPAST", "READCOMMITTED", "READCOMMITTEDLOCK", "REPEATABLEREAD", "SERIALIZABLE", "SNAPSHOT", "NOWAIT",
      "NOEXPAND", "FORCESEEK", "FORCESCAN", "INDEX", "KEEPIDENTITY", "KEEPDEFAULTS", "IGNORE_CONSTRAINTS",
      "IGNORE_TRIGGERS", "FASTFIRSTROW");
  return k;
}

const QSet<QString>& charTypes() {
  // UNIQUEIDENTIFIER counts as text, so a conversion to it becomes a cast to TEXT and a '+' beside
  // it can be a concatenation.
  static const QSet<QString> k =
      words("NVARCHAR", "VARCHAR", "NCHAR", "CHAR", "TEXT", "NTEXT", "SYSNAME", "UNIQUEIDENTIFIER");
  return k;
}

// Functions whose result is text, so that a '+' next to them is a concatenation.
const QSet<QString>& textFunctions() {
  static const QSet<QString> k = words(
      "UPPER", "LOWER", "LTRIM", "RTRIM", "TRIM", "SUBSTRING", "LEFT", "RIGHT", "REPLACE",
      "REPLICATE", "SPACE", "STR", "CHAR", "NCHAR", "CONCAT", "FORMAT", "QUOTENAME", "STUFF", "REVERSE",
      "DATENAME");
  return k;
}

// length is the number of characters format yields, and tells whether a declared size cuts the
// result. "%Y-%m-%d %H:%M:%f" gives 23, because %f is seconds with three decimals.
struct Style {
  int code;
  const char* format;
  int length;
};

// CONVERT styles of a date-time to text with an exact strftime equivalent.
const Style* styleFormat(int code) {
  static const Style styles[] = {
      {8, "%H:%M:%S", 8},           {108, "%H:%M:%S", 8},          {20, "%Y-%m-%d %H:%M:%S", 19},
      {120, "%Y-%m-%d %H:%M:%S", 19}, {21, "%Y-%m-%d %H:%M:%f", 23}, {121, "%Y-%m-%d %H:%M:%f", 23},
      {23, "%Y-%m-%d", 10},         {101, "%m/%d/%Y", 10},         {102, "%Y.%m.%d", 10},
      {103, "%d/%m/%Y", 10},        {104, "%d.%m.%Y", 10},         {105, "%d-%m-%Y", 10},
      {110, "%m-%d-%Y", 10},        {111, "%Y/%m/%d", 10},         {112, "%Y%m%d", 8},
      {126, "%Y-%m-%dT%H:%M:%f", 23},
  };
  for (const Style& s : styles)
    if (s.code == code) return &s;
  // A style that is not in the table gives null, and convertCall then leaves the whole call as
  // written.
  return nullptr;
}

QString sqlText(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString sqlIdentifier(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// Type of a CONVERT or CAST target.
struct TypeSpec {
  // Exact covers the decimal and money types, which need rounding to their scale. Other stands for
  // a type name that is not handled, whose call stays as it is.
  enum Cat { Char, Int, Bit, Real, Exact, DateTime, Date, Time, Other } cat = Other;
  int length = -1;  // (n); -1 when absent or MAX
  bool max = false;
  int scale = 0;
  bool hasArgs = false;
  int last = -1;  // index of the type's last token
};

// Bounds the recursion so that deep nesting cannot exhaust the stack. maxDepth_ counts parentheses
// only, so the recursive methods also check their own depth, which nested CASE expressions raise
// too.
constexpr int kMaxDepth = 200;

// Made for one statement and one run(). It keeps a reference to the text, which must outlive it,
// and all token offsets refer to that text.
class Rewriter {
 public:
  explicit Rewriter(const QString& sql) : s_(sql) {}

  QString run() {
    if (!tokenize() || !matchBrackets()) return s_;
    // Comes first because later passes compare names and look at neighbours: with dbo. and the
    // hints gone, UPDATE dbo.T SET a = 1 FROM T WITH (NOLOCK) is seen to name the same table
    // twice.
    simpleRewrites();
    updateFromTarget();
    topToLimit();
    if (maxDepth_ <= kMaxDepth) concatenation(0, int(t_.size()) - 1, 0);
    // Must follow concatenation, which reads the target types of CONVERT and CAST to find text;
    // this pass erases those types.
    conversions();
    return changed_ ? output() : s_;
  }

 private:
  const QString& s_;
  std::vector<Token> t_;
  // Indexes stay valid through all passes, because tokens are only marked as deleted and not
  // removed from t_. Tokens without a partner hold -1.
  std::vector<int> match_;    // bracket partner; for CASE the index of its END
  // Answers cached by token index: -1 not asked yet, 0 not text, 1 text.
  std::vector<signed char> textMemo_;
  int maxDepth_ = 0;
  bool changed_ = false;

  // ---- tokens ---------------------------------------------------------------

  bool tokenize() {
    const qsizetype n = s_.size();
    qsizetype p = 0;
    t_.reserve(size_t(n / 4 + 2));
    for (;;) {
      const qsizetype lead = p;
      for (;;) {  // whitespace and comments
        if (p < n && s_[p].isSpace()) {
          ++p;
        } else if (p + 1 < n && s_[p] == QLatin1Char('-') && s_[p + 1] == QLatin1Char('-')) {
          while (p < n && s_[p] != QLatin1Char('\n')) ++p;
        } else if (p + 1 < n && s_[p] == QLatin1Char('/') && s_[p + 1] == QLatin1Char('*')) {
          const qsizetype e = s_.indexOf(QLatin1String("*/"), p + 2);
          p = e < 0 ? n : e + 2;
        } else {
          break;
        }
      }
      Token tok{Kind::End, lead, p, p, {}, {}, {}, {}, {}};
      if (p >= n) {
        t_.push_back(std::move(tok));
        return true;
      }
      const QChar c = s_[p];
      const QChar c1 = p + 1 < n ? s_[p + 1] : QChar();
      // Returns the position after the closing quote. A doubled quote is content and is stepped
      // over, so 'a''b' is one token.
      auto quotedUntil = [&](QChar close, qsizetype from) {
        qsizetype q = from;
        while (q < n) {
          if (s_[q] == close) {
            if (q + 1 < n && s_[q + 1] == close) {
              q += 2;
              continue;
            }
            return q + 1;
          }
          ++q;
        }
        return n;
      };
      if (c == QLatin1Char('\'')) {
        tok.kind = Kind::String;
        p = quotedUntil(c, p + 1);
      } else if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && c1 == QLatin1Char('\'')) {
        // Tested before words, or the N would become a word of its own, apart from its literal.
        // The X of a blob is handled the same way.
        tok.kind = Kind::NString;
        p = quotedUntil(c1, p + 2);
      } else if ((c == QLatin1Char('X') || c == QLatin1Char('x')) && c1 == QLatin1Char('\'')) {
        tok.kind = Kind::Blob;
        p = quotedUntil(c1, p + 2);
      } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
        tok.kind = Kind::Quoted;
        p = quotedUntil(c == QLatin1Char('[') ? QLatin1Char(']') : c, p + 1);
        const qsizetype inner = p - tok.begin - 2;
        if (inner > 0) tok.upper = s_.mid(tok.begin + 1, inner).toUpper();
      } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(c1))) {
        tok.kind = Kind::Number;
        if (c == QLatin1Char('0') && (c1 == QLatin1Char('x') || c1 == QLatin1Char('X'))) {
          p += 2;
          while (p < n && isWordChar(s_[p])) ++p;
        } else {
          while (p < n && isDigit(s_[p])) ++p;
          // Accepts 12, 12., .5 and 1.5e-3. The exponent is taken only when a digit follows it, so
          // 1e is read as the number 1 and the word e.
          if (p < n && s_[p] == QLatin1Char('.')) {
            ++p;
            while (p < n && isDigit(s_[p])) ++p;
          }
          if (p < n && (s_[p] == QLatin1Char('e') || s_[p] == QLatin1Char('E'))) {
            qsizetype q = p + 1;
            if (q < n && (s_[q] == QLatin1Char('+') || s_[q] == QLatin1Char('-'))) ++q;
            if (q < n && isDigit(s_[q])) {
              p = q;
              while (p < n && isDigit(s_[p])) ++p;
            }
          }
        }
      } else if (isWordStart(c)) {
        tok.kind = Kind::Word;
        while (p < n && isWordChar(s_[p])) ++p;
        tok.upper = s_.mid(tok.begin, p - tok.begin).toUpper();
      } else if (c == QLatin1Char('?')) {
        tok.kind = Kind::Param;
        ++p;
        while (p < n && isDigit(s_[p])) ++p;
      } else if ((c == QLatin1Char(':') || c == QLatin1Char('$')) && isWordStart(c1)) {
        tok.kind = Kind::Param;
        p += 2;
        while (p < n && isWordChar(s_[p])) ++p;
      } else if (c == QLatin1Char('(')) {
        tok.kind = Kind::LParen;
        ++p;
      } else if (c == QLatin1Char(')')) {
        tok.kind = Kind::RParen;
        ++p;
      } else if (c == QLatin1Char(',')) {
        tok.kind = Kind::Comma;
        ++p;
      } else if (c == QLatin1Char(';')) {
        tok.kind = Kind::Semi;
        ++p;
      } else if (c == QLatin1Char('.')) {
        tok.kind = Kind::Dot;
        ++p;
      } else {
        tok.kind = Kind::Op;
        // Operators of two characters must stay whole: read as single characters, the '+' of +=
        // could be taken for a concatenation.
        static const char* const twoChar[] = {"<>", "<=", ">=", "!=", "!<", "!>", "||", "+=", "-=", "*=",
                                              "/=", "%=", "&=", "|=", "^=", "::", "==", "<<", ">>", "->"};
        qsizetype len = 1;
        for (const char* op : twoChar)
          if (c == QLatin1Char(op[0]) && c1 == QLatin1Char(op[1])) len = 2;
        if (len == 2 && c == QLatin1Char('-') && p + 2 < n && s_[p + 2] == QLatin1Char('>')) len = 3;
        p += len;
      }
      tok.end = p;
      t_.push_back(std::move(tok));
    }
  }

  // Unbalanced brackets: the statement is broken anyway, leave it to SQLite's message.
  bool matchBrackets() {
    match_.assign(t_.size(), -1);
    // Parentheses and CASE are paired on separate stacks. An END that finds no open CASE is passed
    // over, so the END of a BEGIN block does not count as unbalanced.
    std::vector<int> parens, cases;
    for (int i = 0; i < int(t_.size()); ++i) {
      const Token& t = t_[size_t(i)];
      if (t.kind == Kind::LParen) {
        parens.push_back(i);
        maxDepth_ = std::max(maxDepth_, int(parens.size()));
      } else if (t.kind == Kind::RParen) {
        if (parens.empty()) return false;
        match_[size_t(i)] = parens.back();
        match_[size_t(parens.back())] = i;
        parens.pop_back();
      } else if (t.kind == Kind::Word && t.upper == QLatin1String("CASE")) {
        cases.push_back(i);
      } else if (t.kind == Kind::Word && t.upper == QLatin1String("END") && !cases.empty()) {
        match_[size_t(cases.back())] = i;
        match_[size_t(i)] = cases.back();
        cases.pop_back();
      }
    }
    return parens.empty() && cases.empty();
  }

  Token& at(int i) { return t_[size_t(i)]; }
  const Token& at(int i) const { return t_[size_t(i)]; }
  Kind kind(int i) const { return t_[size_t(i)].kind; }
  // w must be given in upper case. A quoted identifier does not match, so a column named [FROM] is
  // not taken for the keyword.
  bool isWord(int i, const char* w) const {
    return kind(i) == Kind::Word && t_[size_t(i)].upper == QLatin1String(w);
  }
  // Compares the source text, not the replacement: a '+' already turned into || is still a '+'
  // here, which keeps later look-ups of the same chain consistent.
  bool isOp(int i, const char* op) const {
    const Token& t = t_[size_t(i)];
    return t.kind == Kind::Op && QStringView(s_).mid(t.begin, t.end - t.begin) == QLatin1String(op);
  }
  QStringView original(int i) const {
    const Token& t = t_[size_t(i)];
    return QStringView(s_).mid(t.begin, t.end - t.begin);
  }
  // Steps over deleted tokens and stops at End, so callers can look several tokens ahead without
  // checking bounds.
  int next(int i) const {
    const int n = int(t_.size()) - 1;  // the End token is never deleted
    do ++i;
    while (i < n && t_[size_t(i)].deleted);
    return std::min(i, n);
  }
  // Gives -1 before the first token, which callers must check before passing the index to kind(),
  // isWord() or isOp().
  int prev(int i) const {
    do --i;
    while (i >= 0 && t_[size_t(i)].deleted);
    return i;
  }
  bool isIdentifier(int i) const {
    return i >= 0 && (kind(i) == Kind::Quoted || (kind(i) == Kind::Word && !keywords().contains(t_[size_t(i)].upper)));
  }
  // The name of a word or quoted identifier without its quotes.
  QString nameOf(int i) const {
    const Token& t = t_[size_t(i)];
    if (t.kind == Kind::Quoted) {
      QString inner = s_.mid(t.begin + 1, t.end - t.begin - 2);
      const QChar q = s_[t.begin] == QLatin1Char('[') ? QLatin1Char(']') : s_[t.begin];
      // Undoubles the closing quote: [a]]b] gives a]b.
      return inner.replace(QString(2, q), QString(q));
    }
    return s_.mid(t.begin, t.end - t.begin);
  }
  // Decimals, exponents, hexadecimal numbers and values beyond 32 bits are not integers here.
  // value is written only on success.
  bool isInteger(int i, int* value = nullptr) const {
    if (kind(i) != Kind::Number) return false;
    bool ok = false;
    const int v = original(i).toInt(&ok);
    if (ok && value) *value = v;
    return ok;
  }

  // Only the output text changes. upper and original() keep the old spelling, which is why later
  // passes still know a replaced ISNULL by that name.
  void replace(int i, const QString& text) {
    at(i).text = text;
    at(i).replaced = true;
    changed_ = true;
  }
  // Text attached to a token through before, pre or post is still written after the token is
  // deleted.
  void erase(int from, int to, bool keepSpace = false) {  // inclusive
    for (int i = from; i <= to; ++i) at(i).deleted = true;
    at(from).keepSpace = keepSpace;
    changed_ = true;
  }

  // ---- hints, names, identity, ISNULL, N'' ------------------------------------

  // The tokens inside (open, close) are a list of table hints.
  bool hintList(int open, bool allMustBeHints) const {
    const int close = match_[size_t(open)];
    int i = next(open);
    if (i >= close || kind(i) != Kind::Word || !tableHints().contains(t_[size_t(i)].upper)) return false;
    // After WITH one hint at the start is enough. Without WITH every item must be a hint, because
    // name(...) may as well be a call or a column list.
    if (!allMustBeHints) return true;
    while (i < close) {
      if (kind(i) != Kind::Word || !tableHints().contains(t_[size_t(i)].upper)) return false;
      // INDEX may carry a value, as INDEX(ix1) or INDEX = ix1, which is stepped over so that it is
      // not itself tested as a hint.
      const bool index = t_[size_t(i)].upper == QLatin1String("INDEX");
      i = next(i);
      if (index && kind(i) == Kind::LParen) {
        i = next(match_[size_t(i)]);
      } else if (index && isOp(i, "=")) {
        i = next(next(i));
      }
      if (kind(i) == Kind::Comma) i = next(i);
      else if (i != close) return false;
    }
    return true;
  }

  void simpleRewrites() {
    const int n = int(t_.size()) - 1;
    for (int i = 0; i < n; ++i) {
      Token& t = at(i);
      if (t.deleted) continue;
      switch (t.kind) {
        case Kind::NString: replace(i, s_.mid(t.begin + 1, t.end - t.begin - 1)); break;
        case Kind::Word:
        case Kind::Quoted: {
          const int j = next(i);
          // Matches dbo and [dbo] in any case. The blank is kept because Orders in "FROM
          // dbo.Orders" has no whitespace of its own before it.
          if (t.upper == QLatin1String("DBO") && kind(j) == Kind::Dot) {
            erase(i, j, true);
            break;
          }
          if (t.kind != Kind::Word) break;
          if (t.upper == QLatin1String("@@IDENTITY")) {
            replace(i, QStringLiteral("last_insert_rowid()"));
          } else if (kind(j) == Kind::LParen) {
            functionName(i, j);
          }
          break;
        }
        case Kind::Dot:
          // DB..T loses one dot and DB.dbo.T its middle part, so both end as DB.T, which SQLite
          // reads as a table of the attached database DB.
          if (kind(next(i)) == Kind::Dot && isIdentifier(prev(i))) erase(i, i);  // DB..T
          break;
        case Kind::LParen:
          // Old form: FROM T (NOLOCK)
          if (isIdentifier(prev(i)) && hintList(i, true)) erase(i, match_[size_t(i)], true);
          break;
        default: break;
      }
    }
  }

  // Called for a word directly followed by '('. leftstr, rightstr and the three date functions
  // keeping their names are not built into SQLite, so the connection has to provide them.
  void functionName(int i, int open) {
    const QString& u = at(i).upper;
    const int close = match_[size_t(open)];
    const int a = next(open);
    if (u == QLatin1String("WITH")) {
      if (hintList(open, false)) erase(i, close, true);
    } else if (u == QLatin1String("ISNULL")) {
      replace(i, QStringLiteral("IFNULL"));
    } else if (u == QLatin1String("LEFT")) {
      replace(i, QStringLiteral("leftstr"));
    } else if (u == QLatin1String("RIGHT")) {
      replace(i, QStringLiteral("rightstr"));
    } else if (u == QLatin1String("SCOPE_IDENTITY")) {
      // Only the name changes and the call's own brackets remain, unlike @@IDENTITY, which has
      // none and gets them with its replacement.
      if (a == close) replace(i, QStringLiteral("last_insert_rowid"));
    } else if (u == QLatin1String("IDENT_CURRENT")) {
      if ((kind(a) == Kind::String || kind(a) == Kind::NString) && next(a) == close) identCurrent(i, a, close);
    } else if (u == QLatin1String("DATEADD") || u == QLatin1String("DATEDIFF") || u == QLatin1String("DATEPART")) {
      // The date part is a bare word that SQLite would look up as a column, so DATEADD(day, 1, d)
      // becomes DATEADD('day', 1, d).
      if ((kind(a) == Kind::Word || kind(a) == Kind::Quoted) && kind(next(a)) == Kind::Comma)
        replace(a, sqlText(nameOf(a)));
    }
  }

  // IDENT_CURRENT is per table, not per connection: read the AUTOINCREMENT counter.
  void identCurrent(int i, int arg, int close) {
    // Turns IDENT_CURRENT('dbo.Orders') into (SELECT seq FROM sqlite_sequence WHERE name =
    // 'Orders' COLLATE NOCASE). SQLite keeps a counter there only for AUTOINCREMENT tables; a
    // table with no row in it gives NULL.
    const Token& a = at(arg);
    const qsizetype from = a.begin + (a.kind == Kind::NString ? 2 : 1);
    QString name = s_.mid(from, a.end - 1 - from);
    name.replace(QLatin1String("''"), QLatin1String("'"));
    QStringList parts;
    // Quotes, blanks and dbo are taken off each part and empty parts are dropped, so 'DB..[T]'
    // leaves DB and T. A name that still has more than two parts is left alone.
    for (QString p : name.split(QLatin1Char('.'))) {
      p = p.trimmed();
      if (p.size() >= 2 && ((p.front() == QLatin1Char('[') && p.back() == QLatin1Char(']')) ||
                            (p.front() == QLatin1Char('"') && p.back() == QLatin1Char('"'))))
        p = p.mid(1, p.size() - 2);
      if (!p.isEmpty() && p.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0) parts << p;
    }
    if (parts.isEmpty() || parts.size() > 2) return;
    // With a database name the counter is read from that database's own sqlite_sequence; without
    // one SQLite resolves the name itself.
    const QString schema = parts.size() == 2 ? sqlIdentifier(parts.first()) + QLatin1Char('.') : QString();
    replace(i, QLatin1String("(SELECT seq FROM ") + schema + QLatin1String("sqlite_sequence WHERE name = ") +
                   sqlText(parts.last()) + QLatin1String(" COLLATE NOCASE)"));
    erase(next(i), close);
  }

  // ---- UPDATE T SET ... FROM T ----------------------------------------------

  // The dotted name starting at i (words or quoted parts); last gets its last token.
  QStringList dottedName(int i, int& last) const {
    // Parts are unquoted and upper-cased, so [Orders] and orders compare equal. A token that is
    // not an identifier gives an empty list and last = -1.
    QStringList parts;
    last = -1;
    if (!isIdentifier(i)) return parts;
    parts << nameOf(i).toUpper();
    last = i;
    while (kind(next(last)) == Kind::Dot && isIdentifier(next(next(last)))) {
      last = next(next(last));
      parts << nameOf(last).toUpper();
    }
    return parts;
  }

  // SQL Server reads "UPDATE T SET .. FROM T WHERE .." as one table; to SQLite a FROM that
  // names the target again is a second copy of it joined to every row. Such a FROM goes.
  void updateFromTarget() {
    const int n = int(t_.size()) - 1;
    for (int i = 0; i < n; ++i) {
      if (at(i).deleted || !isWord(i, "UPDATE")) continue;
      int targetLast = -1;
      const QStringList target = dottedName(next(i), targetLast);
      if (target.isEmpty() || !isWord(next(targetLast), "SET")) continue;
      // Searches the SET list for its FROM, jumping over parentheses and CASE, so the FROM of a
      // subquery in an assignment is not mistaken for that of the UPDATE.
      int k = next(next(targetLast));
      for (; k < n; k = next(k)) {
        if (kind(k) == Kind::LParen || isWord(k, "CASE")) k = match_[size_t(k)];
        else if (kind(k) == Kind::RParen || kind(k) == Kind::Semi || isWord(k, "WHERE") || isWord(k, "FROM")) break;
      }
      if (!isWord(k, "FROM")) continue;
      int fromLast = -1;
      // "UPDATE T SET a = 1 FROM T WHERE b = 2" loses its "FROM T". The names must agree part by
      // part, so T and DB.T count as different tables.
      if (dottedName(next(k), fromLast) != target) continue;
      const int after = next(fromLast);
      // The table must stand alone after FROM. An alias, a comma or a JOIN brings in more than the
      // target, so that FROM is kept.
      if (!(kind(after) == Kind::End || kind(after) == Kind::Semi || kind(after) == Kind::RParen ||
            isWord(after, "WHERE") || isWord(after, "OPTION") || isWord(after, "RETURNING")))
        continue;
      erase(k, fromLast, true);
    }
  }

  // ---- TOP ------------------------------------------------------------------

  void topToLimit() {
    // "SELECT TOP 5 a FROM t ORDER BY b" becomes "SELECT a FROM t ORDER BY b LIMIT 5". Forms that
    // LIMIT cannot express, or whose end is unclear, keep their TOP.
    const int n = int(t_.size()) - 1;
    for (int i = 0; i < n; ++i) {
      if (at(i).deleted || !isWord(i, "SELECT")) continue;
      // A later member of a compound SELECT: a LIMIT would apply to the whole.
      const int before = prev(i);
      if (before >= 0 && (isWord(before, "UNION") || isWord(before, "EXCEPT") || isWord(before, "INTERSECT") ||
                          isWord(before, "ALL")))
        continue;
      int top = next(i);
      if (isWord(top, "DISTINCT") || isWord(top, "ALL")) top = next(top);
      if (!isWord(top, "TOP")) continue;
      int count = next(top), last = count;
      if (kind(count) == Kind::LParen) {
        last = match_[size_t(count)];
        count = next(count);
        // Within parentheses only a single token is accepted; an expression such as TOP (2 + 3)
        // stays as written.
        if (next(count) != last) continue;
      }
      int value = 0;
      // A parameter or variable as the count is not converted, since only a literal integer
      // passes.
      if (!isInteger(count, &value) || value < 0) continue;
      const int after = next(last);
      if (isWord(after, "PERCENT")) {
        // TOP 100 PERCENT limits nothing and is simply dropped. Other percentages depend on the
        // row count and stay.
        if (value == 100) erase(top, after, true);
        continue;
      }
      if (isWord(after, "WITH") && isWord(next(after), "TIES")) continue;
      const int end = scopeEnd(after);
      if (end < 0) continue;
      erase(top, last, true);
      // Added ahead of the whitespace before the ending token. Placed after it, a trailing "--
      // note" would turn the LIMIT into part of the comment.
      at(end).before += QLatin1String(" LIMIT ") + QString::number(value);
    }
  }

  // The token that ends the SELECT running at from: its closing parenthesis, ';' or the
  // end. -1 when a compound operator or another statement follows, where a LIMIT at the
  // end would not belong to this SELECT alone.
  int scopeEnd(int from) const {
    // Needs no bound because End always stops it. Bracketed parts are jumped over, so keywords
    // inside a subquery do not count.
    for (int i = from;; i = next(i)) {
      switch (kind(i)) {
        case Kind::LParen: i = match_[size_t(i)]; break;
        case Kind::RParen:
        case Kind::Semi:
        case Kind::End: return i;
        case Kind::Word: {
          const QString& u = t_[size_t(i)].upper;
          if (u == QLatin1String("UNION") || u == QLatin1String("EXCEPT") || u == QLatin1String("INTERSECT") ||
              u == QLatin1String("SELECT") || u == QLatin1String("INSERT") || u == QLatin1String("UPDATE") ||
              u == QLatin1String("DELETE") || u == QLatin1String("OPTION") || u == QLatin1String("FOR"))
            return -1;
          break;
        }
        default: break;
      }
    }
  }

  // ---- concatenation --------------------------------------------------------

  struct Term {
    // Both are token indexes, and last is inclusive. A leading sign clears single without setting
    // binary, so -x is neither a lone operand nor a product.
    int first, last;
    bool single;   // one operand, no operator
    bool binary;   // holds * / % or -
  };

  // Last token of the operand starting at i, or -1.
  int operand(int i) const {
    const Token& t = t_[size_t(i)];
    int last = -1;
    switch (t.kind) {
      case Kind::String:
      case Kind::NString:
      case Kind::Blob:
      case Kind::Number:
      case Kind::Param: last = i; break;
      case Kind::LParen: last = match_[size_t(i)]; break;
      case Kind::Word:
        if (t.upper == QLatin1String("NULL")) {
          last = i;
          break;
        }
        if (t.upper == QLatin1String("CASE")) {
          last = match_[size_t(i)];
          break;
        }
        // A keyword ends the expression, apart from the four that can be calls, and those only
        // with a parenthesis after them.
        if (keywords().contains(t.upper)) {
          const bool call = t.upper == QLatin1String("EXISTS") || t.upper == QLatin1String("LEFT") ||
                            t.upper == QLatin1String("RIGHT") || t.upper == QLatin1String("ISNULL");
          if (!call || kind(next(i)) != Kind::LParen) return -1;
        }
        [[fallthrough]];
      case Kind::Quoted: {
        // Extends over a dotted name and one call at its end: a.b(c) runs to the closing
        // parenthesis. After a dot even a keyword is accepted as a name.
        last = i;
        for (;;) {
          const int j = next(last);
          if (kind(j) == Kind::Dot && (kind(next(j)) == Kind::Word || kind(next(j)) == Kind::Quoted)) {
            last = next(j);
          } else if (kind(j) == Kind::LParen) {
            last = match_[size_t(j)];
            break;
          } else {
            break;
          }
        }
        break;
      }
      default: return -1;
    }
    if (last < 0) return -1;
    // A collation belongs to its operand; otherwise the chain would break off at COLLATE and a
    // following '+' would be missed.
    const int c = next(last);
    if (isWord(c, "COLLATE") && kind(next(c)) == Kind::Word) last = next(c);
    return last;
  }

  bool unaryOp(int i) const { return isOp(i, "-") || isOp(i, "+") || isOp(i, "~"); }

  // A term: operands joined by * / % -, each with optional signs.
  bool term(int i, Term& out) const {
    // last moves forward only when a complete operand has been read, so a dangling operator, as in
    // "a *" before FROM, is left outside the term and the term still counts.
    out = {i, -1, true, false};
    for (;;) {
      while (unaryOp(i)) {
        out.single = false;
        i = next(i);
      }
      const int last = operand(i);
      if (last < 0) return false;
      out.last = last;
      const int op = next(last);
      if (!(isOp(op, "*") || isOp(op, "/") || isOp(op, "%") || isOp(op, "-"))) return true;
      int k = next(op);
      while (unaryOp(k)) k = next(k);
      if (operand(k) < 0) return true;
      out.single = false;
      out.binary = true;
      i = next(op);
    }
  }

  // Terms joined by '+' starting at i; pluses gets the '+' tokens.
  void chain(int i, std::vector<Term>& terms, std::vector<int>& pluses) const {
    // On return there is one '+' fewer than terms, or neither when no operand starts at i. A '+'
    // without a term after it ends the chain and is not recorded.
    Term t;
    if (!term(i, t)) return;
    terms.push_back(t);
    for (;;) {
      const int plus = next(terms.back().last);
      if (!isOp(plus, "+") || !term(next(plus), t)) return;
      pluses.push_back(plus);
      terms.push_back(t);
    }
  }

  // Tells whether the chain yields text. One lone number makes it arithmetic even after a text
  // term, so all terms are examined: 'a' + 1 is not text, 'a' + b is.
  bool textChain(int i, int depth) {
    if (depth > kMaxDepth) return false;
    std::vector<Term> terms;
    std::vector<int> pluses;
    chain(i, terms, pluses);
    bool text = false;
    for (const Term& t : terms) {
      if (t.single && kind(t.first) == Kind::Number) return false;
      if (!text && t.single && textOperand(t.first, t.last, depth + 1)) text = true;
    }
    return text;
  }

  // '12', ' -1.5': SQL Server converts such a literal to the number it holds.
  bool numericText(int i) const {
    // The sign and one decimal point are allowed but at least one digit is required, so '.' is no
    // number. Neither is '1e5', as the scan stops at the e.
    const Token& t = t_[size_t(i)];
    const QStringView v = QStringView(s_).mid(t.begin + 1, t.end - t.begin - 2).trimmed();
    qsizetype p = 0, digits = 0;
    if (p < v.size() && (v[p] == QLatin1Char('-') || v[p] == QLatin1Char('+'))) ++p;
    for (; p < v.size() && isDigit(v[p]); ++p) ++digits;
    if (p < v.size() && v[p] == QLatin1Char('.'))
      for (++p; p < v.size() && isDigit(v[p]); ++p) ++digits;
    return digits > 0 && p == v.size();
  }

  bool textOperand(int first, int last, int depth) {
    // Says yes only when the operand shows it is text. Columns and variables have no known type
    // and give no, so "a + b" stays an addition while "a + 'x'" becomes a concatenation.
    switch (kind(first)) {
      case Kind::String: return !numericText(first);
      case Kind::NString: return true;
      case Kind::LParen:
        if (isWord(next(first), "SELECT")) return false;
        return memo(first, [&] { return textChain(next(first), depth); });
      case Kind::Word:
      case Kind::Quoted:
        if (isWord(first, "CASE")) return memo(first, [&] { return textCase(first, last, depth); });
        if (kind(last) == Kind::RParen) {
          const int open = match_[size_t(last)];
          // For a dotted call this is the part directly before the parenthesis, so a.UPPER(x) is
          // judged by UPPER.
          const int name = prev(open);
          return memo(open, [&] { return textCall(t_[size_t(name)].upper, open, last, depth); });
        }
        return false;
      default: return false;
    }
  }

  template <typename F>
  bool memo(int i, F f) {
    // Sized once for all tokens, so the reference m below stays valid while f() re-enters memo for
    // nested brackets. The cache keeps nested expressions from being judged again at each level,
    // and holds because no token is deleted during this pass.
    if (textMemo_.empty()) textMemo_.assign(t_.size(), -1);
    signed char& m = textMemo_[size_t(i)];
    if (m < 0) m = f() ? 1 : 0;
    return m == 1;
  }

  bool textCase(int caseTok, int endTok, int depth) {
    // One text branch after THEN or ELSE makes the whole CASE text: CASE WHEN a = 1 THEN b ELSE
    // 'none' END counts. Conditions after WHEN are ignored, and nested brackets and CASEs are
    // jumped over so their branches do not count here.
    for (int k = next(caseTok); k < endTok; k = next(k)) {
      if (kind(k) == Kind::LParen || isWord(k, "CASE")) {
        k = match_[size_t(k)];
      } else if ((isWord(k, "THEN") || isWord(k, "ELSE")) && textChain(next(k), depth)) {
        return true;
      }
    }
    return false;
  }

  // The first token of each top-level argument of a call.
  std::vector<int> arguments(int open, int close) const {
    // Commas inside parentheses or CASE do not separate: f(a, g(b, c)) gives the tokens a and g.
    // An empty call gives no arguments.
    std::vector<int> args;
    int k = next(open);
    if (k < close) args.push_back(k);
    for (; k < close; k = next(k)) {
      if (kind(k) == Kind::LParen || isWord(k, "CASE")) k = match_[size_t(k)];
      else if (kind(k) == Kind::Comma) args.push_back(next(k));
    }
    return args;
  }

  bool textCall(const QString& name, int open, int close, int depth) {
    if (textFunctions().contains(name)) return true;
    if (name == QLatin1String("CONVERT")) {
      const int type = next(open);
      return kind(type) == Kind::Word && charTypes().contains(t_[size_t(type)].upper);
    }
    if (name == QLatin1String("CAST")) {
      const int as = lastTopLevelAs(open, close);
      return as >= 0 && kind(next(as)) == Kind::Word && charTypes().contains(t_[size_t(next(as))].upper);
    }
    const std::vector<int> args = arguments(open, close);
    size_t from = 0, to = args.size();
    // NULLIF returns its first argument or NULL, so only that one decides. IIF begins with a
    // condition, which says nothing about its result.
    if (name == QLatin1String("NULLIF")) to = std::min<size_t>(to, 1);
    else if (name == QLatin1String("IIF")) from = 1;
    else if (name != QLatin1String("ISNULL") && name != QLatin1String("IFNULL") && name != QLatin1String("COALESCE"))
      return false;
    for (size_t a = from; a < to; ++a)
      if (textChain(args[a], depth)) return true;
    return false;
  }

  int lastTopLevelAs(int open, int close) const {
    // Gives the index of the AS that precedes the type of a CAST, or -1. An AS within a nested
    // CAST is jumped over with its brackets.
    int as = -1;
    for (int k = next(open); k < close; k = next(k)) {
      if (kind(k) == Kind::LParen || isWord(k, "CASE")) k = match_[size_t(k)];
      else if (isWord(k, "AS")) as = k;
    }
    return as;
  }

  // Walks [from, to) at one level; turns text chains into '||' and descends into brackets.
  void concatenation(int from, int to, int depth) {
    if (depth > kMaxDepth) return;
    int i = from;
    while (i < to) {
      // Deleted tokens are stepped over by hand, as the starting index may point at one.
      if (at(i).deleted) {
        ++i;
        continue;
      }
      std::vector<Term> terms;
      std::vector<int> pluses;
      chain(i, terms, pluses);
      if (terms.empty()) {
        i = next(i);
        continue;
      }
      if (!pluses.empty()) {
        // A number in the chain makes it arithmetic, as on SQL Server (int outranks text).
        bool text = false, number = false;
        for (const Term& t : terms) {
          if (t.single && kind(t.first) == Kind::Number) number = true;
          else if (t.single && textOperand(t.first, t.last, depth)) text = true;
        }
        text = text && !number;
        if (text) {
          for (int p : pluses) replace(p, QStringLiteral("||"));
          // || binds tighter than * and -, so such a term keeps its own parentheses.
          for (const Term& t : terms)
            if (t.binary) {
              at(t.first).pre.prepend(QLatin1Char('('));
              at(t.last).post += QLatin1Char(')');
            }
        }
      }
      const int end = terms.back().last;
      // The chain itself is settled, so only its parentheses and CASEs are opened, each as a level
      // of its own. Calls are covered too, since their parentheses lie within the operand.
      for (int k = i; k <= end; k = next(k)) {
        if (kind(k) == Kind::LParen || isWord(k, "CASE")) {
          const int close = match_[size_t(k)];
          concatenation(next(k), close, depth + 1);
          k = close;
        }
      }
      i = next(end);
    }
  }

  // ---- dates ----------------------------------------------------------------
  // A date is stored as 'yyyy-MM-dd HH:mm:ss' and every date expression yields that form, so
  // that dates compare as text and give SQL Server's rows: a date alone is its midnight.

  static QString dateFunction(TypeSpec::Cat cat) {
    // The returned text includes an opening parenthesis, and the call's original closing one
    // completes it. SQLite has no built-in functions of these names, so the connection must
    // register them.
    return cat == TypeSpec::DateTime ? QStringLiteral("todatetime(")
           : cat == TypeSpec::Date   ? QStringLiteral("todate(")
                                     : QStringLiteral("totime(");
  }

  // Styles whose text begins with 'yyyy-MM-dd'.
  static bool isoDateStyle(int style) {
    return style == 20 || style == 21 || style == 23 || style == 120 || style == 121 || style == 126;
  }

  bool comparison(int i) const {
    for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"})
      if (isOp(i, op)) return true;
    return false;
  }

  // The AND at i closes a BETWEEN ("x BETWEEN a AND b"), not a condition.
  bool betweenAnd(int i) const {
    // Walks back over the lower bound. In "x BETWEEN 1 AND y" it reaches BETWEEN; in "a = 1 AND y"
    // it meets '=' first and says no. NOT and NULL may be part of an operand and do not stop it.
    for (int k = prev(i); k >= 0; k = prev(k)) {
      if (kind(k) == Kind::RParen) {
        k = match_[size_t(k)];
        continue;
      }
      if (isWord(k, "END") && match_[size_t(k)] >= 0) {
        k = match_[size_t(k)];
        continue;
      }
      if (isWord(k, "BETWEEN")) return true;
      if (kind(k) == Kind::LParen || kind(k) == Kind::Comma || kind(k) == Kind::Semi || comparison(k)) return false;
      if (kind(k) == Kind::Word && keywords().contains(at(k).upper) && !isWord(k, "NOT") && !isWord(k, "NULL"))
        return false;
    }
    return false;
  }

  // The call [name, close] is an operand of a comparison, BETWEEN or IN.
  bool compared(int name, int close) const {
    // Looks at both sides of the call, because it may be the tested value, a bound or the right
    // side. NOT is stepped over for NOT BETWEEN and NOT IN.
    int after = next(close);
    if (isWord(after, "NOT")) after = next(after);
    if (comparison(after) || isWord(after, "BETWEEN") || (isWord(after, "IN") && kind(next(after)) == Kind::LParen))
      return true;
    const int before = prev(name);
    return before >= 0 && (comparison(before) || isWord(before, "BETWEEN") ||
                           (isWord(before, "AND") && betweenAnd(before)));
  }

  // A text literal holding a date alone ('2024-01-05') that is an operand on its own.
  bool dateOnlyLiteral(int i) const {
    if (i < 0 || kind(i) != Kind::String) return false;
    static const QRegularExpression re(QStringLiteral("^'\\d{4}-\\d{2}-\\d{2}'$"));
    if (!re.match(original(i)).hasMatch()) return false;
    const int after = next(i);
    const int before = prev(i);
    // An operator beside the literal that is not a comparison makes it part of a larger
    // expression, where adding a time would change the result.
    return kind(after) != Kind::Dot && kind(after) != Kind::LParen && (kind(after) != Kind::Op || comparison(after)) &&
           !(before >= 0 && kind(before) == Kind::Op && !comparison(before));
  }

  void toDateTimeForm(int i) {
    // '2024-01-05' becomes '2024-01-05 00:00:00'. Left short, it would differ as text from a
    // stored midnight of the same day.
    if (dateOnlyLiteral(i)) replace(i, original(i).chopped(1).toString() + QLatin1String(" 00:00:00'"));
  }

  // The other operands of the comparison the call [name, close] stands in: date-only
  // literals among them take the stored form too, as SQL Server compares them as dates.
  void dateOperands(int name, int close) {
    int after = next(close);
    if (isWord(after, "NOT")) after = next(after);
    if (comparison(after)) {
      toDateTimeForm(next(after));
    } else if (isWord(after, "BETWEEN")) {
      const int low = next(after);
      toDateTimeForm(low);
      if (isWord(next(low), "AND")) toDateTimeForm(next(next(low)));
    } else if (isWord(after, "IN")) {
      const int open = next(after);
      // Only items that are a single token are changed, so an expression beginning with a date
      // literal is left alone.
      for (int a : arguments(open, match_[size_t(open)]))
        if (kind(next(a)) == Kind::Comma || kind(next(a)) == Kind::RParen) toDateTimeForm(a);
    }
    const int before = prev(name);
    if (before >= 0 && comparison(before)) toDateTimeForm(prev(before));
  }

  // ---- CONVERT and CAST -----------------------------------------------------

  // Parses the type starting at i; spec.last is -1 when it is not a type.
  TypeSpec typeAt(int i) const {
    // Accepts a bare name, (n), (p,s) and (MAX); NUMERIC(10,2) gives length 10 and scale 2. An
    // unknown name still sets last but keeps Other, so callers have to check both.
    TypeSpec spec;
    if (kind(i) != Kind::Word) return spec;
    const QString& u = t_[size_t(i)].upper;
    spec.last = i;
    int j = next(i);
    if (kind(j) == Kind::LParen) {
      const int close = match_[size_t(j)];
      const int a = next(j);
      spec.hasArgs = true;
      if (isWord(a, "MAX")) {
        spec.max = true;
      } else if (isInteger(a, &spec.length)) {
        const int c = next(a);
        if (kind(c) == Kind::Comma && isInteger(next(c), &spec.scale)) {
          if (next(next(c)) != close) return {};
        } else if (c != close) {
          return {};
        }
      } else {
        return {};
      }
      spec.last = close;
    }
    if (charTypes().contains(u)) {
      spec.cat = TypeSpec::Char;
    } else if (u == QLatin1String("INT") || u == QLatin1String("INTEGER") || u == QLatin1String("BIGINT") ||
               u == QLatin1String("SMALLINT") || u == QLatin1String("TINYINT")) {
      spec.cat = TypeSpec::Int;
    } else if (u == QLatin1String("BIT")) {
      spec.cat = TypeSpec::Bit;
    } else if (u == QLatin1String("FLOAT") || u == QLatin1String("REAL")) {
      spec.cat = TypeSpec::Real;
    } else if (u == QLatin1String("MONEY") || u == QLatin1String("SMALLMONEY")) {
      spec.cat = TypeSpec::Exact;
      spec.scale = 4;
    } else if (u == QLatin1String("NUMERIC") || u == QLatin1String("DECIMAL")) {
      spec.cat = TypeSpec::Exact;
    } else if (u == QLatin1String("DATETIME") || u == QLatin1String("SMALLDATETIME") ||
               u == QLatin1String("DATETIME2")) {
      spec.cat = TypeSpec::DateTime;
    } else if (u == QLatin1String("DATE")) {
      spec.cat = TypeSpec::Date;
    } else if (u == QLatin1String("TIME")) {
      spec.cat = TypeSpec::Time;
    }
    // MAX is accepted for text types only; with another type the result is the empty spec, whose
    // last of -1 means no type.
    if (spec.max && spec.cat != TypeSpec::Char) return {};
    return spec;
  }

  void conversions() {
    // Outer calls are met before the ones inside them. Each erases only its own type, comma and
    // style, so a nested conversion is still there to be rewritten in its turn.
    const int n = int(t_.size()) - 1;
    for (int i = 0; i < n; ++i) {
      if (at(i).deleted || kind(i) != Kind::Word) continue;
      const int open = next(i);
      if (kind(open) != Kind::LParen) continue;
      if (at(i).upper == QLatin1String("CONVERT")) convertCall(i, open, match_[size_t(open)]);
      else if (at(i).upper == QLatin1String("CAST")) castCall(i, open, match_[size_t(open)]);
    }
  }

  // Keeps a comment in a lead that is about to disappear.
  void dropLead(int i) {
    const Token& t = at(i);
    const QStringView lead = QStringView(s_).mid(t.lead, t.begin - t.lead);
    // A lead holds only whitespace and comments, so a '-' or '/' in it means a comment.
    if (!lead.contains(QLatin1Char('-')) && !lead.contains(QLatin1Char('/'))) at(i).dropLead = true;
  }

  void convertCall(int name, int open, int close) {
    const TypeSpec type = typeAt(next(open));
    if (type.last < 0 || type.cat == TypeSpec::Other) return;
    const int comma = next(type.last);
    if (kind(comma) != Kind::Comma) return;
    const int first = next(comma);
    // Splits the rest into the value, first to last, and an optional style. Brackets count as one
    // step, so commas in nested calls do not split, and a second comma here abandons the
    // rewriting.
    int last = -1, styleComma = -1;
    for (int k = first; k < close; k = next(k)) {
      if (kind(k) == Kind::LParen || isWord(k, "CASE")) {
        k = match_[size_t(k)];
      } else if (kind(k) == Kind::Comma) {
        if (styleComma >= 0) return;
        styleComma = k;
        continue;
      }
      if (styleComma < 0) last = k;
    }
    if (last < 0) return;
    int style = -1;
    if (styleComma >= 0) {
      const int st = next(styleComma);
      if (!isInteger(st, &style) || next(st) != close) return;
    }

    // prefix takes the place of the name and inner goes after the value. The call's own closing
    // parenthesis stays and closes the outermost bracket of prefix, so inner closes all but that
    // one.
    QString prefix, inner;
    switch (type.cat) {
      case TypeSpec::Char: {
        const int length = type.hasArgs && !type.max ? type.length : -1;
        if (style <= 0) {
          prefix = QStringLiteral("CAST(");
          inner = QStringLiteral(" AS TEXT");
          // CONVERT(VARCHAR(10), x) gives substr(CAST(x AS TEXT), 1, 10). The cut is explicit
          // because SQLite ignores the size in a type name.
          if (length >= 0) {
            prefix.prepend(QLatin1String("substr("));
            inner += QLatin1String("), 1, ") + QString::number(length);
          }
        } else {
          const Style* st = styleFormat(style);
          if (!st) return;
          // CONVERT(VARCHAR(10), d, 120) = '2024-01-05' becomes todate(d) = '2024-01-05 00:00:00'.
          // Both sides have to change together, or the ten-character literal would no longer match
          // the stored form.
          if (length == 10 && isoDateStyle(style) && compared(name, close)) {
            // The date part compared with dates: in the stored form, as they are.
            prefix = QStringLiteral("todate(");
            dateOperands(name, close);
            break;
          }
          prefix = QLatin1String("strftime('") + QLatin1String(st->format) + QLatin1String("', ");
          // Style 126 shows milliseconds only when there are some.
          if (style == 126 && (length < 0 || length > 19)) {
            prefix.prepend(QLatin1String("replace("));
            inner = QLatin1String("), '.000', ''");
          }
          // Style 120 yields 19 characters, so VARCHAR(10) adds a substr to ten while VARCHAR(30)
          // adds none.
          if (length >= 0 && length < st->length) {
            prefix.prepend(QLatin1String("substr("));
            inner += QLatin1String("), 1, ") + QString::number(length);
          }
        }
        break;
      }
      case TypeSpec::Int:
        prefix = QStringLiteral("CAST(");
        inner = QStringLiteral(" AS INTEGER");
        break;
      case TypeSpec::Bit:
        // Gives 1 for a nonzero value, as BIT does, where a plain integer cast would keep 5 as 5.
        // NULL stays NULL through the comparison.
        prefix = QStringLiteral("(CAST(");
        inner = QStringLiteral(" AS INTEGER) <> 0");
        break;
      case TypeSpec::Real:
        prefix = QStringLiteral("CAST(");
        inner = QStringLiteral(" AS REAL");
        break;
      case TypeSpec::Exact:
        // SQL Server rounds to the target's scale (0 when none is given).
        if (type.scale > 0) {
          // NUMERIC(10,2) gives round(CAST(x AS NUMERIC), 2), and MONEY rounds to 4. With scale 0
          // the result is cast to INTEGER, since SQLite's round returns a real and would show 3 as
          // 3.0.
          prefix = QStringLiteral("round(CAST(");
          inner = QLatin1String(" AS NUMERIC), ") + QString::number(type.scale);
        } else {
          prefix = QStringLiteral("CAST(round(CAST(");
          inner = QStringLiteral(" AS NUMERIC)) AS INTEGER");
        }
        break;
      case TypeSpec::DateTime:
      case TypeSpec::Date:
      case TypeSpec::Time:
        // Only styles of ISO or 'yyyyMMdd' text, which the date functions read.
        if (style > 0 && !isoDateStyle(style) && style != 112) return;
        prefix = dateFunction(type.cat);
        break;
      case TypeSpec::Other: return;
    }
    replace(name, prefix);
    erase(open, comma);
    dropLead(first);
    // Appended behind what is already there: a parenthesis added by concatenation belongs to the
    // value and must close before the AS.
    at(last).post += inner;
    if (styleComma >= 0) erase(styleComma, prev(close));
  }

  void castCall(int name, int open, int close) {
    // CAST is mostly left as it is, since SQLite knows the form. Only (MAX) and the date types
    // change, and only when the type reaches to the closing parenthesis.
    const int as = lastTopLevelAs(open, close);
    if (as < 0) return;
    const TypeSpec type = typeAt(next(as));
    if (type.last < 0 || next(type.last) != close) return;
    switch (type.cat) {
      case TypeSpec::Char:
        // SQLite takes the type names as they are, but not (MAX).
        if (type.max) {
          replace(next(as), QStringLiteral("TEXT"));
          erase(next(next(as)), type.last);
        }
        break;
      case TypeSpec::DateTime:
      case TypeSpec::Date:
      case TypeSpec::Time:
        // SQLite would give these NUMERIC affinity: '2024-01-05' would become 2024.
        replace(name, dateFunction(type.cat));
        // CAST(d AS DATE) becomes todate(d): the opening parenthesis goes because the replacement
        // brings one, and the closing one serves the new call.
        erase(open, open);
        dropLead(next(open));
        erase(as, type.last);
        break;
      default: break;
    }
  }

  // ---- output ---------------------------------------------------------------

  static void append(QString& out, QStringView s) {
    if (s.isEmpty()) return;
    // Keeps two words from merging when the token between them is gone: "FROM[dbo].Orders" would
    // otherwise give FROMOrders.
    if (!out.isEmpty() && isWordChar(out.back()) && isWordChar(s.front())) out += QLatin1Char(' ');
    out += s;
  }

  static bool separable(Kind k) {
    return k != Kind::RParen && k != Kind::Comma && k != Kind::Semi && k != Kind::Dot && k != Kind::End;
  }

  QString output() const {
    QString out;
    out.reserve(s_.size() + 32);
    // Set by an erased run that had whitespace before it, and used by the next remaining token
    // only if that has none of its own, so "SELECT TOP 5 a" leaves one blank before a.
    bool space = false;
    for (const Token& t : t_) {
      append(out, t.before);
      const QStringView lead = QStringView(s_).mid(t.lead, t.begin - t.lead);
      if (t.deleted) {
        // Comments ahead of erased tokens are kept whole, including the line break that ends a
        // "--" comment; without it the rest of the statement would fall into the comment.
        if (lead.contains(QLatin1Char('-')) || lead.contains(QLatin1Char('/'))) out += lead;  // a comment
        else if (t.keepSpace && !lead.isEmpty()) space = true;
      } else {
        if (!t.dropLead) {
          if (space && lead.isEmpty() && separable(t.kind)) out += QLatin1Char(' ');
          out += lead;
        }
        space = false;
      }
      append(out, t.pre);
      if (!t.deleted) append(out, t.replaced ? QStringView(t.text) : QStringView(s_).mid(t.begin, t.end - t.begin));
      append(out, t.post);
    }
    return out;
  }
};

}  // namespace

// Each call works on a fresh Rewriter, so no state passes from one statement to the next. The
// reference it holds to sql ends with the call.
QString SqlServerToSqlite::adapt(const QString& sql) { return Rewriter(sql).run(); }
