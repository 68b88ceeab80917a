// The game I/O board's outputs: amplifier, button lamps, LED groups, coin
// blocker and counters. Every output needs the board active; the button
// lamps and LED groups also stay as they are while the lamp output is
// locked.
#include <algorithm>
#include <cstdio>

#include "device-jrma.h"
#include "device-table.h"
#include "pwio.h"

namespace {

// Board values of the amplifier levels 0..30; 96 is silent.
const uint8_t kFirstChannelLevels[kVolumeLevelMax + 1] = {
    96, 45, 43, 41, 39, 37, 35, 33, 31, 29, 27, 25, 23, 22, 21, 20,
    19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  5,  4};
const uint8_t kSecondChannelLevels[kVolumeLevelMax + 1] = {
    96, 30, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
    14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
const uint8_t kThirdChannelLevels[kVolumeLevelMax + 1] = {
    96, 40, 38, 36, 34, 32, 30, 28, 26, 24, 22, 20, 18, 17, 16, 15,
    14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
const int kSilent = 96;
// The board levels of the attract volume steps 0..10.
const uint8_t kAuxVolumeLevels[] = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30};

// The button lamps: board lamp, the input it shows, the row's bit of a
// blink mask. The row's lamp index is its position; the last row's lamp
// (index 7, board lamp 9) is driven only by the side LED group.
struct LampRow {
  int32_t board_lamp;
  int32_t input;
  uint32_t blink_bit;
};
const LampRow kLampRows[] = {{6, kInputStart, 0x01},   {0, kInputBtA, 0x02},
                             {1, kInputBtA + 1, 0x04}, {2, kInputBtA + 2, 0x08},
                             {3, kInputBtD, 0x10},     {4, kInputFxL, 0x20},
                             {5, kInputFxR, 0x40},     {9, kInputCount, 0x00}};
enum {
  kLampRowCount = sizeof kLampRows / sizeof kLampRows[0],
  kSettableLamps = 7,
  kSideBlueLamp = 7,
  kBlinkPeriod = 120,
  kChasePeriod = 60
};

uint8_t Level(int32_t level) { return (uint8_t)std::clamp(level, 0, (int32_t)kVolumeLevelMax); }

uint32_t LedBit(int32_t group, int32_t channel) { return 1u << (3 * group + channel); }

// The chaser of lamp mode 2: rows 0 to 7 five frames each, then back
// over rows 6, 5, 4 and 3.
int32_t ChaseRow(int32_t frame) {
  int32_t c = frame % kChasePeriod;
  return c < 40 ? c / 5 : 6 - (c - 40) / 5;
}

}  // namespace

void CJRMADevice::EnterTestMode() {
  SetAllLedColor(0, 0, 0);
  SetAllButtonLamps(false);
}

void CJRMADevice::SetVolume(int32_t level1, int32_t level2, int32_t level3) {
  volume_[0] = Level(level1);
  volume_[1] = Level(level2);
  volume_[2] = Level(level3);
  ApplyVolume();
}

void CJRMADevice::GetVolume(int32_t levels[kVolumeChannelCount]) const {
  for (int32_t c = 0; c < kVolumeChannelCount; ++c) levels[c] = volume_[c];
}

void SetAuxVolumeLevel(int32_t level) {
  CJRMADevice *io = GetJRMADevice();
  if (!io) return;
  int32_t levels[kVolumeChannelCount];
  io->GetVolume(levels);
  io->SetVolume(levels[0], levels[1], kAuxVolumeLevels[std::clamp(level, 0, 10)]);
}

void CJRMADevice::ApplyVolume() {
  pw_io_jrma_req_volume_control(kFirstChannelLevels[volume_[0]],
                                volume_muted_ ? kSilent : kThirdChannelLevels[volume_[2]], kSilent,
                                kSecondChannelLevels[volume_[1]]);
}

void CJRMADevice::SetButtonLamp(int32_t lamp, bool on) {
  if (lamp < 0 || lamp >= kSettableLamps) return;
  if (!IsBoardActive() || lamp_output_locked_) return;
  pw_io_jrma_control_button_led(kLampRows[lamp].board_lamp, on);
}

void CJRMADevice::SetExtraLamp(int32_t kind, bool on) {
  if (!IsBoardActive()) return;
  switch (kind) {
    case 0:
      pw_io_jrma_control_button_led(7, on);
      break;
    case 1:
      pw_io_jrma_control_button_led(8, on);
      break;
    case 2:
      pw_io_jrma_control_led_bright(0x40000, on ? 255 : 0);
      break;
    case 3:
      pw_io_jrma_control_led_bright(0x80000, on ? 255 : 0);
      break;
    default:
      break;
  }
}

// The side group has no blue LED: its blue drives button lamp 7.
void CJRMADevice::SetLedColor(int32_t group, uint8_t r, uint8_t g, uint8_t b) {
  if (group < 0 || group >= kLedGroupCount) return;
  if (!IsBoardActive() || lamp_output_locked_) return;
  pw_io_jrma_control_led_bright(LedBit(group, 0), r);
  pw_io_jrma_control_led_bright(LedBit(group, 1), g);
  if (group == kLedSideGroup) {
    pw_io_jrma_control_button_led(kSideBlueLamp, (b & 0x80) != 0);
  } else {
    pw_io_jrma_control_led_bright(LedBit(group, 2), b);
  }
}

void CJRMADevice::SetAllLedColor(uint8_t r, uint8_t g, uint8_t b) {
  for (int32_t group = 0; group < kLedGroupCount; ++group) SetLedColor(group, r, g, b);
}

void CJRMADevice::SetMainLedColor(uint8_t r, uint8_t g, uint8_t b) {
  for (int32_t group = 0; group < 4; ++group) SetLedColor(group, r, g, b);
}

void CJRMADevice::SetAllButtonLamps(bool on) {
  for (int32_t row = 0; row < kLampRowCount; ++row) SetButtonLamp(row, on);
  if (!on) button_lamp_frame_ = 0;
}

void CJRMADevice::UpdateButtonLamps(int32_t mode, uint32_t blink_mask) {
  if (mode != button_lamp_mode_) {
    button_lamp_mode_ = mode;
    button_lamp_frame_ = 0;
  }
  bool blink_lit = button_lamp_frame_ % kBlinkPeriod < kBlinkPeriod / 2;
  int32_t chase_row = ChaseRow(button_lamp_frame_);
  for (int32_t row = 0; row < kLampRowCount; ++row) {
    bool on = IsInputHeld(kLampRows[row].input);
    if (mode == 1 && (blink_mask & kLampRows[row].blink_bit)) on = on || blink_lit;
    if (mode == 2 && row == chase_row) on = true;
    SetButtonLamp(row, on);
  }
  button_lamp_frame_++;
}

void CJRMADevice::SetCoinBlocker(bool open) {
  if (!IsBoardActive()) return;
  if (open) {
    pw_io_jrma_control_coin_blocker_open(0);
  } else {
    pw_io_jrma_control_coin_blocker_close(0);
  }
}

void CJRMADevice::SetCoinCounterLock(bool unlock) {
  if (!IsBoardActive()) return;
  for (int counter = 0; counter < 2; ++counter) {
    if (unlock) {
      pw_io_jrma_unlock_coincounter(counter);
    } else {
      pw_io_jrma_lock_coincounter(counter);
    }
  }
}

bool CJRMADevice::GetFirmwareVersion(char *text) {
  uint8_t version[3] = {};
  if (!text || !pw_io_get_version(kJrmaBoardNumber, version)) return false;
  std::snprintf(text, kVersionTextSize, "%d.%d.%d", version[0], version[1], version[2]);
  return true;
}
