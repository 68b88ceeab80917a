// The play's questions about crews (navigator characters): the names and
// the package of a crew's level record, for a given crew or for the
// player's crew in this play (none with the tutorial's music). Null for
// crew 0 and for a crew without a level record.
#ifndef PLAY_CREW_H
#define PLAY_CREW_H

#include <cstdint>

const char *GetCrewRarityFrame(int32_t crew);
// The player's selected crew.
const char *GetCrewRarityFrame();
const char *GetCrewIconName(int32_t crew, int32_t level);
// The player's crew at its owned level.
const char *GetCrewIconName();
// The record's second package when it has one, else its first.
const char *GetCrewLevelPackagePath(int32_t crew);
const char *GetPlayerCrewPackagePath();
// The player's crew has a second package that differs from its first.
bool HasCrewSecondPackage();

#endif
