// Any bytes as an answer's status, "Content-Length" and "Content-Range"
// texts through the download's header adapter: a length or total is read
// only from digits, and a 200 answer's total is its length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "download-range.h"
#include "fuzz-core-boot.h"
#include "fuzz-support.h"
#include "web/response-header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(8u << 20);
  if (size == 0) return 0;
  static const int32_t kStatuses[] = {200, 206, 416, 404};
  std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
  size_t split = text.find('\n');
  std::string length(text.substr(0, split));
  std::string range(split == std::string_view::npos ? std::string_view() : text.substr(split + 1));
  ChinaOvWtrpLib::WebRequest::ResponseHeaderImpl header;
  header.SetStatusCode(kStatuses[data[0] % 4]);
  header.AddRawLine("Content-Length: " + length);
  header.AddRawLine("Content-Range: " + range);
  MirtOvOnlineUpdater::RangeAnswer answer = MirtOvOnlineUpdater::AdaptResponseHeader(header);
  check(answer.status == header.GetStatusCode());
  check(answer.content_length == MirtOvOnlineUpdater::ParseHeaderNumber(header.GetHeaderValue("Content-Length")) ||
        header.GetHeaderValue("Content-Length").empty());
  if (answer.status == 200) check(answer.total_size == answer.content_length);
  if (answer.status == 404) check(!answer.total_size);
  return 0;
}
