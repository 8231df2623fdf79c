// SANE: scanning.
#include <sane/sane.h>

#include "platform/late/LateLibrary.h"

namespace {
// The same name in every wrapper means one handle, and so one SANE state behind all the calls
// below.
constexpr const char* kSane = GISEMO_SONAME_SANE;
}

// The wrappers add no state or checks: the order SANE asks for (sane_init first, sane_open before
// calls that take a handle, sane_exit last) is the caller's to keep. The library stays loaded
// after sane_exit, so a later sane_init goes through the same pointer. A function the library
// lacks raises EError at its own first call, not at sane_init.
GISEMO_LATE_FUNCTION(kSane, SANE_Status, sane_init, (SANE_Int * version, SANE_Auth_Callback authorize),
                     (version, authorize))
GISEMO_LATE_FUNCTION(kSane, void, sane_exit, (void), ())
GISEMO_LATE_FUNCTION(kSane, SANE_Status, sane_get_devices, (const SANE_Device*** list, SANE_Bool local), (list, local))
GISEMO_LATE_FUNCTION(kSane, SANE_Status, sane_open, (SANE_String_Const name, SANE_Handle* h), (name, h))
GISEMO_LATE_FUNCTION(kSane, void, sane_close, (SANE_Handle h), (h))
GISEMO_LATE_FUNCTION(kSane, const SANE_Option_Descriptor*, sane_get_option_descriptor, (SANE_Handle h, SANE_Int option),
                     (h, option))
GISEMO_LATE_FUNCTION(kSane, SANE_Status, sane_control_option,
                     (SANE_Handle h, SANE_Int option, SANE_Action action, void* value, SANE_Int* info),
                     (h, option, action, value, info))
GISEMO_LATE_FUNCTION(kSane, SANE_Status, sane_get_parameters, (SANE_Handle h, SANE_Parameters* p), (h, p))
GISEMO_LATE_FUNCTION(kSane, SANE_Status, sane_start, (SANE_Handle h), (h))
GISEMO_LATE_FUNCTION(kSane, SANE_Status, sane_read, (SANE_Handle h, SANE_Byte* data, SANE_Int max, SANE_Int* length),
                     (h, data, max, length))
GISEMO_LATE_FUNCTION(kSane, void, sane_cancel, (SANE_Handle h), (h))
GISEMO_LATE_FUNCTION(kSane, SANE_String_Const, sane_strstatus, (SANE_Status s), (s))
