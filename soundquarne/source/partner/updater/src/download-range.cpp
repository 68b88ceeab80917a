#include "download-range.h"

#include "kzm-log.h"

namespace MirtOvOnlineUpdater {

std::optional<uint64_t> ParseHeaderNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n' ||
                              text[at] == '\v' || text[at] == '\f'))
    ++at;
  if (at == text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
  uint64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    auto digit = static_cast<uint64_t>(text[at] - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

RangeAnswer AdaptResponseHeader(WebRequest::ResponseHeader &header) {
  RangeAnswer answer;
  answer.status = header.GetStatusCode();
  log_info("OUL-WebClient", "statusCode: %d", answer.status);
  std::string length = header.GetHeaderValue("Content-Length");
  log_info("OUL-WebClient", "Content-Length: %s", length.c_str());
  if (!length.empty()) {
    answer.content_length = ParseHeaderNumber(length);
    if (!answer.content_length) log_warning("OUL-WebClient", "Invalid Content-Length Header.");
  }
  if (answer.status == 200) {
    answer.total_size = answer.content_length;
  } else if (answer.status == 206 || answer.status == 416) {
    std::string range = header.GetHeaderValue("Content-Range");
    log_info("OUL-WebClient", "Content-Range: %s", range.c_str());
    size_t slash = range.find('/');
    if (slash != std::string::npos) {
      answer.total_size = ParseHeaderNumber(std::string_view(range).substr(slash + 1));
      if (!answer.total_size) log_warning("OUL-WebClient", "Invalid Content-Range Header.");
    }
  } else {
    log_warning("OUL-WebClient", "something is wrong. ");
  }
  return answer;
}

std::string RangeHeaderValue(std::optional<uint64_t> first, std::optional<uint64_t> end) {
  if (!first && !end) return {};
  std::string value = "bytes=";
  if (first) value += std::to_string(*first);
  value += "-";
  if (end) value += std::to_string(*end - 1);
  return value;
}

WebRequest::HttpRequestResult DownloadRange(const std::string &url, std::optional<uint64_t> first,
                                            std::optional<uint64_t> end, const RangeHeaderCallback &on_header,
                                            const RangeBodyCallback &on_body,
                                            const std::function<bool()> &is_canceled) {
  WebRequest::HttpRequestCallbacks callbacks;
  callbacks.Log = [](std::string_view) {};
  callbacks.OnResponseHeaderArrival = [&on_header](WebRequest::ResponseHeader &header) {
    on_header(AdaptResponseHeader(header));
  };
  callbacks.WriteResponseBody = on_body;
  callbacks.IsCanceled = is_canceled;
  WebRequest::HeaderList headers;
  std::string range = RangeHeaderValue(first, end);
  if (!range.empty()) headers.emplace_back("Range", range);
  log_info("OUL-WebClient", "ExecuteHttpRequest: %s", url.c_str());
  return WebRequest::ExecuteHttpRequest(callbacks, "GET", url, "", 0, headers);
}

}  // namespace MirtOvOnlineUpdater
