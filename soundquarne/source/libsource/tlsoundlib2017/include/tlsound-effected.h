// The play's effected music: from one sound and the chart's effect
// definitions and timelines, parallel voices of the same length that hold
// the music with its FX and laser effects already applied, so that the play
// switches effects by switching which voice is heard.
#ifndef TLSOUND_EFFECTED_H
#define TLSOUND_EFFECTED_H

#include <cstdint>
#include <memory>
#include <vector>

#include "tlsound-pcm.h"

namespace TLSoundLib2017 {

// Sample positions at 44,100 Hz; end is past the last sample.
struct SampleRange {
  uint32_t start = 0, end = 0;
  int32_t effect = 0;
};

struct LaserSweep {
  uint32_t start = 0, end = 0;
  int32_t startValue = 0, endValue = 0;  // 0..127
  int32_t tabEffect = 0;                 // 1 low-pass, 2 high-pass, 3 bit-crush
};

struct TempoSample {
  uint32_t sample = 0;
  double tempo = 120.0;  // beats per minute
};

struct EffectTimelines {
  int chartVersion = 4;
  std::vector<SampleRange> leftFx, rightFx;
  std::vector<LaserSweep> sweep;
  std::vector<SampleRange> activeFx;  // kept for the callers; the voices do not need it
  std::vector<SampleRange> autoTab;
  std::vector<TempoSample> tempo;
};

constexpr int kEffectSlots = 16;
constexpr int kEffectEntryValueFirst = 2;  // range value v applies entry v - 2
constexpr int kEffectTrackValue = 14;      // range value of the effect track

class CEffectedAudioGenerator {
 public:
  CEffectedAudioGenerator();

  // Filter definition index: kind 1..3 with its parameters (stored).
  void SetFilter(int index, int kind, const float *params, int count);
  // Slot 0..15: two values, (32, 4) until set (stored).
  void SetEffectSlot(int slot, int32_t first, int32_t second);
  // Effect entry: kind 1..12, other kinds neutral. Called twice for one
  // entry, both kinds apply one after the other.
  void SetEffect(int entry, int kind, const float *params, int count);
  // (kind, two values) assignment triples of newer charts (stored).
  void SetParamAssign(int kind, int32_t first, int32_t second);
  void Finalize();

  int EntryCount() const { return (int)entries_.size(); }

  // The voices' sounds, 16-bit stereo at 44,100 Hz, each as long as the
  // source. From chart version 4: 0 plain, 1 with the left FX ranges, 2 the
  // right, 3..5 as 0..2 with the laser sweep's tab effects. Before it: 0
  // plain, k the whole sound through entry k. Auto-tab ranges go on every
  // voice. effectTrack (may be null) is what range value 14 puts in.
  std::vector<std::shared_ptr<DecodedPCMData>> Generate(const DecodedPCMData &source,
                                                        const DecodedPCMData *effectTrack,
                                                        const EffectTimelines &timelines) const;

 private:
  struct Definition {
    int kind = 0;
    std::vector<float> params;
  };
  std::vector<Definition> filters_;
  std::vector<std::vector<Definition>> entries_;
  int32_t slots_[kEffectSlots][2];
  std::vector<int32_t> assigns_;
  bool finalized_ = false;
};

}  // namespace TLSoundLib2017

#endif
