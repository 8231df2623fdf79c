/*
 * Computes the value of a parsed expression by walking its tree. Fields, identifiers and
 * aggregates are asked of the EvalContext, operators go through binary(), and calls try the
 * built-in functions before the context. Arithmetic stays in the fixed-point Para type while both
 * operands are exact and the result fits, and otherwise continues in double. Failures found here
 * are thrown as EvalError through raise(), and format errors are converted to the same type.
 */
#include "platform/report/Evaluator.h"

#include <QLocale>
#include <cmath>

#include "platform/os/Clock.h"
#include "platform/report/detail/Formats.h"
#include "platform/value/NumberValue.h"

namespace rpt {

namespace {

// The noreturn mark lets value-returning functions such as roundTo() end in a raise.
[[noreturn]] void raise(const QString& m) { throw EvalError(m); }

// Rules out just the binary floating types. Text and null pass too, and toDecimal() then decides
// whether they have a fixed-point value.
bool exact(const QVariant& v) {
  const int t = v.typeId();
  return t != QMetaType::Double && t != QMetaType::Float;
}

QVariant numberResult(const QVariant& a, const QVariant& b, OpCode op) {
  // Null results only from two nulls; with a single null the calculation goes on.
  if (isNull(a) && isNull(b)) return {};
  if (exact(a) && exact(b)) {
    const auto x = toDecimal(a), y = toDecimal(b);
    if (x && y) {
      // A result that does not fit four decimals or the range goes on as a double.
      std::optional<Para> r;
      switch (op) {
        case OpCode::Add: r = Para::checkedSum(*x, *y); break;
        case OpCode::Sub: r = Para::checkedDifference(*x, *y); break;
        case OpCode::Mul: r = Para::exactProduct(*x, *y); break;
        case OpCode::Div:
          // Checked before the quotient is attempted; the double path below has its own check,
          // since operands may arrive there directly.
          if (y->isZero()) raise(QStringLiteral("sıfıra bölme"));
          r = Para::exactQuotient(*x, *y);
          break;
        default: break;
      }
      if (r) return fromDecimal(*r);
    }
  }
  // Reached when an operand is a floating value, has no Para form, or the fixed-point result did
  // not fit.
  const double x = toDouble(a), y = toDouble(b);
  switch (op) {
    case OpCode::Add: return x + y;
    case OpCode::Sub: return x - y;
    case OpCode::Mul: return x * y;
    case OpCode::Div:
      if (y == 0) raise(QStringLiteral("sıfıra bölme"));
      return x / y;
    default: return {};
  }
}

// Null counts as a number so that empty fields do not stop a calculation.
bool numeric(const QVariant& v) { return isNumber(v) || isNull(v); }

void requireNumber(const QVariant& v, const char* op) {
  if (numeric(v)) return;
  // Text that reads as a number is accepted here and converted later by the calculation itself.
  if (isText(v) && numberOfText(v.toString())) return;
  raise(QStringLiteral("'%1' işlemi için sayı gerekir: '%2'").arg(QLatin1String(op), v.toString()));
}

QVariant binary(OpCode op, const QVariant& a, const QVariant& b, const TextSettings& s) {
  switch (op) {
    case OpCode::Add:
      // A number added to a date means days, rounded to whole seconds: 1.5 adds 129600 seconds.
      // This comes before the text test, which would otherwise not apply to it but leave it to
      // plain arithmetic.
      if (isDateTime(a) && numeric(b)) return toDateTime(a)->addSecs(qRound64(toDouble(b) * 86400));
      // One text operand is enough to turn + into joining, so '1' + 2 gives "12", while '5' - 2 is
      // calculated because the other operators convert numeric text.
      if ((isText(a) || isText(b)) || (!numeric(a) && !isDateTime(a)) || (!numeric(b) && !isDateTime(b)))
        return toText(a, s) + toText(b, s);
      return numberResult(a, b, op);
    case OpCode::Sub:
      // The difference is in days with a fraction: 36 hours are 129600000 ms, which gives 1.5.
      if (isDateTime(a) && isDateTime(b)) return toDateTime(b)->msecsTo(*toDateTime(a)) / 86400000.0;
      if (isDateTime(a) && numeric(b)) return toDateTime(a)->addSecs(-qRound64(toDouble(b) * 86400));
      requireNumber(a, "-");
      requireNumber(b, "-");
      return numberResult(a, b, op);
    case OpCode::Mul:
    case OpCode::Div:
      requireNumber(a, op == OpCode::Mul ? "*" : "/");
      requireNumber(b, op == OpCode::Mul ? "*" : "/");
      return numberResult(a, b, op);
    case OpCode::IntDiv:
    case OpCode::Mod: {
      requireNumber(a, op == OpCode::Mod ? "mod" : "div");
      requireNumber(b, op == OpCode::Mod ? "mod" : "div");
      const qint64 x = toInt(a), y = toInt(b);
      // Tested after the conversion to integer, so the check sees the divisor actually used. Both
      // operations truncate towards zero: -7 div 2 is -3 and -7 mod 2 is -1.
      if (y == 0) raise(QStringLiteral("sıfıra bölme"));
      return op == OpCode::Mod ? x % y : x / y;
    }
    case OpCode::And:
      // Two integers combine bit by bit, so 6 and 3 gives 2, not true; any other pair is taken as
      // truth values. Or and xor follow the same rule.
      if (IsIntegerValue(a) && IsIntegerValue(b)) return toInt(a) & toInt(b);
      return toBool(a) && toBool(b);
    case OpCode::Or:
      if (IsIntegerValue(a) && IsIntegerValue(b)) return toInt(a) | toInt(b);
      return toBool(a) || toBool(b);
    case OpCode::Xor:
      if (IsIntegerValue(a) && IsIntegerValue(b)) return toInt(a) ^ toInt(b);
      return toBool(a) != toBool(b);
    case OpCode::Eq: return compare(a, b) == 0;
    case OpCode::Ne: return compare(a, b) != 0;
    case OpCode::Lt: return compare(a, b) < 0;
    case OpCode::Gt: return compare(a, b) > 0;
    case OpCode::Le: return compare(a, b) <= 0;
    case OpCode::Ge: return compare(a, b) >= 0;
    default: return {};
  }
}

// A missing argument reads as empty text, so optional arguments need no separate test.
QString arg(const QVariantList& a, int i) { return i < a.size() ? toText(a[i]) : QString(); }

// Both limits are inclusive; equal limits demand an exact count.
void needArgs(const QString& name, const QVariantList& a, int min, int max) {
  if (a.size() < min || a.size() > max)
    raise(QStringLiteral("%1 için değer sayısı yanlış (%2)").arg(name).arg(a.size()));
}

// Gives a QVariant holding a date-time, or raises with the function's name, so callers can use
// toDateTime() on it directly.
QVariant dateValue(const QString& name, const QVariant& v) {
  auto d = toDateTime(v);
  if (!d) raise(QStringLiteral("%1: '%2' tarih değil").arg(name, v.toString()));
  return *d;
}

// A text that holds a number as that number; any other value as it is.
QVariant asNumber(const QVariant& v) {
  if (isText(v))
    if (const auto n = numberOfText(v.toString())) return *n;
  return v;
}

QVariant roundTo(const QVariant& text, int decimals, bool truncate) {
  const QVariant v = asNumber(text);
  if (auto d = toDecimal(v)) {
    // Para holds no more digits than this, so there is nothing to round.
    if (decimals >= Para::kDecimals) return fromDecimal(*d);
    if (!truncate) return fromDecimal(d->rounded(decimals));
    // The step is the raw size of the last digit kept. If Para keeps four decimals, truncating
    // 12.3456 to two uses step 100: 123456 / 100 * 100 = 123400, or 12.34. Negative decimals count
    // as zero here.
    const qint64 step = qint64(std::pow(10, Para::kDecimals - std::max(decimals, 0)));
    return fromDecimal(Para::fromRaw(d->raw() / step * step));
  }
  if (isNumber(v)) {
    // Numbers without a Para form are scaled, rounded and scaled back as doubles, then returned to
    // fixed point if the result allows it.
    const double p = std::pow(10.0, decimals), x = toDouble(v) * p;
    const double r = (truncate ? std::trunc(x) : std::round(x)) / p;
    if (auto e = Para::exactFromDouble(r)) return fromDecimal(*e);
    return r;
  }
  raise(QStringLiteral("'%1' sayı değil").arg(text.toString()));
}

}  // namespace

// Recursive: operands and arguments are evaluated first, then combined. Raised errors pass
// straight up through all levels.
QVariant evaluate(const Node& n, EvalContext& ctx) {
  switch (n.kind) {
    case NodeKind::Const: return n.value;
    case NodeKind::Field: return ctx.field(n);
    case NodeKind::Ident: return ctx.ident(n);
    case NodeKind::Aggregate: return ctx.aggregate(n);
    // Only the chosen branch is evaluated, so IIF(b = 0, 0, a / b) does not divide when b is zero.
    case NodeKind::Iif: return toBool(evaluate(*n.args[0], ctx)) ? evaluate(*n.args[1], ctx) : evaluate(*n.args[2], ctx);
    case NodeKind::Array: {
      QVariantList l;
      for (const auto& a : n.args) l << evaluate(*a, ctx);
      return l;
    }
    case NodeKind::Unary: {
      const QVariant v = evaluate(*n.args[0], ctx);
      // Handled before the number check because not accepts any value as a truth value.
      if (n.op == OpCode::Not) return !toBool(v);
      requireNumber(v, "-");
      // Plus checks its operand but does not convert it, so numeric text remains text.
      if (n.op == OpCode::Plus) return v;
      if (isNull(v)) return {};
      // Exact values are negated in fixed point to avoid a detour through double.
      if (exact(v))
        if (auto d = toDecimal(v)) return fromDecimal(-*d);
      return -toDouble(v);
    }
    case NodeKind::Binary: {
      // Both sides are evaluated before the operator is looked at, so and/or do not short-circuit:
      // x <> 0 and 10 / x > 1 still raises when x is 0. IIF is the way to guard such a case.
      const QVariant a = evaluate(*n.args[0], ctx);
      const QVariant b = evaluate(*n.args[1], ctx);
      return binary(n.op, a, b, ctx.settings());
    }
    case NodeKind::Call: {
      QVariantList args;
      args.reserve(static_cast<int>(n.args.size()));
      for (const auto& a : n.args) args << evaluate(*a, ctx);
      QVariant out;
      // Built-ins win over context functions of the same name. A built-in called with a wrong
      // argument count raises here and does not fall through to the context.
      if (callBuiltin(n.name, args, ctx.settings(), &out)) return out;
      return ctx.call(n, args);
    }
  }
  return {};
}

// Names are compared exactly against upper-case literals, so f must arrive in upper case. False
// means the name is not built in, and *out is then unchanged.
bool callBuiltin(const QString& f, const QVariantList& a, const TextSettings& s, QVariant* out) {
  NumberSeparators sep;
  sep.decimal = s.decimalSeparator;
  sep.thousand = s.thousandSeparator;
  auto is = [&](const char* name) { return f == QLatin1String(name); };
  try {
    if (is("FORMATFLOAT")) {
      needArgs(f, a, 2, 2);
      *out = formatFloat(arg(a, 0), a[1], sep);
    } else if (is("FORMAT")) {
      needArgs(f, a, 1, 2);
      QVariantList items;
      // A single value not written as an array is wrapped, so Format('%d', 5) behaves like
      // Format('%d', [5]).
      if (a.size() > 1) items = a[1].typeId() == QMetaType::QVariantList ? a[1].toList() : QVariantList{a[1]};
      *out = formatText(arg(a, 0), items, sep);
    } else if (is("FORMATDATETIME")) {
      needArgs(f, a, 2, 2);
      // Tested before dateValue(), so a null date prints as empty text whatever the conversion
      // would make of it.
      if (isNull(a[1])) *out = QString();
      else *out = formatDateTime(arg(a, 0), dateValue(f, a[1]).toDateTime());
    } else if (is("DATETOSTR")) {
      needArgs(f, a, 1, 1);
      *out = formatDateTime(s.dateFormat, dateValue(f, a[0]).toDateTime());
    } else if (is("TIMETOSTR")) {
      needArgs(f, a, 1, 1);
      *out = formatDateTime(s.timeFormat, dateValue(f, a[0]).toDateTime());
    } else if (is("DATETIMETOSTR")) {
      needArgs(f, a, 1, 1);
      *out = formatDateTime(QStringLiteral("c"), dateValue(f, a[0]).toDateTime());
    } else if (is("INTTOSTR")) {
      needArgs(f, a, 1, 1);
      *out = QString::number(toInt(a[0]));
    } else if (is("FLOATTOSTR") || is("VARTOSTR") || is("CURRTOSTR")) {
      needArgs(f, a, 1, 1);
      *out = toText(a[0], s);
    } else if (is("STRTOINT")) {
      needArgs(f, a, 1, 1);
      bool ok = false;
      // The whole text must be an integer once outer blanks are removed: " 12 " is accepted,
      // "12.5" raises.
      const qlonglong v = arg(a, 0).trimmed().toLongLong(&ok);
      if (!ok) raise(QStringLiteral("'%1' geçerli bir tamsayı değil").arg(arg(a, 0)));
      *out = v;
    } else if (is("STRTOFLOAT") || is("STRTOCURR")) {
      needArgs(f, a, 1, 1);
      auto d = numberOfText(arg(a, 0));
      if (!d) raise(QStringLiteral("'%1' geçerli bir sayı değil").arg(arg(a, 0)));
      *out = *d;
    } else if (is("STRTODATE") || is("STRTODATETIME")) {
      needArgs(f, a, 1, 1);
      *out = dateValue(f, a[0]);
    } else if (is("COPY")) {
      // Positions count from 1, and a start below 1 is read as 1: Copy('abcdef', 2, 3) becomes
      // mid(1, 3), "bcd".
      needArgs(f, a, 3, 3);
      *out = arg(a, 0).mid(static_cast<int>(std::max<qint64>(toInt(a[1]), 1) - 1), static_cast<int>(toInt(a[2])));
    } else if (is("LENGTH")) {
      // An array gives its number of items, any other value the length of its text.
      needArgs(f, a, 1, 1);
      *out = static_cast<qlonglong>(a[0].typeId() == QMetaType::QVariantList ? a[0].toList().size() : arg(a, 0).size());
    } else if (is("POS")) {
      // The text sought comes first. Adding 1 makes positions count from 1 and turns "not found",
      // -1, into 0.
      needArgs(f, a, 2, 2);
      *out = static_cast<qlonglong>(arg(a, 1).indexOf(arg(a, 0)) + 1);
    } else if (is("UPPERCASE") || is("ANSIUPPERCASE")) {
      // Turkish rules keep dotted and dotless letters apart: i becomes İ and ı becomes I. The
      // general conversion would turn i into I.
      needArgs(f, a, 1, 1);
      *out = QLocale(QLocale::Turkish).toUpper(arg(a, 0));
    } else if (is("LOWERCASE") || is("ANSILOWERCASE")) {
      needArgs(f, a, 1, 1);
      *out = QLocale(QLocale::Turkish).toLower(arg(a, 0));
    } else if (is("TRIM")) {
      needArgs(f, a, 1, 1);
      *out = arg(a, 0).trimmed();
    } else if (is("TRIMLEFT")) {
      needArgs(f, a, 1, 1);
      QString t = arg(a, 0);
      int i = 0;
      while (i < t.size() && t[i].isSpace()) ++i;
      *out = t.mid(i);
    } else if (is("TRIMRIGHT")) {
      needArgs(f, a, 1, 1);
      QString t = arg(a, 0);
      while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
      *out = t;
    } else if (is("QUOTEDSTR")) {
      // Inner quotes are doubled before the outer ones are added: it's becomes 'it''s'.
      needArgs(f, a, 1, 1);
      *out = QLatin1Char('\'') + arg(a, 0).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    } else if (is("CHR")) {
      // The code is cut to 16 bits and gives one UTF-16 unit, so 65601 yields the same character
      // as 65, "A".
      needArgs(f, a, 1, 1);
      *out = QString(QChar(static_cast<ushort>(toInt(a[0]))));
    } else if (is("ROUND")) {
      // Without a second argument the value is rounded to a whole number.
      needArgs(f, a, 1, 2);
      *out = roundTo(a[0], a.size() > 1 ? static_cast<int>(toInt(a[1])) : 0, false);
    } else if (is("TRUNC") || is("INT")) {
      // Both names drop the fraction towards zero and return the same kind of value.
      needArgs(f, a, 1, 1);
      *out = roundTo(a[0], 0, true);
    } else if (is("FRAC")) {
      needArgs(f, a, 1, 1);
      const QVariant v = asNumber(a[0]);
      if (auto d = toDecimal(v)) {
        *out = fromDecimal(Para::fromRaw(d->raw() % Para::kScale));
      } else {
        if (!isNumber(v)) raise(QStringLiteral("'%1' sayı değil").arg(a[0].toString()));
        // The fraction keeps the sign of the number: -2.75 - (-2) is -0.75.
        const double x = toDouble(v);
        *out = x - std::trunc(x);
      }
    } else if (is("ABS")) {
      needArgs(f, a, 1, 1);
      const QVariant v = asNumber(a[0]);
      // Fixed point is tried first, and double serves the numbers that do not fit it.
      if (auto d = toDecimal(v)) *out = fromDecimal(d->abs());
      else if (isNumber(v)) *out = std::fabs(toDouble(v));
      else raise(QStringLiteral("'%1' sayı değil").arg(a[0].toString()));
    } else if (is("MIN") || is("MAX")) {
      needArgs(f, a, 2, 2);
      // The chosen argument is returned as it came, without conversion. When both compare equal,
      // Min and Max alike return the first.
      const int c = compare(a[0], a[1]);
      *out = (is("MIN") ? c <= 0 : c >= 0) ? a[0] : a[1];
    } else if (is("DATE")) {
      // Today's date is given as a date-time at midnight, so date arithmetic and comparisons treat
      // it like the other date values.
      needArgs(f, a, 0, 0);
      *out = QDateTime(Clock::today(), QTime(0, 0));
    } else if (is("TIME")) {
      needArgs(f, a, 0, 0);
      *out = Clock::now().time();
    } else if (is("NOW")) {
      needArgs(f, a, 0, 0);
      *out = Clock::now();
    } else if (is("YEAROF") || is("MONTHOF") || is("DAYOF")) {
      needArgs(f, a, 1, 1);
      const QDate d = dateValue(f, a[0]).toDateTime().date();
      *out = static_cast<qlonglong>(is("YEAROF") ? d.year() : is("MONTHOF") ? d.month() : d.day());
    } else if (is("DAYOFWEEK")) {
      // Qt numbers Monday 1 to Sunday 7; the remainder shifts this to Sunday 1, Monday 2, up to
      // Saturday 7.
      needArgs(f, a, 1, 1);
      *out = static_cast<qlonglong>(dateValue(f, a[0]).toDateTime().date().dayOfWeek() % 7 + 1);
    } else if (is("INCDAY")) {
      needArgs(f, a, 2, 2);
      *out = dateValue(f, a[0]).toDateTime().addDays(toInt(a[1]));
    } else if (is("INCMONTH")) {
      needArgs(f, a, 1, 2);
      // Months default to 1. Qt moves a day the target month lacks back to that month's last day,
      // so 31 January plus one month is 28 or 29 February.
      const QDateTime d = dateValue(f, a[0]).toDateTime();
      *out = d.addMonths(a.size() > 1 ? static_cast<int>(toInt(a[1])) : 1);
    } else if (is("STARTOFTHEMONTH") || is("ENDOFTHEMONTH") || is("STARTOFTHEYEAR") || is("ENDOFTHEYEAR") ||
               is("STARTOFTHEWEEK")) {
      needArgs(f, a, 1, 1);
      // The time of day is dropped first. For the week, 1 - dayOfWeek steps back to Monday:
      // Wednesday, day 3, moves by -2 and Sunday, day 7, by -6.
      const QDate d = dateValue(f, a[0]).toDateTime().date();
      // The week starts on Monday; an end is its last millisecond.
      if (is("STARTOFTHEMONTH")) *out = QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0));
      else if (is("ENDOFTHEMONTH")) *out = QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), QTime(23, 59, 59, 999));
      else if (is("STARTOFTHEYEAR")) *out = QDateTime(QDate(d.year(), 1, 1), QTime(0, 0));
      else if (is("ENDOFTHEYEAR")) *out = QDateTime(QDate(d.year(), 12, 31), QTime(23, 59, 59, 999));
      else *out = QDateTime(d.addDays(1 - d.dayOfWeek()), QTime(0, 0));
    } else if (is("ENCODEDATE")) {
      needArgs(f, a, 3, 3);
      const QDate d(static_cast<int>(toInt(a[0])), static_cast<int>(toInt(a[1])), static_cast<int>(toInt(a[2])));
      // Impossible dates such as 31 February raise instead of rolling over into the next month.
      if (!d.isValid()) raise(QStringLiteral("geçersiz tarih"));
      *out = QDateTime(d, QTime(0, 0));
    } else if (is("ISNULL") || is("VARISNULL")) {
      needArgs(f, a, 1, 1);
      *out = isNull(a[0]);
    } else {
      // An unknown name is not an error at this point, since the caller still has the context to
      // ask.
      return false;
    }
  } catch (const FormatError& e) {
    // Callers thus have one exception type to handle, whether a format text or a value was wrong.
    raise(e.message());
  }
  return true;
}

// A hand-kept list, separate from the dispatch in callBuiltin(), so a new built-in has to be added
// in both places. It also names IIF and the aggregates, which evaluate() handles as their own node
// kinds, and leaves out aliases such as CurrToStr, StrToCurr and VarIsNull. Min and Max appear
// twice: once over a band, once for two values.
QStringList builtinDeclarations() {
  return {
      QStringLiteral("IIF(Condition: Boolean; TrueValue, FalseValue: Variant): Variant"),
      QStringLiteral("SUM(Expression; Band): Variant"),
      QStringLiteral("AVG(Expression; Band): Variant"),
      QStringLiteral("MIN(Expression; Band): Variant"),
      QStringLiteral("MAX(Expression; Band): Variant"),
      QStringLiteral("COUNT(Band): Integer"),
      QStringLiteral("Format(Fmt: String; Args: array): String"),
      QStringLiteral("FormatFloat(Fmt: String; Value: Extended): String"),
      QStringLiteral("FormatDateTime(Fmt: String; Value: TDateTime): String"),
      QStringLiteral("IncMonth(Date: TDateTime; Months: Integer): TDateTime"),
      QStringLiteral("StartOfTheMonth(Date: TDateTime): TDateTime"),
      QStringLiteral("EndOfTheMonth(Date: TDateTime): TDateTime"),
      QStringLiteral("StartOfTheYear(Date: TDateTime): TDateTime"),
      QStringLiteral("EndOfTheYear(Date: TDateTime): TDateTime"),
      QStringLiteral("StartOfTheWeek(Date: TDateTime): TDateTime"),
      QStringLiteral("DateToStr(Value: TDateTime): String"),
      QStringLiteral("TimeToStr(Value: TDateTime): String"),
      QStringLiteral("DateTimeToStr(Value: TDateTime): String"),
      QStringLiteral("IntToStr(Value: Integer): String"),
      QStringLiteral("FloatToStr(Value: Extended): String"),
      QStringLiteral("VarToStr(Value: Variant): String"),
      QStringLiteral("StrToInt(S: String): Integer"),
      QStringLiteral("StrToFloat(S: String): Extended"),
      QStringLiteral("StrToDate(S: String): TDateTime"),
      QStringLiteral("Copy(S: String; Index, Count: Integer): String"),
      QStringLiteral("Length(S: String): Integer"),
      QStringLiteral("Pos(Substr, S: String): Integer"),
      QStringLiteral("UpperCase(S: String): String"),
      QStringLiteral("LowerCase(S: String): String"),
      QStringLiteral("Trim(S: String): String"),
      QStringLiteral("TrimLeft(S: String): String"),
      QStringLiteral("TrimRight(S: String): String"),
      QStringLiteral("QuotedStr(S: String): String"),
      QStringLiteral("Chr(Code: Integer): String"),
      QStringLiteral("Round(Value: Extended; Decimals: Integer = 0): Extended"),
      QStringLiteral("Trunc(Value: Extended): Integer"),
      QStringLiteral("Int(Value: Extended): Extended"),
      QStringLiteral("Frac(Value: Extended): Extended"),
      QStringLiteral("Abs(Value: Extended): Extended"),
      QStringLiteral("Min(A, B: Variant): Variant"),
      QStringLiteral("Max(A, B: Variant): Variant"),
      QStringLiteral("Date: TDateTime"),
      QStringLiteral("Time: TDateTime"),
      QStringLiteral("Now: TDateTime"),
      QStringLiteral("YearOf(D: TDateTime): Integer"),
      QStringLiteral("MonthOf(D: TDateTime): Integer"),
      QStringLiteral("DayOf(D: TDateTime): Integer"),
      QStringLiteral("DayOfWeek(D: TDateTime): Integer"),
      QStringLiteral("IncDay(D: TDateTime; Days: Integer): TDateTime"),
      QStringLiteral("EncodeDate(Year, Month, Day: Integer): TDateTime"),
      QStringLiteral("IsNull(Value: Variant): Boolean"),
  };
}

}  // namespace rpt
