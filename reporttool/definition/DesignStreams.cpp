/*
 * Converts design bytes to column text and back, one character per byte, through a single
 * windows-1254 map. charOf defines that map and byteOf is built by running charOf over the upper
 * half, so a change to the table reaches both directions. StreamValue and StreamFromValue wrap the
 * two conversions for database values, where an empty stream and NULL stand for each other.
 */
#include "reporttool/definition/DesignStreams.h"

#include <QHash>

namespace {

// windows-1254 from 0x80 to 0x9F; 0 marks an unassigned byte, which Windows maps to the
// control character of the same number.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178};

char16_t charOf(unsigned char b) {
  if (b < 0x80) return b;
  if (b < 0xA0) return kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b);
  switch (b) {
    case 0xD0: return 0x011E;
    case 0xDD: return 0x0130;
    case 0xDE: return 0x015E;
    case 0xF0: return 0x011F;
    case 0xFD: return 0x0131;
    case 0xFE: return 0x015F;
    default: return b;
  }
}

// Built on first use and then shared. Bytes below 0x80 are left out because MemoToStream copies
// them directly.
const QHash<char16_t, unsigned char>& byteOf() {
  static const QHash<char16_t, unsigned char> h = [] {
    QHash<char16_t, unsigned char> m;
    for (int b = 0x80; b < 0x100; ++b) m.insert(charOf(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
    return m;
  }();
  return h;
}

}  // namespace

bool StreamEmpty(const QByteArray& stream) { return stream.size() <= 10; }

QString StreamToMemo(const QByteArray& stream) {
  QString s(stream.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < stream.size(); ++i) s[i] = QChar(charOf(static_cast<unsigned char>(stream[i])));
  return s;
}

QByteArray MemoToStream(const QString& text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  const auto& table = byteOf();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      out[i] = static_cast<char>(c);
      continue;
    }
    const auto it = table.constFind(c);
    // One character outside the code page discards the bytes made so far and encodes the whole
    // text as UTF-8, so the result never mixes the two encodings.
    if (it == table.constEnd()) return text.toUtf8();
    out[i] = static_cast<char>(*it);
  }
  return out;
}

QVariant StreamValue(const QByteArray& stream) {
  if (StreamEmpty(stream)) return QVariant(QMetaType::fromType<QString>());
  return StreamToMemo(stream);
}

QByteArray StreamFromValue(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return {};
  // A value that already holds bytes is returned as it is; converting it to text first could
  // change it.
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
  return MemoToStream(value.toString());
}
