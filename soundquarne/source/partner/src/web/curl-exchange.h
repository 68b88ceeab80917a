// What both request executors over libcurl share: the request's log lines,
// the sent headers logged (an "Authorization" value only by its length),
// the response headers gathered line by line with interim (1xx) blocks
// passed over, and the library's one set-up.
#ifndef PARTNER_WEB_CURL_EXCHANGE_H
#define PARTNER_WEB_CURL_EXCHANGE_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "web/response-header.h"
#include "web/url-parts.h"

namespace ChinaOvWtrpLib::WebRequest {

using ExchangeLog = std::function<void(std::string_view)>;

// The method, the URL and its parts, one line each.
void CurlExchange_LogRequest(const ExchangeLog &log, const std::string &method, const std::string &url,
                             const UrlParts &parts);
// The head libcurl sent, after "-Request:".
void CurlExchange_LogSentHeaders(const ExchangeLog &log, std::string_view text);
bool CurlExchange_SupportedMethod(const std::string &method);
// "scheme://host:port/path" for libcurl, the user information left out.
std::string CurlExchange_Target(const UrlParts &parts, bool secure, uint16_t port);
// False when libcurl could not be set up.
bool CurlExchange_Init();

class ResponseGathering {
 public:
  // One raw header line as libcurl hands it, with the status known so far;
  // true when it ended the final block, which is then to be reported.
  bool AddLine(std::string_view raw, long status);
  // "-Response:" and the lines of the final block.
  void Log(const ExchangeLog &log) const;
  ResponseHeaderImpl &Header() { return header_; }

 private:
  ResponseHeaderImpl header_;
  std::vector<std::string> raw_lines_;
  bool reported_ = false;
};

}  // namespace ChinaOvWtrpLib::WebRequest

#endif
