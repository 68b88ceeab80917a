// The lane tilt: the laser tilt value filtered into the lane's roll angle
// (65536 roll units a turn), switched by the chart between following the
// lasers, easing toward them and holding a tilt one way, and the short
// wobble a stopping or reversing roll gets. One state per play.
#ifndef PLAY_LANE_TILT_H
#define PLAY_LANE_TILT_H

#include <cstdint>

// One laser unit of the laser tilt value in roll units.
constexpr double kLaserTiltUnit = 14.334208223972004;

enum { kTiltFollow = 0, kTiltEase = 1, kTiltOneWay = 2 };
enum { kTiltIdle = 0, kTiltStarted = 1, kTiltEnding = 2 };

struct LaneTiltState {
  uint8_t mode = kTiltFollow;
  // The last mode the chart gave; 0 once it was switched off.
  uint8_t active = 0;
  int32_t phase = kTiltIdle;
  // A one-way tilt's direction: -1, +1, or 0 while not yet known.
  int32_t direction = 0;
  double value = 0.0;
  float lastAngle = 0.0f, previousAngle = 0.0f;
  float wobbleAmplitude = 0.0f;
  int32_t wobbleCounter = 0;
  float scale = 1.0f;
  uint8_t resetRequest = 0;
  float resetTarget = 0.0f;
  // Selects the filter's second form (a player option).
  uint8_t variant = 0;
};

void ResetTilt(LaneTiltState *s);
// Chart event -13: 1 eases, 2 holds one way, 0 eases back; only the low
// byte counts, other values are ignored.
void SetTiltMode(LaneTiltState *s, int32_t m);
// The frame's filter step: x is the laser tilt in roll units; returns the
// new tilt value.
double FilterTilt(LaneTiltState *s, double x);
// The lanes' displacement for roll angle a (radians) and the angle to
// draw, a plus the wobble.
double RollWobble(LaneTiltState *s, double *x, double *y, double a);

#endif
