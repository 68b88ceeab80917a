// The input file's wait lines on the main loop: the input's clock, which
// stands still at a wait's frame while its log line has not come, and the
// frames it stood still for. The pictures and the run's end count on that
// clock too, so a run that waited comes that much later.
#ifndef APP_INPUT_WAIT_H
#define APP_INPUT_WAIT_H

#include <cstdint>
#include <functional>
#include <vector>

// A wait gives up after this many frames, with a warning, and the input
// goes on: a run is never held for ever by a line that does not come.
constexpr int32_t kInputWaitMaxFrames = 18000;

class InputWait {
 public:
  // seen: whether the log has held the awaited line; release: hands the
  // lines after the wait on, once, when the wait is over.
  struct Wait {
    int32_t frame;
    std::function<bool()> seen;
    std::function<void()> release;
  };
  // The waits in the order of their frames; none for a run that waits on
  // nothing.
  void Reset(std::vector<Wait> waits);
  // At the start of a main-loop frame.
  void BeginFrame(int32_t frame);
  // At its end: a held frame leaves the clock where it was.
  void EndFrame() {
    held_ += holding_ ? 1 : 0;
    waitHeld_ += holding_ ? 1 : 0;
  }
  bool IsHolding() const { return holding_; }
  int32_t Clock(int32_t frame) const { return frame - held_; }

 private:
  void End();

  std::vector<Wait> waits_;
  size_t next_ = 0;       // the wait to come
  int32_t held_ = 0;      // every wait's held frames
  int32_t waitHeld_ = 0;  // the held frames of the wait to come
  bool holding_ = false;
};

#endif
