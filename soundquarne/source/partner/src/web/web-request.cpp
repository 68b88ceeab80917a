// The request executor. The URL is split and checked here, then libcurl
// carries the exchange: the callbacks below move the body in chunks of an
// eighth of the rates (libcurl's speed limits keep the rates), gather the
// response headers and poll the cancel request. The request headers are
// logged as libcurl sent them, with the "Authorization" value shown only
// by its length.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "web/curl-exchange.h"
#include "web/server-chain.h"
#include "web/url-parts.h"

namespace ChinaOvWtrpLib::WebRequest {

namespace {

constexpr const char *kUserAgent = "JRM:C:C:A:2019073000";

std::atomic<int32_t> g_send_rate{102400}, g_receive_rate{102400};
std::atomic<int32_t> g_connect_ms{30000}, g_idle_ms{30000};
std::mutex g_ca_lock;
std::string g_ca_file;

struct Exchange {
  Exchange(HttpRequestCallbacks &request_callbacks, uint64_t length, size_t chunk)
      : callbacks(request_callbacks), content_length(length), send_chunk(chunk) {}

  HttpRequestCallbacks &callbacks;
  uint64_t content_length;
  uint64_t sent = 0;
  size_t send_chunk;
  ResponseGathering response;
  bool canceled = false;
  bool body_short = false;
  ServerChainCheck chain;
};

bool CancelRequested(Exchange *exchange) {
  if (exchange->callbacks.IsCanceled && exchange->callbacks.IsCanceled()) exchange->canceled = true;
  return exchange->canceled;
}

size_t ReadBody(char *buffer, size_t size, size_t count, void *argument) {
  auto *exchange = static_cast<Exchange *>(argument);
  if (CancelRequested(exchange)) return CURL_READFUNC_ABORT;
  uint64_t left = exchange->content_length - exchange->sent;
  if (left == 0) return 0;
  size_t ask = static_cast<size_t>(std::min<uint64_t>({size * count, exchange->send_chunk, left}));
  size_t placed = std::min(exchange->callbacks.ReadRequestBody(buffer, ask), ask);
  if (placed == 0) {
    exchange->body_short = true;
    return CURL_READFUNC_ABORT;
  }
  exchange->sent += placed;
  return placed;
}

struct HeaderContext {
  Exchange *exchange;
  CURL *curl;
};

size_t ReadHeaderLine(char *buffer, size_t size, size_t count, void *argument) {
  auto *context = static_cast<HeaderContext *>(argument);
  Exchange *exchange = context->exchange;
  long code = 0;
  curl_easy_getinfo(context->curl, CURLINFO_RESPONSE_CODE, &code);
  if (!exchange->response.AddLine(std::string_view(buffer, size * count), code)) return size * count;
  exchange->response.Log(exchange->callbacks.Log);
  if (exchange->callbacks.OnResponseHeaderArrival)
    exchange->callbacks.OnResponseHeaderArrival(exchange->response.Header());
  return size * count;
}

size_t WriteBody(char *bytes, size_t size, size_t count, void *argument) {
  auto *exchange = static_cast<Exchange *>(argument);
  size_t total = size * count;
  size_t chunk = std::max<size_t>(1, static_cast<size_t>(std::max(g_receive_rate.load(), 8) / 8));
  for (size_t offset = 0; offset < total; offset += chunk) {
    size_t piece = std::min(chunk, total - offset);
    if (exchange->callbacks.WriteResponseBody) exchange->callbacks.WriteResponseBody(bytes + offset, piece);
    if (CancelRequested(exchange)) return 0;
  }
  return total;
}

int Trace(CURL *, curl_infotype type, char *data, size_t size, void *argument) {
  if (type == CURLINFO_HEADER_OUT)
    CurlExchange_LogSentHeaders(static_cast<Exchange *>(argument)->callbacks.Log, std::string_view(data, size));
  return 0;
}

int Progress(void *argument, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return CancelRequested(static_cast<Exchange *>(argument)) ? 1 : 0;
}

CURLcode InstallChainCheck(CURL *, void *ssl_context, void *argument) {
  ServerChain_Install(static_cast<SSL_CTX *>(ssl_context), static_cast<ServerChainCheck *>(argument));
  return CURLE_OK;
}

HttpRequestResult ResultOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
      return HttpRequestResult::Failed_to_Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return HttpRequestResult::Failed_to_VerifyServerCertificate;
    case CURLE_URL_MALFORMAT:
    case CURLE_OUT_OF_MEMORY:
      return HttpRequestResult::Failed_to_OpenRequest;
    case CURLE_SEND_ERROR:
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_UPLOAD_FAILED:
      return HttpRequestResult::Failed_to_SendRequest;
    default:
      return HttpRequestResult::Failed_to_ReceiveResponse;
  }
}

HttpRequestResult Fail(HttpRequestCallbacks &callbacks, HttpRequestResult result, int32_t error) {
  if (callbacks.OnFailed) callbacks.OnFailed(result, error);
  if (callbacks.OnFinished) callbacks.OnFinished();
  return result;
}

// libcurl sends the body's "Content-Length" itself (a second one would be
// a protocol fault); "Content-Type:" with no value keeps it from adding a
// form type, and "Expect:" from waiting for an interim answer.
curl_slist *HeaderLines(const std::string &content_type, const HeaderList &headers) {
  curl_slist *lines = nullptr;
  lines = curl_slist_append(lines, content_type.empty() ? "Content-Type:" : ("Content-Type: " + content_type).c_str());
  lines = curl_slist_append(lines, "Expect:");
  for (const auto &header : headers) lines = curl_slist_append(lines, (header.first + ": " + header.second).c_str());
  return lines;
}

void SetMethod(CURL *curl, const std::string &method, uint64_t content_length) {
  auto length = static_cast<curl_off_t>(content_length);
  if (method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, length);
  } else if (method == "PUT" || content_length > 0) {
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, length);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
}

void SetTransfer(CURL *curl, Exchange *exchange, HeaderContext *header_context) {
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody);
  curl_easy_setopt(curl, CURLOPT_READDATA, exchange);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeaderLine);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, header_context);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, exchange);
  curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, Trace);
  curl_easy_setopt(curl, CURLOPT_DEBUGDATA, exchange);
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, exchange);
  curl_easy_setopt(curl, CURLOPT_MAX_SEND_SPEED_LARGE, static_cast<curl_off_t>(std::max(g_send_rate.load(), 1)));
  curl_easy_setopt(curl, CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(std::max(g_receive_rate.load(), 1)));
  curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE,
                   static_cast<long>(std::clamp<size_t>(exchange->send_chunk, 16384, 2u << 20)));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(g_connect_ms.load()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(g_idle_ms.load() / 1000, 1)));
}

void SetSecurity(CURL *curl, bool secure, Exchange *exchange) {
  curl_easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  if (!secure) return;
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, InstallChainCheck);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &exchange->chain);
  std::lock_guard<std::mutex> guard(g_ca_lock);
  if (!g_ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, g_ca_file.c_str());
}

HttpRequestResult Finish(HttpRequestCallbacks &callbacks, Exchange &exchange, CURLcode code) {
  if (exchange.canceled) return Fail(callbacks, HttpRequestResult::Failed_Canceled, 0);
  if (exchange.chain.refused) return Fail(callbacks, HttpRequestResult::Failed_to_VerifyServerCertificate, 1);
  if (exchange.body_short) return Fail(callbacks, HttpRequestResult::Failed_to_SendRequest, CURLE_READ_ERROR);
  if (code != CURLE_OK) return Fail(callbacks, ResultOf(code), static_cast<int32_t>(code));
  int32_t status = exchange.response.Header().GetStatusCode();
  if (status < 200 || status > 299) return Fail(callbacks, HttpRequestResult::Failed_HttpStatusNotOk, 0);
  if (callbacks.OnSucceeded) callbacks.OnSucceeded();
  if (callbacks.OnFinished) callbacks.OnFinished();
  return HttpRequestResult::Ok;
}

}  // namespace

HttpRequestResult ExecuteHttpRequest(HttpRequestCallbacks &callbacks, const std::string &method,
                                     const std::string &url, const std::string &content_type,
                                     uint64_t content_length, const HeaderList &headers, int32_t limit_ms) {
  UrlParts parts = UrlParts_Split(url);
  CurlExchange_LogRequest(callbacks.Log, method, url, parts);
  if (!CurlExchange_SupportedMethod(method)) return Fail(callbacks, HttpRequestResult::Failed_MethodNotSupported, 0);
  if (content_length != 0 && !callbacks.ReadRequestBody)
    return Fail(callbacks, HttpRequestResult::Failed_NeedRequestBody, 0);
  bool secure = parts.scheme == "https";
  uint16_t port = 0;
  if (!parts.valid || !UrlParts_Port(parts, secure, &port))
    return Fail(callbacks, HttpRequestResult::Failed_InvalidUrl, 0);

  CURL *curl = CurlExchange_Init() ? curl_easy_init() : nullptr;
  if (!curl) return Fail(callbacks, HttpRequestResult::Failed_to_OpenSession, CURLE_FAILED_INIT);
  Exchange exchange(callbacks, content_length, static_cast<size_t>(std::max(g_send_rate.load(), 8) / 8));
  exchange.chain.log = callbacks.Log;
  HeaderContext header_context{&exchange, curl};
  std::string target = CurlExchange_Target(parts, secure, port);
  std::string user(parts.user), password(parts.password);
  curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
  if (!user.empty()) curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
  if (!password.empty()) curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  curl_slist *lines = HeaderLines(content_type, headers);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
  SetMethod(curl, method, content_length);
  SetTransfer(curl, &exchange, &header_context);
  if (limit_ms > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limit_ms));
  SetSecurity(curl, secure, &exchange);

  CURLcode code = CancelRequested(&exchange) ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  curl_slist_free_all(lines);
  return Finish(callbacks, exchange, code);
}

const char *HttpRequestResultName(HttpRequestResult result) {
  static const char *const kNames[] = {
      "Failed_InvalidUrl",     "Failed_MethodNotSupported",         "Failed_NeedRequestBody",
      "Failed_to_OpenSession", "Failed_to_Connect",                 "Failed_to_VerifyServerCertificate",
      "Failed_to_OpenRequest", "Failed_to_SendRequest",             "Failed_to_ReceiveResponse",
      "Failed_HttpStatusNotOk", "Failed_Canceled"};
  auto value = static_cast<uint32_t>(result);
  if (value == 0) return "Ok";
  if (value >= 0x80000001 && value <= 0x8000000b) return kNames[value - 0x80000001];
  return nullptr;
}

void SetSendRate(int32_t bytes_per_second) { g_send_rate = bytes_per_second; }
void SetReceiveRate(int32_t bytes_per_second) { g_receive_rate = bytes_per_second; }

void SetCertificateAuthorityFile(const std::string &path) {
  std::lock_guard<std::mutex> guard(g_ca_lock);
  g_ca_file = path;
}

void SetTimeouts(int32_t connect_ms, int32_t idle_ms) {
  g_connect_ms = connect_ms;
  g_idle_ms = idle_ms;
}

std::string GetErrorText(int32_t error) { return curl_easy_strerror(static_cast<CURLcode>(error)); }

}  // namespace ChinaOvWtrpLib::WebRequest
