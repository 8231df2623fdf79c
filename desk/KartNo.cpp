/*
 * Brings typed card numbers to one decimal form, so that texts differing only in outer blanks or
 * leading zeros become equal.
 */
#include "desk/KartNo.h"

#include "core/msg/Messages.h"

std::optional<QString> KartNoOku(const QString& typed) {
  const QString t = typed.trimmed();
  if (t.isEmpty()) return std::nullopt;
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  // The last character is kept even if it is a zero, so "000" gives "0" and not an empty text.
  qsizetype first = 0;
  while (first < t.size() - 1 && t[first] == QLatin1Char('0')) ++first;
  const QString digits = t.mid(first);
  // Counted after the leading zeros are gone. Any 18 digits fit a qint64, so the conversion below
  // cannot overflow.
  if (digits.size() > 18) return std::nullopt;
  return QString::number(digits.toLongLong());
}

QString KartNoHataMetni(const QString& typed) {
  return QString::fromUtf8("\"%1\" geçerli bir kart numarası değil: kart numarası en çok 18 haneli, "
                           "işaretsiz bir tam sayı olmalıdır.")
      .arg(typed.trimmed());
}

QString KartNoNormallestir(const QString& typed) {
  const auto no = KartNoOku(typed);
  if (!no) HataGoster(KartNoHataMetni(typed));
  return *no;
}
