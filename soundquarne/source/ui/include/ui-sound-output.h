// The two sound operations the widgets use: the output gain stage of the
// sound manager (channel 0 speakers, 1 woofer, 2 headphones) and playing
// a voice of a loaded bank. By default they go to the game's sound
// control; tools and tests may install a table of their own. Main thread
// only.
#ifndef UI_SOUND_OUTPUT_H
#define UI_SOUND_OUTPUT_H

#include <cstdint>

struct UiSoundOutput {
  void (*setOutputGain)(int32_t channel, float gain, float limit);
  void (*playVoice)(int32_t bank, int32_t voice, bool loop);
};

// The table must outlive its use; null goes back to the sound control.
void SetUiSoundOutput(const UiSoundOutput *output);
const UiSoundOutput *GetUiSoundOutput();

#endif
