/*
 * Sets levels and starts voices in the title's music and system banks, through the one shared
 * CtrlSound instance. The title scene calls it at attach, at the start and at detach; levels live
 * in that instance, so the end puts the music's filter and gains back.
 */
#include "attract/title-sound.h"

#include "tlsound-ctrl.h"

namespace {

constexpr float kTitleFullLevel = 127.0f;
// The music's three voices: the title theme, two silent layers.
constexpr float kTitleMusicGains[] = {kTitleFullLevel, 0.0f, 0.0f};

TLSoundLib2017::CtrlSound &TitleVoices() { return TLSoundLib2017::CtrlSound::Get(); }

void SetTitleMusicGains() {
  for (int voice = 0; voice < 3; ++voice) TitleVoices().SetVoiceGain(kTitleMusicBank, voice, kTitleMusicGains[voice]);
}

}  // namespace

void StartTitleSound() {
  TitleVoices().ReleaseBank2();
  // The count comes from the bank itself, so an empty bank simply skips the loop.
  const int systemVoices = static_cast<int>(TitleVoices().GetBankVoices(kTitleSystemBank).size());
  for (int voice = 0; voice < systemVoices; ++voice) TitleVoices().SetVoiceGain(kTitleSystemBank, voice, kTitleFullLevel);
  SetTitleMusicGains();
  for (int voice = 0; voice < 3; ++voice) TitleVoices().PlayVoice(kTitleMusicBank, voice, false);
  TitleVoices().PlayVoice(kTitleSystemBank, 0, false);
}

void SetTitleStartVolumes(float attractVolume) {
  TitleVoices().PlayVoice(kTitleSystemBank, 1, false);
  // The 0..1 volume is scaled to the 127 range: 0.5 gives 63.5.
  TitleVoices().SetVoiceVolume(kTitleMusicBank, 0, attractVolume * kTitleFullLevel);
  TitleVoices().SetMasterVolume(kTitleFullLevel);
}

void EndTitleSound() {
  TitleVoices().SetBankFilter(kTitleMusicBank, 0.0f);
  SetTitleMusicGains();
}
