#include "core/dialogs/QtCevirisi.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {
QPointer<QTranslator> g_qtTranslator;
}

bool QtCevirisiniYukle(const QLocale& language) {
  if (g_qtTranslator) {
    QCoreApplication::removeTranslator(g_qtTranslator);
    delete g_qtTranslator.data();
  }
  auto* t = new QTranslator(QCoreApplication::instance());
  if (!t->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(t)) {
    delete t;
    return false;
  }
  g_qtTranslator = t;
  return true;
}
