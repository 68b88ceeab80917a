// The HUD's voices go to the game's sound control as the play's others do.
#include "hud/hud-layout.h"
#include "tlsound-ctrl.h"

void PlayHudVoice(int32_t bank, int32_t voice, bool loop) {
  TLSoundLib2017::CtrlSound::Get().PlayVoice(bank, voice, loop);
}

void FadeOutHudVoice(int32_t bank, int32_t voice) { TLSoundLib2017::CtrlSound::Get().FadeOutVoice(bank, voice); }
