/*
 * Sends the test menu's sound calls through a replaceable table of functions, which by default
 * forward to the CtrlSound object.
 */
#include "testmenu-sound-ops.h"

#include "tlsound-ctrl.h"

namespace {

void PlayVoice(int32_t bank, int32_t index, bool loop) {
  TLSoundLib2017::CtrlSound::Get().PlayVoice(bank, index, loop);
}
void StopAll() { TLSoundLib2017::CtrlSound::Get().StopAll(); }
void SetVoiceGain(int32_t bank, int32_t index, float gain) {
  TLSoundLib2017::CtrlSound::Get().SetVoiceGain(bank, index, gain);
}
int32_t VoiceCount(int32_t bank) {
  return (int32_t)TLSoundLib2017::CtrlSound::Get().GetBankVoices(bank).size();
}

const TestMenuSoundOps kSoundControl = {PlayVoice, StopAll, SetVoiceGain, VoiceCount};
const TestMenuSoundOps *g_ops = &kSoundControl;

}  // namespace

// Keeps the pointer, not a copy, so the table must live as long as it is in use. Null brings the
// default back.
void SetTestMenuSoundOps(const TestMenuSoundOps *ops) { g_ops = ops ? ops : &kSoundControl; }
const TestMenuSoundOps &GetTestMenuSoundOps() { return *g_ops; }
