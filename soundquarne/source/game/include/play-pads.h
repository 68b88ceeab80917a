// The controller pads: small input objects over the cabinet's buttons and
// two knobs. Once a frame InputUpdate takes one snapshot of the buttons and
// knob deltas and updates every registered pad in table order, so every
// reader of a frame sees the same values. A pad registers itself in a
// table of 24 when constructed (a 25th is never updated) and leaves it
// when destroyed. Main thread only.
//
// Button bits: 0..3 BT-A..D, 4 FX-L, 5 FX-R, 6 START, 7 and 8 the board's
// buttons 1 and 2. Knob index: 0 VOL-L, 1 VOL-R, 2 the sum of both.
#ifndef PLAY_PADS_H
#define PLAY_PADS_H

#include <cstdint>

enum { kPadTableSize = 24, kKnobLevels = 3, kKnobAngleUnits = 1024 };

class cPadBase {
 public:
  cPadBase();
  virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
  virtual ~cPadBase();
  virtual void Update() = 0;
  cPadBase(const cPadBase &) = delete;
  cPadBase &operator=(const cPadBase &) = delete;

  bool IsEnabled() const { return enabled_; }

 protected:
  bool enabled_ = true;
};

class cPadButton : public cPadBase {
 public:
  void Update() override;
  uint32_t GetPressed() const { return pressed_; }
  uint32_t GetReleased() const { return released_; }
  uint32_t GetState() const { return state_; }
  bool IsPressed(uint32_t bits) const { return (pressed_ & bits) != 0; }
  bool IsHeld(uint32_t bits) const { return (state_ & bits) != 0; }

 private:
  uint32_t pressed_ = 0, released_ = 0, state_ = 0;
};

// A knob cursor inside min..max that moves by the knob delta times scale,
// wrapping or stopping at the bounds.
class cPadVol : public cPadBase {
 public:
  // Bounds as fractions of unit.
  cPadVol(int32_t knob, double minFraction, double maxFraction, int32_t unit);
  cPadVol(int32_t knob, int32_t min, int32_t max, int32_t scale, bool wrap);
  void SetEnabled(bool enabled) override;
  void Update() override;

  void SetPosition(int32_t value);
  void SetPositionFraction(double x);
  void SetMin(double x);
  void SetMax(double x);
  int32_t GetPosition() const { return position_; }
  int32_t GetPreviousPosition() const { return previous_; }
  int32_t GetDelta() const { return delta_; }
  bool IsMoved() const { return delta_ != 0; }
  int32_t GetMin() const { return min_; }
  int32_t GetMax() const { return max_; }

 protected:
  int32_t knob_, min_, max_, scale_;
  int32_t position_ = 0, previous_ = 0, delta_ = 0;
  int32_t unit_;
  bool wrap_;
};

// A relative knob: the delta's direction changes only after the knob has
// turned the other way for 10 frames, so a wobble does not flip it.
class cPadVolAR : public cPadVol {
 public:
  cPadVolAR(int32_t knob, int32_t min, int32_t max, int32_t scale, bool wrap);
  void Update() override;
  int32_t GetFilteredDelta() const { return filtered_; }
  int32_t GetDirection() const { return direction_; }

 private:
  int32_t filtered_ = 0, direction_ = 0, hold_ = 0;
};

// The knob delta in steps of 1/divisor of a turn, the rest carried over.
class cPadVolDiff : public cPadVol {
 public:
  cPadVolDiff(int32_t knob, int32_t divisor);
  void Update() override;
  int32_t GetSteps() const { return steps_; }

 private:
  int32_t divisor_, steps_ = 0, remainder_ = 0;
};

// The sum of both knobs' deltas, finer at a higher sensitivity (0..3).
class cPadVolEx : public cPadBase {
 public:
  explicit cPadVolEx(int32_t sensitivity);
  void Update() override;
  int32_t GetValue() const { return value_; }
  int32_t GetSensitivity() const { return sensitivity_; }

 private:
  int32_t sensitivity_, value_ = 0;
};

// A knob counted in detent-like steps of its absolute angle. After the
// knob has stood still for the quiet limit its rest angle is re-zeroed.
class cPadTickVol : public cPadBase {
 public:
  // Levels 0, 1, 2 step every 85, 128, 170 angle units; others count as 0.
  cPadTickVol(int32_t knob, int32_t level);
  cPadTickVol(int32_t knob, int32_t step, int32_t quietLimit);
  void Update() override;
  int32_t GetSteps() const { return steps_; }
  int32_t GetStepSize() const { return step_; }

 private:
  int32_t knob_, step_, quietLimit_;
  int32_t base_, lastOffset_ = 0, steps_ = 0, quiet_ = 0;
};

// A knob as an index 0..count-1 over count slots of unit positions each.
class cPadIvol : public cPadBase {
 public:
  cPadIvol(int32_t knob, int32_t index, int32_t count, int32_t unit, bool wrap);
  void Update() override;
  int32_t GetIndex() const;
  int32_t GetPosition() const { return position_; }
  int32_t GetMin() const { return min_; }
  int32_t GetMax() const { return max_; }
  int32_t GetDirection() const { return direction_; }

 private:
  int32_t knob_, unit_, min_, max_, position_;
  bool wrap_;
  int32_t direction_ = 0, hold_ = 0;
};

// Start-up: forgets every registered pad (they are not deleted).
void ClearPadTable();
// How many pads the table holds now.
int32_t GetRegisteredPadCount();

// Clears the snapshot and builds the six knob-step pads (levels 0..2 by
// knobs 0..1), replacing any built before.
void InputReset();
// Deletes the knob-step pads.
void InputShutdown();
// The frame's input step: headphones, the snapshot, every pad's Update.
void InputUpdate();
// The application's in-game flag, which the headphone check follows;
// until one is installed the game counts as not in game.
void SetInputInGameQuery(bool (*inGame)());

uint32_t GetButtonBits();
uint32_t GetPreviousButtonBits();
// Knob 0, 1 or 2 (the sum of both, as a 16-bit value); others read 0.
int16_t GetKnobDelta16(int32_t index);

// The knob-step pad of knob 0..1 and level 0..2; other values count as 0.
// Null before InputReset.
cPadTickVol *GetKnobPad(int32_t knob, int32_t level);

// Headphone volume 0..10: applied as the level (1..10) only while the
// headphone switch is held and the level is below 10, else as level 1.
void SetHeadphoneVolume(int32_t level);
int32_t GetHeadphoneVolume();
bool IsHeadphonePlugged();

#endif
