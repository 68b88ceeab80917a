// The lane spin effects. Kind A spins the lanes a whole turn, then sways
// back to rest; kind B spins three turns; kind C only sways. Kinds B and C
// leave the spin angle where it ended, so the next effect starts from it.
#include "play-lane-spin.h"

#include <algorithm>
#include <cmath>

namespace {

enum { kKindA = 1, kKindB = 2, kKindC = 3 };
enum { kSlamWindow = 5 };
// The duration's rules, by tempo.
enum { kLongSpin, kShortSpin, kSwing, kTripleSpin };

struct SpinEffect {
  int32_t number, mode;
  double direction;
  int32_t kind, rule;
};

constexpr SpinEffect kSpinTable[] = {
    {1, kSpinWaitSlam, 1.0, kKindA, kLongSpin},     {2, kSpinWaitSlam, -1.0, kKindA, kLongSpin},
    {3, kSpinStartNow, 1.0, kKindA, kLongSpin},     {4, kSpinStartNow, -1.0, kKindA, kLongSpin},
    {5, kSpinWaitSlam, 1.0, kKindA, kShortSpin},    {6, kSpinWaitSlam, -1.0, kKindA, kShortSpin},
    {9, kSpinWaitSlam, 1.0, kKindA, kSwing},        {10, kSpinWaitSlam, -1.0, kKindA, kSwing},
    {13, kSpinWaitSlam, 1.0, kKindB, kTripleSpin},  {14, kSpinWaitSlam, -1.0, kKindB, kTripleSpin},
    {17, kSpinWaitSlam, 1.0, kKindC, kSwing},       {18, kSpinWaitSlam, -1.0, kKindC, kSwing},
};

const SpinEffect *FindSpinEffect(int32_t number) {
  for (const SpinEffect &e : kSpinTable)
    if (e.number == number) return &e;
  return nullptr;
}

// A tempo of 0 or less gives no duration: the effect ends where it starts.
int32_t SpinDurationOf(int32_t rule, double tempo) {
  if (!(tempo > 0.0)) return 0;
  double d;
  switch (rule) {
    case kLongSpin: d = std::ceil(25200.0 / tempo) - 10.0; break;
    case kShortSpin: d = std::trunc(7200.0 / tempo) - 5.0; break;
    case kSwing: d = std::trunc(10800.0 / tempo); break;
    default: d = std::trunc(43200.0 / tempo); break;
  }
  return d < 0.0 ? 0 : (int32_t)d;
}

// Angles wrap modulo 65536 into the signed 16-bit range.
int16_t SpinUnits(double v) { return (int16_t)(uint16_t)(uint32_t)(int64_t)std::trunc(v); }

constexpr double kSpinOffset = 66048.0, kSpinOffsetMax = 196608.0, kSwingUnits = 5461.0;

}  // namespace

LaneSpin::LaneSpin(int32_t hudLayout)
    : baseScale_(hudLayout == 75 || hudLayout == 76 ? 1.0 : 1.5), lineScale_(baseScale_) {}

void LaneSpin::Reset() {
  effect_ = mode_ = kind_ = 0;
  previousStart_ = startTick_ = duration_ = 0;
  direction_ = 1.0;
  hudOffset_ = swingAngle_ = spinAngle_ = workAngle_ = 0;
  lineScale_ = baseScale_;
  lineSize_ = 1.0;
  hudAngleExtra_ = 0.0f;
  line_ = JudgementLinePlacement{};
}

void LaneSpin::Trigger(int32_t effect, int32_t playTick) {
  const SpinEffect *e = FindSpinEffect(effect);
  if (effect_ != 0 || !e) return;
  mode_ = e->mode;
  direction_ = e->direction;
  previousStart_ = startTick_;
  effect_ = effect;
  startTick_ = playTick;
}

void LaneSpin::Start(const SpinFrameInput &in) {
  const SpinEffect *e = FindSpinEffect(effect_);
  kind_ = e->kind;
  startTick_ = kind_ == kKindA ? in.playTick : in.playTick - 1;
  duration_ = SpinDurationOf(e->rule, in.tempo);
  mode_ = kSpinRunning;
}

void LaneSpin::End() {
  swingAngle_ = 0;
  hudOffset_ = 0;
  if (kind_ == kKindA) spinAngle_ = 0;
  lineScale_ = baseScale_;
  lineSize_ = 1.0;
  effect_ = mode_ = 0;
}

// One frame of a running effect; false once it has ended.
bool LaneSpin::Run(int32_t playTick) {
  double D = duration_, t = playTick - startTick_, s = direction_;
  if (t >= D) {
    End();
    return false;
  }
  double g = t / D, f = 1.0 - 1.0 / (g + 1.0);
  swingAngle_ = SpinUnits(std::cos(g * g * 3.0 * M_PI) * s * kSwingUnits * std::min(1.0, 20.0 * t / D) * (D - t) / D);
  if (kind_ == kKindC) {
    hudOffset_ = SpinUnits(s * std::min(2.0 * kSpinOffset * f, kSpinOffsetMax));
    spinAngle_ = SpinUnits(std::sin(2.1 * g * M_PI) * s * 1.3962634404500325 * (D - t) / D * 32768.0 / M_PI);
    return true;
  }
  double p = 6.7 * g * (g - 1.0) * (g - 1.0);
  lineSize_ = 0.1 * p + 1.0;
  lineScale_ = (2.0 * p + 1.0) * baseScale_;
  hudOffset_ = SpinUnits(s * std::min(4.0 * kSpinOffset * f, kSpinOffsetMax));
  double m = std::trunc(kind_ == kKindA ? D * 3.0 / 7.0 : D * 9.0 / 12.0);
  double turns = kind_ == kKindA ? 1.0 : 3.0;
  if (t < m)
    spinAngle_ = SpinUnits(s * t / m * turns * 65536.0);
  else
    spinAngle_ = SpinUnits(std::sin(1.4 * (t - m) / (D - m) * M_PI) * s * 0.5235987901687622 * (D - t) / (D - m) *
                       32768.0 / M_PI);
  return true;
}

int32_t LaneSpin::Step(const SpinFrameInput &in) {
  workAngle_ = SpinUnits(in.workLaneAngle / M_PI * 32768.0);
  bool spinning = false;
  if (effect_ != 0 && mode_ == kSpinWaitSlam) {
    if (in.playTick - startTick_ > kSlamWindow)
      effect_ = mode_ = 0;
    else if (in.slam)
      Start(in);
  } else if (effect_ != 0 && mode_ == kSpinStartNow) {
    Start(in);
  }
  if (effect_ != 0 && mode_ == kSpinRunning) spinning = Run(in.playTick);
  if (workAngle_ != 0 && workAngle_ + in.tiltAngle != 0) spinning = true;
  Place(spinning, in);
  return line_.subPriority;
}

void LaneSpin::Place(bool spinning, const SpinFrameInput &in) {
  double tiltShift = std::trunc(in.laserTilt * 110.0 / 100.0);
  line_.turn = line_.moveX = line_.moveY = 0.0;
  // The line's group follows its form: a turned line stands on the screen
  // over the lanes picture, whatever put it there.
  line_.subPriority = spinning ? kLineSubPrioritySpin : kLineSubPriorityRest;
  if (!spinning) {
    line_.x = tiltShift + 1536.0;
    line_.y = 1066.0;
    line_.scale = 1.0;
    line_.priority = kLinePriorityRest;
    return;
  }
  line_.x = 540.0;
  line_.y = 660.0;
  line_.turn = swingAngle_ * 1.3 + in.tiltAngle;
  line_.moveX = tiltShift;
  line_.moveY = 690.0;
  line_.scale = lineSize_;
  line_.priority = kLinePrioritySpin;
}

double LaneSpin::HudAngle(int32_t tiltAngle) const {
  return (std::trunc(tiltAngle / 2.0) + workAngle_ + hudOffset_) * M_PI / 32768.0 + hudAngleExtra_;
}
