// The input file's wait line on the main loop: the input's clock, which
// stands still at the wait's frame while the awaited log line has not come,
// and the frames it stood still for. The pictures and the run's end count
// on that clock too, so a run that waited comes that much later.
#ifndef APP_INPUT_WAIT_H
#define APP_INPUT_WAIT_H

#include <cstdint>
#include <functional>

// A wait gives up after this many frames, with a warning, and the input
// goes on: a run is never held for ever by a line that does not come.
constexpr int32_t kInputWaitMaxFrames = 18000;

class InputWait {
 public:
  // seen: whether the log has held the awaited line; release: hands the
  // lines after the wait on, once, when the wait is over. No wait when
  // frame is below 0.
  void Reset(int32_t frame, std::function<bool()> seen, std::function<void()> release);
  // At the start of a main-loop frame.
  void BeginFrame(int32_t frame);
  // At its end: a held frame leaves the clock where it was.
  void EndFrame() { held_ += holding_ ? 1 : 0; }
  bool IsHolding() const { return holding_; }
  int32_t Clock(int32_t frame) const { return frame - held_; }

 private:
  void End();

  int32_t frame_ = -1;
  int32_t held_ = 0;
  bool holding_ = false;
  bool over_ = false;
  std::function<bool()> seen_;
  std::function<void()> release_;
};

#endif
