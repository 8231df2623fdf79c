/*
 * Turns values into the text a report prints, by numeric masks, percent patterns or date patterns.
 * applyDisplayFormat picks the route by the format's kind and falls back to toText for values that
 * do not fit. Numbers pass through plainOf into unsigned digit strings, which fixedParts rounds as
 * text, so the decimal digits are kept; the exponent type alone goes through a double. A numeric
 * mask is split at semicolons, parsed into sections and filled in by formatSection. formatDateTime
 * walks its pattern once and calls itself for compound codes.
 */
#include "platform/report/detail/Formats.h"

#include <QLocale>
#include <optional>

namespace rpt {

namespace {

// A separator goes in wherever the count of digits still to come is a multiple of three: "1234567"
// gets one with 6 left and one with 3 left, giving "1.234.567". The input must be bare integer
// digits, because a minus would count as a digit and "-123" would become "-.123".
QString groupThousands(const QString& digits, const QString& sep) {
  if (sep.isEmpty() || digits.size() <= 3) return digits;
  QString out;
  const int n = digits.size();
  for (int i = 0; i < n; ++i) {
    out += digits[i];
    const int left = n - i - 1;
    if (left > 0 && left % 3 == 0) out += sep;
  }
  return out;
}

// A number as the digits it is written with: an exact decimal's own, a double's shortest.
struct PlainNumber {
  bool negative = false;
  QString digits;  // the absolute value, '.' as the point
};

// Numeric text counts as a number here, so callers that must refuse text test isText themselves.
// Null and non-numeric values both give nullopt; formatFloat tells the two apart afterwards.
std::optional<PlainNumber> plainOf(const QVariant& v) {
  if (isNull(v)) return std::nullopt;
  QVariant n = v;
  if (!isNumber(n)) {
    if (!isText(n)) return std::nullopt;
    const auto t = numberOfText(n.toString());
    if (!t) return std::nullopt;
    n = *t;
  }
  PlainNumber p;
  p.digits = plainNumberText(n);
  // The sign moves into its own flag so that rounding, padding and grouping see digits only.
  p.negative = p.digits.startsWith(QLatin1Char('-'));
  if (p.negative) p.digits.remove(0, 1);
  return p;
}

// abs(value) rounded half away from zero to `decimals`, as integer and fraction digits.
void fixedParts(const PlainNumber& n, int decimals, QString* intPart, QString* frac) {
  const qsizetype dot = n.digits.indexOf(QLatin1Char('.'));
  QString ip = dot < 0 ? n.digits : n.digits.left(dot);
  QString fp = dot < 0 ? QString() : n.digits.mid(dot + 1);
  // The first dropped digit decides alone, since the sign is gone: at two decimals 2.345 sees a 5
  // and goes up, 2.3449 sees a 4 and stays. It has to be read before the next line cuts it off.
  const bool up = fp.size() > decimals && fp[decimals] >= QLatin1Char('5');
  fp = fp.left(decimals).leftJustified(decimals, QLatin1Char('0'));
  if (up) {
    // The carry runs over integer and fraction digits joined. 99.995 at two decimals gives "9999",
    // the nines turn to "0000", a 1 is put in front, and "10000" splits back into "100" and "00".
    QString all = ip + fp;
    qsizetype k = all.size() - 1;
    while (k >= 0 && all[k] == QLatin1Char('9')) all[k--] = QLatin1Char('0');
    if (k < 0) all.prepend(QLatin1Char('1'));
    else all[k] = QChar(all[k].unicode() + 1);
    // The split counts from the right, because a carry may have made the integer part one digit
    // longer.
    ip = all.left(all.size() - decimals);
    fp = all.right(decimals);
  }
  *intPart = ip.isEmpty() ? QStringLiteral("0") : ip;
  *frac = fp;
}

// True when the number would print as zeros only at this precision. Callers use it to drop the
// minus of a value such as -0.004 at two decimals and to choose the zero section.
bool roundsToZero(const PlainNumber& n, int decimals) {
  QString ip, fp;
  fixedParts(n, decimals, &ip, &fp);
  for (QChar c : ip + fp)
    if (c != QLatin1Char('0')) return false;
  return true;
}

// --------------------------------------------------------------- FormatFloat

struct FloatSection {
  QString prefix, suffix;
  // Zeros to the left of the point: the integer part is padded up to this many digits.
  int minInt = 0;
  // The fraction is rounded to maxDec digits, then loses trailing zeros until minDec are left.
  // "0.00" gives 2 and 2, "0.##" gives 0 and 2.
  int minDec = 0, maxDec = 0;
  bool thousands = false;
  bool hasPlaceholder = false;
};

// Cuts a mask at semicolons outside quotes. The quote characters stay in the pieces because
// parseSection has to see them to keep quoted text literal. An empty mask still yields one empty
// piece, so index 0 is valid for the caller.
QStringList splitSections(const QString& p) {
  QStringList out;
  QString cur;
  QChar quote;
  for (const QChar c : p) {
    if (!quote.isNull()) {
      cur += c;
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      cur += c;
    } else if (c == QLatin1Char(';')) {
      out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  out << cur;
  return out;
}

FloatSection parseSection(const QString& s) {
  FloatSection f;
  bool afterPoint = false, seenPlaceholder = false;
  QChar quote;
  // Literal text waits here until the next placeholder or the end of the section shows which side
  // of the number it belongs to.
  QString pendingLiteral;
  for (const QChar c : s) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      else pendingLiteral += c;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      continue;
    }
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      // Text found before the first placeholder is prefix. Text between later placeholders is
      // moved behind the whole number, not printed between its digits.
      if (!seenPlaceholder) f.prefix += pendingLiteral;
      else f.suffix += pendingLiteral;
      pendingLiteral.clear();
      seenPlaceholder = true;
      if (afterPoint) {
        ++f.maxDec;
        // A zero makes every decimal place up to its own mandatory, so "0.#0" has minDec 2
        // although its first place is a '#'.
        if (c == QLatin1Char('0')) f.minDec = f.maxDec;
      } else if (c == QLatin1Char('0')) {
        ++f.minInt;
      }
    } else if (c == QLatin1Char('.')) {
      afterPoint = true;
      seenPlaceholder = true;
    } else if (c == QLatin1Char(',')) {
      // The comma's position does not matter; a single one left of the point turns grouping on for
      // the whole integer part.
      if (!afterPoint) f.thousands = true;
    } else {
      pendingLiteral += c;
    }
  }
  if (!seenPlaceholder) f.prefix += pendingLiteral;
  else f.suffix += pendingLiteral;
  f.hasPlaceholder = seenPlaceholder;
  return f;
}

QString formatSection(const FloatSection& f, const PlainNumber& abs, const NumberSeparators& sep) {
  // A section of pure text prints that text in place of the number, which is how a zero section
  // can show a dash.
  if (!f.hasPlaceholder) return f.prefix;
  QString ip, fp;
  fixedParts(abs, f.maxDec, &ip, &fp);
  while (fp.size() > f.minDec && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
  // Without a '0' left of the point a lone zero is dropped: 0.5 under "#.##" prints ",5".
  if (ip == QLatin1String("0") && f.minInt == 0) ip.clear();
  while (ip.size() < f.minInt) ip.prepend(QLatin1Char('0'));
  // Grouping follows the padding so that added zeros are grouped too: 5 under "0,000" becomes
  // "0005" and then "0.005".
  if (f.thousands) ip = groupThousands(ip, sep.thousand);
  QString out = f.prefix + ip;
  if (!fp.isEmpty()) out += sep.decimal + fp;
  // A mask of '#' alone would leave nothing for zero, so one 0 is printed.
  if (ip.isEmpty() && fp.isEmpty()) out += QLatin1Char('0');
  return out + f.suffix;
}

// A FormatFloat pattern's sections as parsed: the positive one, and the negative and zero
// ones where the pattern gives them.
struct FloatPattern {
  QString pattern;
  FloatSection pos;
  std::optional<FloatSection> neg, zero;
};

// A report formats column after column with the same few patterns: the last one of each
// thread is kept parsed.
const FloatPattern& floatPattern(const QString& pattern) {
  thread_local FloatPattern last;
  // Tells a cache never filled from one that holds an empty pattern.
  thread_local bool filled = false;
  // The reference stays good only until this thread asks for a different pattern, which overwrites
  // the same object.
  if (filled && last.pattern == pattern) return last;
  const QStringList sections = splitSections(pattern);
  last.pattern = pattern;
  last.pos = parseSection(sections[0]);
  last.neg.reset();
  last.zero.reset();
  // An empty section counts as not given, so "0.00;;'-'" has a zero section but formats negatives
  // with the positive one and a minus.
  if (sections.size() >= 2 && !sections[1].isEmpty()) last.neg = parseSection(sections[1]);
  if (sections.size() >= 3 && !sections[2].isEmpty()) last.zero = parseSection(sections[2]);
  filled = true;
  return last;
}

QString generalNumber(const PlainNumber& d, const NumberSeparators& sep) {
  QString t = d.digits;
  t.replace(QLatin1Char('.'), sep.decimal);
  return d.negative ? QLatin1Char('-') + t : t;
}

// --------------------------------------------------------------- FormatDateTime

// "%02d" of a day, month, hour, minute or second, appended without a temporary.
void twoDigits(QString* out, int v) {
  // Qt gives -1 for the parts of an invalid time, and the year's remainder can be negative, so
  // values outside 0 to 99 take the slower route instead of producing wrong characters.
  if (v < 0 || v > 99) {
    *out += QString::asprintf("%02d", v);
    return;
  }
  *out += QChar(u'0' + v / 10);
  *out += QChar(u'0' + v % 10);
}

// Day and month names come out in Turkish whatever the system locale is. The locale object is
// built once, on first use.
const QLocale& turkish() {
  static const QLocale l(QLocale::Turkish, QLocale::Turkey);
  return l;
}

}  // namespace

QString formatFloat(const QString& pattern, const QVariant& value, const NumberSeparators& sep) {
  const std::optional<PlainNumber> dv = plainOf(value);
  if (!dv) return isNull(value) ? QString() : value.toString();
  PlainNumber d = *dv;
  PlainNumber abs = d;
  abs.negative = false;
  if (pattern.trimmed().isEmpty()) return generalNumber(d, sep);
  const FloatPattern& f = floatPattern(pattern);
  // The positive section's precision decides what counts as zero, even if another section has its
  // own: under "0.00;;'-'" 0.004 rounds to zero and prints the dash.
  const int decimals = f.pos.maxDec;
  if (f.zero && roundsToZero(d, decimals)) return formatSection(*f.zero, PlainNumber{false, QStringLiteral("0")}, sep);
  if (d.negative && !roundsToZero(d, decimals)) {
    // A negative section gets the absolute value and no minus of its own, so "0.00;(0.00)" prints
    // -3.5 as "(3,50)".
    if (f.neg) return formatSection(*f.neg, abs, sep);
    return QLatin1Char('-') + formatSection(f.pos, abs, sep);
  }
  return formatSection(f.pos, abs, sep);
}

QString formatText(const QString& pattern, const QVariantList& args, const NumberSeparators& sep) {
  QString out;
  int argIndex = 0;
  auto bad = [&]() -> FormatError {
    return FormatError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
  };
  auto nextArg = [&]() -> QVariant {
    if (argIndex >= args.size()) throw bad();
    return args[argIndex++];
  };
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    if (++i >= pattern.size()) throw bad();
    if (pattern[i] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      continue;
    }
    // [index:][-][width][.prec]type
    auto readNumber = [&](int* v) -> bool {
      if (i < pattern.size() && pattern[i] == QLatin1Char('*')) {
        *v = static_cast<int>(toInt(nextArg()));
        ++i;
        return true;
      }
      // Without digits this returns false and leaves both the position and *v alone, so the
      // caller's -1 keeps meaning "not given".
      int start = i;
      while (i < pattern.size() && pattern[i].isDigit()) ++i;
      if (i == start) return false;
      *v = pattern.mid(start, i - start).toInt();
      return true;
    };
    int n = -1;
    // Leading digits may be an argument index or a width, and only the colon after them tells. In
    // "%12d" there is none, so the position goes back and 12 is read again as the width.
    const int save = i;
    if (readNumber(&n) && i < pattern.size() && pattern[i] == QLatin1Char(':')) {
      // The index also moves the running position: after "%1:s" a plain "%s" takes argument 2,
      // counting from 0.
      argIndex = n;
      ++i;
    } else {
      i = save;
    }
    bool leftAlign = false;
    if (i < pattern.size() && pattern[i] == QLatin1Char('-')) {
      leftAlign = true;
      ++i;
    }
    int width = -1, prec = -1;
    readNumber(&width);
    if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
      ++i;
      // A point with no digits means precision 0, unlike no point at all, which leaves each type
      // its default.
      if (!readNumber(&prec)) prec = 0;
    }
    if (i >= pattern.size()) throw bad();
    const QChar type = pattern[i].toLower();
    // The value is fetched after the precision, so "%.*f" takes the precision from the list first
    // and the number second.
    const QVariant arg = nextArg();
    QString piece;
    switch (type.unicode()) {
      case 'd':
      case 'u': {
        const auto d = plainOf(arg);
        // Integer types refuse text and values with a fraction rather than rounding them.
        if (!d || isText(arg) || d->digits.contains(QLatin1Char('.'))) throw bad();
        QString digits = d->digits;
        // The precision counts digits without the sign: -7 under "%.3d" is "-007".
        if (prec > 0) while (digits.size() < prec) digits.prepend(QLatin1Char('0'));
        piece = (d->negative ? QStringLiteral("-") : QString()) + digits;
        break;
      }
      case 'f':
      case 'n':
      case 'm': {
        const auto d = plainOf(arg);
        if (!d || isText(arg)) throw bad();
        const int decimals = prec < 0 ? 2 : prec;
        QString ip, fp;
        fixedParts(*d, decimals, &ip, &fp);
        if (type != QLatin1Char('f')) ip = groupThousands(ip, sep.thousand);
        piece = ip;
        if (decimals > 0) piece += sep.decimal + fp;
        if (d->negative && !roundsToZero(*d, decimals)) piece.prepend(QLatin1Char('-'));
        break;
      }
      case 'e': {
        if (!isNumber(arg)) throw bad();
        // Here the precision counts significant digits, while QString::number counts those after
        // the point, hence the minus one: 1234.5 under "%.3e" becomes "1.23E+03".
        const int digits = prec < 0 ? 15 : std::max(prec, 1);
        QString t = QString::number(toDouble(arg), 'E', digits - 1);
        const int e = t.indexOf(QLatin1Char('E'));
        QString mant = t.left(e), ex = t.mid(e + 1);
        const QChar s = ex[0];
        // Qt writes at least two exponent digits; padding to three turns "E+03" into "E+003".
        ex = ex.mid(1);
        while (ex.size() < 3) ex.prepend(QLatin1Char('0'));
        mant.replace(QLatin1Char('.'), sep.decimal);
        piece = mant + QLatin1Char('E') + s + ex;
        break;
      }
      case 'g': {
        const auto d = plainOf(arg);
        if (!d || isText(arg)) throw bad();
        piece = generalNumber(*d, sep);
        break;
      }
      case 's':
        piece = toText(arg);
        if (prec >= 0) piece = piece.left(prec);
        break;
      case 'x': {
        if (!isNumber(arg)) throw bad();
        // The cast to unsigned wraps a negative integer, so -1 becomes sixteen F digits.
        piece = QString::number(static_cast<qulonglong>(toInt(arg)), 16).toUpper();
        if (prec > 0) while (piece.size() < prec) piece.prepend(QLatin1Char('0'));
        break;
      }
      default:
        throw bad();
    }
    // The width only pads; a longer piece is kept whole.
    if (width > piece.size()) piece = leftAlign ? piece.leftJustified(width) : piece.rightJustified(width);
    out += piece;
  }
  return out;
}

QString formatDateTime(const QString& pattern, const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  QString out;
  // Set by an hour code and kept across separators and quoted text, so that the "MM" in "HH:MM" is
  // read as minutes.
  bool lastWasHour = false;
  const QString p = pattern.isEmpty() ? QStringLiteral("c") : pattern;
  // Length of the run of one letter from i, ignoring case; ch must already be lower case.
  auto count = [&](int i, QChar ch) {
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == ch) ++n;
    return n;
  };
  // Worked out before the walk because the marker usually stands after the hour whose 12-hour form
  // it switches on.
  const bool hasAmPm = p.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                       p.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                       p.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
  for (int i = 0; i < p.size();) {
    const QChar c = p[i];
    const QChar l = c.toLower();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      // A quote that is never closed takes the rest of the pattern as literal text.
      const int end = p.indexOf(c, i + 1);
      out += p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1);
      i = end < 0 ? p.size() : end + 1;
      continue;
    }
    // The markers are tested before the single letters, as their 'm' would otherwise be read as a
    // month or minute code.
    if (QStringView(p).mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
      out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      i += 5;
      continue;
    }
    if (QStringView(p).mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
      out += t.hour() < 12 ? QStringLiteral("ÖÖ") : QStringLiteral("ÖS");
      i += 4;
      continue;
    }
    if (QStringView(p).mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
      out += t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
      i += 3;
      continue;
    }
    const int n = count(i, l);
    switch (l.unicode()) {
      case 'c':
        out += formatDateTime(QStringLiteral("dd.mm.yyyy"), dt);
        // A time of exactly midnight is left out, so pure dates print without zeros behind them.
        if (t != QTime(0, 0)) out += QLatin1Char(' ') + formatDateTime(QStringLiteral("hh:nn:ss"), dt);
        i += 1;
        lastWasHour = false;
        continue;
      case 'd':
        if (n == 1) out += QString::number(d.day());
        else if (n == 2) twoDigits(&out, d.day());
        else if (n == 3) out += turkish().dayName(d.dayOfWeek(), QLocale::ShortFormat);
        else if (n == 4) out += turkish().dayName(d.dayOfWeek(), QLocale::LongFormat);
        else if (n == 5) out += formatDateTime(QStringLiteral("dd.mm.yyyy"), dt);
        else out += formatDateTime(QStringLiteral("d mmmm yyyy dddd"), dt);
        // Letters beyond the longest known code start a new one: seven d's print the six-letter
        // form and then the day number.
        i += std::min(n, 6);
        lastWasHour = false;
        continue;
      case 'm':
        // Only one or two letters can mean minutes; "mmm" and longer print a month name even right
        // after an hour.
        if (lastWasHour && n <= 2) {
          if (n == 1) out += QString::number(t.minute());
          else twoDigits(&out, t.minute());
        } else if (n == 1) out += QString::number(d.month());
        else if (n == 2) twoDigits(&out, d.month());
        else if (n == 3) out += turkish().monthName(d.month(), QLocale::ShortFormat);
        else out += turkish().monthName(d.month(), QLocale::LongFormat);
        i += std::min(n, 4);
        lastWasHour = false;
        continue;
      case 'y':
        if (n <= 2) twoDigits(&out, d.year() % 100);
        else out += QString::asprintf("%04d", d.year());
        // The whole run is used up, so "yyy" and longer print a single four-digit year.
        i += n;
        lastWasHour = false;
        continue;
      case 'h': {
        int h = t.hour();
        if (hasAmPm) {
          // Hours 0 and 12 both show as 12, and 13 shows as 1.
          h %= 12;
          if (h == 0) h = 12;
        }
        if (n == 1) out += QString::number(h);
        else twoDigits(&out, h);
        i += std::min(n, 2);
        lastWasHour = true;
        continue;
      }
      case 'n':
        if (n == 1) out += QString::number(t.minute());
        else twoDigits(&out, t.minute());
        i += std::min(n, 2);
        lastWasHour = false;
        continue;
      case 's':
        if (n == 1) out += QString::number(t.second());
        else twoDigits(&out, t.second());
        i += std::min(n, 2);
        lastWasHour = false;
        continue;
      case 'z':
        // One or two letters print the milliseconds unpadded, three pad them: 7 gives "7" or
        // "007".
        out += n < 3 ? QString::number(t.msec()) : QString::asprintf("%03d", t.msec());
        i += std::min(n, 3);
        lastWasHour = false;
        continue;
      case 't':
        out += formatDateTime(n >= 2 ? QStringLiteral("hh:nn:ss") : QStringLiteral("hh:nn"), dt);
        i += std::min(n, 2);
        lastWasHour = false;
        continue;
      case '/':
        out += QLatin1Char('.');
        ++i;
        continue;
      default:
        out += c;
        ++i;
        continue;
    }
  }
  return out;
}

QString applyDisplayFormat(const DisplayFormat& f, const QVariant& value, const TextSettings& s) {
  NumberSeparators sep;
  // Only the first character of the format's own decimal separator is used.
  sep.decimal = f.decimalSeparator.isEmpty() ? s.decimalSeparator : f.decimalSeparator[0];
  sep.thousand = f.thousandSeparator.isEmpty() ? s.thousandSeparator : f.thousandSeparator;
  switch (f.kind) {
    case DisplayFormat::None:
      return toText(value, s);
    case DisplayFormat::Numeric: {
      if (isNull(value)) return {};
      const auto textNumber = isText(value) ? numberOfText(value.toString()) : std::nullopt;
      if (!isNumber(value) && !textNumber) return toText(value, s);
      // Text is replaced by the number it holds, because formatText refuses text arguments for its
      // numeric types.
      const QVariant v = textNumber ? *textNumber : value;
      if (f.format.contains(QLatin1Char('%'))) {
        try {
          return formatText(f.format, {v}, sep);
        } catch (const FormatError&) {
          // A pattern that does not suit the value must not stop the report, so the value prints
          // unformatted.
          return toText(value, s);
        }
      }
      return formatFloat(f.format, v, sep);
    }
    case DisplayFormat::DateTime: {
      if (isNull(value)) return {};
      const auto dt = toDateTime(value);
      if (!dt) return toText(value, s);
      return formatDateTime(f.format.isEmpty() ? s.dateFormat : f.format, *dt);
    }
    case DisplayFormat::Boolean: {
      // The text for false comes first: "No,Yes" prints Yes for true. With fewer than two parts
      // the English words are used.
      const QStringList parts = f.format.split(QLatin1Char(','));
      const bool b = toBool(value);
      if (parts.size() < 2) return b ? QStringLiteral("True") : QStringLiteral("False");
      return b ? parts[1] : parts[0];
    }
  }
  return toText(value, s);
}

}  // namespace rpt
