// The XML library's network layer, for the static build only.
//
// The static Xerces-C++ archive fetches http and ftp resources through
// libcurl, and its platform start-up creates that fetcher whether or not a
// document ever names a URL. The catalogue reader refuses every external
// resource before it would be fetched (skill_reader.cpp), so instead of
// linking libcurl and its chain of TLS libraries, this unit defines the curl
// functions the archive calls, and every request fails: no handle is ever
// made, and a transfer ends at once with "unsupported protocol", which the
// library reports as a malformed URL exception. Only the start-up succeeds,
// because it has nothing to set up. Nothing here opens a socket, so the
// programs cannot reach the network even by mistake.
//
// CMake adds this file only when BATTLE_STATIC is on (the dynamic build
// links the real libcurl through the shared Xerces-C++). The declarations
// below follow libcurl's C interface, whose header the build does not need.

#include <sys/select.h>

extern "C" {

struct Curl;
struct CurlMulti;
struct curl_slist;

// libcurl's result codes, message kinds and the message record, as its ABI
// lays them out.
using CurlCode = int;
using CurlMultiCode = int;
constexpr CurlCode kCurlOk = 0;
constexpr CurlCode kCurlUnsupportedProtocol = 1;
constexpr CurlCode kCurlFailedInit = 2;
constexpr CurlMultiCode kCurlMultiBadHandle = 1;
constexpr int kCurlMessageDone = 1;

struct CurlMessage {
  int msg;
  Curl* easy_handle;
  union {
    CurlCode result;
    void* whatever;
  } data;
};

CurlCode curl_global_init(long) { return kCurlOk; }
void curl_global_cleanup() {}

Curl* curl_easy_init() { return nullptr; }
CurlCode curl_easy_setopt(Curl*, int, ...) { return kCurlFailedInit; }
CurlCode curl_easy_getinfo(Curl*, int, ...) { return kCurlFailedInit; }
void curl_easy_cleanup(Curl*) {}

CurlMulti* curl_multi_init() { return nullptr; }
CurlMultiCode curl_multi_add_handle(CurlMulti*, Curl*) { return kCurlMultiBadHandle; }
CurlMultiCode curl_multi_remove_handle(CurlMulti*, Curl*) { return kCurlMultiBadHandle; }
CurlMultiCode curl_multi_cleanup(CurlMulti*) { return kCurlMultiBadHandle; }

// Nothing is ever running, and the one message says the transfer is over and
// failed, so the library stops waiting and throws.
CurlMultiCode curl_multi_perform(CurlMulti*, int* runningHandles) {
  if (runningHandles != nullptr) *runningHandles = 0;
  return kCurlMultiBadHandle;
}

CurlMessage* curl_multi_info_read(CurlMulti*, int* messagesLeft) {
  static CurlMessage failed = {kCurlMessageDone, nullptr, {kCurlUnsupportedProtocol}};
  if (messagesLeft != nullptr) *messagesLeft = 0;
  return &failed;
}

CurlMultiCode curl_multi_fdset(CurlMulti*, fd_set*, fd_set*, fd_set*, int* maxDescriptor) {
  if (maxDescriptor != nullptr) *maxDescriptor = -1;
  return kCurlMultiBadHandle;
}

CurlMultiCode curl_multi_timeout(CurlMulti*, long* milliseconds) {
  if (milliseconds != nullptr) *milliseconds = -1;
  return kCurlMultiBadHandle;
}

curl_slist* curl_slist_append(curl_slist*, const char*) { return nullptr; }
void curl_slist_free_all(curl_slist*) {}

}  // extern "C"
