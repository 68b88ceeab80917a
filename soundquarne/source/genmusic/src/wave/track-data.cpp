// A float stereo track on a beat time line: phrases of other tracks are
// mixed into it (layers with a bass cut), and the finished track is
// compressed and converted into a 16-bit wave image.
#include <algorithm>
#include <cmath>

#include "genmusic-wave.h"
#include "kzm-log.h"
#include "tlsound-effects.h"

namespace AutoDj::WaveProcessor {
namespace {

using TLSoundLib2017::CheckEffectResult;

// In decibels, taken off on top of the bass cut; half a decibel scales a layer by about 0.944.
constexpr float kLayerGainDrop = 0.5f;

// The layer's bass cut: (centre Hz, bandwidth semitones, gain dB) a pass.
const TLSoundLib2017::ParamEqParameters kLayerPasses[] = {
    {80, 12, -15},  {80, 12, -15},  {80, 12, -15},  {80, 12, -15},
    {120, 24, -15}, {120, 24, -15}, {120, 12, -15}, {120, 12, -15},
    {120, 12, -15}, {240, 12, 0},   {240, 12, 0},   {240, 12, 0}};

// The passes run in series over the same buffer, so their cuts add up. Each pass creates its own
// effect and thus carries over no filter state from the one before.
void CutLayerBass(std::vector<float> *work) {
  uint32_t bytes = (uint32_t)(work->size() * sizeof(float));
  for (const TLSoundLib2017::ParamEqParameters &pass : kLayerPasses) {
    std::shared_ptr<TLSoundLib2017::ParamEqEffect> eq = TLSoundLib2017::CreateParamEqEffect();
    CheckEffectResult(eq->SetAllParameters(pass), __FILE__, __LINE__);
    CheckEffectResult(eq->Process(work->data(), bytes), __FILE__, __LINE__);
  }
}

void Compress(std::vector<float> *samples) {
  std::shared_ptr<TLSoundLib2017::CompressorEffect> compressor =
      TLSoundLib2017::CreateCompressorEffect();
  TLSoundLib2017::CompressorParameters p;
  // Reads the current parameters first, so that a field not set below keeps the effect's own
  // value.
  CheckEffectResult(compressor->GetAllParameters(&p), __FILE__, __LINE__);
  p.attack = 0.01f;
  p.release = 200.0f;
  p.threshold = -10.0f;
  p.ratio = 10.0f;
  p.predelay = 0.0f;
  uint32_t bytes = (uint32_t)(samples->size() * sizeof(float));
  // The second pass compresses the output of the first, in place.
  for (int pass = 0; pass < 2; ++pass) {
    CheckEffectResult(compressor->SetAllParameters(p), __FILE__, __LINE__);
    CheckEffectResult(compressor->Process(samples->data(), bytes), __FILE__, __LINE__);
  }
}

}  // namespace

std::shared_ptr<TrackData> TrackData::Create(float tempo, int32_t offset) {
  return std::shared_ptr<TrackData>(new TrackData(tempo, offset));
}

std::shared_ptr<TrackData> TrackData::Create(const DecodedPCMData &data, float tempo, int32_t offset) {
  // Other formats are refused, because the conversion below reads two 16-bit samples for each
  // frame.
  if (!data.format || data.format->channels != 2 || data.format->bitsPerSample != 16) return nullptr;
  std::shared_ptr<TrackData> track = Create(tempo, offset);
  track->Grow(data.Frames());
  TLSoundLib2017::ConvertS16ToFloat(track->samples_.data(), data.Samples16(), track->samples_.size());
  return track;
}

// Only ever lengthens the track. New frames are silent, so phrases can be mixed straight onto
// them.
void TrackData::Grow(uint32_t frames) {
  if (frames <= frames_) return;
  frames_ = frames;
  samples_.resize((size_t)frames * 2, 0.0f);
}

// At tempo 120, beat 4 is 2 seconds, so the result is twice the sample rate plus the offset.
// Negative positions become 0, and the upper bound is the largest float below 2^32, which keeps
// the cast in range.
uint32_t TrackData::BeatToSample(float beat) const {
  float sample = beat / (tempo_ / 60.0f) * (float)TLSoundLib2017::kSampleRate + (float)offset_;
  return sample > 0.0f ? (uint32_t)std::min(sample, 4294967040.0f) : 0;
}

void TrackData::Reserve(float beats) { Grow(BeatToSample(beats)); }

// Copies no samples: the phrase holds a shared reference that keeps its source alive. This needs a
// track owned by a shared_ptr, as Create provides.
std::shared_ptr<TrackData::PhraseData> TrackData::GetPhrase(float startBeat, float lengthBeats) const {
  auto phrase = std::make_shared<PhraseData>();
  phrase->source = shared_from_this();
  phrase->startBeat = startBeat;
  phrase->endBeat = startBeat + lengthBeats;
  return phrase;
}

void TrackData::Mix(float positionBeats, const PhraseData &phrase, bool layer, float gainDb) {
  const TrackData &source = *phrase.source;
  uint32_t from = source.BeatToSample(phrase.startBeat);
  // A phrase reaching past its wave's end is cut short there; the test below skips one with
  // nothing left.
  uint32_t to = std::min(source.frames_, source.BeatToSample(phrase.endBeat));
  if (to <= from) {
    log_warning("APU", "phrase at source beat %.3f starts past its wave's end; skipped",
                (double)phrase.startBeat);
    return;
  }
  uint32_t n = to - from;
  uint32_t at = BeatToSample(positionBeats);
  // Growing may move the samples, so it has to come before the pointer into them is taken for the
  // mix.
  Grow(at + n);
  // Works on a copy, because the bass cut writes in place and the source wave may serve other
  // phrases.
  std::vector<float> work(source.samples_.begin() + (ptrdiff_t)from * 2,
                          source.samples_.begin() + (ptrdiff_t)to * 2);
  if (layer) {
    gainDb -= kLayerGainDrop;
    CutLayerBass(&work);
  }
  float gain = std::pow(10.0f, gainDb / 20.0f);
  // The start is rounded down to an even frame, 1001 to 1000. A frame is two floats, hence the
  // factor 2 for the pointer and 8 for the byte count.
  TLSoundLib2017::MixWithEdgeRamps(samples_.data() + (size_t)(at & ~1u) * 2, work.data(),
                                   n * 8, gain, gain);
}

std::shared_ptr<DecodedPCMData> TrackData::Finalize() {
  // Compresses the track's own samples, so this is meant as the last step; a second call would
  // compress them again.
  Compress(&samples_);
  std::shared_ptr<DecodedPCMData> image =
      TLSoundLib2017::CreatePcmWaveImage(TLSoundLib2017::kSampleRate, 16, 2, frames_);
  if (image) TLSoundLib2017::ConvertFloatToS16(image->Samples16(), samples_.data(), samples_.size());
  return image;
}

}  // namespace AutoDj::WaveProcessor
