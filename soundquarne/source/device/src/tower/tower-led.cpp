// The tower LED board's device. The rotation moves the pattern one LED a
// step, wrapping between the top and the bottom LED.
#include "device-tower-led.h"

#include <algorithm>
#include <cstdio>

#include "pwio.h"

namespace {

enum { kTowerNode = 8 };

const uint32_t kTowerPatternMask = (1u << kTowerLedCount) - 1;

uint8_t TowerLevel(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, static_cast<int32_t>(kTowerMaxLevel))); }

int32_t TowerLevelOf(float fraction) {
  float scaled = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(kTowerMaxLevel);
  return static_cast<int32_t>(scaled);
}

}  // namespace

CTowerLEDDevice::~CTowerLEDDevice() { CTowerLEDDevice::Term(); }

bool CTowerLEDDevice::Init() {
  started_ = true;
  return false;
}

void CTowerLEDDevice::Term() {
  pw_io_end(0);
  CIODeviceBase::Term();
}

void CTowerLEDDevice::SetTowerLed(int32_t red, int32_t green, int32_t blue, uint32_t pattern) {
  rotation_ = 0;
  red_ = TowerLevel(red);
  green_ = TowerLevel(green);
  blue_ = TowerLevel(blue);
  pattern_ = pattern;
}

void CTowerLEDDevice::SetTowerLedRotating(int32_t red, int32_t green, int32_t blue, int32_t rotation,
                                          uint32_t pattern) {
  SetTowerLed(red, green, blue, pattern);
  rotation_ = static_cast<int8_t>(std::clamp(rotation, -static_cast<int32_t>(kTowerMaxRotation),
                                             static_cast<int32_t>(kTowerMaxRotation)));
}

void CTowerLEDDevice::SetTowerLedColor(const float colour[3], uint32_t pattern) {
  SetTowerLed(TowerLevelOf(colour[0]), TowerLevelOf(colour[1]), TowerLevelOf(colour[2]), pattern);
}

void CTowerLEDDevice::SetTowerLedColorRotating(const float colour[3], int32_t rotation, uint32_t pattern) {
  SetTowerLedRotating(TowerLevelOf(colour[0]), TowerLevelOf(colour[1]), TowerLevelOf(colour[2]), rotation,
                      pattern);
}

bool CTowerLEDDevice::IsTowerHealthy() const { return started_ && fail_count_ < kTowerFailLimit; }

bool CTowerLEDDevice::GetTowerFirmwareVersion(char *text, size_t size) const {
  uint8_t version[3];
  if (!text || size == 0 || !pw_io_get_version(kTowerNode, version)) return false;
  std::snprintf(text, size, "%d.%d.%d", version[0], version[1], version[2]);
  return true;
}

bool CTowerLEDDevice::GetTowerSerialStatus(int32_t *values[11]) const {
  int32_t status[PW_IO_RS232C_STATUS_COUNT];
  if (!pw_io_get_rs232c_status(kTowerNode, status)) return false;
  for (int i = 0; i < PW_IO_RS232C_STATUS_COUNT; ++i) {
    if (values && values[i]) *values[i] = status[i];
  }
  return true;
}

uint64_t CTowerLEDDevice::GetPatternWord() const {
  uint64_t word = 0;
  for (int group = 0; group < 3; ++group) {
    uint64_t six = (pattern_ >> (6 * group)) & 0x3F;
    word |= six << (34 + 8 * group);
  }
  return word;
}

void CTowerLEDDevice::GetColor(int32_t rgb[3]) const {
  rgb[0] = red_;
  rgb[1] = green_;
  rgb[2] = blue_;
}

void CTowerLEDDevice::Rotate() {
  uint32_t pattern = pattern_ & kTowerPatternMask;
  if (rotation_ > 0) {
    pattern = (pattern << 1) | (pattern >> (kTowerLedCount - 1));
  } else {
    pattern = (pattern >> 1) | ((pattern & 1) << (kTowerLedCount - 1));
  }
  pattern_ = pattern & kTowerPatternMask;
}

void CTowerLEDDevice::Update() {
  if (!started_) return;
  if (rotation_ != 0) {
    if (step_count_ > kTowerMaxRotation - std::abs(rotation_)) {
      Rotate();
      step_count_ = 0;
    }
    ++step_count_;
  }
  bool exchanged = pw_io_wkpz_update_control_status_buffer(kTowerNode);
  fail_count_ = exchanged ? 0 : std::min(fail_count_ + 1, static_cast<int32_t>(kTowerFailLimit));
  pw_io_wkpz_led_set_pattern(kTowerNode, red_, green_, blue_, GetPatternWord());
  uint8_t status[PW_IO_WKPZ_STATUS_SIZE];
  pw_io_wkpz_get_control_status_buffer(kTowerNode, status);
  ++update_count_;
}
