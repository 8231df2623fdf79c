#include "platform/text/Typed.h"

#include <QRegularExpression>

#include "platform/os/Clock.h"

namespace Typed {

int fullYear(int twoDigits, const QDate& today) {
  const int now = (today.isValid() ? today : Clock::today()).year();
  const int from = now - 50;
  int year = from - from % 100 + twoDigits;
  if (year < from) year += 100;
  return year;
}

namespace {

int yearOf(const QString& digits, const QDate& today) {
  const int y = digits.toInt();
  return digits.size() == 2 ? fullYear(y, today) : y;
}

}  // namespace

QDate date(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  const QDate today = Clock::today();
  static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
  if (const auto m = iso.match(t); m.hasMatch())
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})([./])(\\d{1,2})(?:\\2(\\d{2}|\\d{4}))?$"));
  if (const auto m = dayFirst.match(t); m.hasMatch()) {
    const int year = m.captured(4).isEmpty() ? today.year() : yearOf(m.captured(4), today);
    return QDate(year, m.captured(3).toInt(), m.captured(1).toInt());
  }
  static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
  if (const auto m = digits.match(t); m.hasMatch())
    return QDate(yearOf(m.captured(3), today), m.captured(2).toInt(), m.captured(1).toInt());
  return {};
}

QTime time(const QString& text) {
  const QString t = text.trimmed();
  static const QRegularExpression parted(
      QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?$"));
  static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})$"));
  QRegularExpressionMatch m = parted.match(t);
  if (!m.hasMatch()) m = packed.match(t);
  if (!m.hasMatch()) return {};
  QString ms = m.captured(4);
  while (!ms.isEmpty() && ms.size() < 3) ms += QLatin1Char('0');
  return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms.toInt());
}

QDateTime dateTime(const QString& text) {
  const QString t = text.trimmed();
  qsizetype cut = t.indexOf(QLatin1Char(' '));
  // The stored form's "T" between the date and the time.
  if (cut < 0 && t.size() > 10 && t.at(10) == QLatin1Char('T') && t.at(4) == QLatin1Char('-')) cut = 10;
  const QDate d = date(cut < 0 ? t : t.left(cut));
  if (!d.isValid()) return {};
  if (cut < 0) return QDateTime(d, QTime(0, 0));
  const QTime tm = time(t.mid(cut + 1));
  return tm.isValid() ? QDateTime(d, tm) : QDateTime();
}

std::optional<QString> number(const QString& text) {
  QString s = text;
  s.remove(QRegularExpression(QStringLiteral("\\s")));
  static const QRegularExpression turkish(QStringLiteral("^([+-]?)(\\d+|\\d{1,3}(?:\\.\\d{3})+)?(?:,(\\d+))?$"));
  const auto m = turkish.match(s);
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
  QString whole = m.captured(2);
  whole.remove(QLatin1Char('.'));
  while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
  if (whole.isEmpty()) whole = QStringLiteral("0");
  const QString frac = m.captured(3);
  const bool zero = QString(whole + frac).count(QLatin1Char('0')) == whole.size() + frac.size();
  QString out = m.captured(1) == QLatin1String("-") && !zero ? QStringLiteral("-") : QString();
  out += whole;
  if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
  return out;
}

}  // namespace Typed
