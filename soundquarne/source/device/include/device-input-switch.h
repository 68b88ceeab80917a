// The input switch: TEST, SERVICE and COIN MECH of the game's I/O board as
// bit masks (bit 14 TEST, bit 15 SERVICE, bit 24 COIN MECH), rebuilt in
// each of its updates. It sits first in the device table, so it publishes
// what the board counted in the frame before.
#ifndef DEVICE_INPUT_SWITCH_H
#define DEVICE_INPUT_SWITCH_H

#include <cstdint>

#include "device-base.h"

enum : uint32_t {
  kSwitchTestBit = 1u << 14,
  kSwitchServiceBit = 1u << 15,
  kSwitchCoinBit = 1u << 24
};

class CInputSwitchDevice : public CIODeviceBase {
 public:
  bool Init() override;
  void Term() override {}
  void Update() override;

  bool IsHeldBitSet(uint32_t bit) const { return (held_mask_ & bit) != 0; }
  bool IsThirdBitSet(uint32_t bit) const { return (third_mask_ & bit) != 0; }
  uint32_t GetHeldMask() const { return held_mask_; }
  uint32_t GetThirdMask() const { return third_mask_; }
  uint32_t GetPressedMask() const { return pressed_mask_; }
  // TEST in bit 0 and COIN MECH in bit 10.
  uint32_t GetPackedPressed() const;

 private:
  uint32_t pressed_mask_ = 0;
  uint32_t held_mask_ = 0;
  uint32_t third_mask_ = 0;  // no source sets it
};

#endif
