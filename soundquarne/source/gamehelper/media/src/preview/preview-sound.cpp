// The preview's sound control: the game's one CtrlSound, or the table a
// test installs.
#include <atomic>

#include "gamehelper-preview.h"
#include "preview/preview-sound.h"
#include "tlsound-ctrl.h"

namespace {

using TLSoundLib2017::CtrlSound;

void CtrlStopBank(int32_t bank) { CtrlSound::Get().StopBank(bank); }
// The table carries levels as integers, so a level of 127 reaches the control as 127.0f.
void CtrlSetVoiceGain(int32_t bank, int32_t index, int32_t value) {
  CtrlSound::Get().SetVoiceGain(bank, index, static_cast<float>(value));
}
void CtrlSetVoiceVolume(int32_t bank, int32_t index, int32_t value) {
  CtrlSound::Get().SetVoiceVolume(bank, index, static_cast<float>(value));
}
void CtrlFadeInVoice(int32_t bank, int32_t index) { CtrlSound::Get().FadeInVoice(bank, index); }
void CtrlPlayMusicPreview(int32_t musicId, int32_t difficulty, bool loop) {
  CtrlSound::Get().PlayMusicPreview(musicId, difficulty, loop);
}

// Filled by position, so the order must follow the members of PreviewSoundOps; the gain and volume
// functions share a signature, and swapping them would still compile.
const PreviewSoundOps kCtrlSoundOps = {CtrlStopBank, CtrlSetVoiceGain, CtrlSetVoiceVolume,
                                       CtrlFadeInVoice, CtrlPlayMusicPreview};

// Null selects the game's control; an installed table is borrowed and must outlive its use.
std::atomic<const PreviewSoundOps *> g_ops{nullptr};

}  // namespace

void SetPreviewSoundOps(const PreviewSoundOps *ops) { g_ops.store(ops); }

const PreviewSoundOps &GetPreviewSoundOps() {
  // Loaded once, so the null test and the dereference see the same pointer even if another thread
  // installs a table in between.
  const PreviewSoundOps *ops = g_ops.load();
  return ops != nullptr ? *ops : kCtrlSoundOps;
}
