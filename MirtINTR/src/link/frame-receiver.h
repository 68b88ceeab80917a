// Turns the byte stream of the port into whole frames: bytes before an 'S'
// are dropped, a frame is taken once all of it is held, and a frame whose
// end byte or checksum is wrong costs only its first byte, so that an 'S'
// inside it can start the next frame.
#ifndef MIRT_FRAME_RECEIVER_H
#define MIRT_FRAME_RECEIVER_H

#include <cstdint>
#include <functional>
#include <vector>

namespace mirt {

class FrameReceiver {
 public:
  using Dispatch = std::function<void(const uint8_t *frame, int length)>;

  explicit FrameReceiver(Dispatch dispatch) : dispatch_(std::move(dispatch)) { held_.reserve(4096); }
  void Feed(const uint8_t *bytes, int count);
  size_t Held() const { return held_.size(); }

 private:
  Dispatch dispatch_;
  std::vector<uint8_t> held_;
};

}  // namespace mirt

#endif
