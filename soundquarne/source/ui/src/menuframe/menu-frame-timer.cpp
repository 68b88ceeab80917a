// The menu frame's countdown. The timer animation shows the digit pair
// `first` and turns over to `second` once a loop; its frame 64 takes a
// second off, and the tick plays for the last seconds.
#include <cstdio>

#include "menuframe/menu-frame-internal.h"
#include "tl2d-graphic-utility.h"
#include "ui-menu-frame.h"
#include "ui-sound-output.h"
#include "widget/widget-host.h"

namespace {

constexpr int32_t kSecondFrame = 64;
constexpr int32_t kTickBank = 3;
constexpr int32_t kTickVoice = 85;
constexpr int32_t kDisabledSeconds = 99;

void ShowDigit(CULTexture *digit, int32_t value) {
  if (digit == nullptr) return;
  char name[16];
  std::snprintf(name, sizeof name, "time_%d_i_eab", static_cast<int>(value));
  digit->SetTexture(name, kAnyGraphicPackage);
}

}  // namespace

// Each pair is stored units first, so (10, 9) fills the digits with 0, 1, 9, 0. A value outside
// 0..99 shows as 00, which covers the -1 that SetRemaining(0) passes.
void MenuFrame::SetDigits(int32_t first, int32_t second) {
  if (first < 0 || first > 99) first = 0;
  if (second < 0 || second > 99) second = 0;
  ShowDigit(digits_[0], first % 10);
  ShowDigit(digits_[1], first / 10);
  ShowDigit(digits_[2], second % 10);
  ShowDigit(digits_[3], second / 10);
}

void MenuFrame::PlayTimerFrom(const char *label) {
  if (timerLayer_ == nullptr) return;
  timerLayer_->SetFrameLabel(label, true, true);
  timerLayer_->Play(true);
}

// SetTimer stores the seconds even while the timer is disabled, and SetTimerEnabled(true) then
// loads remaining_ from them.
void MenuFrame::InitTimer(int32_t seconds, bool enabled, bool tickSound) {
  SetTimer(seconds, false);
  tickSound_ = tickSound;
  SetTimerEnabled(enabled);
}

void MenuFrame::SetTimer(int32_t seconds, bool start) {
  timerSeconds_ = seconds;
  if (!timerEnabled_) return;
  remaining_ = seconds;
  SetDigits(seconds, seconds);
  if (start) StartTimer();
}

void MenuFrame::SetTimerEnabled(bool enabled) {
  timerEnabled_ = enabled;
  if (enabled) {
    // Reloads the seconds but leaves frozen_ alone; StartTimer is what releases a timer that was
    // disabled.
    RestartTimer();
    return;
  }
  // timerSeconds_ is kept, so enabling the timer later restores the configured time instead of 99.
  remaining_ = kDisabledSeconds;
  SetDigits(kDisabledSeconds, kDisabledSeconds);
  frozen_ = true;
}

void MenuFrame::RestartTimer() { SetTimer(timerSeconds_, false); }

void MenuFrame::StartTimer() {
  if (timerLayer_ != nullptr) {
    if (timerVisible_) {
      timerLayer_->SetFrameLabel("stop_timer", true, true);
    } else {
      SetTimerVisible(true);
      timerLayer_->SetFrame(0, true, true);
    }
    timerLayer_->Play(true);
  }
  // A disabled timer stays frozen, and StateRun then stops the animation started above.
  if (timerEnabled_) frozen_ = false;
}

void MenuFrame::SetRemaining(int32_t seconds) {
  // Capped at the configured time: with 30 set and 28 left, AddFiveSeconds asks for 33 and gets
  // 30.
  remaining_ = seconds < timerSeconds_ ? seconds : timerSeconds_;
  PlayTimerFrom("stop_timer");
  SetDigits(remaining_, remaining_ - 1);
}

void MenuFrame::AddFiveSeconds() { SetRemaining(remaining_ + 5); }

int32_t MenuFrame::GetElapsed() const {
  int32_t elapsed = timerSeconds_ - remaining_;
  return elapsed > 0 ? elapsed : 0;
}

bool MenuFrame::IsTimeUp() const {
  // remaining_ reaches 0 in the middle of a loop. Waiting for the label lets the digits finish
  // turning to 00 first.
  return !frozen_ && remaining_ == 0 && timerLayer_ != nullptr &&
         GraphicUtility::IsLayerAtLabel(timerLayer_, "loop_timer", 0);
}

void MenuFrame::StateRun() {
  if (timerLayer_ == nullptr) return;
  if (frozen_) {
    // The speed test keeps a layer that is already stopped from being reset every frame.
    if (timerLayer_->GetPlaySpeed() != 0.0f) {
      SetDigits(remaining_, remaining_);
      PlayTimerFrom("stop_timer");
      StopWidgetLayer(timerLayer_, true);
    }
    return;
  }
  if (GraphicUtility::IsLayerAtLabel(timerLayer_, "loop_timer", 0)) {
    if (remaining_ > 0) {
      // The animation turns from the current second to the next one, while remaining_ itself drops
      // only at kSecondFrame.
      SetDigits(remaining_, remaining_ - 1);
    } else {
      SetDigits(0, 0);
      StopWidgetLayer(timerLayer_, true);
    }
  }
  if (timerLayer_->GetCurrentFrame() == kSecondFrame) {
    if (remaining_ > 0) remaining_--;
    // Tested after the decrement: with tickFrom_ at 10, the first tick comes as 11 drops to 10,
    // and the drop from 1 to 0 ticks too.
    if (tickSound_ && remaining_ <= tickFrom_) GetUiSoundOutput()->playVoice(kTickBank, kTickVoice, false);
  }
}
