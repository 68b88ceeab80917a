// The preview fade's state machine, one step a main-loop frame:
//   1 requested -> 2 settling: fade frames of quiet, then the background
//   voices are silenced and the preview starts -> 3 previewing: preview
//   frames long, then the background comes back -> 0 idle.
//   4 stop requested -> 5 stopped: fade frames of quiet, then every frame
//   brings the background back, until the next request.
// A disabled record walks the same states and touches no voice.
#include <string>

#include "gamedata-manager.h"
#include "gamehelper-preview.h"
#include "preview/preview-sound.h"

namespace {

constexpr int32_t kConfiguredFadeFrames = 10;
constexpr int32_t kConfiguredPreviewFrames = 570;
constexpr int32_t kFullLevel = 127;

// The preview file of a pair, "" for none.
std::string PreviewPathOf(int32_t musicId, int32_t difficulty) {
  // The result is also empty when the game data or the music is absent, so VolumeFadeRequest takes
  // such pairs as equal.
  if (musicId == -1 || difficulty == kNoPreviewDifficulty) return std::string();
  CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics != nullptr ? musics->FindMusic(musicId) : nullptr;
  return music != nullptr ? GetPreviewSoundFilePath(music, difficulty) : std::string();
}

void RestoreBackground(const VolumeFadeRecord *record) {
  if (!record->enabled) return;
  const PreviewSoundOps &sound = GetPreviewSoundOps();
  for (int32_t i = 0; i < record->backgroundVoiceCount; i++) {
    // SilenceBackground zeroed the gain as well as the volume, so the gain goes back to full
    // before the fade-in starts.
    sound.setVoiceGain(kBackgroundSoundBank, record->backgroundVoices[i], kFullLevel);
    sound.fadeInVoice(kBackgroundSoundBank, record->backgroundVoices[i]);
  }
}

void SilenceBackground(const VolumeFadeRecord *record) {
  if (!record->enabled) return;
  const PreviewSoundOps &sound = GetPreviewSoundOps();
  for (int32_t i = 0; i < record->backgroundVoiceCount; i++) {
    sound.setVoiceGain(kBackgroundSoundBank, record->backgroundVoices[i], 0);
    sound.setVoiceVolume(kBackgroundSoundBank, record->backgroundVoices[i], 0);
  }
}

void ForgetPreview(VolumeFadeRecord *record) {
  record->playing = false;
  record->musicId = -1;
  record->difficulty = kNoPreviewDifficulty;
}

void StepSettling(VolumeFadeRecord *record) {
  // The count is compared as it was before the increment: with fadeFrames 10 the calls that see 0
  // to 10 return, and the twelfth goes on to start the preview.
  int32_t n = record->settleCounter++;
  if (n <= record->fadeFrames) {
    // With fadeFrames 10, one settle that starts from zero ends before this can pass, since it
    // sees 0 to 10. Requests that keep replacing each other carry the count over, so it reaches 11
    // and the background returns while the choice is still changing.
    if (record->quietCounter++ > record->fadeFrames) RestoreBackground(record);
    return;
  }
  if (record->musicId == -1) {
    record->state = kFadeIdle;
    return;
  }
  if (record->enabled) {
    SilenceBackground(record);
    // The hold flag doubles as the loop argument, as a held preview is not ended by its frame
    // count.
    GetPreviewSoundOps().playMusicPreview(record->musicId, record->difficulty, record->hold);
  }
  record->previewCounter = 0;
  record->playing = true;
  record->state = kFadePreviewing;
}

void StepPreviewing(VolumeFadeRecord *record) {
  int32_t n = record->previewCounter++;
  // With 570 preview frames the calls that see 0 to 569 return and the 571st ends the preview. A
  // held one keeps counting, so clearing the hold later may end it at the next step.
  if (n < record->previewFrames || record->hold) return;
  RestoreBackground(record);
  // Clearing the pair lets the same music be requested again; VolumeFadeRequest would otherwise
  // find equal paths and return.
  ForgetPreview(record);
  record->state = kFadeIdle;
}

}  // namespace

void VolumeFadeInit(VolumeFadeRecord *record) {
  *record = VolumeFadeRecord{};
  record->enabled = true;
  // Zero would be looked up as a music id, so "none" has to be written out.
  record->musicId = -1;
  record->difficulty = kNoPreviewDifficulty;
}

void VolumeFadeConfigure(VolumeFadeRecord *record, int32_t voice) {
  record->backgroundVoices[0] = voice;
  record->backgroundVoiceCount = 1;
  record->hold = false;
  record->fadeFrames = kConfiguredFadeFrames;
  record->previewFrames = kConfiguredPreviewFrames;
}

void VolumeFadeStop(VolumeFadeRecord *record) {
  GetPreviewSoundOps().stopBank(kPreviewSoundBank);
  record->state = kFadeIdle;
  ForgetPreview(record);
}

void VolumeFadeRequest(VolumeFadeRecord *record, int32_t musicId, int32_t difficulty) {
  // Compares files, not pairs: two difficulties that share a file leave the running preview alone,
  // and a pair without a file changes nothing while none is set.
  if (PreviewPathOf(record->musicId, record->difficulty) == PreviewPathOf(musicId, difficulty))
    return;
  // Taken before VolumeFadeStop, which sets the state to idle.
  int32_t before = record->state;
  if (record->enabled) VolumeFadeStop(record);
  if (musicId == -1 || difficulty == kNoPreviewDifficulty) {
    record->musicId = -1;
    record->difficulty = kNoPreviewDifficulty;
    record->state = kFadeStopRequested;
    return;
  }
  record->musicId = musicId;
  record->difficulty = difficulty;
  if (before != kFadeRequested && before != kFadeSettling) record->quietCounter = 0;
  record->state = kFadeRequested;
}

void VolumeFadeStep(VolumeFadeRecord *record) {
  switch (record->state) {
    case kFadeRequested:
      record->settleCounter = 0;
      record->state = kFadeSettling;
      break;
    case kFadeSettling:
      StepSettling(record);
      break;
    case kFadePreviewing:
      StepPreviewing(record);
      break;
    case kFadeStopRequested:
      record->quietCounter = 0;
      record->state = kFadeStopped;
      break;
    case kFadeStopped:
      if (record->quietCounter++ > record->fadeFrames) RestoreBackground(record);
      break;
    default:
      break;
  }
}

bool VolumeFadeIsPlaying(const VolumeFadeRecord *record) { return record->playing; }

// Lasts until VolumeFadeConfigure or VolumeFadeInit clears it.
void VolumeFadeHold(VolumeFadeRecord *record) { record->hold = true; }

void VolumeFadeSetEnabled(VolumeFadeRecord *record, bool enabled) { record->enabled = enabled; }
