// The output shortcuts of the scenes, all on the game I/O board.
#include <algorithm>

#include "device-input.h"
#include "input/input-board.h"

namespace {

uint8_t ScaleChannel(uint8_t channel, float scale) {
  int32_t value = (int32_t)(channel * scale);
  return (uint8_t)std::min(value, 255);
}

}  // namespace

void ResetDeviceOutputs() {
  CJRMADevice *board = InputBoard();
  if (!board) return;
  board->SetAllLedColor(0, 0, 0);
  board->SetAllButtonLamps(false);
}

void SetLedColorScaled(int32_t group, uint8_t r, uint8_t g, uint8_t b, float scale,
                       bool allow_boost) {
  CJRMADevice *board = InputBoard();
  if (!board) return;
  scale = std::max(scale, 0.0f);
  if (!allow_boost) scale = std::min(scale, 1.0f);
  board->SetLedColor(group, ScaleChannel(r, scale), ScaleChannel(g, scale), ScaleChannel(b, scale));
}

void SetCoinBlocker(bool open) {
  if (CJRMADevice *board = InputBoard()) board->SetCoinBlocker(open);
}

void SetCoinCounterLock(bool unlock) {
  if (CJRMADevice *board = InputBoard()) board->SetCoinCounterLock(unlock);
}

bool GetInputAuxValue() { return AreIODevicesCreated() && IsAutoStartInput(); }
