// The clear mark and the score grade of a play.
#include "gamehelper-reports.h"

namespace {

// Rates a play in two independent ways: GetClearMark turns score, gauge and errors into a mark
// from 1 to 5, and GetScoreGrade places the score on a scale from 1 to 10.
constexpr uint32_t kPerfectScore = 10000000;
constexpr int32_t kEffectiveClearGauge = 7000;

// The clear mark of a finished play that did not reach the perfect score.
int32_t mark_of_gauge(int32_t kind, int32_t gauge, int32_t errors) {
  switch (kind) {
    case 0:
      if (gauge < kEffectiveClearGauge) return 1;
      break;
    case 2:
      if (gauge <= 0) return 1;
      return errors == 0 ? 4 : 3;
    default:
      if (kind == 1 || (kind >= 3 && kind <= 12)) {
        if (gauge <= 0) return 1;
        break;
      }
      return 1;
  }
  return errors == 0 ? 4 : 2;
}

}  // namespace

int32_t GetClearMark(uint32_t score, int32_t gauge, int32_t errors, int32_t option, int32_t /*unused*/,
                     bool finished, bool ended_early, bool force_effective) {
  // Tested first, so a perfect score gives mark 5 even when the play ended early.
  if (score >= kPerfectScore) return 5;
  if (ended_early || !finished) return 1;
  // Forcing kind 0 makes the gauge need 7000 instead of anything above 0.
  return mark_of_gauge(force_effective ? 0 : option, gauge, errors);
}

int32_t GetScoreGrade(int32_t score, int32_t maximum) {
  static const int32_t kThresholds[9] = {6500000, 7500000, 8700000, 9000000, 9300000,
                                         9500000, 9700000, 9800000, 9900000};
  if (score < 0) score = 0;
  if (score > maximum) score = maximum;
  // Thresholds scale with the maximum. At 10000000, a score of 9350000 passes 7500000, 8700000,
  // 9000000 and 9300000, so the grade is 2 + 4 = 6.
  int32_t k = maximum / 10000000;
  if (score < k * kThresholds[0]) return 1;
  float value = (float)score;
  int32_t grade = 2;
  for (int32_t i = 1; i < 9 && value >= (float)(k * kThresholds[i]); ++i) ++grade;
  return grade;
}
