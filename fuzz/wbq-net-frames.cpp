// A TCP link's byte stream through the message framing: the bytes arrive
// in pieces whose sizes the first byte picks; every message cut out is
// whole, within the limits, and framing the messages again gives back the
// stream up to where it broke or ended.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/frame.h"
#include "wbq.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  size_t piece = data[0] % 64 + 1;
  wbq::FrameReader reader;
  std::vector<uint8_t> again;
  bool broken = false;
  for (size_t at = 1; at < size && !broken; at += piece) {
    reader.feed(data + at, std::min(piece, size - at));
    const uint8_t *payload;
    size_t length;
    wbq::FrameReader::Result result;
    while ((result = reader.peek(&payload, &length)) == wbq::FrameReader::kMessage) {
      if (length == 0 || length > WBQ_NET_MESSAGE_MAX) __builtin_trap();
      std::vector<uint8_t> frame = wbq::frame_encode(payload, length);
      again.insert(again.end(), frame.begin(), frame.end());
      reader.pop();
    }
    broken = result == wbq::FrameReader::kBroken;
  }
  if (again.size() > size - 1 || !std::equal(again.begin(), again.end(), data + 1)) __builtin_trap();
  return 0;
}
