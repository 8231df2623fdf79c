#pragma once
// The design streams of a report definition and their memo columns. The Windows tool
// moves a stream's bytes into its ntext column as ANSI memo data, so the column holds the
// bytes read as windows-1254 text; rows travel between that tool and this one through the
// central store, so both map bytes and text the same way (every byte to one character and
// back, the code page's five unassigned bytes included).
#include <QByteArray>
#include <QString>
#include <QVariant>

// A stream of at most 10 bytes counts as empty throughout the tool.
bool StreamEmpty(const QByteArray& stream);
// The column text of a stream's bytes.
QString StreamToMemo(const QByteArray& stream);
// The bytes of a column's text; a text no byte stream made (a character outside the code
// page) is taken as UTF-8.
QByteArray MemoToStream(const QString& text);
// The value a stream column is written with: NULL for an empty stream.
QVariant StreamValue(const QByteArray& stream);
// The stream of a column's value (NULL gives an empty stream).
QByteArray StreamFromValue(const QVariant& value);
