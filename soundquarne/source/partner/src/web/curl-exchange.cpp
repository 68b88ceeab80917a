#include "web/curl-exchange.h"

#include <curl/curl.h>

namespace ChinaOvWtrpLib::WebRequest {

namespace {

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

void LogLine(const ExchangeLog &log, std::string_view text) {
  if (log) log(text);
}

}  // namespace

void CurlExchange_LogRequest(const ExchangeLog &log, const std::string &method, const std::string &url,
                             const UrlParts &parts) {
  LogLine(log, "HTTP Request: Method = " + method);
  LogLine(log, "HTTP Request: Request URL = " + url);
  LogLine(log, "HTTP Request: Scheme = " + std::string(parts.scheme));
  LogLine(log, "HTTP Request: Host = " + std::string(parts.host));
  LogLine(log, "HTTP Request: Port = " + std::string(parts.port));
  LogLine(log, "HTTP Request: Path = " + std::string(parts.path));
}

// A credential never reaches the log: its header shows its length.
void CurlExchange_LogSentHeaders(const ExchangeLog &log, std::string_view text) {
  LogLine(log, "-Request:");
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = WithoutLineEnd(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) break;
    if (line.substr(0, 14) == "Authorization:") {
      std::string_view value = line.substr(14);
      if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      LogLine(log, "  Authorization: <" + std::to_string(value.size()) + " bytes>");
    } else {
      LogLine(log, "  " + std::string(line));
    }
  }
}

bool CurlExchange_SupportedMethod(const std::string &method) {
  return method == "HEAD" || method == "GET" || method == "POST" || method == "PUT";
}

std::string CurlExchange_Target(const UrlParts &parts, bool secure, uint16_t port) {
  return std::string(secure ? "https://" : "http://") + std::string(parts.host) + ":" + std::to_string(port) +
         std::string(parts.path);
}

bool CurlExchange_Init() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialised;
}

bool ResponseGathering::AddLine(std::string_view raw, long status) {
  std::string_view line = WithoutLineEnd(raw);
  if (line.substr(0, 5) == "HTTP/") {
    header_.Clear();
    raw_lines_.clear();
  }
  if (!line.empty()) {
    raw_lines_.emplace_back(line);
    header_.AddRawLine(line);
    return false;
  }
  if ((status >= 100 && status < 200) || reported_) return false;
  header_.SetStatusCode(static_cast<int32_t>(status));
  reported_ = true;
  return true;
}

void ResponseGathering::Log(const ExchangeLog &log) const {
  LogLine(log, "-Response:");
  for (const std::string &line : raw_lines_) LogLine(log, "  " + line);
}

}  // namespace ChinaOvWtrpLib::WebRequest
