// What the play frame drives besides its lanes, its effects and the HUD,
// in the smallest form until each is built: the lane spin (no spin: angle 0, line scale and size 1),
// the lane tilt (no wobble), and the matching state of a play that is not matched (it may
// start and end at once, keeps nothing, saves nothing).
#ifndef PLAY_FRAME_STANDINS_H
#define PLAY_FRAME_STANDINS_H

#include <cstdint>

struct LaneSpinStandIn {
  void Trigger(int32_t) {}
  int32_t SpinAngle() const { return 0; }
  int32_t SwingAngle() const { return 0; }
  double HudAngle() const { return 0.0; }
  double LineScale() const { return 1.0; }
  double LineSize() const { return 1.0; }
};

struct LaneTiltStandIn {
  void SetTiltMode(int32_t) {}
  int32_t Value() const { return 0; }
  // The lanes' displacement and the angle to draw for a roll angle.
  void RollWobble(double roll, double *x, double *y, double *angle) const {
    *x = 0.0;
    *y = 0.0;
    *angle = roll;
  }
};

struct MatchingStandIn {
  bool LetsStart() const { return true; }
  bool LetsEnd() const { return true; }
  void GoOn() {}
  void TellFailure() {}
  void TellEnd() {}
  int32_t MatchedPlayers() const { return 1; }
  bool KeepsMusic() const { return false; }
  bool KeepsPlay() const { return false; }
  bool PartnerSaves() const { return false; }
};

struct PlayFrameStandIns {
  LaneSpinStandIn spin;
  LaneTiltStandIn tilt;
  MatchingStandIn matching;
};

#endif
