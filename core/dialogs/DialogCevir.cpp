#include "core/dialogs/DialogCevir.h"

#include "core/dm/LaterServices.h"

QString DialogCevir(const QString& text) { return Later().DilCevir ? Later().DilCevir(text, false) : text; }
