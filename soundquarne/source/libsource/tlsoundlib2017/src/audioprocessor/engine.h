// The audio graph shared by the control threads and the render thread.
// Voice controls and the graph's settings change under `lock`; the render
// thread holds it while it mixes one block, then runs the taps and hands
// the block to the device without it. The render thread never frees: voices
// leave the active list by a swap that keeps its storage.
#ifndef TLSOUND_ENGINE_H
#define TLSOUND_ENGINE_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "biquad.h"
#include "limiter.h"
#include "tlsound-manager.h"
#include "tlsound-pcm.h"

namespace TLSoundLib2017 {

constexpr uint32_t kRampFrames = 64;
constexpr uint32_t kFadeFrames = kSampleRate;  // one second
constexpr uint32_t kMaxBlockFrames = 4096;
constexpr int kTeeCount = 7;  // tees 1, 2, 4 and 6 carry samples

enum class VoicePhase { Idle, Starting, Playing, Stopping };

struct VoiceState {
  std::shared_ptr<DecodedPCMData> source;
  const int16_t *samples = nullptr;
  uint32_t frames = 0;
  int channels = 2;

  // Controls.
  float volume = 1.0f, gain = 1.0f, pan = 0.0f;
  float channelVolumes[kOutputChannels] = {1.0f, 1.0f, 1.0f};
  double fade = 1.0, fadeTarget = 1.0;  // double: a second of steps adds up exactly
  uint32_t loopStart = 0, loopEnd = 0;
  bool loop = false;
  VoicePhase phase = VoicePhase::Idle;
  bool seekPending = false;
  bool ending = false;  // the last frame is mixed; ends on the next block
  uint64_t seekFrame = 0;
  bool active = false;  // in the engine's active list

  // Low-pass stages after the level (cut-off 0: none) and a level factor.
  static constexpr int kFilterStages = 3;
  float filterCutoff = 0.0f, filterLevel = 1.0f;
  BiquadCoefficients filterCoefficients[kFilterStages];
  BiquadState filterStates[kFilterStages];

  // Render state. Positions count frames played since the start or the
  // last seek ("unwrapped"), from the source frame `origin`.
  uint64_t frame = 0;   // next source frame to mix
  float level = 0.0f;   // volume x gain as ramped
  uint64_t origin = 0;
  uint64_t played = 0;
  uint64_t blockPlayed = 0;  // played at the start of the last block
  uint32_t blockMixed = 0;   // frames mixed in the last block
  mutable double lastHeard = 0.0;  // keeps positions from going back

  uint32_t LoopEnd() const { return loopEnd ? loopEnd : frames; }
  bool Looping() const { return loop && loopStart < LoopEnd(); }
  // Source frame of an unwrapped count.
  uint64_t SourceFrame(uint64_t unwrapped) const;
};

struct TapSlot {
  std::atomic_flag busy = ATOMIC_FLAG_INIT;
  TapCallback callback = nullptr;
  void *user = nullptr;
};

class Engine {
 public:
  explicit Engine(bool manualClock);

  // Sample clock in frames: monotonic time, or the manual clock.
  double Now() const;

  // Mixes frames (<= kMaxBlockFrames) into six interleaved int32
  // channels; handedAt is the clock when the block goes to the device.
  void Render(int32_t *device, uint32_t frames, double handedAt);

  void StartLocked(VoiceState *voice, bool loop);
  void RemoveLocked(VoiceState *voice);

  void SetTap(int tee, TapCallback callback, void *user);

  std::mutex lock;
  // Under lock.
  float master = 1.0f;
  float outputGain[kOutputChannels] = {1.0f, 1.0f, 1.0f};
  float outputLimit[kOutputChannels] = {1.0f, 1.0f, 1.0f};
  double handedAt = 0.0;
  uint32_t latencyFrames = 0;
  uint64_t manualNow = 0;
  std::vector<VoiceState *> active;

 private:
  void MixVoices(uint32_t frames, bool master);
  // False when the voice added nothing but silence to voiceBuffer_.
  bool MixVoice(VoiceState *v, uint32_t frames);
  void FilterVoice(VoiceState *v, uint32_t frames);
  void RunTap(int tee, const void *samples, uint32_t bytes);
  bool HasTap(int tee);

  const bool manual_;
  const int64_t epochNs_;
  // Render thread only.
  std::vector<float> voiceBuffer_;
  std::vector<float> buses_[1 + kOutputChannels];  // master, then outputs
  bool outputHeard_[kOutputChannels] = {};          // a voice added to it this block
  std::vector<int32_t> outputs_[kOutputChannels];
  Limiter limiters_[kOutputChannels];
  TapSlot taps_[kTeeCount];
};

// The running manager's engine, or an idle one that never renders.
std::shared_ptr<Engine> CurrentEngine();
void SetCurrentEngine(std::shared_ptr<Engine> engine);

}  // namespace TLSoundLib2017

#endif
