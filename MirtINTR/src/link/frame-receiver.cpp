#include "link/frame-receiver.h"

#include <algorithm>

#include "link/frame.h"

namespace mirt {

void FrameReceiver::Feed(const uint8_t *bytes, int count) {
  if (count > 0) held_.insert(held_.end(), bytes, bytes + count);
  size_t start = 0;
  while (start < held_.size()) {
    if (held_[start] != kFrameStart) {
      auto next = std::find(held_.begin() + (long)start, held_.end(), kFrameStart);
      errors_.droppedBytes += (uint64_t)(next - held_.begin()) - start;
      start = (size_t)(next - held_.begin());
      continue;
    }
    size_t held = held_.size() - start;
    if (held < kShortestFrame) break;
    const uint8_t *frame = held_.data() + start;
    size_t length = (size_t)FrameLength(frame);
    if (held < length) break;
    if (IsValidFrame(frame, (int)length)) {
      dispatch_(frame, (int)length);
      start += length;
    } else {
      ++errors_.badFrames;
      start += 1;
    }
  }
  held_.erase(held_.begin(), held_.begin() + (long)start);
}

}  // namespace mirt
