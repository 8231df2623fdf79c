/*
 * Turns raw cell values into Turkish display text and typed text back into values. On the way out
 * displayText picks by column kind: numbers go through decimalText, which gives plain digits with
 * a point, and then formatDecimal, which rounds and groups on the characters; dates go through
 * toDateTime and a pattern translated by qtDateFormat. On the way in parseInput leaves numbers,
 * dates and times to the Typed functions and checks what they return. The functions keep no state
 * between calls, apart from constant tables and one compiled expression.
 */
#include "platform/grid/GridFormat.h"

#include <QRegularExpression>

#include "platform/text/Typed.h"

namespace GridFormat {
namespace {

// The defaults are the rule for an empty format: at least one integer digit, no forced decimals,
// up to 10 shown.
struct NumberPattern {
  QString prefix, suffix;
  bool grouping = false;
  int minInt = 1;
  int minDec = 0;
  int maxDec = 10;
};

// First section of a number format split into literal prefix, digits and literal suffix.
NumberPattern parseNumberFormat(const QString& format) {
  NumberPattern p;
  if (format.isEmpty()) return p;
  QString section;
  QChar quote;
  // Cuts the format at the first semicolon outside quotes. The quote characters stay in the
  // section because the next loop needs them to tell literals from digit characters.
  for (QChar c : format) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      section += c;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) quote = c;
    if (c == QLatin1Char(';')) break;
    section += c;
  }
  // The state only moves forward, so digit characters met after the suffix has begun are plain
  // text. For #,##0.00 "TL" the result is grouping on, minInt 1, minDec and maxDec 2, and the
  // suffix " TL" with its blank.
  int state = 0;  // 0 prefix, 1 digits, 2 suffix
  bool afterPoint = false;
  int zerosInt = 0, zerosDec = 0, hashesDec = 0;
  quote = QChar();
  for (QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote) {
        quote = QChar();
      } else {
        (state == 0 ? p.prefix : p.suffix) += c;
      }
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
      // A quoted literal ends the digit part even when it is empty.
      if (state == 1) state = 2;
      continue;
    }
    const bool digitChar = c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') ||
                           c == QLatin1Char('.');
    if (digitChar && state < 2) {
      state = 1;
      if (c == QLatin1Char('.')) {
        afterPoint = true;
      } else if (c == QLatin1Char(',')) {
        if (!afterPoint) p.grouping = true;
      } else if (c == QLatin1Char('0')) {
        afterPoint ? ++zerosDec : ++zerosInt;
      } else if (afterPoint) {
        ++hashesDec;
      }
      continue;
    }
    if (state == 1) state = 2;
    (state == 0 ? p.prefix : p.suffix) += c;
  }
  // Replaces the defaults even if the format held no zeros: "#" gives minInt 0 and maxDec 0, so
  // the value is rounded to a whole number.
  p.minInt = zerosInt;
  p.minDec = zerosDec;
  p.maxDec = zerosDec + hashesDec;
  return p;
}

// Adds one to the last digit of a digit string, carrying to the left.
QString incrementDigits(QString digits) {
  // "1299" becomes "1300". When the carry runs off the left end the text grows by a digit, "999"
  // to "1000", and an empty text gives "1"; the caller has to allow for the longer result.
  int i = int(digits.size()) - 1;
  while (i >= 0) {
    if (digits[i] == QLatin1Char('9')) {
      digits[i] = QLatin1Char('0');
      --i;
    } else {
      digits[i] = QChar(digits[i].unicode() + 1);
      return digits;
    }
  }
  return QLatin1Char('1') + digits;
}

// Takes one separator, point or comma, and lets digits be missing on both sides, so "" and "-"
// match as well and callers must look at the captures. Grouped text such as "1.234,5" does not
// match.
const QRegularExpression& decimalRe() {
  static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
  return re;
}

}  // namespace

QString oneLine(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return s;
}

QString decimalText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      if (!qIsFinite(d)) return {};
      // Fixed notation with 10 decimals always has a point, so stripping zeros stops there and
      // cannot eat those of the integer part: 100 goes from "100.0000000000" to "100." to "100".
      QString s = QString::number(d, 'f', 10);
      while (s.endsWith(QLatin1Char('0'))) s.chop(1);
      if (s.endsWith(QLatin1Char('.'))) s.chop(1);
      // A tiny negative value rounds to "-0.0000000000" and would otherwise keep its sign.
      if (s == QLatin1String("-0")) s = QStringLiteral("0");
      return s;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      const QString t = v.toString().trimmed();
      const auto m = decimalRe().match(t);
      // At least one digit is required, which keeps a lone "-" or "+" from becoming a number;
      // toBool relies on that to read them as words. "-,5" comes out as "-0.5" and "12,50" as
      // "12.50", trailing zero included.
      if (m.hasMatch() && (!m.captured(2).isEmpty() || !m.captured(3).isEmpty())) {
        QString s = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
        s += m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
        if (!m.captured(3).isEmpty()) s += QLatin1Char('.') + m.captured(3);
        return s;
      }
      bool ok = false;
      const double d = t.toDouble(&ok);  // exponent forms
      // The recursion ends in the Double case, so "1e3" becomes "1000" and an infinite value
      // becomes empty text.
      return ok ? decimalText(QVariant(d)) : QString();
    }
    default:
      return {};
  }
}

QString formatDecimal(const QString& decimal, const QString& numberFormat) {
  const auto m = decimalRe().match(decimal);
  // Text that is no plain decimal is handed back unchanged. Empty text does match and would be
  // shown as a zero, which is why displayText tests for it before calling.
  if (!m.hasMatch()) return decimal;
  const NumberPattern p = parseNumberFormat(numberFormat);
  bool negative = m.captured(1) == QLatin1String("-");
  QString intPart = m.captured(2);
  QString frac = m.captured(3);
  if (frac.size() > p.maxDec) {
    // Only the first dropped digit decides. The sign is held apart, so rounding up the digits
    // moves negative values away from zero too.
    const bool up = frac[p.maxDec] >= QLatin1Char('5');
    frac.truncate(p.maxDec);
    if (up) {
      // Integer and decimal digits are joined so that a carry can cross the point. 9.996 with two
      // decimals: "9" + "99" becomes "1000", and splitting off the last two digits again gives
      // "10" and "00".
      QString all = incrementDigits(intPart + frac);
      intPart = all.left(all.size() - frac.size());
      frac = all.right(frac.size());
    }
  }
  while (frac.size() > p.minDec && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  while (frac.size() < p.minDec) frac += QLatin1Char('0');
  while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
  // A format without a zero before the point, such as "#.##", shows 0.5 as ",5"; the zero stays
  // when no decimals are left to show.
  if (intPart == QLatin1String("0") && p.minInt == 0 && !frac.isEmpty()) intPart.clear();
  while (intPart.size() < p.minInt) intPart.prepend(QLatin1Char('0'));
  if (intPart.isEmpty() && frac.isEmpty()) intPart = QStringLiteral("0");
  bool zero = true;
  for (QChar c : intPart + frac)
    if (c != QLatin1Char('0')) zero = false;
  // The sign is judged after rounding, so -0.004 with two decimals shows "0,00" and not "-0,00".
  if (zero) negative = false;
  if (p.grouping) {
    // Working from the right keeps the positions still to come valid after each insert: "1234567"
    // gets a point at 4, then at 1, giving "1.234.567".
    for (int i = int(intPart.size()) - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char('.'));
  }
  QString out = negative ? QStringLiteral("-") : QString();
  out += p.prefix + intPart;
  if (!frac.isEmpty()) out += QLatin1Char(',') + frac;
  return out + p.suffix;
}

namespace {
// "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]" (and a T for the blank), the form SQLite and the
// drivers give, read without the general parser.
QDateTime isoDateTime(const QString& t) {
  // Reads len digits starting at a position and fails past the end of the text or on a non-digit;
  // out is written only on success.
  auto num = [&](int at, int len, int* out) {
    int v = 0;
    for (int i = at; i < at + len; ++i) {
      if (i >= t.size() || !t[i].isDigit()) return false;
      v = v * 10 + t[i].digitValue();
    }
    *out = v;
    return true;
  };
  int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
  // The length test must come first, since it guards the direct reads of t[4] and t[7]. The test
  // for 16 characters below does the same for t[13].
  if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-') || !num(0, 4, &y) || !num(5, 2, &mo) ||
      !num(8, 2, &d))
    return {};
  if (t.size() > 10) {
    if ((t[10] != QLatin1Char(' ') && t[10] != QLatin1Char('T')) || t.size() < 16 || t[13] != QLatin1Char(':') ||
        !num(11, 2, &h) || !num(14, 2, &mi))
      return {};
    if (t.size() > 16 && (t[16] != QLatin1Char(':') || !num(17, 2, &s))) return {};
    if (t.size() > 19) {
      if (t[19] != QLatin1Char('.') || t.size() > 23 || !num(20, int(t.size()) - 20, &ms)) return {};
      // The fraction is scaled to milliseconds by its number of digits: ".5" is read as 5 and
      // multiplied by ten twice, giving 500.
      for (int i = int(t.size()); i < 23; ++i) ms *= 10;
    }
  }
  const QDate date(y, mo, d);
  const QTime time(h, mi, s, ms);
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time, Qt::UTC);
}
}  // namespace

// Values are wall-clock dates and times as stored; they carry no zone, so they are kept in
// UTC, where no daylight-saving gap can make a stored time invalid.
QDateTime toDateTime(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // Relabels the date and clock time as UTC without converting them, so the hour shown stays
      // the hour stored.
      return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    case QMetaType::QDate:
      return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QTime:
      // A bare time needs a date to fit in a QDateTime. The time texts below use the same day, so
      // times from both sources compare correctly.
      return QDateTime(QDate(1899, 12, 30), v.toTime(), Qt::UTC);
    case QMetaType::QString: {
      const QString t = v.toString().trimmed();
      // The quick reader goes first; the pattern list serves what it refuses, such as dates
      // written with dots.
      const QDateTime iso = isoDateTime(t);
      if (iso.isValid()) return iso;
      static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                            "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
                                            "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy"};
      for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return QDateTime(dt.date(), dt.time(), Qt::UTC);
      }
      const QTime tm = Typed::time(t);
      if (tm.isValid()) return QDateTime(QDate(1899, 12, 30), tm, Qt::UTC);
      const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
      return dt.isValid() ? QDateTime(dt.date(), dt.time(), Qt::UTC) : QDateTime();
    }
    default:
      return {};
  }
}

bool toBool(const QVariant& v, bool* ok) {
  if (ok) *ok = true;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  const QString dec = decimalText(v);
  if (!dec.isEmpty()) {
    // Looks at digits instead of converting: "0.50" is true, while "0" and "-0.00" are false.
    for (QChar c : dec)
      if (c.isDigit() && c != QLatin1Char('0')) return true;
    return false;
  }
  // Upper-casing maps both "i" and dotless "ı" to "I", so "hayir" and "Hayır" each match HAYIR,
  // and the output of boolText can be read back.
  const QString t = v.toString().trimmed().toUpper();
  static const QStringList yes = {QStringLiteral("TRUE"), QStringLiteral("T"), QStringLiteral("E"),
                                  QStringLiteral("EVET"), QStringLiteral("Y"), QStringLiteral("YES"),
                                  QStringLiteral("+"), QStringLiteral("X")};
  static const QStringList no = {QStringLiteral("FALSE"), QStringLiteral("F"), QStringLiteral("H"),
                                 QStringLiteral("HAYIR"), QStringLiteral("N"), QStringLiteral("NO"),
                                 QStringLiteral("-")};
  if (yes.contains(t)) return true;
  // An unknown word returns false just like a real no; only ok tells them apart.
  if (ok) *ok = no.contains(t);
  return false;
}

QString boolText(bool b) { return b ? QStringLiteral("Evet") : QStringLiteral("Hayır"); }

QString qtDateFormat(const QString& format, GridColumnKind kind) {
  if (format.trimmed().isEmpty()) {
    switch (kind) {
      case GridColumnKind::Time: return QStringLiteral("HH:mm");
      case GridColumnKind::DateTime: return QStringLiteral("dd.MM.yyyy HH:mm");
      default: return QStringLiteral("dd.MM.yyyy");
    }
  }
  QString out;
  // Tells minutes from months. Separators and quoted text leave it set, while each date or time
  // letter other than z sets it anew: "dd.mm.yyyy hh:mm" becomes "dd.MM.yyyy HH:mm".
  bool afterHour = false;
  for (int i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      int j = format.indexOf(c, i + 1);
      // An unclosed quote makes the rest of the format literal, and i then lands past the end,
      // which stops the loop.
      if (j < 0) j = int(format.size());
      const QString lit = format.mid(i + 1, j - i - 1);
      if (!lit.isEmpty()) out += QLatin1Char('\'') + QString(lit).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
      i = j + 1;
      continue;
    }
    const QChar lc = c.toLower();
    int n = 1;
    while (i + n < format.size() && format[i + n].toLower() == lc) ++n;
    switch (lc.unicode()) {
      case 'y': out += n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy"); afterHour = false; break;
      case 'd': out += QString(qMin(n, 4), QLatin1Char('d')); afterHour = false; break;
      case 'h': out += n >= 2 ? QStringLiteral("HH") : QStringLiteral("H"); afterHour = true; break;
      case 'n': out += n >= 2 ? QStringLiteral("mm") : QStringLiteral("m"); afterHour = false; break;
      case 'm':
        // Three or more m are a month name even after an hour.
        if (afterHour && n <= 2) {
          out += n >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
        } else {
          out += QString(qMin(n, 4), QLatin1Char('M'));
        }
        afterHour = false;
        break;
      case 's': out += n >= 2 ? QStringLiteral("ss") : QStringLiteral("s"); afterHour = false; break;
      case 'z': out += QStringLiteral("zzz"); break;
      default:
        // Letters with no meaning here are quoted, as Qt could otherwise take them for pattern
        // letters.
        if (c.isLetter()) {
          out += QLatin1Char('\'') + QString(n, c) + QLatin1Char('\'');
        } else {
          out += QString(n, c);
        }
        break;
    }
    i += n;
  }
  return out;
}

QString spreadsheetFormat(GridColumnKind kind, const QString& format, bool useGridFormat) {
  switch (kind) {
    case GridColumnKind::Date:
    case GridColumnKind::Time:
    case GridColumnKind::DateTime: {
      // Dates get a format even when the grid's own is not wanted; numbers are then left with an
      // empty one.
      if (useGridFormat && !format.trimmed().isEmpty()) return format.toLower();
      if (kind == GridColumnKind::Time) return QStringLiteral("hh:mm");
      if (kind == GridColumnKind::DateTime) return QStringLiteral("dd.mm.yyyy hh:mm");
      return QStringLiteral("dd.mm.yyyy");
    }
    case GridColumnKind::Number:
    case GridColumnKind::Money:
      if (!useGridFormat) return {};
      if (!format.trimmed().isEmpty()) return format;
      return kind == GridColumnKind::Money ? QStringLiteral("#,##0.00") : QString();
    default:
      return {};
  }
}

QString displayText(const QVariant& raw, GridColumnKind kind, const QString& format) {
  if (!raw.isValid() || raw.isNull()) return {};
  switch (kind) {
    case GridColumnKind::Number:
    case GridColumnKind::Money: {
      const QString dec = decimalText(raw);
      // A value that cannot be read as its kind is shown as it is, here and in the date and Bool
      // cases, so bad data stays visible in the cell.
      if (dec.isEmpty()) return raw.toString();
      QString f = format;
      if (f.isEmpty() && kind == GridColumnKind::Money) f = QStringLiteral("#,##0.00");
      return formatDecimal(dec, f);
    }
    case GridColumnKind::Date:
    case GridColumnKind::Time:
    case GridColumnKind::DateTime: {
      const QDateTime dt = toDateTime(raw);
      if (!dt.isValid()) return raw.toString();
      return dt.toString(qtDateFormat(format, kind));
    }
    case GridColumnKind::Bool: {
      bool ok = false;
      const bool b = toBool(raw, &ok);
      return ok ? boolText(b) : raw.toString();
    }
    case GridColumnKind::Text:
    case GridColumnKind::Lookup:
      return raw.toString();
  }
  return raw.toString();
}

QVariant parseInput(const QString& text, GridColumnKind kind, bool* ok, bool exactMoney) {
  const QString t = text.trimmed();
  bool good = true;
  QVariant out;
  switch (kind) {
    case GridColumnKind::Number:
    case GridColumnKind::Money: {
      // Typed the Turkish way ("1.000" a thousand, "12.34" no number); money with at most
      // the currency's two decimals.
      const std::optional<QString> n = Typed::number(t);
      const qsizetype point = n ? n->indexOf(QLatin1Char('.')) : -1;
      // Counts the characters after the point: "12.345" has its point at 2 and size 6, so 6 - 2 -
      // 1 = 3 decimals, too many for money.
      if (!n || (kind == GridColumnKind::Money && point >= 0 && n->size() - point - 1 > 2)) {
        good = false;
        break;
      }
      if (kind == GridColumnKind::Money && exactMoney) {
        out = *n;
      } else if (point < 0) {
        // Whole numbers stay 64-bit integers; one too large for that sets good to false and is
        // tried again as a double.
        out = n->toLongLong(&good);
        if (!good) out = n->toDouble(&good);
      } else {
        out = n->toDouble(&good);
      }
      break;
    }
    case GridColumnKind::Date: {
      const QDate d = Typed::date(t);
      good = d.isValid();
      out = d;
      break;
    }
    case GridColumnKind::Time: {
      const QTime tm = Typed::time(t);
      good = tm.isValid();
      out = tm;
      break;
    }
    case GridColumnKind::DateTime: {
      const QDateTime dt = Typed::dateTime(t);
      good = dt.isValid();
      out = dt;
      break;
    }
    case GridColumnKind::Bool:
      out = toBool(QVariant(t), &good);
      break;
    case GridColumnKind::Text:
    case GridColumnKind::Lookup:
      // Text keeps the blanks around it; the other kinds read the trimmed copy.
      out = text;
      break;
  }
  if (ok) *ok = good;
  return good ? out : QVariant();
}

}  // namespace GridFormat
