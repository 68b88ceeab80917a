// The voices the SOUND OPTIONS menu plays, through the game's sound
// control unless a table is installed (a test records them).
#ifndef TESTMENU_SOUND_OPS_H
#define TESTMENU_SOUND_OPS_H

#include <cstdint>

struct TestMenuSoundOps {
  void (*play_voice)(int32_t bank, int32_t index, bool loop);
  void (*stop_all)();
  void (*set_voice_gain)(int32_t bank, int32_t index, float gain);  // 0..127
  int32_t (*voice_count)(int32_t bank);
};
// Keeps the table, which must outlive its use; null goes back to the
// sound control.
void SetTestMenuSoundOps(const TestMenuSoundOps *ops);
const TestMenuSoundOps &GetTestMenuSoundOps();

#endif
