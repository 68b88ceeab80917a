/*
 * Picks the next demo track by counting the records of a kind and stepping through them with
 * counters the caller keeps between calls. The counters are reduced modulo the current count at
 * each use, so the list may change size in between.
 */
#include "attract/demo-choice.h"

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"

namespace {

constexpr int32_t kRegular = 1;
constexpr int32_t kFeatured = 2;
constexpr int32_t kFewFeatured = 7;

int32_t NthOfKind(const std::vector<int32_t> &kinds, int32_t kind, int32_t n) {
  // n is zero-based and drops only on a match, as && skips the decrement for other kinds.
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i] == kind && n-- == 0) return (int32_t)i;
  return -1;
}

int32_t Count(const std::vector<int32_t> &kinds, int32_t kind) {
  int32_t count = 0;
  for (int32_t k : kinds) count += k == kind;
  return count;
}

}  // namespace


int32_t ChooseDemoIndex(const std::vector<int32_t> &kinds, DemoCounters *counters) {
  int32_t regular = Count(kinds, kRegular), featured = Count(kinds, kFeatured);
  if (regular == 0 && featured == 0) return -1;
  int32_t pool = kFeatured;
  // With 3 featured and 10 regular tracks, call 0 takes a featured one, call 1 a regular one, call
  // 2 the next featured one.
  if (featured <= kFewFeatured && regular >= featured && (featured == 0 || counters->calls % 2 == 1))
    pool = kRegular;
  int32_t *position = pool == kFeatured ? &counters->featured : &counters->regular;
  int32_t size = pool == kFeatured ? featured : regular;
  int32_t index = NthOfKind(kinds, pool, (*position)++ % size);
  ++counters->calls;
  return index;
}

int32_t ChooseDemoTutorialIndex(const std::vector<int32_t> &kinds, int32_t *counter) {
  int32_t playable = 0;
  for (int32_t k : kinds) playable += k != 0;
  if (playable == 0) return -1;
  int32_t n = (*counter)++ % playable;
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i] != 0 && n-- == 0) return (int32_t)i;
  return -1;
}

std::vector<int32_t> GetDemoKinds() {
  std::vector<int32_t> kinds;
  CMusicInfoGameData *musics = GetMusicInfo();
  if (!musics) return kinds;
  for (int32_t i = 0; i < musics->GetMusicCount(); ++i) {
    const MusicInfoData *music = musics->GetMusicByIndex(i);
    int32_t kind = music ? music->GetDemoPriority() : 0;
    // Other kinds and missing records become 0 but keep their place, so a list position stays a
    // database index.
    kinds.push_back(kind == kRegular || kind == kFeatured ? kind : 0);
  }
  return kinds;
}
