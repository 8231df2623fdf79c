#include "tests/support/SaneTestOrtami.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
void yaz(const QString& path, const QByteArray& text) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text);
}
}  // namespace

QString SaneTestOrtami::Kur() {
  static QTemporaryDir* dir = [] {
    auto* d = new QTemporaryDir;
    yaz(d->filePath(QStringLiteral("dll.conf")), "test\n");
    yaz(d->filePath(QStringLiteral("test.conf")),
        "number_of_devices 2\nmode Gray\ndepth 8\nhand-scanner false\nthree-pass false\nthree-pass-order RGB\n"
        "resolution_min 1.0\nresolution_max 1200.0\nresolution_quant 1.0\nresolution 50.0\n"
        "test-picture \"Solid black\"\ninvert-endianess false\nread-limit false\nread-limit-size 1\n"
        "read-delay false\nread-delay-duration 1000\nread-status-code \"Default\"\nfuzzy-parameters false\n"
        "ppl-loss 0\nnon-blocking false\nselect-fd false\nenable-test-options false\ngeometry_min 0.0\n"
        "geometry_max 200.0\ngeometry_quant 1.0\ntl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n");
    qputenv("SANE_CONFIG_DIR", d->path().toLocal8Bit());
    return d;
  }();
  return dir->path();
}
