// The material of the source musics (phrase waves and per-phrase chart
// texts) and the rendering of a planned phrase list into one 44,100 Hz
// stereo wave at 180 BPM: layers get a bass cut, the whole track a
// compressor, and the result is a 16-bit RIFF WAVE image in memory.
#ifndef GENMUSIC_WAVE_H
#define GENMUSIC_WAVE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart-generator.h"
#include "tlsound-pcm.h"

using TLSoundLib2017::DecodedPCMData;

constexpr float kGeneratedTempo = 180.0f;
constexpr float kGeneratedMinimumBeats = 540.0f;
constexpr float kGeneratedTailBeats = 16.0f;
constexpr int32_t kCommonChordsMusicId = 99001;
constexpr int32_t kCommonLayerMusicId = 99002;
constexpr const char *kCommonChordsName = "~~~common_nachords";
constexpr const char *kCommonLayerName = "~~~common_nachords2";

namespace AutoDj::WaveProcessor {

class TrackData : public std::enable_shared_from_this<TrackData> {
 public:
  struct PhraseData {
    std::shared_ptr<const TrackData> source;
    float startBeat = 0, endBeat = 0;
  };

  static std::shared_ptr<TrackData> Create(float tempo, int32_t offset);
  // Null when the data are not 16-bit stereo.
  static std::shared_ptr<TrackData> Create(const DecodedPCMData &data, float tempo, int32_t offset);

  uint32_t BeatToSample(float beat) const;
  void Reserve(float beats);
  std::shared_ptr<PhraseData> GetPhrase(float startBeat, float lengthBeats) const;
  void Mix(float positionBeats, const PhraseData &phrase, bool layer, float gainDb);
  std::shared_ptr<DecodedPCMData> Finalize();

  uint32_t Frames() const { return frames_; }
  float Tempo() const { return tempo_; }
  const float *Samples() const { return samples_.data(); }

 private:
  TrackData(float tempo, int32_t offset) : tempo_(tempo), offset_(offset) {}
  void Grow(uint32_t frames);

  uint32_t frames_ = 0;
  std::vector<float> samples_;  // interleaved, frames_ * 2 values
  float tempo_;
  int32_t offset_;
};

}  // namespace AutoDj::WaveProcessor

struct LoadedSourcePart {
  MusicDefinition definition;
  std::vector<std::shared_ptr<AutoDj::WaveProcessor::TrackData>> waves;  // by wave number
  std::vector<std::string> chartTexts;                                   // by wave number
};

// 0 and the bytes, or the platform's negative code and none.
int32_t ReadWholeFile(const std::string &path, std::vector<uint8_t> *bytes);
// Empty when the file cannot be read or decoded.
std::shared_ptr<DecodedPCMData> DecodeSoundFile(const std::string &path);
// "1n", "2a", "3e", "4i", "5m" for grades 0..4, else "".
const char *GradeSuffix(int32_t grade);
LoadedSourcePart LoadSourcePart(const WaveInfo &info, int32_t grade, bool withData);
std::shared_ptr<DecodedPCMData> RenderGeneratedWave(std::map<std::string, LoadedSourcePart> loaded,
                                                    const AutoDj::TrackGenerator &generator,
                                                    const WaveInfoTable &defaults);

#endif
