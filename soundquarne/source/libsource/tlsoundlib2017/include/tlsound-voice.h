// Voices: one decoded sound played through the audio graph, with its own
// volume, gain, fade, channel volumes, pan and loop points.
#ifndef TLSOUND_VOICE_H
#define TLSOUND_VOICE_H

#include <array>
#include <memory>
#include <vector>

#include "tlsound-pcm.h"

namespace TLSoundLib2017 {

class Engine;
struct VoiceState;

class CVoice {
 public:
  // Binds the voice to the running sound manager's graph (or to an idle one
  // when none runs). 16-bit mono or stereo data at 44,100 Hz.
  explicit CVoice(std::shared_ptr<DecodedPCMData> source);
  ~CVoice();
  CVoice(const CVoice &) = delete;
  CVoice &operator=(const CVoice &) = delete;

  // Starts at frame 0 with volume 1 on the next output block, keeping gain
  // and channel volumes.
  void Play(bool loop = false);
  void Stop();
  bool IsPlaying() const;

  std::array<float, 3> GetChannelVolumes() const;
  void SetChannelVolumes(float front, float center, float rear);

  // The frame heard at the device output now, in milliseconds; 0 when
  // stopped or ended.
  double GetPositionMs() const;
  void SetPositionMs(double ms);

  std::shared_ptr<DecodedPCMData> GetSource() const;

  void SetVolume(float volume);  // cancels a running fade
  float GetVolume() const;
  void SetGain(float gain);
  float GetGain() const;
  void SetPan(float pan);
  // Linear fades over one second of sample time; a faded-out voice plays on
  // silently until stopped.
  // FadeIn ends at volume 1, starting from the level heard now.
  void FadeIn();
  void FadeOut();
  // Three low-pass stages (Q 0.707, 0.707, 2: flat to the cut-off, then
  // steep) at cutoffHz, 0 for none, and a level factor after them.
  void SetFilter(float cutoffHz, float level);
  // True once the graph no longer mixes the voice (stopped and its stop
  // ramp done, or never started): it may then be freed without a click.
  bool IsIdle() const;
  // Loop region in frames; end 0 means the end of the sound.
  void SetLoopPoints(uint32_t start, uint32_t end);

 private:
  friend class Engine;
  friend void PlayVoicesTogether(const std::vector<std::shared_ptr<CVoice>> &, bool);
  std::shared_ptr<Engine> engine_;
  std::unique_ptr<VoiceState> state_;
};

// Starts every voice on one and the same output frame.
void PlayVoicesTogether(const std::vector<std::shared_ptr<CVoice>> &voices, bool loop);

// A sound bank, RIFF WAVE or Ogg Vorbis file under any name, as 16-bit
// stereo voices indexed by slot (an empty slot gives an empty pointer).
// Empty when the file is missing, unreadable or refused (logged under
// "Sound"). flags: 0.
std::vector<std::shared_ptr<CVoice>> LoadSoundFileVoices(const char *path, uint32_t flags);
// Sound files decoded once and kept, for the few the game loads again and
// again: each call gives fresh voices, as LoadSoundFileVoices does; a file
// is decoded again only when its size or modification time has changed.
class CKeptSoundFiles {
 public:
  CKeptSoundFiles();
  ~CKeptSoundFiles();
  CKeptSoundFiles(const CKeptSoundFiles &) = delete;
  CKeptSoundFiles &operator=(const CKeptSoundFiles &) = delete;

  std::vector<std::shared_ptr<CVoice>> Voices(const char *path);
  void Clear();

 private:
  struct Files;
  std::unique_ptr<Files> files_;
};

}  // namespace TLSoundLib2017

#endif
