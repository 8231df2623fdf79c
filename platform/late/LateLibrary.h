#pragma once
// Libraries the way to the login does not need (mail and FTP, printing, scanning, ODBC,
// spreadsheets, QR symbols) are not linked: each is opened on the first call of one of
// its functions. The few functions the program calls stand in platform/late/ under their
// own names and forward to the library's own, so the callers stay as they are.
#include <QStringList>

namespace LateLibrary {

// The function `name` of the library `file` (its run-time file name, e.g. "libcurl.so.4"),
// opening the library on the first call; raises EError naming both when it cannot.
void* Function(const char* file, const char* name);

// A module of our own: what the C function `entry` of the first of files that exists
// answers; raises EError naming moduleFile and the places looked in when none answers.
void* Module(const QStringList& files, const char* moduleFile, const char* entry);

}  // namespace LateLibrary

// Defines the C function `name` with return type `ret`, parameters `params` and the
// argument list `args` as a call into `file`.
#define GISEMO_LATE_FUNCTION(file, ret, name, params, args)                                     \
  extern "C" ret name params {                                                                 \
    using Fn = ret(*) params;                                                                  \
    static const Fn fn = reinterpret_cast<Fn>(LateLibrary::Function(file, #name));             \
    return fn args;                                                                            \
  }
