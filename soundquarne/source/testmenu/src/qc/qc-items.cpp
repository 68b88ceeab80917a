// CQCTestMenuScene: the cursor's items and the LED animation. The board's
// lamp lock keeps the game's lamp patterns off while the QC board runs;
// the board's own group colours pass it, so the check shows what it names.
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-output-volumes.h"
#include "device-table.h"
#include "gamehelper-genesis.h"
#include "pwio.h"
#include "qc/qc-menu.h"
#include "tlsound-ctrl.h"

namespace {

constexpr int32_t kLevel = 127;
// Rows follow QcColour, so a stored group colour indexes the table directly; a new colour needs a
// row here and a name in the board's colour list.
const uint8_t kColourLevels[kColourCount][3] = {
    {127, 127, 127}, {127, 0, 0}, {0, 127, 0}, {0, 0, 127}, {0, 0, 0}};
// The second board's lamp numbers of the eleven button lamps.
const int kLampNumbers[kQcLamps] = {0, 1, 2, 3, 4, 5, 6, 8, 0, 0, 0};
constexpr int32_t kMusicBank = 8;
constexpr int32_t kPatternPriority = 22;
constexpr float kPatternScale = 1.5f;
const char *const kPatternMovies[] = {nullptr, "white", "white_h", "white_b"};
constexpr int32_t kAutoStepFrames = 30;
constexpr int32_t kAutoSteps = 32;
constexpr int32_t kAutoGroupSteps = 21;
constexpr int32_t kAdjustPeriod = 120;

// The second modulo brings a negative remainder back into range: Wrap(-1, 29) is (-1 + 29) % 29 =
// 28, and Wrap(29, 29) is 0. count must not be 0.
int32_t Wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

}  // namespace

// Lifts the lock for the one colour write and sets it again at once; a return added between the
// two lock calls would leave the lamps unlocked. Without a board nothing is sent.
void CQCTestMenuScene::SetGroupLevel(int32_t group, int32_t r, int32_t g, int32_t b) const {
  CJRMADevice *board = GetJRMADevice();
  if (!board) return;
  board->SetLampOutputLocked(0);
  board->SetLedColor(group, (uint8_t)r, (uint8_t)g, (uint8_t)b);
  board->SetLampOutputLocked(1);
}

void CQCTestMenuScene::SetGroup(int32_t group, int32_t colour) const {
  const uint8_t *level = kColourLevels[colour];
  SetGroupLevel(group, level[0], level[1], level[2]);
}

void CQCTestMenuScene::SetLamp(int32_t lamp, bool on) const {
  pw_io_rz3b_control_led_bright(kLampNumbers[lamp], on ? 255 : 0);
}

void CQCTestMenuScene::AllGroupsAndLamps(int32_t level, bool lamps_on) const {
  for (int32_t group = 0; group < kQcLedGroups; ++group) SetGroupLevel(group, level, level, level);
  for (int32_t lamp = 0; lamp < kQcLamps; ++lamp) SetLamp(lamp, lamps_on);
}

// While kInputFxL is held the two buttons move the cursor, and the early return keeps the same
// press from changing the item too. Both pressed in one frame cancel out.
void CQCTestMenuScene::MoveCursor() {
  bool button1 = IsButtonPressed(kInputBtA), button2 = IsButtonPressed(kInputBtA + 1);
  if (IsButtonHeld(kInputFxL)) {
    if (button2) cursor_ = Wrap(cursor_ + 1, kQcItemCount);
    if (button1) cursor_ = Wrap(cursor_ - 1, kQcItemCount);
    return;
  }
  // The volumes use the repeat test, so a held button can run through their range; other items
  // change once per press. If both buttons report, button 2 wins.
  if (cursor_ >= kItemFirstVolume && cursor_ < kItemFirstMute) {
    int32_t direction = IsButtonRepeat(kInputBtA + 1) ? 1 : IsButtonRepeat(kInputBtA) ? -1 : 0;
    if (direction) ChangeItem(direction);
  } else if (button1 || button2) {
    ChangeItem(button2 ? 1 : -1);
  }
}

// ON, FREE and OFF write their outputs once, here. AUTO, FLASH and ADJUST just restart the frame
// count and leave the writing to AnimateLeds, which OnMove calls later in the same frame.
void CQCTestMenuScene::ChangeLedMode() {
  led_mode_ = Wrap(led_mode_ + 1, kLedModeCount);
  switch (led_mode_) {
    case kLedOn:
      AllGroupsAndLamps(kLevel, true);
      break;
    case kLedFree:
      for (int32_t group = 0; group < kQcLedGroups; ++group) SetGroup(group, group_colour_[group]);
      for (int32_t lamp = 0; lamp < kQcLamps; ++lamp) SetLamp(lamp, lamp_on_[lamp]);
      break;
    case kLedOff:
      AllGroupsAndLamps(0, false);
      break;
    default:
      led_frames_ = 0;
      break;
  }
}

void CQCTestMenuScene::ApplyVolumes() const {
  // A mute sends 0 but leaves volume_ alone, so unmuting brings the earlier level back.
  SetOutputVolumes(muted_[0] ? 0 : volume_[0], muted_[1] ? 0 : volume_[1], muted_[2] ? 0 : volume_[2]);
}

void CQCTestMenuScene::ChangeSound(int32_t item, int32_t direction) {
  // The direction is ignored here: either button steps forward. Voices count from 1, so track_ 2
  // plays voice 3 and the next press returns to voice 1.
  if (item == kItemSoundSelect) {
    track_ = Wrap(track_ + 1, 3);
    TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
    sound.StopBank(kMusicBank);
    sound.PlayVoice(kMusicBank, track_ + 1, true);
    return;
  }
  if (item < kItemFirstMute) {
    int32_t &volume = volume_[item - kItemFirstVolume];
    volume = std::clamp(volume + direction, 0, (int32_t)kQcVolumeMax);
  } else {
    muted_[item - kItemFirstMute] = !muted_[item - kItemFirstMute];
  }
  ApplyVolumes();
}

void CQCTestMenuScene::ChangeDisplay() {
  pattern_layer_.reset();
  display_ = Wrap(display_ + 1, 4);
  if (display_ == 0 || !patterns_) return;
  pattern_layer_ = std::make_unique<TL2D::CLayer>();
  pattern_layer_->Create(patterns_, kPatternMovies[display_], kPatternPriority, 1);
  pattern_layer_->SetScale(kPatternScale);
  pattern_layer_->Play(true);
}

// The tests follow the order of the item numbers and each relies on those before it: "below
// kItemFirstLamp" means 1 to 5 because 0 was caught already. A new item has to fit both the
// numbering and this order.
void CQCTestMenuScene::ChangeItem(int32_t direction) {
  if (cursor_ == kItemAll) {
    ChangeLedMode();
  } else if (cursor_ < kItemFirstLamp) {
    int32_t group = cursor_ - kItemFirstGroup;
    group_colour_[group] = Wrap(group_colour_[group] + 1, kColourCount);
    // The choice is stored in whatever mode is on but sent just in FREE; otherwise ChangeLedMode
    // sends it when FREE comes round.
    if (led_mode_ == kLedFree)
      for (int32_t g = 0; g < kQcLedGroups; ++g) SetGroup(g, group_colour_[g]);
  } else if (cursor_ < kItemCoinBlocker) {
    int32_t lamp = cursor_ - kItemFirstLamp;
    lamp_on_[lamp] = !lamp_on_[lamp];
    if (led_mode_ == kLedFree) SetLamp(lamp, lamp_on_[lamp]);
  } else if (cursor_ == kItemCoinBlocker) {
    blocker_open_ = !blocker_open_;
    if (blocker_open_)
      pw_io_jrma_control_coin_blocker_open(0);
    else
      pw_io_jrma_control_coin_blocker_close(0);
  } else if (cursor_ < kItemDisplay) {
    ChangeSound(cursor_, direction);
  } else if (cursor_ == kItemDisplay) {
    ChangeDisplay();
  } else if (cursor_ == kItemTestPrint) {
    // The card count can be 0, which Wrap cannot divide by, so the pattern then falls back to 0.
    int32_t count = GetGeneratorCardCount();
    print_pattern_ = count > 0 ? Wrap(print_pattern_ + direction, count) : 0;
  } else if (cursor_ == kItemPrinterMode) {
    pending_printer_mode_ = Wrap(pending_printer_mode_ + direction, 4);
  } else {
    card_unit_.StepMode(direction);
  }
}

void CQCTestMenuScene::AnimateLeds() {
  if (led_mode_ == kLedAuto) {
    if (led_frames_ % kAutoStepFrames != 0) return;
    // Steps 0 to 20 light one channel of one group: step 4 is group 4 / 3 = 1, channel 1, green.
    // Steps 21 to 31 select lamps 0 to 10. A round takes 32 * 30 = 960 frames.
    int32_t step = (led_frames_ / kAutoStepFrames) % kAutoSteps;
    AllGroupsAndLamps(0, false);
    if (step >= kAutoGroupSteps) {
      SetLamp(step - kAutoGroupSteps, true);
    } else {
      int32_t channel = step % 3;
      SetGroupLevel(step / 3, channel == 0 ? kLevel : 0, channel == 1 ? kLevel : 0,
                    channel == 2 ? kLevel : 0);
    }
  } else if (led_mode_ == kLedFlash) {
    bool lit = (led_frames_ / kAutoStepFrames) % 2 == 1;
    AllGroupsAndLamps(lit ? kLevel : 0, lit);
  } else if (led_mode_ == kLedAdjust) {
    int32_t t = led_frames_ % kAdjustPeriod;
    // A triangle: t = 0 gives 0, t = 59 and t = 60 both give 1, and t = 119 gives 0 again, so the
    // level runs from 12 up to 127 and back. SetLamp knows just on and off, so the button lamps
    // switch at the halfway level.
    float ramp = t < kAdjustPeriod / 2 ? (float)t / 59.0f : (float)(kAdjustPeriod - 1 - t) / 59.0f;
    int32_t level = (int32_t)((0.1f + 0.9f * ramp) * kLevel);
    AllGroupsAndLamps(level, level > 63);
    PrintTextEx(260, 168, kTestMenuRed, 5, kTestMenuAlignLeft, "%d", level);
  }
}
