// The sound manager: starts the audio graph on an output back end and holds
// its shared controls (master volume, output gains and limits, taps).
//
// Graph, all float at 44,100 Hz:
//   tee 1: sum of voices (x volume x gain x fade, panned) x master volume,
//          interleaved stereo float32
//   output c (0 front/speakers, 1 center/woofer, 2 rear/headphones):
//          sum of voices x channel volume c x master volume x output gain c,
//          hard-limited to |x| <= limit c, as int32 with the 24-bit value in
//          the top bits; tee 2c + 2 and device channels 2c, 2c + 1
#ifndef TLSOUND_MANAGER_H
#define TLSOUND_MANAGER_H

#include <cstdint>
#include <memory>
#include <string>

#include "tlsound-voice.h"

namespace TLSoundLib2017 {

struct SoundSettings {
  std::string backend = "sdl";      // "sdl" or "null"; KZM_SOUND_BACKEND=null overrides
  std::string device;               // SDL device name, empty for the default
  uint32_t bufferFrames = 256;      // 64..4096
  std::string nullClock = "realtime";  // "realtime" or "manual" (moved by its caller)
  std::string recordPath;           // host path of a 6-channel WAV of the output, or empty
  uint32_t maxVoiceSeconds = 1200;  // longest sound a loader accepts
  // Added to the sound control's play positions so the play clock reads
  // the frame being heard as its charts were timed.
  double positionLeadMs = 28.0;
};

// (user, samples, byte length), on the render thread.
typedef void (*TapCallback)(void *user, const void *samples, uint32_t bytes);

constexpr int kOutputChannels = 3;
constexpr int kDeviceChannels = 6;

class CSoundManager {
 public:
  CSoundManager();
  ~CSoundManager();
  CSoundManager(const CSoundManager &) = delete;
  CSoundManager &operator=(const CSoundManager &) = delete;

  // False, logged, for bad settings. A sound device that fails to open
  // falls back to the real-time null output.
  bool Startup(const SoundSettings &settings);
  void Shutdown();
  bool IsRunning() const;
  // "sdl" or "null" once started, else "".
  const char *GetBackendName() const;
  // Device latency of the running back end in frames.
  uint32_t GetLatencyFrames() const;

  std::shared_ptr<CVoice> CreateVoice(std::shared_ptr<DecodedPCMData> data);

  // Output channel 0..2: linear gain and the limit of its hard limiter.
  void SetOutputGain(int channel, float gain, float limit);
  void SetMasterVolume(float volume);
  float GetMasterVolume() const;

  // Tee 1, 2, 4 or 6; a null callback removes it. Once this returns, the
  // previous callback is not called again.
  void SetTapCallback(int tee, TapCallback callback, void *user);

 private:
  friend void AdvanceFrames(CSoundManager &, uint64_t);
  struct Running;
  std::unique_ptr<Running> running_;
};

}  // namespace TLSoundLib2017

#endif
