// The enemy's hit-point segments and the displayed numbers of the battle.
// Segments are walked from the last down to the first, so the first
// segment is the one the hit points leave first.
#include <algorithm>
#include <cstdlib>

#include "scene-battle.h"

namespace {

int32_t g_battleEnemyTotalHp = 0, g_battleEnemyHpBefore = 0, g_battleEnemyHpAfter = 0;

constexpr uint32_t PackBattleColour(uint32_t red, uint32_t green, uint32_t blue) {
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

}  // namespace

void SetBattleEnemyTotalHp(int32_t hp) { g_battleEnemyTotalHp = hp; }
int32_t GetBattleEnemyTotalHp() { return g_battleEnemyTotalHp; }
void SetBattleEnemyHpBefore(int32_t hp) { g_battleEnemyHpBefore = hp; }
int32_t GetBattleEnemyHpBefore() { return g_battleEnemyHpBefore; }
void SetBattleEnemyHpAfter(int32_t hp) { g_battleEnemyHpAfter = hp; }
int32_t GetBattleEnemyHpAfter() { return g_battleEnemyHpAfter; }

int32_t CountHpSegments(const HpSegments segments) {
  int32_t count = 0;
  for (int32_t i = 0; i < kBattleSegments; ++i) count += segments[i] > 0;
  return count;
}

void SplitHpSegments(HpSegments out, int32_t total, int32_t t0, int32_t t1, int32_t t2, int32_t t3) {
  // Sizes in 64 bits: the lowest threshold has no 32-bit size. A threshold
  // below the one before steps back and gives its segment nothing.
  const int64_t thresholds[kBattleSegments] = {std::llabs(t0), std::llabs(t1), std::llabs(t2), std::llabs(t3)};
  int64_t weights[kBattleSegments] = {}, sum = 0;
  for (int32_t i = 0; i < kBattleSegments; ++i) {
    weights[i] = i == 0 || thresholds[i] < 1 ? thresholds[i] : std::max<int64_t>(0, thresholds[i] - thresholds[i - 1]);
    sum += weights[i];
  }
  for (int32_t i = 0; i < kBattleSegments; ++i) out[i] = 0;
  if (sum <= 0 || total <= 0) {
    out[0] = 1;
    return;
  }
  int64_t given = 0;
  for (int32_t i = 0; i < kBattleSegments; ++i) {
    out[i] = static_cast<int32_t>(total * weights[i] / sum);
    given += out[i];
  }
  // A total smaller than the thresholds' steps can round every share to 0;
  // its points then go to the highest step instead of being lost.
  int32_t rest_to = -1;
  for (int32_t i = kBattleSegments - 1; i >= 0 && rest_to < 0; --i)
    if (out[i] > 0) rest_to = i;
  for (int32_t i = kBattleSegments - 1; i >= 0 && rest_to < 0; --i)
    if (weights[i] > 0) rest_to = i;
  out[rest_to] += static_cast<int32_t>(total - given);
}

void SplitEnemyHp(HpSegments out, const BattleMember &enemy) {
  SplitHpSegments(out, enemy.max_hp, enemy.hp_phases[0], enemy.hp_phases[1], enemy.hp_phases[2],
                  enemy.hp_phases[3]);
}

float HpSegmentFraction(const HpSegments segments, int32_t hp, int32_t *index) {
  int32_t remaining = hp;
  for (int32_t i = kBattleSegments - 1; i >= 0; --i) {
    if (segments[i] <= 0) continue;
    if (segments[i] >= remaining) {
      *index = i;
      return static_cast<float>(remaining) / static_cast<float>(segments[i]);
    }
    remaining -= segments[i];
  }
  *index = 0;
  return 1.0f;
}

int32_t HpSegmentIndex(const HpSegments segments, int32_t hp) {
  // Past the highest segment with points: the count of segments when they
  // lie from the first on, and still past every one when the first are
  // empty, so that draining them all drains the last.
  if (hp <= 0) {
    int32_t past = 0;
    for (int32_t i = 0; i < kBattleSegments; ++i)
      if (segments[i] > 0) past = i + 1;
    return past;
  }
  int32_t index = 0;
  HpSegmentFraction(segments, hp, &index);
  return index;
}

int32_t NextHpSegment(const HpSegments segments, int32_t index) {
  if (index < 0) return -1;
  for (int32_t i = index + 1; i < kBattleSegments; ++i)
    if (segments[i] > 0) return i;
  return -1;
}

void GetHpSegmentColours(int32_t count, uint32_t colours[kBattleSegments]) {
  static constexpr uint32_t kSingle[kBattleSegments] = {PackBattleColour(148, 255, 0), PackBattleColour(239, 239, 0),
                                                        PackBattleColour(239, 239, 0), PackBattleColour(239, 239, 0)};
  static constexpr uint32_t kSeveral[kBattleSegments] = {PackBattleColour(159, 73, 222), PackBattleColour(255, 252, 29),
                                                         PackBattleColour(253, 65, 108), PackBattleColour(248, 109, 2)};
  for (int32_t i = 0; i < kBattleSegments; ++i) colours[i] = count == 1 ? kSingle[i] : kSeveral[i];
}

void StepDisplayedNumber(int32_t *displayed, int32_t target) {
  constexpr int32_t kTenthAbove = 501, kStridesAbove = 50, kStride = 23;
  const int64_t gap = static_cast<int64_t>(target) - *displayed;
  const int64_t size = gap < 0 ? -gap : gap;
  const int32_t sign = gap < 0 ? -1 : 1;
  if (size > kTenthAbove)
    *displayed += static_cast<int32_t>(gap / 10);
  else if (size > kStridesAbove)
    *displayed += sign * kStride;
  else if (size > 0)
    *displayed += sign;
}
