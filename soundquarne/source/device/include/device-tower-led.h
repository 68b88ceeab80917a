// The tower LED board: one colour for its eighteen LEDs, an 18-bit on/off
// pattern (bit 0 the lowest LED) and an optional rotation of that pattern.
// Sent to the board once a frame.
#ifndef DEVICE_TOWER_LED_H
#define DEVICE_TOWER_LED_H

#include <cstddef>
#include <cstdint>

#include "device-base.h"

enum { kTowerLedCount = 18, kTowerMaxLevel = 127, kTowerMaxRotation = 20, kTowerFailLimit = 300 };

class CTowerLEDDevice : public CIODeviceBase {
 public:
  ~CTowerLEDDevice() override;
  // Starts the device; answers false, as the device does not count as
  // initialised.
  bool Init() override;
  void Term() override;
  void Update() override;

  // Levels are limited to 0..127; the rotation stops.
  void SetTowerLed(int32_t red, int32_t green, int32_t blue, uint32_t pattern);
  // rotation -20..20: 0 still, r > 0 one step up every 21 - r frames,
  // r < 0 one step down every 21 + r frames.
  void SetTowerLedRotating(int32_t red, int32_t green, int32_t blue, int32_t rotation, uint32_t pattern);
  // Colours as red, green, blue from 0 to 1.
  void SetTowerLedColor(const float colour[3], uint32_t pattern);
  void SetTowerLedColorRotating(const float colour[3], int32_t rotation, uint32_t pattern);
  void TowerLedOff() { SetTowerLed(0, 0, 0, 0); }

  // Started and fewer than 300 failed exchanges in a row.
  bool IsTowerHealthy() const;
  bool GetTowerFirmwareVersion(char *text, size_t size) const;
  // Any of the eleven outputs may be null; false when the board does not
  // answer.
  bool GetTowerSerialStatus(int32_t *values[11]) const;

  uint32_t GetPattern() const { return pattern_; }
  // The pattern as the board takes it: LEDs 0-5, 6-11, 12-17 at bits
  // 34-39, 42-47, 50-55.
  uint64_t GetPatternWord() const;
  int32_t GetRotation() const { return rotation_; }
  void GetColor(int32_t rgb[3]) const;
  int32_t GetUpdateCount() const { return update_count_; }

 private:
  void Rotate();

  int32_t update_count_ = 0;
  uint32_t pattern_ = 0;
  int8_t rotation_ = 0;
  uint8_t step_count_ = 0;
  uint8_t red_ = 0, green_ = 0, blue_ = 0;
  bool started_ = false;
  int32_t fail_count_ = 0;
};

#endif
