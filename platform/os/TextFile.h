#pragma once
// Text files written by other programs (layouts, report definitions made on Windows): read
// as UTF-8 when the bytes are valid UTF-8, else in the Windows Turkish code page, and
// written back in the encoding they were read in, line ends as they were. A file whose
// bytes did not decode cleanly is never saved over.
#include <QString>
#include <QStringList>

namespace TextFile {

struct Content {
  QString text;                                 // line ends as in the file
  QString encoding = QStringLiteral("UTF-8");  // "UTF-8" or "windows-1254"
  bool bom = false;                             // a UTF-8 byte-order mark stood in front
  bool decoded = true;                          // false: some bytes had no character
};

enum class Read { Ok, Missing, Failed };

// Reads the whole file; reason set on Failed.
Read read(const QString& path, Content& out, QString* reason = nullptr);
// Writes c.text in c.encoding, whole or not at all. Refuses content that did not decode.
bool write(const QString& path, const Content& c, QString* reason = nullptr);

// The lines of a text, split at CR LF, LF or CR; a final line end gives no empty line.
QStringList lines(const QString& text);
// "\r\n" when the text's first line end is CR LF, "\r" for a lone CR, else "\n".
QString lineEnd(const QString& text);
// The lines joined with the line end, and one after the last line.
QString join(const QStringList& lines, const QString& lineEnd);

}  // namespace TextFile
