// The updater's request: the URL is split and checked here, libcurl
// carries the exchange, and the body is cut into chunks of an eighth of the
// receive rate (libcurl's speed limit keeps the rate). Failed statuses
// still deliver their whole body before the failure is reported. The sent
// headers are logged with an "Authorization" value shown by its length.
#include "updater-web-request.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>

#include "web/curl-exchange.h"

namespace MirtOvOnlineUpdater::WebRequest {

namespace {

using ChinaOvWtrpLib::WebRequest::CurlExchange_LogSentHeaders;
using ChinaOvWtrpLib::WebRequest::ResponseGathering;

std::atomic<int32_t> g_updater_receive_rate{102400};

struct UpdaterExchange {
  explicit UpdaterExchange(HttpRequestCallbacks &request_callbacks) : callbacks(request_callbacks) {}
  HttpRequestCallbacks &callbacks;
  CURL *curl = nullptr;
  ResponseGathering response;
  bool canceled = false;
};

bool UpdaterCancelRequested(UpdaterExchange *exchange) {
  if (exchange->callbacks.IsCanceled && exchange->callbacks.IsCanceled()) exchange->canceled = true;
  return exchange->canceled;
}

size_t UpdaterHeaderLine(char *buffer, size_t size, size_t count, void *argument) {
  auto *exchange = static_cast<UpdaterExchange *>(argument);
  long code = 0;
  curl_easy_getinfo(exchange->curl, CURLINFO_RESPONSE_CODE, &code);
  if (!exchange->response.AddLine(std::string_view(buffer, size * count), code)) return size * count;
  exchange->response.Log(exchange->callbacks.Log);
  if (exchange->callbacks.OnResponseHeaderArrival)
    exchange->callbacks.OnResponseHeaderArrival(exchange->response.Header());
  return UpdaterCancelRequested(exchange) ? 0 : size * count;
}

size_t UpdaterBody(char *bytes, size_t size, size_t count, void *argument) {
  auto *exchange = static_cast<UpdaterExchange *>(argument);
  size_t total = size * count;
  size_t chunk = static_cast<size_t>(std::max(g_updater_receive_rate.load(), 8) / 8);
  for (size_t offset = 0; offset < total; offset += chunk) {
    if (exchange->callbacks.WriteResponseBody)
      exchange->callbacks.WriteResponseBody(bytes + offset, std::min(chunk, total - offset));
    if (UpdaterCancelRequested(exchange)) return 0;
  }
  return total;
}

int UpdaterTrace(CURL *, curl_infotype type, char *data, size_t size, void *argument) {
  if (type == CURLINFO_HEADER_OUT)
    CurlExchange_LogSentHeaders(static_cast<UpdaterExchange *>(argument)->callbacks.Log, std::string_view(data, size));
  return 0;
}

int UpdaterProgress(void *argument, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return UpdaterCancelRequested(static_cast<UpdaterExchange *>(argument)) ? 1 : 0;
}

HttpRequestResult UpdaterResultOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return HttpRequestResult::Failed_to_Connect;
    case CURLE_URL_MALFORMAT:
    case CURLE_OUT_OF_MEMORY:
      return HttpRequestResult::Failed_to_OpenRequest;
    case CURLE_SEND_ERROR:
      return HttpRequestResult::Failed_to_SendRequest;
    default:
      return HttpRequestResult::Failed_to_ReceiveResponse;
  }
}

HttpRequestResult UpdaterFail(HttpRequestCallbacks &callbacks, HttpRequestResult result, int32_t error) {
  if (callbacks.OnFailed) callbacks.OnFailed(result, error);
  if (callbacks.OnFinished) callbacks.OnFinished();
  return result;
}

// A content type brings its "Content-Length: 0" before the caller's
// headers; "Expect:" keeps libcurl from waiting for an interim answer.
curl_slist *UpdaterHeaderLines(const std::string &content_type, const HeaderList &headers) {
  curl_slist *lines = curl_slist_append(nullptr, "Expect:");
  if (!content_type.empty()) {
    lines = curl_slist_append(lines, ("Content-Type: " + content_type).c_str());
    lines = curl_slist_append(lines, "Content-Length: 0");
  }
  for (const auto &header : headers) lines = curl_slist_append(lines, (header.first + ": " + header.second).c_str());
  return lines;
}

void UpdaterSetMethod(CURL *curl, const std::string &method) {
  if (method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (method != "GET") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
}

void UpdaterSetTransfer(CURL *curl, UpdaterExchange *exchange, bool secure) {
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "UA");
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, UpdaterHeaderLine);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, exchange);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, UpdaterBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, exchange);
  curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, UpdaterTrace);
  curl_easy_setopt(curl, CURLOPT_DEBUGDATA, exchange);
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, UpdaterProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, exchange);
  curl_easy_setopt(curl, CURLOPT_MAX_RECV_SPEED_LARGE,
                   static_cast<curl_off_t>(std::max(g_updater_receive_rate.load(), 1)));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, secure ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, secure ? 2L : 0L);
}

HttpRequestResult UpdaterFinish(HttpRequestCallbacks &callbacks, UpdaterExchange &exchange, CURLcode code) {
  if (exchange.canceled) return UpdaterFail(callbacks, HttpRequestResult::Failed_Canceled, 0);
  if (code != CURLE_OK) return UpdaterFail(callbacks, UpdaterResultOf(code), static_cast<int32_t>(code));
  int32_t status = exchange.response.Header().GetStatusCode();
  if (status < 200 || status > 299) return UpdaterFail(callbacks, HttpRequestResult::Failed_HttpStatusNotOk, 0);
  if (callbacks.OnSucceeded) callbacks.OnSucceeded();
  if (callbacks.OnFinished) callbacks.OnFinished();
  return HttpRequestResult::Ok;
}

}  // namespace

HttpRequestResult ExecuteHttpRequest(HttpRequestCallbacks &callbacks, const std::string &method,
                                     const std::string &url, const std::string &content_type, uint64_t,
                                     const HeaderList &headers) {
  UrlParts parts = UrlParts_Split(url);
  ChinaOvWtrpLib::WebRequest::CurlExchange_LogRequest(callbacks.Log, method, url, parts);
  if (!ChinaOvWtrpLib::WebRequest::CurlExchange_SupportedMethod(method))
    return UpdaterFail(callbacks, HttpRequestResult::Failed_MethodNotSupported, 0);
  bool secure = parts.scheme == "https";
  uint16_t port = 0;
  if (!parts.valid || !UrlParts_Port(parts, secure, &port))
    return UpdaterFail(callbacks, HttpRequestResult::Failed_InvalidUrl, 0);

  CURL *curl = ChinaOvWtrpLib::WebRequest::CurlExchange_Init() ? curl_easy_init() : nullptr;
  if (!curl) return UpdaterFail(callbacks, HttpRequestResult::Failed_to_OpenSession, CURLE_FAILED_INIT);
  UpdaterExchange exchange(callbacks);
  exchange.curl = curl;
  std::string target = ChinaOvWtrpLib::WebRequest::CurlExchange_Target(parts, secure, port);
  std::string user(parts.user), password(parts.password);
  curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
  if (!user.empty()) curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
  if (!password.empty()) curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  curl_slist *lines = UpdaterHeaderLines(content_type, headers);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
  UpdaterSetMethod(curl, method);
  UpdaterSetTransfer(curl, &exchange, secure);

  CURLcode code = UpdaterCancelRequested(&exchange) ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  curl_slist_free_all(lines);
  return UpdaterFinish(callbacks, exchange, code);
}

void SetReceiveRate(int32_t bytes_per_second) { g_updater_receive_rate = bytes_per_second; }

std::string GetErrorText(int32_t error) { return curl_easy_strerror(static_cast<CURLcode>(error)); }

}  // namespace MirtOvOnlineUpdater::WebRequest
