// The game's I/O board: TEST, SERVICE, START, the BT and FX buttons, the
// knobs VOL-L and VOL-R and two extra analogue inputs, the coin mechanism
// and its counters, the button lamps, seven RGB LED groups and a
// three-channel amplifier, all through libpwio (node 14).
//
// Update samples the board once a frame into one frame counter per input:
// 0 while off, then 1, 2, ... while on. Held, pressed and repeat all come
// from these counters, so every caller of one frame sees the same answer.
// A board that is not active leaves the counters where they were and makes
// every output a no-op. Main thread only.
#ifndef DEVICE_JRMA_H
#define DEVICE_JRMA_H

#include <cstdint>

#include "device-base.h"
#include "device-buttons.h"

enum {
  kLedGroupCount = 7,
  kLedSideGroup = 6,  // no blue LED: its blue drives button lamp 7
  kVolumeChannelCount = 3,
  kVolumeLevelMax = 30,
  kJrmaBoardNumber = 14,
  kVersionTextSize = 64
};

// Lamp pattern entries of PlayLampPattern; the eco state runs the entry
// after the one asked for.
enum {
  kLampPatternGrey = 0,
  kLampPatternWave = 14,
};

class CJRMADevice : public CIODeviceBase {
 public:
  bool Init() override;
  void Update() override;
  void EnterTestMode() override;

  // Inputs 0..16; any other index reads off.
  bool IsInputHeld(int32_t input) const;
  bool IsInputPressed(int32_t input) const;
  // The press, then 18 frames after it and every 12 frames after that.
  bool IsInputRepeat(int32_t input) const;
  void ClearServiceInput();

  // Knobs above 3 read knob 3. Positions 0..1023.
  uint16_t GetKnobPosition(uint32_t knob) const;
  // Movement since the last frame; a jump that does not cross the wrap
  // point between 1023 and 0 counts as none.
  int32_t GetKnobMovement(uint32_t knob) const;
  int32_t GetKnobMovementQuarter(uint32_t knob) const;

  int32_t GetCoinStock() const { return (int32_t)counter_[kInputCount]; }
  bool HasCoinStockChanged() const { return coin_stock_changed_; }
  // A coin went in this frame.
  bool IsCoinInserted() const { return coin_stock_changed_; }
  // Frames the headphone input came on, and went off again.
  int32_t GetHeadphoneCount() const { return headphone_count_; }
  int32_t GetHeadphoneOffCount() const { return headphone_off_count_; }
  int32_t GetRecorderCount() const { return recorder_count_; }

  // Levels 0..30 (clamped) for the three channels; while RECORDER is on
  // the third channel stays silent but its level is still stored.
  void SetVolume(int32_t level1, int32_t level2, int32_t level3);
  void GetVolume(int32_t levels[kVolumeChannelCount]) const;

  // Lamp indexes 0..6: START, BT-A..D, FX-L, FX-R.
  void SetButtonLamp(int32_t lamp, bool on);
  // 0, 1: board lamps 7 and 8; 2, 3: LED bits 0x40000, 0x80000.
  void SetExtraLamp(int32_t kind, bool on);
  void SetLedColor(int32_t group, uint8_t r, uint8_t g, uint8_t b);
  void SetAllLedColor(uint8_t r, uint8_t g, uint8_t b);
  void SetMainLedColor(uint8_t r, uint8_t g, uint8_t b);
  void SetAllButtonLamps(bool on);
  // Once a frame by the lamps' owner: mode 0 lamps follow their inputs,
  // 1 blinks the rows of blink_mask, 2 runs a chaser over the rows.
  void UpdateButtonLamps(int32_t mode, uint32_t blink_mask);

  // Once a frame by the lamps' owner.
  void PlayLampPattern(int32_t pattern, bool restart, float speed);
  void SetLampPattern(int32_t pattern) { PlayLampPattern(pattern, false, 1.0f); }
  void SetLampPatternEx(int32_t pattern, bool restart) { PlayLampPattern(pattern, restart, 1.0f); }
  void PlayLampWave(float speed) { PlayLampPattern(kLampPatternWave, false, speed); }
  int32_t GetLampPattern() const { return lamp_pattern_; }

  void SetEcoMode(bool eco) { eco_mode_ = eco; }
  // While non-zero SetButtonLamp and SetLedColor write nothing.
  void SetLampOutputLocked(int32_t locked) { lamp_output_locked_ = locked; }

  void SetCoinBlocker(bool open);
  void SetCoinCounterLock(bool unlock);
  // "major.minor.build" into a text of kVersionTextSize bytes; false when
  // the board does not answer.
  bool GetFirmwareVersion(char *text);

  bool IsBoardActive() const;

 private:
  void CountInputs(const uint8_t *status);
  void SimulateAutoStart();
  void TakeCoinStock();
  void FollowRecorder();
  void ApplyVolume();
  void RefreshSideLamp(int32_t type, bool force);
  void RunLampEntry(int32_t entry, bool changed, float speed);

  bool started_ = false;
  uint32_t counter_[kInputCount + 1] = {};  // the last slot holds the coin stock
  uint16_t knob_[kKnobCount] = {};
  uint16_t previous_knob_[kKnobCount] = {};
  bool coin_stock_changed_ = false;
  uint8_t volume_[kVolumeChannelCount] = {};
  bool volume_muted_ = false;
  int32_t headphone_count_ = 0;
  int32_t recorder_count_ = 0;
  int32_t headphone_off_count_ = 0;
  bool headphone_was_held_ = false;
  int32_t lamp_pattern_ = 0;
  int32_t lamp_frame_ = 0;
  int32_t button_lamp_mode_ = 0;
  int32_t button_lamp_frame_ = 0;
  int32_t side_lamp_type_ = 0;
  int32_t side_lamp_mode_ = 0;
  int32_t side_lamp_phase_ = 0;
  bool eco_mode_ = false;
  int32_t lamp_output_locked_ = 0;
  // The auto-start knob walk.
  int32_t walk_steps_ = 0;
  int32_t walk_knob_ = 0;
  int32_t walk_step_size_ = 0;
  uint32_t walk_position_[2] = {};
};

// The play HUD's lamp flash colour: channel at intensity e (0..255) is
// (e * mul / 256 + add) & 0xff.
void SetLampFlashColor(int32_t r_mul, int32_t r_add, int32_t g_mul, int32_t g_add, int32_t b_mul,
                       int32_t b_add);
// The third amplifier channel at a level 0..10 (clamped) of the attract
// volume table; the other two channels keep their levels. Nothing without
// the board.
void SetAuxVolumeLevel(int32_t level);
// The auto-start switch, set by the application's auto-start setting:
// while on, the board simulates START and SERVICE presses and turns the
// knobs at random.
void SetAutoStartInput(bool on);
bool IsAutoStartInput();

#endif
