// The lane tilt filter and the roll wobble. A value never moves more than
// 256 roll units a frame toward its target; in one-way mode it only moves
// further in the direction the first non-zero input gave.
#include "play-lane-tilt.h"

#include <cmath>

namespace {

constexpr double kMaxStep = 256.0;
constexpr double kEaseFactor = 2.375;
constexpr double kResetRange = 127.0;
constexpr int32_t kWobbleFrames = 5;
// A roll that stops after moving more than half a degree a frame wobbles;
// one that rests between 0 and 9 degrees never starts a wobble.
constexpr float kWobbleMove = 0.008726646f;
constexpr float kWobbleQuiet = 0.15707964f;

double MoveToward(double value, double target) {
  if (target > value + kMaxStep) return value + kMaxStep;
  if (target < value - kMaxStep) return value - kMaxStep;
  return target;
}

int32_t DirectionOf(double v) { return (v > 0.0) - (v < 0.0); }

// The direction is latched from the first non-zero input and kept until SetTiltMode clears it, so
// an input that changes sign later does not turn the tilt. With value 0 and x 200, t is 475: the
// first frame stops at 256 and the next reaches 475.
void StepOneWay(LaneTiltState *s, double x) {
  if (s->direction == 0) s->direction = DirectionOf(x);
  if (s->direction == 0) return;
  double t = x * kEaseFactor;
  if (s->direction > 0) {
    if (t > s->value + kMaxStep) t = s->value + kMaxStep;
  } else if (t < s->value - kMaxStep) {
    t = s->value - kMaxStep;
  }
  bool further = s->variant == 0 ? (t - s->value) * s->direction > 0.0
                                 : std::fabs(t) >= std::fabs(s->value);
  if (further) s->value = t;
}

void StepEnding(LaneTiltState *s, double x) {
  // Both bounds exclude a distance of exactly 256. From value 0 toward x 256, this frame steps to
  // 256 through MoveToward, and the ending finishes on the next frame if x is still there.
  bool caught = (s->value <= x && x < s->value + kMaxStep) || (s->value - kMaxStep < x && x < s->value);
  if (!caught) {
    s->value = MoveToward(s->value, x);
    return;
  }
  s->value = x;
  s->phase = kTiltIdle;
  s->mode = kTiltFollow;
}

}  // namespace

void ResetTilt(LaneTiltState *s) { *s = LaneTiltState{}; }

// Just the low byte of m counts, so 256 acts as 0. Mode 0 does not stop the filter at once:
// s->mode stays as it was until StepEnding has caught up with the input and switches to
// kTiltFollow.
void SetTiltMode(LaneTiltState *s, int32_t m) {
  uint8_t mode = (uint8_t)(m & 0xff);
  if (mode == kTiltEase || mode == kTiltOneWay) {
    s->mode = mode;
    s->active = mode;
    s->phase = kTiltStarted;
    s->direction = 0;
  } else if (mode == 0 && s->mode != kTiltFollow) {
    s->phase = kTiltEnding;
    s->direction = 0;
    s->active = 0;
  }
}

double FilterTilt(LaneTiltState *s, double x) {
  // A reset takes over one whole call: x is ignored, and the value moves a single step toward the
  // reset target.
  if (s->resetRequest) {
    s->resetRequest = 0;
    s->value = MoveToward(s->value, s->resetTarget * -kLaserTiltUnit * kResetRange * kEaseFactor);
    return s->value;
  }
  x *= s->scale;
  if (s->mode == kTiltFollow) {
    s->value = x;
    if (s->variant != 0 && s->active != 0) s->mode = s->active;
    return x;
  }
  if (s->active == 0) s->phase = kTiltEnding;
  if (s->phase == kTiltEnding)
    StepEnding(s, x);
  else if (s->mode == kTiltEase)
    s->value = MoveToward(s->value, x * kEaseFactor);
  else
    StepOneWay(s, x);
  return s->value;
}

double RollWobble(LaneTiltState *s, double *x, double *y, double a) {
  *x = std::trunc(std::sin(a) * -340.0 * 75.0 / 100.0);
  *y = std::trunc((std::cos(a) - 1.0) * 160.0 * 2.0);
  double drawn = a;
  float angle = (float)a;
  // The counter drops before it is used, so the five frames run through cos(72°) to cos(360°).
  // While it runs no new wobble can start, and the frame that starts one still returns the plain
  // angle.
  if (s->wobbleCounter != 0) {
    --s->wobbleCounter;
    drawn = a + std::cos(2.0 * M_PI * (kWobbleFrames - s->wobbleCounter) / kWobbleFrames) *
                    s->wobbleAmplitude * 0.125;
  } else if (angle == 0.0f || std::fabs(angle) > kWobbleQuiet) {
    if (angle == s->lastAngle) {
      s->wobbleAmplitude = angle - s->previousAngle;
      if (std::fabs(s->wobbleAmplitude) > kWobbleMove) s->wobbleCounter = kWobbleFrames;
    } else if ((s->lastAngle - s->previousAngle) * (angle - s->lastAngle) < 0.0f) {
      s->wobbleCounter = kWobbleFrames;
      s->wobbleAmplitude = s->lastAngle - angle;
    }
  }
  // The angle history moves on in every call, also during a wobble, so the stop and turn tests
  // compare consecutive frames once it ends.
  s->previousAngle = s->lastAngle;
  s->lastAngle = angle;
  return drawn;
}
