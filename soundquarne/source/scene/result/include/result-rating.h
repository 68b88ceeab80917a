// The player's rating as the track result shows it: the value, class and
// star level before and after the play, and what kind of change the screen
// plays for it. Plain records, so the scene and its tests share the rules.
#ifndef RESULT_RATING_H
#define RESULT_RATING_H

#include <cstdint>

struct ResultRating {
  int32_t value;  // hundredths
  int32_t klass;  // 0..9
  int32_t stars;  // the star level; value mod 4 + 1 stars show
};

enum ResultForceChangeKind { kForceUnchanged = 0, kForceValueUp = 1, kForceStarUp = 2, kForceClassUp = 3 };

// The profile's rating now (zero without a profile).
ResultRating ReadResultRating();
// The class first, then the star level, then the value.
int32_t ResultForceChange(const ResultRating &before, const ResultRating &after);
// The movie the change plays; null when nothing changed.
const char *ResultForceChangeMovie(int32_t change);
// Star clip `index` (0..3) shows for star levels whose remainder by four
// reaches it.
bool IsResultForceStarShown(int32_t index, int32_t stars);

#endif
