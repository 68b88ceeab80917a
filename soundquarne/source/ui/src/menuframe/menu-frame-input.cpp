// The menu frame's headphone: the volume keys of the ten-key pad (7 up,
// 1 down) with a 10-frame guard, the plugged-in animation once per play,
// and the indicator's label for the current step.
#include <cstdio>

#include "device-input.h"
#include "menuframe/menu-frame-internal.h"
#include "ui-menu-frame.h"
#include "ui-volume.h"
#include "widget/widget-host.h"

namespace {
constexpr int32_t kVolumeKeyGuardFrames = 10;
constexpr int32_t kVolumeUpKey = 7;
constexpr int32_t kVolumeDownKey = 1;
}  // namespace

void MenuFrame::SetHeadphoneVolume(int32_t level, bool guarded) {
  // Only outside callers need these checks; UpdateInput makes its own and passes false.
  if (guarded && (!headphoneConnected_ || !volumeKeysEnabled_ || volumeKeyGuard_ > 0)) return;
  if (level > kMaxHeadphoneStep) level = kMaxHeadphoneStep;
  // The lowest step that can be set is 1: the down key at step 1 asks for 0 and stores 1 again.
  if (level < 2) level = 1;
  SetHeadphoneStep(level);
  volumeKeyGuard_ = kVolumeKeyGuardFrames;
}

void MenuFrame::UpdateInput() {
  // The value before the decrement decides. A press stores 10, the next ten updates read 10 down
  // to 1 and ignore the keys, and the eleventh reads 0.
  int32_t guard = volumeKeyGuard_;
  if (volumeKeyGuard_ > 0) volumeKeyGuard_--;
  headphoneConnected_ = IsHeadphoneFlagSet();
  int32_t level = IsButtonHeld(kInputRecorder) ? 0 : GetHeadphoneStep();
  if (headphoneConnected_ && volumeKeysEnabled_ && guard == 0 && !IsStartHeld()) {
    if (IsKeyPressed(kVolumeUpKey)) {
      SetHeadphoneVolume(level + 1, false);
    } else if (IsKeyPressed(kVolumeDownKey)) {
      SetHeadphoneVolume(level - 1, false);
    }
    // Read back so that the label below shows the clamped step in the same frame.
    level = GetHeadphoneStep();
  }
  if (headphoneConnected_ && volumeKeysEnabled_ && IsOpen() && !IsMenuFrameHeadphoneInShown()) {
    if (TL2D::CLayer *plugged = layers_.GetLayer(kHeadphoneInLayer)) {
      RestartWidgetLayer(plugged);
      // Latched only once the layer was found and started, so a missing layer does not use up the
      // single play.
      SetMenuFrameHeadphoneInShown();
    }
  }
  if (headphone_ != nullptr) headphone_->SetAlphaFactor(0.0f);
  if (TL2D::CLayer *indicator = layers_.GetLayer(kHeadphoneLayer)) {
    if (level < 0) level = 0;
    if (level > kMaxHeadphoneStep) level = kMaxHeadphoneStep;
    char label[8];
    // Step 3 gives "vol_03", seven bytes with the terminator. The clamp above keeps the label
    // within the valid steps.
    std::snprintf(label, sizeof label, "vol_%02d", static_cast<int>(level));
    indicator->SetFrameLabel(label, false, false);
  }
}
