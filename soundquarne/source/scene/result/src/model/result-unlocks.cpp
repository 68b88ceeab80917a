// A raised entry names its music and the charts new to the player; state
// 3 is open to play, state 2 published only.
#include "result-unlocks.h"

#include "gamehelper-unlocks.h"

std::vector<MusicUnlockNotice> CollectUnlockedMusic() {
  ApplyUnlockRules(false);
  std::vector<CatalogChangeNotice> changes;
  CollectChangedCatalogEntries(&changes);
  std::vector<MusicUnlockNotice> notices;
  for (const CatalogChangeNotice &change : changes) {
    if (!change.valid) continue;
    MusicUnlockNotice notice = {0, change.music_id, {}, change.state == 3 ? kUnlockAvailable : kUnlockPublished};
    for (int32_t d = 0; d < kDifficultyCount; ++d) notice.show[d] = change.difficulties[d] ? 1 : 0;
    notices.push_back(notice);
  }
  return notices;
}
