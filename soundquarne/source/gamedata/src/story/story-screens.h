// The two answers of the story screens that the story progress and the
// wormhole map take. The story screens' script data is not part of this
// cabinet build yet: no drama script has a title and no condition text
// names a condition, so both answer "nothing" and never claim more.
#ifndef GAMEDATA_STORY_SCREENS_H
#define GAMEDATA_STORY_SCREENS_H

#include <cstdint>

#include "gamedata-wormhole.h"

// The title of a drama script; "" when the script has none.
const char *GetDramaScriptTitle(int32_t script_id);
// Fills *out from the condition text, trying the level 5..1 downward when
// the story value is above 0. False (and *out cleared, level -1) when the
// text names no condition.
bool ParseStoryCondition(const char *text, int32_t level, WormholeState *out);

#endif
