#include "net/frame.h"

#include <algorithm>
#include <cstring>

#include "wbq.h"

namespace wbq {

namespace {

const uint8_t kMarker[2] = {'W', 'Q'};

}  // namespace

std::vector<uint8_t> frame_encode(const void *payload, size_t size) {
  std::vector<uint8_t> frame(kFrameHeaderSize + size);
  std::memcpy(frame.data(), kMarker, 2);
  frame[2] = static_cast<uint8_t>(size >> 8);
  frame[3] = static_cast<uint8_t>(size);
  std::memcpy(frame.data() + kFrameHeaderSize, payload, size);
  return frame;
}

void FrameReader::feed(const uint8_t *bytes, size_t size) {
  // Popped messages are dropped only once they are the larger part, so
  // feeding stays linear.
  if (start_ > 0 && start_ >= bytes_.size() / 2) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  bytes_.insert(bytes_.end(), bytes, bytes + size);
}

FrameReader::Result FrameReader::peek(const uint8_t **payload, size_t *size) const {
  size_t left = bytes_.size() - start_;
  if (left == 0) return kNone;
  const uint8_t *head = bytes_.data() + start_;
  if (std::memcmp(head, kMarker, std::min<size_t>(left, sizeof kMarker)) != 0) return kBroken;
  if (left < kFrameHeaderSize) return kNone;
  size_t length = size_t{head[2]} << 8 | head[3];
  if (length == 0 || length > WBQ_NET_MESSAGE_MAX) return kBroken;
  if (left < kFrameHeaderSize + length) return kNone;
  *payload = head + kFrameHeaderSize;
  *size = length;
  return kMessage;
}

void FrameReader::pop() {
  const uint8_t *payload;
  size_t size;
  if (peek(&payload, &size) == kMessage) start_ += kFrameHeaderSize + size;
}

void FrameReader::clear() {
  bytes_.clear();
  start_ = 0;
}

}  // namespace wbq
