// The prefecture visits: prefecture P (1..47) is bit (P - 1) % 32 of value
// 33 + (P - 1) / 32 of the main parameters. A visit is recorded only when
// the prefecture's own test runs on a region-J cabinet whose location
// region text is "JP-<P>"; the region and all-prefecture tests only read
// the bits.
#include <cstdio>
#include <cstring>

#include "achievements/condition-tests.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"

namespace {

constexpr int32_t kPrefectureBitsParam = 33;
constexpr int32_t kPrefectureCount = 47;
constexpr int32_t kRegionTextChars = 7;

// The first prefecture of each region 1..7, and one past the last.
const int32_t kRegionFirstPrefecture[] = {1, 8, 15, 25, 31, 36, 40, 48};

int32_t prefecture_value_index(int32_t p) { return kPrefectureBitsParam + (p - 1) / 32; }
uint32_t prefecture_mask(int32_t p) { return 1u << ((p - 1) % 32); }

bool prefecture_bit_set(int32_t p) {
  uint32_t v = (uint32_t)GetPlayerMainParam(prefecture_value_index(p));
  return (v & prefecture_mask(p)) == prefecture_mask(p);
}

bool cabinet_is_in_prefecture(int32_t p) {
  char region[kRegionTextChars + 1];
  if (GetLocationRegion(region, (int32_t)sizeof region) < 0) return false;
  char expected[16];
  std::snprintf(expected, sizeof expected, "JP-%02d", (int)p);
  return std::strcmp(region, expected) == 0;
}

}  // namespace

// Prefectures outside 1..47 have no bit and are never met.
bool achievement_prefecture_played(const int32_t *a) {
  int32_t p = a[0];
  if (p < 1 || p > kPrefectureCount) return false;
  if (IsSoftRegionJ() && cabinet_is_in_prefecture(p)) {
    int32_t index = prefecture_value_index(p);
    uint32_t v = (uint32_t)GetPlayerMainParam(index) | prefecture_mask(p);
    SetPlayerMainParam(index, (int32_t)v);
  }
  return prefecture_bit_set(p);
}

// A region that no prefecture has is met at once.
bool achievement_region_completed(const int32_t *a) {
  int32_t r = a[0];
  if (r < 1 || r > 7) return true;
  for (int32_t p = kRegionFirstPrefecture[r - 1]; p < kRegionFirstPrefecture[r]; ++p)
    if (!prefecture_bit_set(p)) return false;
  return true;
}

bool achievement_all_prefectures(const int32_t *) {
  for (int32_t p = 1; p <= kPrefectureCount; ++p)
    if (!prefecture_bit_set(p)) return false;
  return true;
}
