// SDL output: callback mode, 32-bit samples, six channels asked for; a
// device with fewer gets the first of the graph's channels (a stereo one
// the front pair).
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "backend.h"
#include "kzm-log.h"

namespace TLSoundLib2017 {

namespace {

// Open must succeed before Start. SDL then calls Fill on its own audio thread, which renders in
// the graph's six-channel layout and copies to the device's layout.
class SdlBackend : public Backend {
 public:
  SdlBackend(std::shared_ptr<Engine> engine, const SoundSettings &settings)
      : engine_(std::move(engine)), settings_(settings) {}
  ~SdlBackend() override { Stop(); }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log_warning("Sound", "SDL audio not available: %s", SDL_GetError());
      return false;
    }
    // Noted before anything else can fail, so that Stop, run by the destructor, gives the
    // subsystem back after a failed open.
    initialised_ = true;
    SDL_AudioSpec want = {}, have = {};
    want.freq = (int)kSampleRate;
    want.format = AUDIO_S32SYS;
    want.channels = kDeviceChannels;
    want.samples = (Uint16)settings_.bufferFrames;
    want.callback = Callback;
    want.userdata = this;
    const char *name = settings_.device.empty() ? nullptr : settings_.device.c_str();
    // Only the channel count and the buffer size may differ from the request; SDL converts rate
    // and sample format itself. The device opens paused, so the fields below are set before the
    // first callback.
    device_ = SDL_OpenAudioDevice(name, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
      log_warning("Sound", "sound device %s cannot be opened: %s", name ? name : "(default)",
                  SDL_GetError());
      return false;
    }
    // channels_ is how many graph channels are copied and deviceChannels_ is the step between
    // output frames: a stereo device has 2 and 2, an eight-channel one 6 and 8, with the last two
    // silent.
    channels_ = std::min<int>(have.channels, kDeviceChannels);
    deviceChannels_ = have.channels;
    latency_ = have.samples;
    block_.assign((size_t)kMaxBlockFrames * kDeviceChannels, 0);
    if (!settings_.recordPath.empty()) recorder_ = WavRecorder::Create(settings_.recordPath);
    {
      std::lock_guard<std::mutex> guard(engine_->lock);
      // CVoice::GetPositionMs subtracts this, so positions follow what is heard rather than what
      // is mixed.
      engine_->latencyFrames = latency_;
    }
    log_info("Sound", "sound device open: %d channels, %u frames", have.channels, latency_);
    return true;
  }

  bool Start() override {
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Stop() override {
    // Closing comes first because it waits for a running callback, which still uses the recorder
    // and the block. The cleared fields let the destructor call Stop again.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    recorder_.reset();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised_ = false;
  }

  const char *Name() const override { return "sdl"; }
  uint32_t LatencyFrames() const override { return latency_; }

 private:
  static void Callback(void *user, Uint8 *stream, int len) {
    auto *self = static_cast<SdlBackend *>(user);
    self->Fill(reinterpret_cast<int32_t *>(stream),
               (uint32_t)len / (4u * (uint32_t)self->deviceChannels_));
  }

  void Fill(int32_t *out, uint32_t frames) {
    // Read once for the whole request; each later piece is stamped done frames after it, so the
    // pieces follow on without gaps however long rendering takes.
    double at = engine_->Now();
    for (uint32_t done = 0; done < frames;) {
      // The device may ask for more frames than block_ holds, so the request is served in pieces.
      uint32_t n = std::min(frames - done, kMaxBlockFrames);
      RenderBlock(*engine_, recorder_.get(), block_.data(), n, at + done);
      for (uint32_t f = 0; f < n; ++f) {
        int32_t *dst = out + (size_t)(done + f) * deviceChannels_;
        for (int c = 0; c < deviceChannels_; ++c)
          dst[c] = c < channels_ ? block_[(size_t)f * kDeviceChannels + c] : 0;
      }
      done += n;
    }
  }

  std::shared_ptr<Engine> engine_;
  SoundSettings settings_;
  bool initialised_ = false;
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 0, deviceChannels_ = 0;
  uint32_t latency_ = 0;
  std::vector<int32_t> block_;
  std::unique_ptr<WavRecorder> recorder_;
};

}  // namespace

// On failure the half-opened backend is destroyed on return, and its destructor undoes what Open
// had done.
std::unique_ptr<Backend> OpenSdlBackend(std::shared_ptr<Engine> engine,
                                        const SoundSettings &settings) {
  auto backend = std::make_unique<SdlBackend>(std::move(engine), settings);
  if (!backend->Open()) return nullptr;
  return backend;
}

}  // namespace TLSoundLib2017
