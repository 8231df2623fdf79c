/*
 * Turns text into a QR module grid with libqrencode, then paints that grid at whole-pixel scale
 * inside a white border; an empty grid stands for both empty text and failed encoding.
 */
#include "platform/qr/QrKodu.h"

#include <qrencode.h>

#include <QPainter>

std::vector<std::vector<bool>> QrKodu::Matris(const QString& text) {
  std::vector<std::vector<bool>> out;
  if (text.isEmpty()) return out;
  const QByteArray utf8 = text.toUtf8();
  // The length is passed explicitly, in UTF-8 bytes rather than characters; version 0 lets the
  // library pick the symbol size.
  QRcode* code = QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0, QR_ECLEVEL_M);
  if (!code) return out;
  out.assign(code->width, std::vector<bool>(code->width, false));
  // The low bit of each byte tells dark from light; the other bits are masked off.
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x) out[y][x] = code->data[y * code->width + x] & 1;
  QRcode_free(code);
  return out;
}

QImage QrKodu::Resim(const QString& text, int scale) {
  const auto m = Matris(text);
  if (m.empty()) return {};
  scale = qMax(1, scale);
  const int n = int(m.size()), margin = 4;
  // The margin counts in modules on both sides: 21 modules at scale 4 give (21 + 8) * 4 = 116
  // pixels.
  QImage img((n + 2 * margin) * scale, (n + 2 * margin) * scale, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (m[y][x]) p.fillRect((x + margin) * scale, (y + margin) * scale, scale, scale, Qt::black);
  return img;
}
