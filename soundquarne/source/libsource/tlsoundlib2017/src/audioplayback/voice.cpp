// Voice controls: each takes the graph's lock, so a change lands whole
// between two output blocks.
#include <algorithm>
#include <cmath>

#include "engine.h"
#include "tlsound-voice.h"

namespace TLSoundLib2017 {

// Binds the voice to the engine current now, for all its later calls. A source that is missing or
// not 16-bit mono or stereo leaves the frame count at its default, and Play does nothing while
// that is 0.
CVoice::CVoice(std::shared_ptr<DecodedPCMData> source)
    : engine_(CurrentEngine()), state_(std::make_unique<VoiceState>()) {
  VoiceState &s = *state_;
  s.source = std::move(source);
  if (s.source && s.source->format && s.source->format->bitsPerSample == 16 &&
      (s.source->format->channels == 1 || s.source->format->channels == 2)) {
    s.samples = s.source->Samples16();
    s.channels = s.source->format->channels;
    s.frames = s.source->Frames();
  }
}

// The state must leave the engine under the lock before it is freed, as the engine was given a
// plain pointer to it.
CVoice::~CVoice() {
  std::lock_guard<std::mutex> guard(engine_->lock);
  engine_->RemoveLocked(state_.get());
}

void CVoice::Play(bool loop) {
  std::lock_guard<std::mutex> guard(engine_->lock);
  if (state_->frames) engine_->StartLocked(state_.get(), loop);
}

// All voices start under a single hold of the lock, so no output block can begin between two of
// them and they stay aligned to the sample.
void PlayVoicesTogether(const std::vector<std::shared_ptr<CVoice>> &voices, bool loop) {
  std::shared_ptr<Engine> engine = CurrentEngine();
  std::lock_guard<std::mutex> guard(engine->lock);
  for (const auto &voice : voices) {
    // Null entries are expected, since an empty bank slot gives a null voice.
    if (!voice || !voice->state_->frames) continue;
    // A voice made before this engine started plays on its own engine.
    if (voice->engine_ == engine) engine->StartLocked(voice->state_.get(), loop);
  }
}

// A playing voice passes through Stopping, which IsPlaying no longer counts; one still in Starting
// goes straight to Idle. A pending seek is dropped so it cannot carry over into the next play.
void CVoice::Stop() {
  std::lock_guard<std::mutex> guard(engine_->lock);
  VoiceState &s = *state_;
  if (s.phase == VoicePhase::Playing) s.phase = VoicePhase::Stopping;
  else if (s.phase == VoicePhase::Starting) s.phase = VoicePhase::Idle;
  s.seekPending = false;
}

bool CVoice::IsPlaying() const {
  std::lock_guard<std::mutex> guard(engine_->lock);
  return state_->phase == VoicePhase::Starting || state_->phase == VoicePhase::Playing;
}

std::array<float, 3> CVoice::GetChannelVolumes() const {
  std::lock_guard<std::mutex> guard(engine_->lock);
  const float *v = state_->channelVolumes;
  return {v[0], v[1], v[2]};
}

void CVoice::SetChannelVolumes(float front, float center, float rear) {
  std::lock_guard<std::mutex> guard(engine_->lock);
  float *v = state_->channelVolumes;
  v[0] = front;
  v[1] = center;
  v[2] = rear;
}

std::shared_ptr<DecodedPCMData> CVoice::GetSource() const { return state_->source; }

void CVoice::SetVolume(float volume) {
  std::lock_guard<std::mutex> guard(engine_->lock);
  state_->volume = volume;
  // Setting a volume ends any fade, so after a FadeOut the voice is heard again at the new volume.
  state_->fade = state_->fadeTarget = 1.0f;
}

float CVoice::GetVolume() const {
  std::lock_guard<std::mutex> guard(engine_->lock);
  return state_->volume;
}

void CVoice::SetGain(float gain) {
  std::lock_guard<std::mutex> guard(engine_->lock);
  state_->gain = gain;
}

float CVoice::GetGain() const {
  std::lock_guard<std::mutex> guard(engine_->lock);
  return state_->gain;
}

void CVoice::SetPan(float pan) {
  std::lock_guard<std::mutex> guard(engine_->lock);
  // The test is needed because clamp would let NaN through; infinities also land in the centre,
  // not at a side.
  state_->pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}

void CVoice::FadeIn() {
  std::lock_guard<std::mutex> guard(engine_->lock);
  // Up from what is heard now to volume 1: the volume folds into the fade,
  // and the ramped level (volume x gain) with it, so nothing jumps.
  VoiceState &s = *state_;
  // With volume 0.5, fade 1 and level 0.5, level becomes 1, fade 0.5 and volume 1: the product
  // stays 0.5 and then rises. At volume 0 the division is skipped and the fade starts from 0.
  if (s.volume > 0.0f) s.level /= s.volume;
  s.fade *= s.volume;
  s.volume = 1.0f;
  s.fadeTarget = 1.0;
}

// Looks at the active flag rather than the phase, so the answer need not be the opposite of
// IsPlaying.
bool CVoice::IsIdle() const {
  std::lock_guard<std::mutex> guard(engine_->lock);
  return !state_->active;
}

void CVoice::SetFilter(float cutoffHz, float level) {
  std::lock_guard<std::mutex> guard(engine_->lock);
  VoiceState &s = *state_;
  static constexpr double kStageQ[VoiceState::kFilterStages] = {0.707, 0.707, 2.0};
  // A cutoff of 0 means no filter, and a non-finite one counts as 0. The upper bound of 19,845 Hz
  // stays below half the sample rate, which the low-pass design needs.
  float cutoff = std::isfinite(cutoffHz) ? std::clamp(cutoffHz, 0.0f, kSampleRate * 0.45f) : 0.0f;
  // Stage memory is cleared only when the filter goes from off to on, so old samples do not sound
  // again; a change of cutoff keeps it, to carry on without a break.
  if (cutoff > 0.0f && s.filterCutoff == 0.0f)
    for (auto &state : s.filterStates) state = BiquadState{};
  // Must run before filterCutoff is overwritten, since both tests compare with the old value.
  if (cutoff > 0.0f && cutoff != s.filterCutoff)
    for (int n = 0; n < VoiceState::kFilterStages; ++n)
      s.filterCoefficients[n] = LowPassBiquad(kSampleRate, cutoff, kStageQ[n]);
  s.filterCutoff = cutoff;
  s.filterLevel = std::isfinite(level) ? std::max(level, 0.0f) : 1.0f;
}

// Only the target moves, so GetVolume still gives the volume that was set.
void CVoice::FadeOut() {
  std::lock_guard<std::mutex> guard(engine_->lock);
  state_->fadeTarget = 0.0f;
}

void CVoice::SetLoopPoints(uint32_t start, uint32_t end) {
  std::lock_guard<std::mutex> guard(engine_->lock);
  VoiceState &s = *state_;
  // The end is limited first because LoopEnd() is then used to limit the start: in a sound of 1000
  // frames an end of 5000 is stored as 1000.
  s.loopEnd = std::min(end, s.frames);
  s.loopStart = std::min(start, s.LoopEnd());
}

}  // namespace TLSoundLib2017
