#pragma once
// QR symbols drawn from libqrencode: the module matrix and a picture of it with a quiet
// zone, black on white.
#include <QImage>
#include <QString>
#include <vector>

class QrKodu {
 public:
  // The matrix of text (UTF-8, error correction M); empty when it cannot be encoded.
  static std::vector<std::vector<bool>> Matris(const QString& text);
  // The symbol with scale pixels per module and a four-module margin; null when empty.
  static QImage Resim(const QString& text, int scale = 4);
};
