// The rating's change rules of the track result.
#include "result-rating.h"

#include "gamehelper-player.h"

// Takes a snapshot of the player's rating, sorts the difference between two snapshots into one
// change kind and maps that kind to a movie name. Without a player record the snapshot is empty.
ResultRating ReadResultRating() {
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  if (!profile) return {};
  return {(int32_t)profile->zemtra_total, profile->zemtra_class, profile->zemtra_step};
}

int32_t ResultForceChange(const ResultRating &before, const ResultRating &after) {
  // The first difference found wins, so a class change hides any star or value change that came
  // with it.
  if (after.klass != before.klass) return kForceClassUp;
  if (after.stars != before.stars) return kForceStarUp;
  if (after.value != before.value) return kForceValueUp;
  return kForceUnchanged;
}

const char *ResultForceChangeMovie(int32_t change) {
  switch (change) {
    case kForceValueUp: return "force_plus";
    case kForceStarUp: return "force_level_up";
    case kForceClassUp: return "class_up";
    default: return nullptr;
  }
}

bool IsResultForceStarShown(int32_t index, int32_t stars) {
  constexpr int32_t kForceStars = 4;
  // The count wraps at four: 6 stars give 2, so indexes 0 to 2 show, while 4 stars or a negative
  // count show index 0 alone.
  int32_t shown = stars < 0 ? 0 : stars % kForceStars;
  return index >= 0 && index <= shown;
}
