// One synchronous HTTP(S) request on the caller's thread, over libcurl with
// OpenSSL. Every callback is a member of one record and runs inside the
// call. In secure mode ("https") OpenSSL's chain and host checks stay on,
// and in the handshake at least one certificate of the verified chain must
// be in the trusted set: a refused chain sends no HTTP byte. Error numbers
// given to OnFailed are libcurl's codes (1 for a refused chain, 0 for the
// checks before any network activity).
#ifndef PARTNER_WEB_REQUEST_H
#define PARTNER_WEB_REQUEST_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ChinaOvWtrpLib::WebRequest {

enum class HttpRequestResult : uint32_t {
  Ok = 0,
  Failed_InvalidUrl = 0x80000001,
  Failed_MethodNotSupported = 0x80000002,
  Failed_NeedRequestBody = 0x80000003,
  Failed_to_OpenSession = 0x80000004,
  Failed_to_Connect = 0x80000005,
  Failed_to_VerifyServerCertificate = 0x80000006,
  Failed_to_OpenRequest = 0x80000007,
  Failed_to_SendRequest = 0x80000008,
  Failed_to_ReceiveResponse = 0x80000009,
  Failed_HttpStatusNotOk = 0x8000000a,
  Failed_Canceled = 0x8000000b
};

// The result's name, or null for a value that is none.
const char *HttpRequestResultName(HttpRequestResult result);

class INonCopyableInterfaceClass {
 public:
  INonCopyableInterfaceClass() = default;
  virtual ~INonCopyableInterfaceClass() = default;
  INonCopyableInterfaceClass(const INonCopyableInterfaceClass &) = delete;
  INonCopyableInterfaceClass &operator=(const INonCopyableInterfaceClass &) = delete;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Names compare exactly, case included; values keep their arrival order.
class ResponseHeader : public INonCopyableInterfaceClass {
 public:
  virtual int32_t GetStatusCode() const = 0;
  virtual std::string GetHeaderValue(const std::string &name) const = 0;
  virtual std::vector<std::string> GetHeaderValues(const std::string &name) const = 0;
  virtual HeaderList GetHeaders() const = 0;
};

struct HttpRequestCallbacks {
  std::function<void(std::string_view)> Log = [](std::string_view) {};
  std::function<void()> OnSessionOpening;
  std::function<size_t(void *, size_t)> ReadRequestBody;
  std::function<void(ResponseHeader &)> OnResponseHeaderArrival;
  std::function<size_t(const void *, size_t)> WriteResponseBody;
  std::function<void()> OnSucceeded;
  std::function<void(HttpRequestResult, int32_t)> OnFailed;
  std::function<void()> OnFinished;
  std::function<bool()> IsCanceled;
};

// limit_ms bounds the whole exchange, however the server paces it (0: only
// the connect and idle time-outs hold); running out fails the request with
// Failed_to_ReceiveResponse and libcurl's time-out code.
HttpRequestResult ExecuteHttpRequest(HttpRequestCallbacks &callbacks, const std::string &method,
                                     const std::string &url, const std::string &content_type,
                                     uint64_t content_length, const HeaderList &headers, int32_t limit_ms = 0);

// Bytes per second in each direction (102400 by default); a body moves in
// chunks of an eighth of the rate.
void SetSendRate(int32_t bytes_per_second);
void SetReceiveRate(int32_t bytes_per_second);
// Certificate authorities for OpenSSL's chain check, from a file; empty for
// the system's store.
void SetCertificateAuthorityFile(const std::string &path);
// The time-outs: to connect, and without a byte (30 s each by default).
void SetTimeouts(int32_t connect_ms, int32_t idle_ms);
// libcurl's text for one of its codes.
std::string GetErrorText(int32_t error);

}  // namespace ChinaOvWtrpLib::WebRequest

#endif
