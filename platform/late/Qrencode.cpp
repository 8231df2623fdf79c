// libqrencode: QR symbols.
#include <qrencode.h>

#include "platform/late/LateLibrary.h"

namespace {
constexpr const char* kQr = GISEMO_SONAME_QRENCODE;
}

// The symbol returned is the caller's and goes back through QRcode_free, so the library that
// allocated it also frees it.
GISEMO_LATE_FUNCTION(kQr, QRcode*, QRcode_encodeData, (int size, const unsigned char* data, int version, QRecLevel level),
                     (size, data, version, level))
GISEMO_LATE_FUNCTION(kQr, void, QRcode_free, (QRcode * q), (q))
