// Until the story screens' script data exists: no titles, no conditions.
#include "story/story-screens.h"

const char *GetDramaScriptTitle(int32_t /*script_id*/) { return ""; }

bool ParseStoryCondition(const char * /*text*/, int32_t /*level*/, WormholeState *out) {
  *out = WormholeState{};
  out->level = -1;
  return false;
}
