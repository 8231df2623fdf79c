/*
 * Returns the source folder, compiled in through the GISEMO_SOURCE_DIR macro.
 */
#include "tests/support/KaynakKlasoru.h"

QString KaynakKlasoru() { return QStringLiteral(GISEMO_SOURCE_DIR); }
