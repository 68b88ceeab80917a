// The HUD stand-in's own behaviour: the finish states after each mark and
// the chart-parameter values it keeps.
#include "play-hud.h"

namespace {

// Parameter 20 and 34..37 keep a value each; others none.
int32_t HudValueIndex(int32_t number) {
  if (number == 20) return 0;
  if (number >= 34 && number <= 37) return number - 33;
  return -1;
}

}  // namespace

// A mark only sets the next state, and this call makes it current. After a clear mark, the next
// update gives the end display and the one after it gives done, so the end display lasts one
// update.
void cPlayHud::UpdateFrame(int32_t tick) {
  Record("UpdateFrame", {(double)tick});
  finishState_ = nextFinishState_;
  if (finishState_ == kHudFinishEndDisplay) nextFinishState_ = kHudFinishDone;
}

void cPlayHud::ShowClearMark(int32_t mark) {
  Record("ShowClearMark", {(double)mark});
  clearMark = mark;
  nextFinishState_ = kHudFinishEndDisplay;
}

void cPlayHud::ShowChainMark(int32_t mark) {
  Record("ShowChainMark", {(double)mark});
  chainMark = mark;
  // Only a play still running moves on to deciding. ShowClearMark() has no such test, so a failure
  // can go straight from playing to the end display.
  if (finishState_ == kHudFinishPlaying) nextFinishState_ = kHudFinishDeciding;
}

// A number that keeps no value reads as 0, and SetValue() ignores it.
float cPlayHud::GetValue(int32_t number) const {
  int32_t i = HudValueIndex(number);
  return i < 0 ? 0.0f : values_[i];
}

void cPlayHud::SetValue(int32_t number, float value) {
  int32_t i = HudValueIndex(number);
  if (i >= 0) values_[i] = value;
}

int32_t cPlayHud::CountCalls(const std::string &op) const {
  int32_t n = 0;
  for (const HudCall &c : calls) n += c.op == op;
  return n;
}

// Searches from the newest call back. The result points into the call record, so it must not
// outlive it; null means no such call.
const HudCall *cPlayHud::LastCall(const std::string &op) const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->op == op) return &*it;
  return nullptr;
}
