// The windows' voices, by default on the game's sound control.
#include "tlsound-ctrl.h"
#include "ui-window-sound.h"

// Sends the windows' voices through a replaceable pair of functions, which starts as the game's
// sound control.
static void control_play_window_voice(int32_t bank, int32_t voice, bool loop) {
  TLSoundLib2017::CtrlSound::Get().PlayVoice(bank, voice, loop);
}

static void control_stop_window_voice(int32_t bank, int32_t voice) {
  TLSoundLib2017::CtrlSound::Get().StopVoice(bank, voice);
}

static const UiWindowSound kControlWindowSound = {control_play_window_voice, control_stop_window_voice};
// Never null, so the two calls below use it unchecked.
static const UiWindowSound *g_windowSound = &kControlWindowSound;

// Keeps the pointer, not a copy: the table must stay alive while in use.
void SetUiWindowSound(const UiWindowSound *sound) { g_windowSound = sound != nullptr ? sound : &kControlWindowSound; }

void PlayWindowVoice(int32_t voice, bool loop) { g_windowSound->playVoice(kWindowVoiceBank, voice, loop); }

void StopWindowVoice(int32_t voice) { g_windowSound->stopVoice(kWindowVoiceBank, voice); }
