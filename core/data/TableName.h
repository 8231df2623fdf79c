#pragma once
// A table name as statements write it: "T", "[T]", "dbo.T", "DB.dbo.T", "DB..T".
#include <QString>
#include <QStringList>

namespace TableName {
// Splits "a.b.c" at the dots outside brackets and quotes; false for an unclosed bracket.
bool Split(const QString& text, QStringList* parts);
// One part as written: [x], "x" or a plain name (which may be empty: DB..T); false for a
// text that is no identifier (an expression).
bool Identifier(const QString& text, QString* out);
// The table's own name (the last part, unquoted); empty for a text that names no table.
QString Bare(const QString& text);
}  // namespace TableName
