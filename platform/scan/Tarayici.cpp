#include "platform/scan/Tarayici.h"

#include "platform/scan/SaneTarayici.h"

QString TaramaKaynagi::Gorunen() const {
  QString s = (satici + QLatin1Char(' ') + model).trimmed();
  if (s.isEmpty()) return ad;
  return s + QStringLiteral(" (") + ad + QLatin1Char(')');
}

namespace {
Tarayici* installed = nullptr;
}

Tarayici& Tarayici::instance() {
  if (installed) return *installed;
  static SaneTarayici sane;
  return sane;
}

void Tarayici::install(Tarayici* tarayici) { installed = tarayici; }

QRect IcerikAlani(const QImage& image, int esik) {
  if (image.isNull()) return {};
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  const int w = img.width(), h = img.height();
  int top = h, bottom = -1, left = w, right = -1;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      const QRgb p = line[x];
      if (qRed(p) < esik || qGreen(p) < esik || qBlue(p) < esik) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    top = qMin(top, y);
    bottom = y;
    left = qMin(left, first);
    right = qMax(right, last);
  }
  if (bottom < 0) return img.rect();
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage IcerigeKirp(const QImage& image, int esik) {
  if (image.isNull()) return image;
  const QRect r = IcerikAlani(image, esik);
  return r == image.rect() ? image : image.copy(r);
}
