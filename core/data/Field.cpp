/*
 * Turns the loosely typed values of dataset rows into typed ones and back, for fields read by
 * code, shown on screen or typed in by a person. A TField holds no value of its own: reads fetch a
 * variant from the owning dataset by index and pass it through the static To... converters, and
 * writes go back to the dataset. Most of those readers are lenient and give zero, false or an
 * invalid date for what they cannot read, while Coerce can be strict and raise. Stored dates have
 * a fixed text form with its own fast reader and writer, used by the general date parser as well.
 */
#include "core/data/Field.h"

#include <cstdio>

#include <QByteArray>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <limits>

#include "core/data/DDSet.h"
#include "core/data/StoredDate.h"
#include "platform/decimal/Para.h"
#include "platform/ui/Errors.h"
#include "platform/value/NumberValue.h"

namespace {

const char* const kTypeNames[] = {
    "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat", "ftCurrency",
    "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc", "ftBlob", "ftMemo",
    "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor", "ftFixedChar",
    "ftWideString", "ftLargeint", "ftADT", "ftArray", "ftReference", "ftDataSet", "ftOraBlob", "ftOraClob",
    "ftVariant", "ftInterface", "ftIDispatch", "ftGuid", "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar",
    "ftWideMemo", "ftOraTimeStamp", "ftOraInterval", "ftLongWord", "ftShortint", "ftByte", "ftExtended",
    "ftConnection", "ftParams", "ftStream", "ftTimeStampOffset", "ftObject", "ftSingle"};
// The table is indexed by the enum value, so its order must follow TFieldType. This check catches
// a missing or extra name when the enum ends with ftSingle, but not two names that are swapped.
static_assert(sizeof(kTypeNames) / sizeof(kTypeNames[0]) == ftSingle + 1);

// Delphi's day zero: a date-time given as a number counts days from it.
const QDate kDayZero(1899, 12, 30);

bool isFloatMeta(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

// A number text in C form; a decimal comma (typed by a person) is accepted as well.
bool parseNumber(const QString& s, double* out) {
  // The output is written only on success, so callers may pass an uninitialised double and read it
  // only when the result is true.
  const QString t = s.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  double d = t.toDouble(&ok);
  // A single comma counts as the decimal sign only when there is no dot: "12,5" gives 12.5 and
  // "1,234" gives 1.234. Text with both signs, such as "1.234,56", is refused here.
  if (!ok && t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.'))) {
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    d = c.toDouble(&ok);
  }
  if (ok && !std::isfinite(d)) ok = false;
  if (ok) *out = d;
  return ok;
}

// The whole trimmed text has to be an integer: "12" passes, "12.0" does not. Callers then fall
// back to parseNumber.
bool parseInteger(const QString& s, qint64* out) {
  bool ok = false;
  const qint64 v = s.trimmed().toLongLong(&ok);
  if (ok) *out = v;
  return ok;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The limits come first because
// llround has no defined result for a value outside the 64-bit range; from 9.2e18 upwards the
// result is pinned to the largest integer.
qint64 roundToInt64(double d) {
  if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
  if (d <= -9.2e18) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(std::llround(d));
}

// floor keeps the fraction at zero or above, so it is always a time counted forward from midnight:
// 2.5 becomes 1900-01-01 12:00. For negative numbers -1.25 splits into day -2 and 0.75, that is
// 18:00, and ToFloat turns that back into -1.25.
QDateTime fromDayNumber(double d) {
  const double days = std::floor(d);
  const qint64 ms = std::llround((d - days) * 86400000.0);
  return QDateTime(kDayZero.addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(ms);
}

// The form every date is stored in on SQLite ("yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd"), read
// by hand: a list of a million rows reads as many dates.
bool parseStoredParts(QStringView s, QDate* day, QTime* timeOfDay) {
  // The length test must stay first: the fixed positions read below exist only in texts of 10 or
  // 19 characters.
  const qsizetype n = s.size();
  if (n != 10 && n != 19) return false;
  // Accepts plain ASCII digits and nothing else, so a sign or a blank inside a fixed position
  // refuses the text instead of being skipped.
  auto digits = [s](qsizetype at, qsizetype count, int* out) {
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
      const char16_t c = s[i].unicode();
      if (c < u'0' || c > u'9') return false;
      v = v * 10 + (c - u'0');
    }
    *out = v;
    return true;
  };
  // The time parts start at zero, so a text with only a date yields midnight.
  int y, mo, d, h = 0, mi = 0, se = 0;
  if (s[4] != u'-' || s[7] != u'-' || !digits(0, 4, &y) || !digits(5, 2, &mo) || !digits(8, 2, &d)) return false;
  if (n == 19 && (s[10] != u' ' || s[13] != u':' || s[16] != u':' || !digits(11, 2, &h) || !digits(14, 2, &mi) ||
                  !digits(17, 2, &se)))
    return false;
  // The digits alone do not make a date: "2026-02-30" or an hour of 25 gets this far and is
  // refused by the validity test. The outputs are assigned after that test, so a failed call
  // leaves them untouched.
  const QDate date(y, mo, d);
  const QTime time(h, mi, se);
  if (!date.isValid() || !time.isValid()) return false;
  *day = date;
  *timeOfDay = time;
  return true;
}

QDateTime parseStoredForm(QStringView s) {
  QDate date;
  QTime time;
  if (!parseStoredParts(s, &date, &time)) return {};
  return QDateTime(date, time);
}

// Tries the cheap fixed form first, then the listed formats, then ISO, then a bare time. An
// invalid QDateTime means nothing matched, so callers must test isValid.
QDateTime parseDateTime(const QString& text) {
  if (const QDateTime fast = parseStoredForm(text); fast.isValid()) return fast;
  const QString s = text.trimmed();
  if (s.isEmpty()) return {};
  // A format has to match the whole text. With dots the day comes first: "05.03.2026" is the 5th
  // of March, and "5.3.2026" is caught by the last entry.
  static const char* const withDate[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd",          "yyyy-MM-dd HH:mm:ss.zzz",
                                         "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",    "yyyy-MM-ddTHH:mm:ss.zzz",
                                         "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm",    "dd.MM.yyyy",
                                         "d.M.yyyy"};
  for (const char* f : withDate) {
    const QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  QString iso = s;
  // The ISO reader gets its "T" separator here, which lets forms outside the list through, such as
  // "2026-03-05 10:20:30+03:00".
  if (iso.size() > 10 && iso[10] == QLatin1Char(' ')) iso[10] = QLatin1Char('T');
  QDateTime dt = QDateTime::fromString(iso, Qt::ISODateWithMs);
  if (dt.isValid()) return dt;
  static const char* const timeOnly[] = {"HH:mm:ss", "HH:mm", "HH:mm:ss.zzz"};
  for (const char* f : timeOnly) {
    const QTime t = QTime::fromString(s, QLatin1String(f));
    // A time without a date is placed on day zero, as ToDateTime does for a QTime, so both compare
    // equal.
    if (t.isValid()) return QDateTime(kDayZero, t);
  }
  return {};
}

QString storedDateText(const QDateTime& dt) { return StoredDate::Text(dt); }

// A date as every list shows it ("dd.MM.yyyy", with " HH:mm:ss" when the time is not
// midnight), the digits written straight: an export of a million rows writes as many.
// Years of other widths keep the formatter's own form.
QString displayDateText(const QDate& d, const QTime* t) {
  // A null time pointer asks for the date alone. The year range guarantees four digits below,
  // which keeps the longest text at 19 characters, well within the buffer.
  if (!d.isValid() || d.year() < 1 || d.year() > 9999) {
    if (!t) return d.toString(QStringLiteral("dd.MM.yyyy"));
    return QDateTime(d, *t).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  }
  char buf[24];
  const int n = t ? std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", d.day(), d.month(), d.year(),
                                  t->hour(), t->minute(), t->second())
                  : std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day(), d.month(), d.year());
  return QString::fromLatin1(buf, n);
}

// Reached from Coerce in strict mode only. CoerceTyped catches the error and replaces it with a
// message that names the field.
[[noreturn]] void conversionError(const QString& text, const char* what) {
  throw EError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

}  // namespace

QString FieldTypeName(TFieldType t) {
  // A value outside the enum would read past the end of the name table.
  if (t < ftUnknown || t > ftSingle) return QStringLiteral("ftUnknown");
  return QLatin1String(kTypeNames[t]);
}

// A GUID counts as a string, so Coerce turns a QUuid into the braced upper-case text that ToText
// writes.
bool IsStringFieldType(TFieldType t) {
  return t == ftString || t == ftWideString || t == ftFixedChar || t == ftFixedWideChar || t == ftGuid;
}
bool IsMemoFieldType(TFieldType t) { return t == ftMemo || t == ftWideMemo || t == ftFmtMemo; }
// Memos are blobs too. Code that treats text and bytes differently must therefore ask
// IsMemoFieldType first, as MetaTypeFromFieldType and Coerce do.
bool IsBlobFieldType(TFieldType t) {
  return IsMemoFieldType(t) || t == ftBlob || t == ftGraphic || t == ftParadoxOle || t == ftDBaseOle ||
         t == ftTypedBinary || t == ftOraBlob || t == ftOraClob;
}
bool IsIntegerFieldType(TFieldType t) {
  return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint || t == ftShortint ||
         t == ftByte || t == ftLongWord;
}
bool IsFloatFieldType(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftExtended || t == ftSingle; }
bool IsBcdFieldType(TFieldType t) { return t == ftBCD || t == ftFMTBcd; }
bool IsNumericFieldType(TFieldType t) {
  return IsIntegerFieldType(t) || IsFloatFieldType(t) || IsBcdFieldType(t) || t == ftBoolean;
}
bool IsDateTimeFieldType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp; }

TFieldType FieldTypeFromMetaType(QMetaType t) {
  switch (t.id()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::SChar: case QMetaType::UChar:
      return ftSmallint;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
      return ftInteger;
    case QMetaType::LongLong: case QMetaType::ULongLong: return ftLargeint;
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::Double: case QMetaType::Float: return ftFloat;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    case QMetaType::QUuid: return ftGuid;
    case QMetaType::QString: case QMetaType::QChar: return ftWideString;
    // Coerce passes values for ftUnknown through unchanged, so an unlisted type loses nothing.
    default: return ftUnknown;
  }
}

// Not the inverse of FieldTypeFromMetaType: ftDate gives QDateTime, which would map back to
// ftDateTime.
QMetaType MetaTypeFromFieldType(TFieldType t) {
  if (t == ftBoolean) return QMetaType::fromType<bool>();
  if (IsIntegerFieldType(t)) return t == ftLargeint ? QMetaType::fromType<qlonglong>() : QMetaType::fromType<int>();
  if (IsFloatFieldType(t)) return QMetaType::fromType<double>();
  if (IsDateTimeFieldType(t)) return QMetaType::fromType<QDateTime>();
  if (IsMemoFieldType(t)) return QMetaType::fromType<QString>();
  if (IsBlobFieldType(t) || t == ftBytes || t == ftVarBytes) return QMetaType::fromType<QByteArray>();
  // An invalid meta type stands for a column that may hold values of differing types.
  if (t == ftUnknown || t == ftVariant) return QMetaType();
  return QMetaType::fromType<QString>();  // strings, GUIDs and exact decimals (kept as text)
}

TField::TField(TDDSet* owner, int index, QString name, QMetaType type)
    : owner_(owner), index_(index), name_(std::move(name)), type_(type), fieldType_(FieldTypeFromMetaType(type)) {}

// Keeps the declared field type beside the derived meta type, because the finer distinction, such
// as ftDate against ftDateTime, cannot be recovered from the latter.
TField::TField(TDDSet* owner, int index, QString name, TFieldType type, int size)
    : Size(size), owner_(owner), index_(index), name_(std::move(name)), type_(MetaTypeFromFieldType(type)),
      fieldType_(type) {}

// A field cut off from its dataset reads as null, while SetValue raises in the same state: a lost
// write must not go unnoticed.
QVariant TField::Value() const { return index_ < 0 || !owner_ ? QVariant() : owner_->value(index_); }
QVariant TField::OldValue() const { return index_ < 0 || !owner_ ? QVariant() : owner_->oldValue(index_); }
bool TField::IsNull() const { return VariantIsNull(Value()); }

QString TField::AsString() const {
  const QVariant v = Value();
  // The column type decides here, not the type of the value: a boolean column whose row holds 1 or
  // "T" still reads as "True".
  if (fieldType_ == ftBoolean && !VariantIsNull(v))
    return ToBoolean(v) ? QStringLiteral("True") : QStringLiteral("False");
  return ToText(v);
}
// Null and unreadable text arrive as 0 from ToLargeInt and pass. A number such as 3000000000
// raises.
int TField::AsInteger() const {
  const qint64 v = ToLargeInt(Value());
  // A wrapped or zeroed key would pass for another row's; AsLargeInt reads such values.
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
    throw EError(QStringLiteral("Field '%1': %2 is out of the integer range").arg(name_).arg(v));
  return static_cast<int>(v);
}
qint64 TField::AsLargeInt() const { return ToLargeInt(Value()); }
double TField::AsFloat() const { return ToFloat(Value()); }
bool TField::AsBoolean() const { return ToBoolean(Value()); }
QDateTime TField::AsDateTime() const { return ToDateTime(Value()); }
Para TField::AsPara() const {
  try {
    return ToPara(Value());
  } catch (const EError& e) {
    // ToPara is static and knows no field, so the name is added to its message here.
    throw EError(QStringLiteral("Field '%1': %2").arg(name_, e.message()));
  }
}
void TField::SetAsPara(const Para& p) { SetValue(p.toVariant()); }

// Stricter than the other readers: null gives an empty Para, but text that is no amount raises
// instead of counting as zero.
Para TField::ToPara(const QVariant& v) {
  if (VariantIsNull(v)) return Para();
  if (auto p = Para::fromVariant(v)) return *p;
  throw EError(QStringLiteral("'%1' is not a valid amount").arg(ToText(v)));
}

QString TField::DisplayText() const { return DisplayTextOf(Value()); }

QString TField::DisplayTextOf(const QVariant& v) const {
  if (fieldType_ == ftBoolean && !VariantIsNull(v))
    return ToBoolean(v) ? QStringLiteral("True") : QStringLiteral("False");
  // Rows may hold dates as stored text, so the value is parsed first: "2026-03-05 00:00:00" is
  // shown as "05.03.2026".
  if (IsDateTimeFieldType(fieldType_) && !VariantIsNull(v)) return ToDisplayText(ToDateTime(v));
  return ToDisplayText(v);
}

void TField::SetValue(const QVariant& v) {
  if (index_ < 0 || !owner_)
    throw EError(QStringLiteral("Field '%1' no longer belongs to an open dataset").arg(name_));
  // The value is handed on as it came; no conversion to the field type takes place here.
  owner_->setValue(index_, v);
}

QString TField::NameKey(const QString& name) {
  // Most names are upper-case ASCII already (every FieldByName asks): the name itself.
  bool plain = !name.isEmpty();
  // The shortcut may accept only names that the slow path would leave unchanged; otherwise one
  // column could get two keys. An empty name takes the slow path and stays empty.
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    if (!((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_')) {
      plain = false;
      break;
    }
  }
  if (plain) return name;
  QString k = name.trimmed().toUpper();
  k.replace(QChar(0x0130), QLatin1Char('I'));
  return k;
}

// Writes equal decimals as equal text, so they can be compared as strings: "+007.50" becomes "7.5"
// and "-0.00" becomes "0". On false the output is left alone.
bool TField::CanonicalDecimal(const QVariant& v, QString* out) {
  QString s;
  if (Para::isPara(v)) {
    *out = v.value<Para>().toSql();
    return true;
  }
  switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
      *out = QString::number(v.toLongLong());
      return true;
    case QMetaType::Double: case QMetaType::Float:
      // Fixed notation avoids an exponent, which the pattern below would refuse, and ten places
      // hide binary noise: 0.1 + 0.2 ends up as "0.3".
      s = QString::number(v.toDouble(), 'f', 10);
      break;
    case QMetaType::Bool:
      *out = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
      return true;
    default:
      s = v.toString().trimmed();
      if (s.count(QLatin1Char(',')) == 1 && !s.contains(QLatin1Char('.'))) s.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
  const auto m = re.match(s);
  // Both digit groups are optional in the pattern, so that ".5" and "5." pass; this test refuses
  // what has no digit at all, such as "-" or ".".
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
  QString ip = m.captured(2), fp = m.captured(3);
  while (ip.size() > 1 && ip[0] == QLatin1Char('0')) ip.remove(0, 1);
  if (ip.isEmpty()) ip = QStringLiteral("0");
  while (!fp.isEmpty() && fp.back() == QLatin1Char('0')) fp.chop(1);
  QString r = ip;
  if (!fp.isEmpty()) r += QLatin1Char('.') + fp;
  // Zero carries no sign, or "-0" and "0" would count as different values.
  if (m.captured(1) == QLatin1String("-") && r != QLatin1String("0")) r.prepend(QLatin1Char('-'));
  *out = r;
  return true;
}

QString TField::ToText(const QVariant& v) {
  if (VariantIsNull(v)) return {};
  if (Para::isPara(v)) return v.value<Para>().toSql();
  switch (v.metaType().id()) {
    // Dates come out in the form people read, not the stored one; text meant for the database is
    // written by StoredDate::Text. A time of exactly midnight is dropped, so such a value looks
    // the same as a plain date.
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (!dt.isValid()) return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
      const QTime t = dt.time();
      return displayDateText(dt.date(), t == QTime(0, 0) ? nullptr : &t);
    }
    case QMetaType::QDate: return displayDateText(v.toDate(), nullptr);
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    case QMetaType::QUuid: return v.toUuid().toString(QUuid::WithBraces).toUpper();
    default: return v.toString();
  }
}

// Lets a list take a stored date apart without building a QDateTime. Anything but a QString in the
// exact stored form returns false and leaves both outputs unset.
bool StoredDate::Parts(const QVariant& v, QDate* day, QTime* time) {
  return v.typeId() == QMetaType::QString && parseStoredParts(v.toString(), day, time);
}

QString StoredDate::Text(const QDateTime& dt) {
  // Every audit stamp passes here: the digits written straight rather than through the
  // format parser. Years of other widths keep the formatter's own form. The text of the
  // last moment is kept: the rows posted within one second share their stamp (a local
  // time's date asks the zone rules). Only local and UTC times, whose text equal moments share.
  thread_local QDateTime keptAt;
  thread_local QString keptText;
  const Qt::TimeSpec spec = dt.timeSpec();
  const bool keepable = (spec == Qt::LocalTime || spec == Qt::UTC) && dt.isValid();
  // Equality of QDateTime compares moments, and one moment has different text in UTC and in local
  // time, so the time spec has to match too. Each thread keeps its own pair, which is why no lock
  // is needed.
  if (keepable && !keptText.isNull() && keptAt.timeSpec() == spec && keptAt == dt) return keptText;
  const QDate d = dt.date();
  if (!dt.isValid() || d.year() < 0 || d.year() > 9999) return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const QTime t = dt.time();
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                t.second());
  // The year range above makes the text exactly 19 characters long, the length and layout that
  // parseStoredParts expects when it is read back.
  QString text = QString::fromLatin1(buf, 19);
  if (keepable) {
    keptAt = dt;
    keptText = text;
  }
  return text;
}

QString StoredDate::DayText(const QDate& day) { return displayDateText(day, nullptr); }

// Follows the same midnight rule as ToText, so a list fed from Parts shows the same text as one
// that goes through a variant.
QString StoredDate::DateTimeText(const QDate& day, const QTime& time) {
  return displayDateText(day, time == QTime(0, 0) ? nullptr : &time);
}

QString TField::ToDisplayText(const QVariant& v) {
  // Money on screen with the Turkish comma; everywhere else (SQL, logs, AsString) with '.'.
  if (Para::isPara(v)) return v.value<Para>().format(-1, false);
  return ToText(v);
}

// Never raises for unreadable text: null, blank and words all give 0. Code that must tell these
// from a real zero has to check the value first.
qint64 TField::ToLargeInt(const QVariant& v) {
  if (VariantIsNull(v)) return 0;
  if (Para::isPara(v)) return v.value<Para>().toUnits();
  const int id = v.metaType().id();
  if (IsIntegerType(id)) return v.toLongLong();
  if (id == QMetaType::Bool) return v.toBool() ? 1 : 0;
  if (isFloatMeta(id)) return roundToInt64(v.toDouble());
  if (id == QMetaType::QString || id == QMetaType::QByteArray) {
    const QString s = v.toString();
    qint64 i;
    // The integer reading goes first because a double is exact only up to 2^53: "9007199254740993"
    // would come back ending in 992. Text such as "12,5" falls through to the number reading and
    // gives 13.
    if (parseInteger(s, &i)) return i;
    double d;
    if (parseNumber(s, &d)) return roundToInt64(d);
    return 0;
  }
  bool ok = false;
  const qint64 i = v.toLongLong(&ok);
  return ok ? i : 0;
}

double TField::ToFloat(const QVariant& v) {
  if (VariantIsNull(v)) return 0;
  if (Para::isPara(v)) return v.value<Para>().toDouble();
  const int id = v.metaType().id();
  if (IsIntegerType(id) || isFloatMeta(id)) return v.toDouble();
  if (id == QMetaType::Bool) return v.toBool() ? 1 : 0;
  if (id == QMetaType::QDateTime || id == QMetaType::QDate) {
    const QDateTime dt = ToDateTime(v);
    // The counterpart of fromDayNumber: whole days since day zero plus the part of the day gone
    // by, so 1900-01-01 12:00 gives 2.5.
    return kDayZero.daysTo(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
  }
  double d;
  if (parseNumber(v.toString(), &d)) return d;
  return 0;
}

bool TField::ToBoolean(const QVariant& v) {
  if (VariantIsNull(v)) return false;
  if (Para::isPara(v)) return !v.value<Para>().isZero();
  const int id = v.metaType().id();
  if (id == QMetaType::Bool) return v.toBool();
  if (IsIntegerType(id)) return v.toLongLong() != 0;
  if (isFloatMeta(id)) return v.toDouble() != 0;
  // Accepts English and Turkish words for yes in either case; other text is true only if it is a
  // number other than zero. False therefore covers both a clear no and unreadable text, which
  // Coerce has to tell apart itself.
  const QString s = v.toString().trimmed().toUpper();
  if (s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("Y") ||
      s == QLatin1String("YES") || s == QLatin1String("E") || s == QLatin1String("EVET"))
    return true;
  double d;
  return parseNumber(s, &d) && d != 0;
}

QDateTime TField::ToDateTime(const QVariant& v) {
  if (VariantIsNull(v)) return {};
  switch (v.metaType().id()) {
    case QMetaType::QDateTime: return v.toDateTime();
    // startOfDay gives the first moment that exists on that date, since a clock change can skip
    // midnight.
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QTime: return QDateTime(kDayZero, v.toTime());
    case QMetaType::QString: case QMetaType::QByteArray: return parseDateTime(v.toString());
    default: break;
  }
  if (IsIntegerType(v.metaType().id()) || isFloatMeta(v.metaType().id())) return fromDayNumber(v.toDouble());
  return {};
}

QVariant TField::CoerceTyped(const QVariant& v) const {
  const TFieldType t = FieldType();
  try {
    // Strict, so that text a person typed wrongly raises instead of landing in the row as it is.
    return Coerce(t, v, true);
  } catch (const EError&) {
    const char* what = IsIntegerFieldType(t)                        ? "bir tam sayı giriniz"
                       : IsFloatFieldType(t) || IsBcdFieldType(t)   ? "bir sayı giriniz (örneğin 1.234,56)"
                       : t == ftBoolean                             ? "Evet için 1, Hayır için 0 giriniz"
                       : IsDateTimeFieldType(t)                     ? "bir tarih giriniz (örneğin 05.03.2026)"
                                                                    : "alanın alabileceği bir değer giriniz";
    // All three texts go into one arg call, which replaces the markers in a single pass. With
    // chained calls a typed value containing "%2" would itself be filled in.
    throw EError(QString::fromUtf8("'%1' değeri \"%2\" alanına yazılamaz: %3.")
                     .arg(ToText(v), DisplayName(), QString::fromUtf8(what)));
  }
}

// Null stays null for every type, and blank text becomes null for numbers, booleans and dates.
// When text cannot be read, strict raises and the lenient mode returns the value unchanged, so the
// caller still has the original.
QVariant TField::Coerce(TFieldType t, const QVariant& vIn, bool strict) {
  if (VariantIsNull(vIn)) return {};
  if (Para::isPara(vIn)) {
    if (IsBcdFieldType(t) || t == ftVariant || t == ftUnknown) return vIn;
    const Para p = vIn.value<Para>();
    // Other kinds take an amount as the number or the text it is.
    if (IsStringFieldType(t) || IsMemoFieldType(t)) return p.toSql();
    if (IsIntegerFieldType(t)) return QVariant(qlonglong(p.toUnits()));
    // The amount continues as a double, which takes the ordinary branches below; the recursion
    // therefore ends after one step.
    return Coerce(t, QVariant(p.toDouble()), strict);
  }
  const QVariant& v = vIn;
  const int id = v.metaType().id();
  const bool isText = id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray;
  if (IsStringFieldType(t) || IsMemoFieldType(t)) {
    // Dates and booleans must not reach ToText here: it would write "05.03.2026" and "True", where
    // a text column gets "2026-03-05 00:00:00", which also sorts by date, and "1".
    switch (id) {
      case QMetaType::QDateTime: return storedDateText(v.toDateTime());
      case QMetaType::QDate: return storedDateText(v.toDate().startOfDay());
      case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
      case QMetaType::Bool: return QString(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
      case QMetaType::QString: return v;
      default: return ToText(v);
    }
  }
  if (IsIntegerFieldType(t)) {
    if (IsIntegerType(id)) return QVariant(v.toLongLong());
    if (id == QMetaType::Bool) return QVariant(qlonglong(v.toBool() ? 1 : 0));
    if (isFloatMeta(id)) return QVariant(qlonglong(roundToInt64(v.toDouble())));
    if (isText) {
      const QString s = v.toString();
      qint64 i;
      double d;
      if (parseInteger(s, &i)) return QVariant(qlonglong(i));
      if (s.trimmed().isEmpty()) return {};
      if (parseNumber(s, &d)) return QVariant(qlonglong(roundToInt64(d)));
      if (strict) conversionError(s, "integer value");
    }
    return v;
  }
  if (IsFloatFieldType(t)) {
    if (IsIntegerType(id) || isFloatMeta(id)) return QVariant(v.toDouble());
    if (id == QMetaType::Bool) return QVariant(v.toBool() ? 1.0 : 0.0);
    if (isText) {
      const QString s = v.toString();
      double d;
      if (parseNumber(s, &d)) return QVariant(d);
      if (s.trimmed().isEmpty()) return {};
      if (strict) conversionError(s, "floating point value");
    }
    return v;
  }
  if (IsBcdFieldType(t)) {
    // Money: exact, whatever form it came in ("1.234,56", "1234.56", 12, a double).
    if (isText && v.toString().trimmed().isEmpty()) return {};
    // Amounts are kept as a Para's own variant and never pass through the float branch, which
    // would round them to binary.
    if (auto p = Para::fromVariant(v)) return p->toVariant();
    if (strict) conversionError(v.toString(), "BCD value");
    return v;
  }
  if (t == ftBoolean) {
    if (id == QMetaType::Bool) return v;
    if (IsIntegerType(id) || isFloatMeta(id)) return QVariant(v.toDouble() != 0);
    const QString s = v.toString().trimmed().toUpper();
    if (s.isEmpty()) return {};
    static const QStringList no = {QStringLiteral("0"), QStringLiteral("FALSE"), QStringLiteral("F"),
                                   QStringLiteral("N"), QStringLiteral("NO"),    QStringLiteral("H"),
                                   QStringLiteral("HAYIR")};
    // The words for no are matched explicitly because ToBoolean answers false for unknown text as
    // well. "hayır" becomes false and "evet" true, while "maybe" matches neither and raises in
    // strict mode.
    if (no.contains(s)) return QVariant(false);
    if (ToBoolean(v)) return QVariant(true);
    if (strict) conversionError(v.toString(), "boolean value");
    return v;
  }
  if (IsDateTimeFieldType(t)) {
    const QDateTime dt = ToDateTime(v);
    if (dt.isValid()) {
      // The unused half is normalised so that equal dates or equal times compare equal:
      // "05.03.2026 14:30" becomes midnight of that day for ftDate and 14:30 on day zero for
      // ftTime.
      if (t == ftDate) return QVariant(dt.date().startOfDay());
      if (t == ftTime) return QVariant(QDateTime(kDayZero, dt.time()));
      return QVariant(dt);
    }
    if (isText && v.toString().trimmed().isEmpty()) return {};
    if (strict) conversionError(v.toString(), "date and time");
    return v;
  }
  if (IsBlobFieldType(t) || t == ftBytes || t == ftVarBytes) {
    if (id == QMetaType::QByteArray) return v;
    // The same encoding that ToText uses to read bytes, so text put into a blob comes back
    // unchanged. Memo types were handled above and stay text.
    if (id == QMetaType::QString) return QVariant(v.toString().toUtf8());
    return v;
  }
  return v;
}
