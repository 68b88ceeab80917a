// The matching target test lives with music select, above this floor; the
// shell installs it.
#include "gamehelper-music.h"

namespace {

bool (*g_matching_target_test)(int32_t);

}  // namespace

void SetMatchingTargetTest(bool (*test)(int32_t music_id)) { g_matching_target_test = test; }

bool IsMatchingTargetMusic(int32_t music_id) {
  return g_matching_target_test && g_matching_target_test(music_id);
}
