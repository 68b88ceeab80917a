// The lane spin effects of chart events -1..-12: one short spin or swing
// of the lanes at a time, lasting a number of ticks that the tempo gives.
// Each frame it yields the spin angle (the lanes picture), the swing angle
// (the lanes' roll), the HUD's angle offset and the judgement line's
// scale and size, and places the judgement line in its rest or spin form.
// Angles are in units of 32768 a half turn, combined modulo 65536.
#ifndef PLAY_LANE_SPIN_H
#define PLAY_LANE_SPIN_H

#include <cstdint>

enum { kSpinWaitSlam = 1, kSpinStartNow = 2, kSpinRunning = 3 };
enum { kLineSubPriorityRest = 4, kLineSubPrioritySpin = 0, kLinePriorityRest = 6, kLinePrioritySpin = 80 };

struct SpinFrameInput {
  int32_t playTick;
  // The play work's lane angle, radians.
  double workLaneAngle;
  // The laser lane saw a slam this frame.
  bool slam;
  double tempo;
  // The lane tilt angle and the laser tilt of this frame.
  int32_t tiltAngle;
  int32_t laserTilt;
};

// Where the judgement line goes: at rest at (x, y); spinning at (x, y),
// turned by turn (angle units) and moved by (moveX, moveY).
struct JudgementLinePlacement {
  int32_t subPriority = kLineSubPriorityRest, priority = kLinePriorityRest;
  // The judgement line's reset puts it at its rest place.
  double x = 1536.0, y = 1066.0, scale = 1.0;
  double turn = 0.0, moveX = 0.0, moveY = 0.0;
};

class LaneSpin {
 public:
  // The line's base scale from the HUD's layout value.
  explicit LaneSpin(int32_t hudLayout = 0);
  // The judgement line's reset: no effect, the line at rest.
  void Reset();
  // Effect numbers 1..6, 9, 10, 13, 14, 17, 18; ignored while one runs or
  // for another number.
  void Trigger(int32_t effect, int32_t playTick);
  // Once a frame; the judgement line's sub-priority (0 spinning, 4 at rest).
  int32_t Step(const SpinFrameInput &in);
  // The HUD's angle (radians) for this frame's lane tilt angle.
  double HudAngle(int32_t tiltAngle) const;

  int32_t CurrentEffect() const { return effect_; }
  int32_t Duration() const { return duration_; }
  int16_t SpinAngle() const { return spinAngle_; }
  int16_t SwingAngle() const { return swingAngle_; }
  int16_t HudOffset() const { return hudOffset_; }
  int16_t WorkAngle() const { return workAngle_; }
  double LineScale() const { return lineScale_; }
  double LineSize() const { return lineSize_; }
  const JudgementLinePlacement &Line() const { return line_; }

 private:
  void Start(const SpinFrameInput &in);
  bool Run(int32_t playTick);
  void End();
  void Place(bool spinning, const SpinFrameInput &in);

  int32_t effect_ = 0, mode_ = 0, kind_ = 0;
  int32_t previousStart_ = 0, startTick_ = 0, duration_ = 0;
  double direction_ = 1.0;
  int16_t hudOffset_ = 0, swingAngle_ = 0, spinAngle_ = 0, workAngle_ = 0;
  double baseScale_, lineScale_, lineSize_ = 1.0;
  float hudAngleExtra_ = 0.0f;
  JudgementLinePlacement line_;
};

#endif
