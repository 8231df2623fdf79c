#pragma once
// The comma-delimited form of an item list that the dictionary keeps as one entry: an item
// holding a blank, a control character, the delimiter or a double quote is put in double
// quotes with inner quotes doubled. Splitting honours the quotes; with strict on, only the
// delimiter ends an unquoted item (blanks stay inside it).
#include <QString>
#include <QStringList>

namespace DelimitedText {

QString Join(const QStringList& items, QChar delimiter = QLatin1Char(','));
QStringList Split(const QString& text, bool strict, QChar delimiter = QLatin1Char(','));

}  // namespace DelimitedText
