#include "core/dialogs/DialogCevir.h"

#include "core/sql/TextRoutines.h"

QString DialogCevir(const QString& text) { return DilCevir(text, false); }
