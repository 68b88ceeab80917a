// The widgets' sound operations, by default on the game's sound control.
#include "tlsound-ctrl.h"
#include "ui-sound-output.h"

// Sends widget sounds through a table of functions that can be swapped, starting with the sound
// control's.
static void control_set_output_gain(int32_t channel, float gain, float limit) {
  TLSoundLib2017::CtrlSound::Get().GetSoundManager().SetOutputGain(channel, gain, limit);
}

static void control_play_voice(int32_t bank, int32_t voice, bool loop) {
  TLSoundLib2017::CtrlSound::Get().PlayVoice(bank, voice, loop);
}

static const UiSoundOutput kSoundControlOutput = {control_set_output_gain, control_play_voice};
static const UiSoundOutput *g_soundOutput = &kSoundControlOutput;

// Keeps the pointer, not a copy, so the table must outlive its use; null brings back the default.
void SetUiSoundOutput(const UiSoundOutput *output) {
  g_soundOutput = output != nullptr ? output : &kSoundControlOutput;
}

const UiSoundOutput *GetUiSoundOutput() { return g_soundOutput; }
