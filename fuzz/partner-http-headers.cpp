// Any bytes as raw response header lines through the executor's header
// parser: every name's first value and its list agree with the pairs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz-support.h"
#include "web/response-header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ChinaOvWtrpLib::WebRequest::ResponseHeaderImpl header;
  std::string_view text(reinterpret_cast<const char *>(data), size);
  while (!text.empty()) {
    size_t end = text.find('\n');
    header.AddRawLine(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  ChinaOvWtrpLib::WebRequest::HeaderList pairs = header.GetHeaders();
  for (const auto &pair : pairs) {
    std::vector<std::string> values = header.GetHeaderValues(pair.first);
    check(!values.empty() && values.front() == header.GetHeaderValue(pair.first));
    size_t same = 0;
    for (const auto &other : pairs) same += other.first == pair.first;
    check(values.size() == same);
    check(pair.first.find(':') == std::string::npos);
  }
  return 0;
}
