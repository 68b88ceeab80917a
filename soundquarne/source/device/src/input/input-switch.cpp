// The input switch device: the board's TEST, SERVICE and COIN MECH as
// masks.
#include "device-input-switch.h"
#include "device-input.h"
#include "device-jrma.h"

namespace {

const struct {
  int32_t button;
  uint32_t bit;
} kSwitchInputs[] = {{kInputTest, kSwitchTestBit},
                     {kInputService, kSwitchServiceBit},
                     {kInputCoinMech, kSwitchCoinBit}};

}  // namespace

bool CInputSwitchDevice::Init() {
  CIODeviceBase::Init();
  Start();
  return true;
}

void CInputSwitchDevice::Update() {
  if (!IsInitialized()) return;
  pressed_mask_ = 0;
  held_mask_ = 0;
  for (const auto &input : kSwitchInputs) {
    if (IsButtonPressed(input.button)) pressed_mask_ |= input.bit;
    if (IsButtonHeld(input.button)) held_mask_ |= input.bit;
  }
  third_mask_ = 0;
}

uint32_t CInputSwitchDevice::GetPackedPressed() const {
  return ((pressed_mask_ >> 22) << 8) | ((pressed_mask_ >> 14) & 1);
}
