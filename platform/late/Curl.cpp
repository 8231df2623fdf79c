// libcurl: SMTP and FTP.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "platform/late/LateLibrary.h"

#undef curl_easy_setopt
#undef curl_easy_getinfo

namespace {
constexpr const char* kCurl = GISEMO_SONAME_CURL;

// A variadic call cannot be passed on as it stands, so the value is read first and handed over
// here with its exact type. T must be the type libcurl reads for that option.
template <class T>
CURLcode setopt(CURL* h, CURLoption o, T value) {
  using Fn = CURLcode (*)(CURL*, CURLoption, ...);
  // A static of the template: each T looks the function up once for itself.
  static const Fn fn = reinterpret_cast<Fn>(LateLibrary::Function(kCurl, "curl_easy_setopt"));
  return fn(h, o, value);
}
}  // namespace

GISEMO_LATE_FUNCTION(kCurl, CURLcode, curl_global_init, (long flags), (flags))
GISEMO_LATE_FUNCTION(kCurl, CURL*, curl_easy_init, (void), ())
GISEMO_LATE_FUNCTION(kCurl, CURLcode, curl_easy_perform, (CURL * h), (h))
GISEMO_LATE_FUNCTION(kCurl, void, curl_easy_cleanup, (CURL * h), (h))
GISEMO_LATE_FUNCTION(kCurl, void, curl_easy_reset, (CURL * h), (h))
GISEMO_LATE_FUNCTION(kCurl, const char*, curl_easy_strerror, (CURLcode c), (c))
GISEMO_LATE_FUNCTION(kCurl, curl_slist*, curl_slist_append, (curl_slist * l, const char* s), (l, s))
GISEMO_LATE_FUNCTION(kCurl, void, curl_slist_free_all, (curl_slist * l), (l))

// The one value after the option is read as the library reads it, by the option's range.
extern "C" CURLcode curl_easy_setopt(CURL* h, CURLoption o, ...) {
  va_list ap;
  va_start(ap, o);
  CURLcode r;
  if (o < CURLOPTTYPE_OBJECTPOINT) {
    // Callers must really pass a long: 1L, not 1. CURLOPT_PORT, number 3, comes here.
    r = setopt(h, o, va_arg(ap, long));
  } else if (o < CURLOPTTYPE_FUNCTIONPOINT) {
    // Strings, lists and data pointers alike: CURLOPT_URL is 10002.
    r = setopt(h, o, va_arg(ap, void*));
  } else if (o < CURLOPTTYPE_OFF_T) {
    r = setopt(h, o, va_arg(ap, void (*)()));
  } else if (o < CURLOPTTYPE_BLOB) {
    // CURLOPT_INFILESIZE_LARGE, 30115, comes here and needs a curl_off_t even where long is
    // narrower.
    r = setopt(h, o, va_arg(ap, curl_off_t));
  } else {
    r = setopt(h, o, va_arg(ap, void*));
  }
  va_end(ap);
  return r;
}

// Every item is read into a pointer.
extern "C" CURLcode curl_easy_getinfo(CURL* h, CURLINFO i, ...) {
  using Fn = CURLcode (*)(CURL*, CURLINFO, ...);
  static const Fn fn = reinterpret_cast<Fn>(LateLibrary::Function(kCurl, "curl_easy_getinfo"));
  va_list ap;
  va_start(ap, i);
  // A long* for CURLINFO_NUM_CONNECTS or a curl_off_t* for CURLINFO_CONNECT_TIME_T: the library
  // writes through it with the type the item calls for.
  void* p = va_arg(ap, void*);
  va_end(ap);
  return fn(h, i, p);
}
