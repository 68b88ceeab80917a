// Sound manager: settings, start-up and shut-down of the graph and its back
// end, and the graph's shared controls.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "backend.h"
#include "engine.h"
#include "kzm-log.h"
#include "tlsound-manager.h"
#include "tlsound-test-clock.h"

namespace TLSoundLib2017 {

namespace {

constexpr uint32_t kMinBufferFrames = 64;

// Refuses bad settings before anything is created. The clock name is checked even for "sdl", where
// it is not used.
bool check_settings(const SoundSettings &s) {
  if (s.backend != "sdl" && s.backend != "null") {
    log_warning("Sound", "unknown sound back end \"%s\"", s.backend.c_str());
    return false;
  }
  if (s.bufferFrames < kMinBufferFrames || s.bufferFrames > kMaxBlockFrames) {
    log_warning("Sound", "buffer of %u frames outside %u..%u", s.bufferFrames, kMinBufferFrames,
                kMaxBlockFrames);
    return false;
  }
  if (s.nullClock != "realtime" && s.nullClock != "manual") {
    log_warning("Sound", "unknown null clock \"%s\"", s.nullClock.c_str());
    return false;
  }
  return true;
}

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// Exists only between a successful Startup and Shutdown, so a null running_ is the stopped state
// the other methods test for.
struct CSoundManager::Running {
  std::shared_ptr<Engine> engine;
  std::unique_ptr<Backend> backend;
};

CSoundManager::CSoundManager() = default;
CSoundManager::~CSoundManager() { Shutdown(); }

bool CSoundManager::Startup(const SoundSettings &given) {
  // A second start succeeds without looking at the new settings; they need a Shutdown first.
  if (running_) return true;
  SoundSettings settings = given;
  // Only the value "null" has an effect; anything else leaves the configured back end.
  const char *forced = std::getenv("KZM_SOUND_BACKEND");
  if (forced && !std::strcmp(forced, "null")) settings.backend = "null";
  if (!check_settings(settings)) return false;
  // The loaders read this limit, so it must be in place before any sound is loaded.
  SetMaxVoiceSeconds(settings.maxVoiceSeconds);

  // Manual only when the null back end was asked for. A fallback from SDL runs in real time, or
  // the sound would stand still with nobody moving its clock.
  bool manual = settings.backend == "null" && settings.nullClock == "manual";
  auto running = std::make_unique<Running>();
  running->engine = std::make_shared<Engine>(manual);
  if (settings.backend == "sdl") {
    running->backend = OpenSdlBackend(running->engine, settings);
    if (!running->backend)
      log_warning("Sound", "no sound device: real-time null output instead");
  }
  if (!running->backend)
    running->backend = std::make_unique<NullBackend>(running->engine, settings.bufferFrames,
                                                     manual, settings.recordPath);
  // Set before the back end starts and taken back if it fails, so that later voices do not bind to
  // a graph that has no output.
  SetCurrentEngine(running->engine);
  if (!running->backend->Start()) {
    SetCurrentEngine(nullptr);
    return false;
  }
  log_info("Sound", "sound output %s, %u frames a block", running->backend->Name(),
           settings.bufferFrames);
  // Kept only after success; on failure the local pointer frees the engine and back end.
  running_ = std::move(running);
  return true;
}

void CSoundManager::Shutdown() {
  if (!running_) return;
  // The back end stops first, while the engine it renders from is still held here.
  running_->backend->Stop();
  // Another manager may have made its own engine current since, and that one must stay.
  if (CurrentEngine() == running_->engine) SetCurrentEngine(nullptr);
  running_.reset();
}

bool CSoundManager::IsRunning() const { return running_ != nullptr; }

const char *CSoundManager::GetBackendName() const {
  return running_ ? running_->backend->Name() : "";
}

uint32_t CSoundManager::GetLatencyFrames() const {
  return running_ ? running_->backend->LatencyFrames() : 0;
}

// Bad data gives null, so callers must expect an empty slot.
std::shared_ptr<CVoice> CSoundManager::CreateVoice(std::shared_ptr<DecodedPCMData> data) {
  if (!data || !data->format || data->format->bitsPerSample != 16 ||
      (data->format->channels != 1 && data->format->channels != 2)) {
    log_warning("Sound", "CreateVoice: not 16-bit mono or stereo data");
    return nullptr;
  }
  return std::make_shared<CVoice>(std::move(data));
}

// Ignored while stopped and for channels outside 0..2. NaN, infinite and negative values become 0,
// and a limit of 0 silences the channel.
void CSoundManager::SetOutputGain(int channel, float gain, float limit) {
  if (!running_ || channel < 0 || channel >= kOutputChannels) return;
  std::lock_guard<std::mutex> guard(running_->engine->lock);
  running_->engine->outputGain[channel] = std::fmax(finite_or(gain, 0.0f), 0.0f);
  running_->engine->outputLimit[channel] = std::fmax(finite_or(limit, 0.0f), 0.0f);
}

// Not remembered while stopped, so it must be set after Startup. There is no upper bound; values
// above 1 amplify.
void CSoundManager::SetMasterVolume(float volume) {
  if (!running_) return;
  std::lock_guard<std::mutex> guard(running_->engine->lock);
  running_->engine->master = std::fmax(finite_or(volume, 0.0f), 0.0f);
}

float CSoundManager::GetMasterVolume() const {
  if (!running_) return 0.0f;
  std::lock_guard<std::mutex> guard(running_->engine->lock);
  return running_->engine->master;
}

void CSoundManager::SetTapCallback(int tee, TapCallback callback, void *user) {
  // Only the mix (1) and the three outputs (2, 4, 6) have a tee; other numbers are ignored.
  if (!running_ || (tee != 1 && tee != 2 && tee != 4 && tee != 6)) return;
  running_->engine->SetTap(tee, callback, user);
}

void AdvanceFrames(CSoundManager &manager, uint64_t frames) {
  if (!manager.running_) return;
  // The cast gives null for an SDL output, and a real-time null output moves its own clock, so the
  // call does nothing for either.
  auto *null = dynamic_cast<NullBackend *>(manager.running_->backend.get());
  if (null && null->Manual()) null->Advance(frames);
}

}  // namespace TLSoundLib2017
