// One GET of the package, whole or a byte range, with the answer's status,
// length and total size read from its headers.
#ifndef PARTNER_UPDATER_DOWNLOAD_RANGE_H
#define PARTNER_UPDATER_DOWNLOAD_RANGE_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "updater-web-request.h"

namespace MirtOvOnlineUpdater {

struct RangeAnswer {
  int32_t status = 0;
  std::optional<uint64_t> content_length;
  std::optional<uint64_t> total_size;
};

using RangeHeaderCallback = std::function<void(const RangeAnswer &)>;
using RangeBodyCallback = std::function<size_t(const void *, size_t)>;

// A decimal number after leading white space, what follows ignored; none
// without digits or beyond 64 bits.
std::optional<uint64_t> ParseHeaderNumber(std::string_view text);
// The status, "Content-Length" and, for 206 and 416, the total after the
// "/" of "Content-Range" (for 200 the length), each logged.
RangeAnswer AdaptResponseHeader(WebRequest::ResponseHeader &header);
// The "Range" value for [first, end), end exclusive; empty when neither is
// given.
std::string RangeHeaderValue(std::optional<uint64_t> first, std::optional<uint64_t> end);

WebRequest::HttpRequestResult DownloadRange(const std::string &url, std::optional<uint64_t> first,
                                            std::optional<uint64_t> end, const RangeHeaderCallback &on_header,
                                            const RangeBodyCallback &on_body,
                                            const std::function<bool()> &is_canceled);

}  // namespace MirtOvOnlineUpdater

#endif
