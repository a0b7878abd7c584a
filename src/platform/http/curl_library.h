#pragma once
// libcurl, loaded when the first request is sent rather than when the program starts: it and the
// two dozen libraries it brings (TLS, Kerberos, LDAP, SSH, ...) took a sixth of the time to the
// first window, and no request is made before the window shows.
#include <curl/curl.h>

namespace win::detail {

struct CurlLibrary {
  CURL* (*easyInit)();
  void (*easyCleanup)(CURL*);
  CURLcode (*easySetopt)(CURL*, CURLoption, ...);
  CURLcode (*easyPerform)(CURL*);
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
  curl_slist* (*slistAppend)(curl_slist*, const char*);
  void (*slistFreeAll)(curl_slist*);
};

// The library, loaded and initialised on the first call; nullptr when it cannot be loaded, on
// this and every later call.
const CurlLibrary* curlLibrary();
// Starts that load on a thread of its own; a request made meanwhile waits for it to end.
void startLoadingCurlLibrary();

} // namespace win::detail
