// The sprite names of the rating: class emblems, play-date emblems, the
// four stars and the icons.
#include "gamehelper-zemtra.h"

namespace {

// Looks up sprite names in fixed tables through one bounds-checked template, which takes the
// table's length from the array type and returns null for an index outside it. The four public
// getters differ only in the table they pass, and the names they return are string literals that
// callers must not free.
template <int32_t N>
const char *zemtra_sprite(const char *const (&names)[N], int32_t index) {
  return index >= 0 && index < N ? names[index] : nullptr;
}

// Indexes start at 0 while the names start at 1: index 0 gives emblem_1, 9 gives emblem_10 and 10
// gives null.
const char *const kClassEmblems[] = {"emblem_1", "emblem_2", "emblem_3", "emblem_4", "emblem_5",
                                     "emblem_6", "emblem_7", "emblem_8", "emblem_9", "emblem_10"};
const char *const kPlayDateEmblems[] = {
    "play_date_emblem_1", "play_date_emblem_2", "play_date_emblem_3", "play_date_emblem_4",
    "play_date_emblem_5", "play_date_emblem_6", "play_date_emblem_7", "play_date_emblem_8",
    "play_date_emblem_9", "play_date_emblem_10"};
// Only four names, so index 4 already gives null here.
const char *const kForceStars[] = {"force_star_01_usr", "force_star_02_usr", "force_star_03_usr",
                                   "force_star_04_usr"};
const char *const kIconsM[] = {"icon_m01", "icon_m02", "icon_m03", "icon_m04", "icon_m05",
                               "icon_m06", "icon_m07", "icon_m08", "icon_m09", "icon_m10"};

}  // namespace

const char *GetClassEmblemName(int32_t index) { return zemtra_sprite(kClassEmblems, index); }
const char *GetPlayDateEmblemName(int32_t index) { return zemtra_sprite(kPlayDateEmblems, index); }
const char *GetForceStarName(int32_t index) { return zemtra_sprite(kForceStars, index); }
const char *GetIconMName(int32_t index) { return zemtra_sprite(kIconsM, index); }
