// Turns the byte stream of the port into whole frames: bytes before an 'S'
// are dropped, a frame is taken once all of it is held, and a frame whose
// end byte or checksum is wrong costs only its first byte, so that an 'S'
// inside it can start the next frame. What it drops is counted: the link
// reports it (see CMirtINTR::ReportLinkErrors).
#ifndef MIRT_FRAME_RECEIVER_H
#define MIRT_FRAME_RECEIVER_H

#include <cstdint>
#include <functional>
#include <vector>

namespace mirt {

// The receiver's losses since it was made: bytes skipped before an 'S' and
// frames whose end byte or checksum was wrong.
struct LinkErrors {
  uint64_t droppedBytes = 0;
  uint64_t badFrames = 0;
  bool operator==(const LinkErrors &) const = default;
};

class FrameReceiver {
 public:
  using Dispatch = std::function<void(const uint8_t *frame, int length)>;

  explicit FrameReceiver(Dispatch dispatch) : dispatch_(std::move(dispatch)) { held_.reserve(4096); }
  void Feed(const uint8_t *bytes, int count);
  size_t Held() const { return held_.size(); }
  const LinkErrors &Errors() const { return errors_; }

 private:
  Dispatch dispatch_;
  LinkErrors errors_;
  std::vector<uint8_t> held_;
};

}  // namespace mirt

#endif
