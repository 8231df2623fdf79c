/*
 * Opens shared libraries on demand, keeps their handles open and looks functions up in them.
 * Module builds on Function: it asks for the entry function of each candidate file that exists and
 * calls it until one answers. Failures leave as EError, with a text naming the library.
 */
#include "platform/late/LateLibrary.h"

#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include "platform/ui/Errors.h"

void* LateLibrary::Function(const char* file, const char* name) {
  static QMutex mutex;
  static QHash<QByteArray, void*> opened;
  QMutexLocker lock(&mutex);
  // A failed open leaves null here, so the next call tries again.
  void*& handle = opened[QByteArray(file)];
  // Global: a library opened later for its own sake (the ODBC driver manager by Qt's driver)
  // is this one, with one state.
  if (!handle) handle = dlopen(file, RTLD_NOW | RTLD_GLOBAL);
  if (!handle)
    throw EError(QStringLiteral("Kütüphane yüklenemedi: %1 (%2)").arg(QString::fromLocal8Bit(file), QString::fromLocal8Bit(dlerror())));
  // Drops any older error text before the lookup.
  dlerror();
  void* fn = dlsym(handle, name);
  if (!fn)
    throw EError(QStringLiteral("Kütüphanede işlev yok: %1 içinde %2").arg(QString::fromLocal8Bit(file), QString::fromLatin1(name)));
  return fn;
}

void* LateLibrary::Module(const QStringList& files, const char* moduleFile, const char* entry) {
  for (const QString& f : files) {
    if (!QFileInfo(f).isFile()) continue;
    using Entry = void* (*)();
    const QByteArray path = QFile::encodeName(f);
    // The entry runs after Function has released its mutex, so it may itself call Function. A null
    // answer moves on to the next file; an EError ends the search.
    if (void* m = reinterpret_cast<Entry>(Function(path.constData(), entry))()) return m;
  }
  throw EError(QStringLiteral("Kütüphane yüklenemedi: %1 (aranan yerler: %2)")
                   .arg(QLatin1String(moduleFile), files.join(QStringLiteral(", "))));
}
