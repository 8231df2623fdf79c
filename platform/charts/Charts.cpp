/*
 * Opens the charts library at run time: module() calls moduleFrom once and keeps the reference for
 * later calls; an opening that raises is tried again on the next call.
 */
#include "platform/charts/Charts.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/late/LateLibrary.h"

namespace Charts {

Module& moduleFrom(const QStringList& files) {
  return *static_cast<Module*>(LateLibrary::Module(files, kModuleFile, "gisemo_charts_module"));
}

Module& module() {
  static Module& m = moduleFrom({QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QLatin1String(kModuleFile)),
                                 QStringLiteral(GISEMO_CHARTS_BUILD_PATH)});
  return m;
}

}  // namespace Charts
