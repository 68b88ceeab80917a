// The game's sound control: sixteen banks of voices addressed by (bank,
// index). An operation on a bank or voice that does not exist does nothing
// and answers false, 0 or empty. Bank 2 holds the play's music: its parts,
// or its effect variants, as voices started on one frame.
#ifndef TLSOUND_CTRL_H
#define TLSOUND_CTRL_H

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tlsound-effected.h"
#include "tlsound-manager.h"

namespace TLSoundLib2017 {

constexpr int kBankCount = 16;
constexpr int kMusicBank = 2;
constexpr int kSystemBank = 3;
constexpr int kPreviewBank = 5;

// Answers the preview file of a music and difficulty and its volume 0..127;
// false when there is none.
typedef std::function<bool(int music, int difficulty, std::string *path, int *volume)>
    PreviewSource;

// The bank filter's cut-off in Hz for amount 1..127: 16 kHz down to 80 Hz
// in equal ratios.
float BankFilterCutoff(int amount);

// The VFS path of the sound file loaded into bank at boot, or null for a
// bank that boot leaves empty.
const char *DefaultBankPath(int bank);

class CtrlSound {
 public:
  // The game's one sound control, created on first use.
  static CtrlSound &Get();

  CtrlSound();
  ~CtrlSound();
  CtrlSound(const CtrlSound &) = delete;
  CtrlSound &operator=(const CtrlSound &) = delete;

  // Starts the sound manager and loads the default banks; false when the
  // manager does not start. Shutdown stops it and empties every bank.
  bool Boot(const SoundSettings &settings);
  void Shutdown();
  CSoundManager &GetSoundManager();

  bool PlayVoice(int bank, int index, bool loop);
  // Bank 2 index 0 starts every voice of the bank on one frame.
  bool PlayBankVoices(int bank, int index, bool loop);
  bool StopVoice(int bank, int index);
  void StopBank(int bank);
  void StopAll();  // every bank but 0

  void FadeInVoice(int bank, int index);  // up to volume 1
  void FadeOutVoice(int bank, int index);
  void FadeOutBank(int bank);
  void FadeOutAll();
  void FadeOutBank2Voices();  // voices 0..8 of bank 2

  bool IsVoicePlaying(int bank, int index);
  // The audible play position in whole milliseconds: the voice's position
  // plus the position lead, plus 0.1, truncated; 0 when not playing.
  uint32_t GetVoicePositionMs(int bank, int index);

  // Values 0..127 map to 0..1.
  void SetVoiceVolume(int bank, int index, float value);  // cancels a fade
  void SetVoiceGain(int bank, int index, float value);
  void SetMasterVolume(float value);
  void SetBank2ChannelVolumes(float value);
  int GetSystemVoiceLevel(int index);  // bank 3's first channel volume x 127
  void SetSystemVoiceFullGain();       // bank 3 voice 114 at gain 1

  // Loads a sound file into a bank in place of what it held; the old voices
  // stop at once. False, with the bank left empty, when nothing loads.
  bool LoadBank(int bank, const char *path, uint32_t flags);
  bool ReplaceBank2(const char *path);
  void ReleaseBank2();
  bool IsBank2Ready();
  // Reloads banks 3, 6 and 8; the arguments are kept for the callers.
  void LoadDefaultBanks(void *unused, int unusedFlags, bool unusedReload);
  std::vector<std::shared_ptr<CVoice>> GetBankVoices(int bank);
  // Bank 2 from a sound file through the generator: the music and its
  // effect variants as voices of one length. The effect track is the
  // file's second voice, or "NAME_fx.t8v" beside a "NAME.t8v". False, with
  // bank 2 empty, when the file does not load.
  bool LoadBank2Effected(const char *path, const CEffectedAudioGenerator &generator,
                         const EffectTimelines &timelines);

  void SetPreviewSource(PreviewSource source);
  void PlayMusicPreview(int music, int difficulty, bool loop);

  // Gain 1 for one voice of bank 2, 0 for the rest (none past the count).
  void SoloBank2Voice(int index);
  // Effect number e: voice max(e - 1, 0).
  void SelectEffectTrack(int effect);

  // Knob-driven low-pass sweep over a bank's playing voices: amount 0..127,
  // 0 bypasses.
  void SetBankFilter(int bank, float amount);

  // The main loop's sound step: frees the voices of replaced banks.
  void UpdateSound();

 private:
  std::shared_ptr<CVoice> Voice(int bank, int index);
  std::vector<std::shared_ptr<CVoice>> Bank(int bank);
  void Install(int bank, std::vector<std::shared_ptr<CVoice>> voices);

  CSoundManager manager_;
  CKeptSoundFiles kept_;  // the banks LoadDefaultBanks puts back
  double leadMs_ = 28.0;
  std::mutex table_;  // banks_, retired_, preview_
  std::vector<std::shared_ptr<CVoice>> banks_[kBankCount];
  std::vector<std::vector<std::shared_ptr<CVoice>>> retired_;
  PreviewSource preview_;
};

}  // namespace TLSoundLib2017

#endif
