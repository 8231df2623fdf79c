#include "platform/charts/Charts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/late/LateLibrary.h"
#include "platform/ui/Errors.h"

namespace Charts {

Module& moduleFrom(const QStringList& files) {
  for (const QString& f : files) {
    if (!QFileInfo(f).isFile()) continue;
    using Entry = Module* (*)();
    const QByteArray path = QFile::encodeName(f);
    auto entry = reinterpret_cast<Entry>(LateLibrary::Function(path.constData(), "gisemo_charts_module"));
    if (Module* m = entry()) return *m;
  }
  throw EError(QStringLiteral("Kütüphane yüklenemedi: %1 (aranan yerler: %2)")
                   .arg(QLatin1String(kModuleFile), files.join(QStringLiteral(", "))));
}

Module& module() {
  static Module& m = moduleFrom({QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QLatin1String(kModuleFile)),
                                 QStringLiteral(GISEMO_CHARTS_BUILD_PATH)});
  return m;
}

}  // namespace Charts
