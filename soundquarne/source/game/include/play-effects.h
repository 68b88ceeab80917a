// The play frame's effects: the laser sound filter and the laser effect
// state from the lasers, the four button-flash slots, the lane shake that
// slams start, the judgement line's visibility and the lanes' rotation
// total. The flashes, the line and the shake are kept as values here; the
// play frame places its pictures by them.
#ifndef PLAY_EFFECTS_H
#define PLAY_EFFECTS_H

#include <cstdint>

class cGameAirTex;
class cGameGeoTex;
class cGameSceneWork;

enum { kFlashSlots = 4, kLaserRangeSpan = 127 };
// The laser effect states of the play work.
enum { kLaserEffectNone = 0, kLaserEffectFilter = 1, kLaserEffectPeak = 2 };
// A button lane's events that start flashes: critical, near, error, and
// the start and end of a held long note.
enum { kFlashCritical = 0, kFlashNear = 1, kFlashError = 2, kFlashHoldStart = -4, kFlashHoldEnd = -2 };
// The labels a flash shows.
enum { kFlashLabelCritical = 0, kFlashLabelNear, kFlashLabelDamage, kFlashLabelIn, kFlashLabelOut };

struct LaserSound {
  int32_t state;   // a laser effect state
  int32_t amount;  // 0..127
};

// What one frame's lasers make of the sound: each value is 0..127, below 0
// for a side without a laser; the right side counts as 127 minus its
// value, the larger side decides (the right one on equal values), and a
// slam on the deciding side peaks the sound.
LaserSound DecideLaserSound(int32_t left, int32_t right, bool leftSlam, bool rightSlam);

struct FlashSlot {
  int32_t x = 0, y = 0, countdown = -1, lane = -1, label = kFlashLabelCritical;
  bool visible = false;
  // Grows each time the slot starts a label, so its picture restarts.
  uint32_t serial = 0;
};

class PlayEffects {
 public:
  // The effects step of one frame, after the chart events: the laser
  // sound (to bank 2's filter and the play work), the flashes of the four
  // button lanes' events, the lane shake and the lanes' rotation by angle
  // (lane-angle units, 32768 for half a turn).
  void Step(cGameSceneWork *work, const cGameGeoTex &buttons, const cGameAirTex &lasers, int32_t angle);

  // Flashes of the four button lanes' events (-1: none).
  void StepFlashes(const int32_t events[kFlashSlots]);
  // A slam's value moves the lanes; without one they settle by 3 a frame.
  void StepShake(bool slam, int32_t slamValue);
  void AddLaneShake(int32_t value) { shake_ += value; }
  double LaneShake() const { return shake_; }
  // The rotation total grows by the shortest way from the last angle to
  // angle h (radians), in hundredths of a degree.
  void AddLaneAngle(double h, int64_t *total);
  // The lanes' angle of the last step, radians.
  double LaneAngle() const { return lastAngle_; }

  void ShowJudgementLine(bool show, int32_t frame);
  bool IsJudgementLineShown() const { return lineShown_; }
  int32_t JudgementLineFrame() const { return lineFrame_; }

  const FlashSlot &Flash(int32_t slot) const { return flashes_[slot & (kFlashSlots - 1)]; }

 private:
  void Flash(int32_t lane, int32_t label);
  void HoldFlash(int32_t lane);
  void EndHoldFlash(int32_t lane);

  FlashSlot flashes_[kFlashSlots];
  int32_t nextFlash_ = 0;
  int32_t shake_ = 0;
  double lastAngle_ = 0.0;
  bool lineShown_ = false;
  int32_t lineFrame_ = 0;
};

#endif
