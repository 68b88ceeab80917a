// The updater's own HTTP(S) client: one synchronous request on the
// caller's thread over libcurl, no request body, the user agent "UA". In
// secure mode ("https") OpenSSL's chain and host checks stay on; no
// certificate is pinned. The body reaches the caller in chunks of an
// eighth of the receive rate.
#ifndef PARTNER_UPDATER_WEB_REQUEST_H
#define PARTNER_UPDATER_WEB_REQUEST_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "partner-web-request.h"

namespace MirtOvOnlineUpdater::WebRequest {

enum class HttpRequestResult : uint32_t {
  Ok = 0,
  Failed_InvalidUrl = 0x80000001,
  Failed_MethodNotSupported = 0x80000002,
  Failed_to_OpenSession = 0x80000004,
  Failed_to_Connect = 0x80000005,
  Failed_to_OpenRequest = 0x80000006,
  Failed_to_SendRequest = 0x80000007,
  Failed_to_ReceiveResponse = 0x80000008,
  Failed_HttpStatusNotOk = 0x80000009,
  Failed_Canceled = 0x8000000a
};

using ChinaOvWtrpLib::WebRequest::HeaderList;
using ChinaOvWtrpLib::WebRequest::ResponseHeader;

struct HttpRequestCallbacks {
  std::function<void(std::string_view)> Log;
  std::function<void(ResponseHeader &)> OnResponseHeaderArrival;
  std::function<size_t(const void *, size_t)> WriteResponseBody;
  std::function<void()> OnSucceeded;
  std::function<void(HttpRequestResult, int32_t)> OnFailed;
  std::function<void()> OnFinished;
  std::function<bool()> IsCanceled;
};

// content_length is not used: the client sends no body.
HttpRequestResult ExecuteHttpRequest(HttpRequestCallbacks &callbacks, const std::string &method,
                                     const std::string &url, const std::string &content_type,
                                     uint64_t content_length, const HeaderList &headers);
// Bytes per second for later reads (102400 by default).
void SetReceiveRate(int32_t bytes_per_second);
// libcurl's text for one of its codes.
std::string GetErrorText(int32_t error);

}  // namespace MirtOvOnlineUpdater::WebRequest

#endif
