/*
 * Loads a text file into a Content record, stores such a record back, and splits or rebuilds the
 * text by lines. Reading tries UTF-8 first and falls back to windows-1254, noting in the record
 * the encoding, the byte-order mark and whether decoding was clean. Writing relies on those three
 * notes, so a caller should edit the text of the record it read instead of filling a fresh one. To
 * change lines and keep the file's style, take lineEnd() from the old text and pass it to join().
 */
#include "platform/os/TextFile.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/os/SafeFile.h"

namespace TextFile {

Read read(const QString& path, Content& out, QString* reason) {
  QByteArray bytes;
  const SafeFile::Read r = SafeFile::read(path, bytes, reason);
  if (r == SafeFile::Read::Missing) return Read::Missing;
  if (r == SafeFile::Read::Failed) return Read::Failed;
  out = Content{};
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    out.bom = true;
    bytes.remove(0, 3);
  }
  // Stateless treats the buffer as the whole input, so a multi-byte sequence cut off at the end
  // counts as an error and leads to the fallback.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) {
    out.text = text;
    return Read::Ok;
  }
  out.bom = false;
  QStringDecoder cp("windows-1254", QStringDecoder::Flag::Stateless);
  // Which code pages exist beyond the Unicode ones and Latin-1 depends on how Qt was built, so
  // this can fail at run time.
  if (!cp.isValid()) {
    if (reason) *reason = QStringLiteral("windows-1254 kod sayfası yok");
    return Read::Failed;
  }
  out.text = cp.decode(bytes);
  out.encoding = QStringLiteral("windows-1254");
  out.decoded = !cp.hasError();
  return Read::Ok;
}

bool write(const QString& path, const Content& c, QString* reason) {
  if (!c.decoded) {
    if (reason) *reason = QStringLiteral("dosyanın karakterleri okunamamıştı, üzerine yazılmadı");
    return false;
  }
  QStringEncoder enc(c.encoding.isEmpty() ? "UTF-8" : c.encoding.toLatin1().constData());
  if (!enc.isValid()) {
    if (reason) *reason = QStringLiteral("%1 kod sayfası yok").arg(c.encoding);
    return false;
  }
  QByteArray bytes = enc.encode(c.text);
  if (enc.hasError()) {
    if (reason) *reason = QStringLiteral("metin %1 kod sayfasına çevrilemedi").arg(c.encoding);
    return false;
  }
  if (c.bom) bytes.prepend("\xEF\xBB\xBF");
  return SafeFile::replace(path, bytes, reason);
}

QStringList lines(const QString& text) {
  QStringList out;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = text.at(i);
    if (ch != QLatin1Char('\n') && ch != QLatin1Char('\r')) continue;
    out << text.mid(start, i - start);
    // Steps over the LF of a CR LF pair, which would otherwise add an empty line: "a\r\nb" gives
    // "a" and "b", while "a\n\nb" keeps its empty middle line.
    if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) out << text.mid(start);
  return out;
}

QString lineEnd(const QString& text) {
  const qsizetype i = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  // Text without a line end falls back to "\n".
  if (i < 0 || text.at(i) == QLatin1Char('\n')) return QStringLiteral("\n");
  return (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ? QStringLiteral("\r\n") : QStringLiteral("\r");
}

QString join(const QStringList& lines, const QString& lineEnd) {
  QString out;
  qsizetype size = 0;
  for (const QString& l : lines) size += l.size() + lineEnd.size();
  out.reserve(size);
  for (const QString& l : lines) {
    out += l;
    out += lineEnd;
  }
  return out;
}

}  // namespace TextFile
