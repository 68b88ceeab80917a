// The effected-audio generator: every voice starts from the source as float
// stereo and gets its effects range by range; each range's result is
// blended in with 8-frame ramps at its edges, so the voices stay
// sample-identical to the source outside their ranges. A chart's voices
// are converted back to 16 bits only where their ranges rewrote them, the
// rest copied from the plain voice: six whole conversions of a long music
// held the play's load for most of its time.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "effect-kinds.h"
#include "tlsound-effected.h"

namespace TLSoundLib2017 {
namespace {

constexpr uint32_t kEdgeFrames = 8;
constexpr int32_t kDefaultSlot[2] = {32, 4};
constexpr double kDefaultTempo = 120.0;
constexpr int kEffectedVoices = 6;
constexpr int kFirstEffectVersion = 4;  // charts from here mix voices by FX side
constexpr size_t kMaxDefinitions = 4096;

typedef std::vector<float> Stereo;

// The frames [start, end) of a voice that a range or sweep rewrote.
struct Span {
  uint32_t start, end;
};
typedef std::vector<Span> Spans;

Stereo to_stereo(const DecodedPCMData &pcm, uint32_t frames) {
  Stereo out(2 * (size_t)frames, 0.0f);
  if (!pcm.format || pcm.format->bitsPerSample != 16) return out;
  int ch = pcm.format->channels;
  if (ch != 1 && ch != 2) return out;
  uint32_t have = std::min(frames, pcm.Frames());
  const int16_t *s = pcm.Samples16();
  for (uint32_t i = 0; i < have; ++i) {
    out[2 * i] = s[i * ch] / 32767.0f;
    out[2 * i + 1] = s[i * ch + ch - 1] / 32767.0f;
  }
  return out;
}

std::shared_ptr<DecodedPCMData> to_pcm(const Stereo &stereo) {
  uint32_t frames = (uint32_t)(stereo.size() / 2);
  auto pcm = CreatePcmWaveImage(kSampleRate, 16, 2, frames);
  if (pcm) ConvertFloatToS16(pcm->Samples16(), stereo.data(), stereo.size());
  return pcm;
}

// The voice as 16-bit PCM where it differs from the plain voice only in
// the spans changed; the plain voice itself where nothing changed.
std::shared_ptr<DecodedPCMData> to_pcm_over(const std::shared_ptr<DecodedPCMData> &plain,
                                            const Stereo &stereo, const Spans &changed) {
  if (!plain) return to_pcm(stereo);
  if (changed.empty()) return plain;
  auto pcm = CreatePcmWaveImage(kSampleRate, 16, 2, (uint32_t)(stereo.size() / 2));
  if (!pcm) return pcm;
  std::memcpy(pcm->Samples16(), plain->Samples16(), plain->dataSize);
  for (const Span &span : changed)
    ConvertFloatToS16(pcm->Samples16() + 2 * (size_t)span.start, stereo.data() + 2 * (size_t)span.start,
                      2 * (size_t)(span.end - span.start));
  return pcm;
}

double tempo_at(const std::vector<TempoSample> &tempo, uint32_t sample) {
  double bpm = tempo.empty() ? kDefaultTempo : tempo.front().tempo;
  uint32_t best = 0;
  for (const TempoSample &t : tempo)
    if (t.sample <= sample && t.sample >= best) best = t.sample, bpm = t.tempo;
  return std::isfinite(bpm) && bpm >= 10.0 && bpm <= 1000.0 ? bpm : kDefaultTempo;
}

// wet over voice[start, start + n) with ramps at both edges.
void blend(Stereo *voice, uint32_t start, const Stereo &wet) {
  uint32_t n = (uint32_t)(wet.size() / 2);
  float *dry = voice->data() + 2 * (size_t)start;
  for (uint32_t i = 0; i < n; ++i) {
    float w = (float)std::min({i + 1, n - i, kEdgeFrames}) / kEdgeFrames;
    dry[2 * i] += (wet[2 * i] - dry[2 * i]) * w;
    dry[2 * i + 1] += (wet[2 * i + 1] - dry[2 * i + 1]) * w;
  }
}

bool clip(uint32_t frames, uint32_t *start, uint32_t *end) {
  *end = std::min(*end, frames);
  return *start < *end;
}

}  // namespace

CEffectedAudioGenerator::CEffectedAudioGenerator() {
  for (auto &slot : slots_) slot[0] = kDefaultSlot[0], slot[1] = kDefaultSlot[1];
}

void CEffectedAudioGenerator::SetFilter(int index, int kind, const float *params, int count) {
  if (index < 0 || (size_t)index >= kMaxDefinitions) return;
  if ((size_t)index >= filters_.size()) filters_.resize(index + 1);
  filters_[index].kind = kind >= 1 && kind <= 3 ? kind : 0;
  filters_[index].params.assign(params, params + (params && count > 0 ? count : 0));
}

void CEffectedAudioGenerator::SetEffectSlot(int slot, int32_t first, int32_t second) {
  if (slot < 0 || slot >= kEffectSlots) return;
  slots_[slot][0] = first;
  slots_[slot][1] = second;
}

void CEffectedAudioGenerator::SetEffect(int entry, int kind, const float *params, int count) {
  if (entry < 0 || (size_t)entry >= kMaxDefinitions) return;
  if ((size_t)entry >= entries_.size()) entries_.resize(entry + 1);
  Definition d;
  d.kind = kind >= 1 && kind <= 12 ? kind : 0;
  d.params.assign(params, params + (params && count > 0 ? count : 0));
  entries_[entry].push_back(std::move(d));
}

void CEffectedAudioGenerator::SetParamAssign(int kind, int32_t first, int32_t second) {
  if (assigns_.size() < 3 * kMaxDefinitions) assigns_.insert(assigns_.end(), {kind, first, second});
}

void CEffectedAudioGenerator::Finalize() { finalized_ = true; }

namespace {

struct Context {
  const std::vector<std::vector<int>> *entryKinds;
  const Stereo *effectTrack;  // empty when there is none
  const std::vector<TempoSample> *tempo;
};

void apply_entry(const Context &c, size_t entry, float *s, uint32_t n, uint32_t at) {
  if (entry >= c.entryKinds->size()) return;
  for (int kind : (*c.entryKinds)[entry]) ApplyEffectKind(kind, s, n, tempo_at(*c.tempo, at));
}

void apply_ranges(const Context &c, const std::vector<SampleRange> &ranges, Stereo *voice,
                  Spans *changed) {
  uint32_t frames = (uint32_t)(voice->size() / 2);
  for (const SampleRange &r : ranges) {
    uint32_t start = r.start, end = r.end;
    if (!clip(frames, &start, &end)) continue;
    bool entry = r.effect >= kEffectEntryValueFirst && r.effect < kEffectTrackValue;
    bool track = r.effect == kEffectTrackValue && !c.effectTrack->empty();
    if (!entry && !track) continue;
    const Stereo &from = track ? *c.effectTrack : *voice;
    Stereo wet(from.begin() + 2 * (size_t)start, from.begin() + 2 * (size_t)end);
    if (entry) apply_entry(c, (size_t)(r.effect - kEffectEntryValueFirst), wet.data(), end - start, start);
    blend(voice, start, wet);
    if (changed) changed->push_back({start, end});
  }
}

void apply_sweep(const std::vector<LaserSweep> &sweep, Stereo *voice, Spans *changed) {
  uint32_t frames = (uint32_t)(voice->size() / 2);
  for (const LaserSweep &l : sweep) {
    uint32_t start = l.start, end = l.end;
    if (!clip(frames, &start, &end) || l.tabEffect < 1 || l.tabEffect > 3) continue;
    Stereo wet(voice->begin() + 2 * (size_t)start, voice->begin() + 2 * (size_t)end);
    ApplyTabEffect(l.tabEffect, wet.data(), end - start, (float)l.startValue, (float)l.endValue);
    blend(voice, start, wet);
    changed->push_back({start, end});
  }
}

}  // namespace

std::vector<std::shared_ptr<DecodedPCMData>> CEffectedAudioGenerator::Generate(
    const DecodedPCMData &source, const DecodedPCMData *effectTrack,
    const EffectTimelines &timelines) const {
  uint32_t frames = source.format ? source.Frames() : 0;
  std::vector<std::vector<int>> kinds;
  for (const auto &entry : entries_) {
    kinds.emplace_back();
    for (const Definition &d : entry) kinds.back().push_back(d.kind);
  }
  Stereo track = effectTrack ? to_stereo(*effectTrack, frames) : Stereo();
  Context c{&kinds, &track, &timelines.tempo};

  // One float voice at a time: a long music in six float copies would not fit.
  Stereo base = to_stereo(source, frames);
  apply_ranges(c, timelines.autoTab, &base, nullptr);
  std::vector<std::shared_ptr<DecodedPCMData>> out;
  if (timelines.chartVersion >= kFirstEffectVersion) {
    out.resize(kEffectedVoices);
    const std::vector<SampleRange> *sides[3] = {nullptr, &timelines.leftFx, &timelines.rightFx};
    out[0] = to_pcm(base);
    for (int v = 0; v < 3; ++v) {
      Stereo voice = base;
      Spans changed;
      if (sides[v]) apply_ranges(c, *sides[v], &voice, &changed);
      if (v > 0) out[v] = to_pcm_over(out[0], voice, changed);
      apply_sweep(timelines.sweep, &voice, &changed);
      out[v + 3] = to_pcm_over(out[0], voice, changed);
    }
  } else {
    out.push_back(to_pcm(base));
    for (size_t k = 0; k < kinds.size(); ++k) {
      Stereo voice = base;
      apply_entry(c, k, voice.data(), frames, 0);
      out.push_back(to_pcm(voice));
    }
  }
  return out;
}

}  // namespace TLSoundLib2017
