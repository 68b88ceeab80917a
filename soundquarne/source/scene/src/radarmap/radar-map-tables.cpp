// The radar map's name tables and the ring arithmetic.
#include <cmath>

#include "gamehelper-player.h"
#include "gamehelper-story.h"
#include "scene-radar-map-model.h"

namespace {

// Chooses texture and movie names by a record's kind and story value, tells which episodes wait
// for their reveal, and does the wrapping arithmetic of the ring. Both name tables are read
// through one lookup that gives null for an empty record or a kind out of range. Tiles then fall
// back to the empty texture, markers to no layer at all.
constexpr const char *kEmptyTile = "ep_kara_eab";

struct KindNames {
  const char *neutralized, *normal;
};
// Index by kind 0..6.
constexpr KindNames kTiles[] = {
    {kEmptyTile, kEmptyTile},          {"ep01_i_eab", "ep02_i_eab"}, {"side01_i_eab", "side02_i_eab"},
    {"k01_i_eab", "k02_i_eab"},        {"ep01_i_eab", "ep02_i_eab"}, {"lb01_i_eab", "lb02_i_eab"},
    {"trial01_i_eab", "trial02_i_eab"},
};
constexpr KindNames kMarkers[] = {
    {nullptr, nullptr},   {"ep_main_cl", "ep_main_no"},         {"ep_side_cl", "ep_side_no"},
    {"chara_cl", "chara_no"}, {"4boss_cl", "4boss_no"},      {"limit_break_cl", "limit_break_no"},
    {"trial_cl", "trial_no"},
};
// Counted from kTiles but used as the limit for kMarkers too, so a new kind needs a row in both
// tables.
constexpr int32_t kKinds = (int32_t)(sizeof kTiles / sizeof kTiles[0]);

bool is_empty_episode(const WormholeRecord *record) { return !record || record->id == kNoWormholeId; }

bool is_neutralized_episode(const WormholeRecord *record) { return GetHoleStoryValue(record) > 0; }

const KindNames *episode_names_of(const KindNames *table, const WormholeRecord *record) {
  if (is_empty_episode(record) || record->kind < 0 || record->kind >= kKinds) return nullptr;
  return &table[record->kind];
}

}  // namespace

// The signed distance from to to from, taken the short way round. With from one below the modulus
// and to at 1, the plain difference is more than half the ring, so the result is -2.
float RingDelta(float from, float to) {
  float d = std::fmod(from - to, (float)kRadarRingModulus);
  if (d > kRadarRingModulus / 2.0f) d -= kRadarRingModulus;
  if (d < -kRadarRingModulus / 2.0f) d += kRadarRingModulus;
  return d;
}

// fmod keeps the sign of its argument, so a value of -1 has to be lifted to the modulus less 1.
float RingWrap(float value) {
  float v = std::fmod(value, (float)kRadarRingModulus);
  return v < 0 ? v + kRadarRingModulus : v;
}

const char *EpisodeTexture(const WormholeRecord *record) {
  const KindNames *names = episode_names_of(kTiles, record);
  if (!names) return kEmptyTile;
  return is_neutralized_episode(record) ? names->neutralized : names->normal;
}

const char *MarkerLayerName(const WormholeRecord *record) {
  const KindNames *names = episode_names_of(kMarkers, record);
  if (!names) return nullptr;
  return is_neutralized_episode(record) ? names->neutralized : names->normal;
}

const char *PageButtonTexture(bool neutralized, bool current) {
  static const char *const kButtons[] = {"page_other", "page_now", "page_other_neu", "page_now_neu"};
  // The flags form an index: neutralized adds 2 and current adds 1, so both together pick entry 3.
  return kButtons[(neutralized ? 2 : 0) + (current ? 1 : 0)];
}

// Ids 27 to 33 are revealed one at a time, as each needs a value one higher: 27 needs 1, 33 needs
// 7. Ids 9 to 12 share one threshold and so are revealed together. Ids outside these ranges are
// never pending.
bool IsRevealPending(int32_t id) {
  if (id >= 9 && id <= 12) return GetPlayerItemType5Value(2) < 2;
  if (id == 13) return GetPlayerItemType5Value(2) < 3;
  if (id >= 27 && id <= 33) return GetPlayerItemType5Value(10) < id - 26;
  return false;
}
