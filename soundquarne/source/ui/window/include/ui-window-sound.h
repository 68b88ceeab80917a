// The voices the pop-up windows start and stop. By default they go to the
// game's sound control; tests may install a table of their own. Main
// thread only.
#ifndef UI_WINDOW_SOUND_H
#define UI_WINDOW_SOUND_H

#include <cstdint>

// The bank of the windows' voices and the voices themselves.
constexpr int32_t kWindowVoiceBank = 3;
constexpr int32_t kWindowVoiceOpen = 89;
constexpr int32_t kWindowVoiceClose = 93;
constexpr int32_t kWindowVoiceNotice = 59;
constexpr int32_t kWindowVoiceRoll = 52;
constexpr int32_t kWindowVoicePanelIn = 91;

struct UiWindowSound {
  void (*playVoice)(int32_t bank, int32_t voice, bool loop);
  void (*stopVoice)(int32_t bank, int32_t voice);
};

// The table must outlive its use; null goes back to the sound control.
void SetUiWindowSound(const UiWindowSound *sound);
void PlayWindowVoice(int32_t voice, bool loop);
void StopWindowVoice(int32_t voice);

#endif
