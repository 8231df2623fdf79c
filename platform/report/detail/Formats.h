#pragma once
// The display formats report designs use, with the behaviour of the system's formatting
// routines: Format ("%2.2n", "%2.0f", "%d", "%s"), FormatFloat ("#,##0.00", "0.##",
// sections "pos;neg;zero") and FormatDateTime ("dd.mm.yyyy", "HH:MM" = hours and minutes,
// "hh:nn:ss"). Numbers are formatted from their exact decimal value, rounded half away
// from zero.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/report/Object.h"
#include "platform/report/Values.h"

namespace rpt {

struct NumberSeparators {
  QChar decimal = QLatin1Char(',');
  QString thousand = QStringLiteral(".");
};

QString formatFloat(const QString& pattern, const QVariant& value, const NumberSeparators& sep = {});
// Raises FormatError for a pattern that does not fit its arguments.
QString formatText(const QString& pattern, const QVariantList& args, const NumberSeparators& sep = {});
QString formatDateTime(const QString& pattern, const QDateTime& dt);

// A display format applied to one value; values the format does not fit print unformatted.
QString applyDisplayFormat(const DisplayFormat& f, const QVariant& value, const TextSettings& s);

class FormatError : public std::exception {
 public:
  explicit FormatError(QString m) : msg_(std::move(m)) {}
  const QString& message() const { return msg_; }
  const char* what() const noexcept override { return "format error"; }

 private:
  QString msg_;
};

}  // namespace rpt
