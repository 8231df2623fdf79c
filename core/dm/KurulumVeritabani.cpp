/*
 * Server mode answers without looking; otherwise the path must name an existing file, not a
 * folder.
 */
#include "core/dm/KurulumVeritabani.h"

#include <QFileInfo>

#include "core/dm/ConnectionSettings.h"
#include "core/dm/SDMState.h"

bool KurulumVeritabaniKullanilir() {
  if (SQLServerModu) return true;
  const QString file = SetupVeritabaniDosyasi();
  return !file.isEmpty() && QFileInfo(file).isFile();
}
