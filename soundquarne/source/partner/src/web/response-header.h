// The response's status and headers as they arrived. Raw lines without ":"
// (the status line) are skipped; names and values lose their surrounding
// spaces, tabs, CR and LF.
#ifndef PARTNER_WEB_RESPONSE_HEADER_H
#define PARTNER_WEB_RESPONSE_HEADER_H

#include <map>
#include <string>

#include "partner-web-request.h"

namespace ChinaOvWtrpLib::WebRequest {

class ResponseHeaderImpl final : public ResponseHeader {
 public:
  void SetStatusCode(int32_t code) { status_ = code; }
  // One raw header line; the pairs and the index follow it.
  void AddRawLine(std::string_view line);
  void Clear();

  int32_t GetStatusCode() const override { return status_; }
  std::string GetHeaderValue(const std::string &name) const override;
  std::vector<std::string> GetHeaderValues(const std::string &name) const override;
  HeaderList GetHeaders() const override { return pairs_; }

 private:
  int32_t status_ = 0;
  HeaderList pairs_;
  std::multimap<std::string, size_t> index_;
};

}  // namespace ChinaOvWtrpLib::WebRequest

#endif
