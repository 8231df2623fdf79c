// libcups: raw printer jobs.
#include <cups/cups.h>

#include <QByteArray>
#include <functional>
#include <mutex>

#include "platform/job/ArkaIs.h"
#include "platform/late/LateLibrary.h"

namespace {
// Every wrapper below passes this one name to LateLibrary::Function, which keeps handles by file
// name, so they all work on a single opened libcups.
constexpr const char* kCups = GISEMO_SONAME_CUPS;
}

// Each wrapper holds its own function pointer, looked up on its first call. When the lookup
// raises, the static stays unset and the next call tries again.
GISEMO_LATE_FUNCTION(kCups, ipp_status_t, cupsCancelJob2, (http_t * http, const char* name, int job, int purge),
                     (http, name, job, purge))
GISEMO_LATE_FUNCTION(kCups, int, cupsCreateJob,
                     (http_t * http, const char* name, const char* title, int n, cups_option_t* options),
                     (http, name, title, n, options))
GISEMO_LATE_FUNCTION(kCups, http_encryption_t, cupsEncryption, (void), ())
GISEMO_LATE_FUNCTION(kCups, ipp_status_t, cupsFinishDocument, (http_t * http, const char* name), (http, name))
GISEMO_LATE_FUNCTION(kCups, void, cupsFreeDests, (int n, cups_dest_t* dests), (n, dests))
GISEMO_LATE_FUNCTION(kCups, cups_dest_t*, cupsGetDest,
                     (const char* name, const char* instance, int n, cups_dest_t* dests), (name, instance, n, dests))
GISEMO_LATE_FUNCTION(kCups, int, cupsGetDests2, (http_t * http, cups_dest_t** dests), (http, dests))
GISEMO_LATE_FUNCTION(kCups, const char*, cupsLastErrorString, (void), ())
GISEMO_LATE_FUNCTION(kCups, const char*, cupsServer, (void), ())
// The server is the calling thread's own; a job's worker is given the server of the
// thread that started the job, so a print goes where its caller pointed it.
extern "C" void cupsSetServer(const char* server) {
  using Fn = void (*)(const char*);
  // Written out by hand instead of through the macro, because the hook below has to be in place
  // before the call is forwarded.
  static const Fn fn = reinterpret_cast<Fn>(LateLibrary::Function(kCups, "cupsSetServer"));
  // Once for the process, whichever thread comes first. A thread arriving meanwhile waits here, so
  // no server is set through this function before the hook is registered.
  static std::once_flag tasindi;
  std::call_once(tasindi, [] {
    IsBaglamiTasi([]() -> std::function<void()> {
      // The outer function reads the starting thread's server. The text is copied because the
      // inner function uses it later, on another thread.
      QByteArray s = cupsServer();
      // With server "yazici" and port 631 this gives "yazici:631", so the port travels too. A
      // socket path such as "/run/cups/cups.sock" stays as it is.
      if (!s.startsWith('/')) s += ':' + QByteArray::number(ippPort());  // a socket has no port
      // On the worker this enters the same wrapper again; the once flag is spent by then, so it
      // goes straight to the library.
      return [s] { cupsSetServer(s.constData()); };
    });
  });
  fn(server);
}
GISEMO_LATE_FUNCTION(kCups, http_status_t, cupsStartDocument,
                     (http_t * http, const char* name, int job, const char* doc, const char* format, int last),
                     (http, name, job, doc, format, last))
GISEMO_LATE_FUNCTION(kCups, http_status_t, cupsWriteRequestData, (http_t * http, const char* buffer, size_t length),
                     (http, buffer, length))
GISEMO_LATE_FUNCTION(kCups, void, httpClose, (http_t * http), (http))
GISEMO_LATE_FUNCTION(kCups, int, httpGetFd, (http_t * http), (http))
GISEMO_LATE_FUNCTION(kCups, http_t*, httpConnect2,
                     (const char* host, int port, http_addrlist_t* addrlist, int family, http_encryption_t encryption,
                      int blocking, int msec, int* cancel),
                     (host, port, addrlist, family, encryption, blocking, msec, cancel))
GISEMO_LATE_FUNCTION(kCups, int, ippPort, (void), ())
