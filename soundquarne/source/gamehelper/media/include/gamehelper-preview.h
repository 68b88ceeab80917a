// The music-select preview: the background music fades out while a
// music's preview plays and comes back afterwards. Time counts frames of
// the main loop (one `VolumeFadeStep` a frame), never wall time, so a fast
// scroll through the list keeps restarting the quiet before a preview.
#ifndef GAMEHELPER_PREVIEW_H
#define GAMEHELPER_PREVIEW_H

#include <cstdint>

// What the preview asks of the game's sound control; the default goes to
// TLSoundLib2017::CtrlSound::Get(). Values are 0..127.
struct PreviewSoundOps {
  void (*stopBank)(int32_t bank);
  void (*setVoiceGain)(int32_t bank, int32_t index, int32_t value);
  void (*setVoiceVolume)(int32_t bank, int32_t index, int32_t value);
  void (*fadeInVoice)(int32_t bank, int32_t index);
  void (*playMusicPreview)(int32_t musicId, int32_t difficulty, bool loop);
};
// The table must outlive its use; null puts the game's sound control back.
void SetPreviewSoundOps(const PreviewSoundOps *ops);

enum VolumeFadeState : int32_t {
  kFadeIdle = 0,
  kFadeRequested = 1,
  kFadeSettling = 2,
  kFadePreviewing = 3,
  kFadeStopRequested = 4,
  kFadeStopped = 5,
};

constexpr int32_t kPreviewSoundBank = 5;
constexpr int32_t kBackgroundSoundBank = 8;
constexpr int32_t kNoPreviewDifficulty = 6;
constexpr int32_t kMaxBackgroundVoices = 10;

struct VolumeFadeRecord {
  int32_t state;
  bool enabled;  // false: states run, no voice is touched
  bool hold;     // loop the preview and stay previewing
  bool playing;
  int32_t musicId;
  int32_t difficulty;
  int32_t settleCounter;
  int32_t previewCounter;
  int32_t quietCounter;
  int32_t fadeFrames;
  int32_t previewFrames;
  int32_t backgroundVoices[kMaxBackgroundVoices];
  int32_t backgroundVoiceCount;
};

void VolumeFadeInit(VolumeFadeRecord *record);
// One background voice of bank 8, 10 fade frames, 570 preview frames.
void VolumeFadeConfigure(VolumeFadeRecord *record, int32_t voice);
void VolumeFadeStop(VolumeFadeRecord *record);
// Music -1 or difficulty 6 asks for no preview.
void VolumeFadeRequest(VolumeFadeRecord *record, int32_t musicId, int32_t difficulty);
void VolumeFadeStep(VolumeFadeRecord *record);
bool VolumeFadeIsPlaying(const VolumeFadeRecord *record);
void VolumeFadeHold(VolumeFadeRecord *record);
void VolumeFadeSetEnabled(VolumeFadeRecord *record, bool enabled);

// The preview as one object: SetFade names the ducked background voice,
// SetTrack asks for a track's preview (a new one only when its sound file
// differs), Hold keeps it looping, Stop ends it, Step runs once a frame.
class PreviewPlayer {
 public:
  PreviewPlayer() { VolumeFadeInit(&record_); }
  void SetFade(int32_t voice) { VolumeFadeConfigure(&record_, voice); }
  void SetTrack(int32_t musicId, int32_t difficulty) { VolumeFadeRequest(&record_, musicId, difficulty); }
  void Hold() { VolumeFadeHold(&record_); }
  void Stop() { VolumeFadeStop(&record_); }
  void Step() { VolumeFadeStep(&record_); }
  const VolumeFadeRecord &GetRecord() const { return record_; }

 private:
  VolumeFadeRecord record_;
};

#endif
