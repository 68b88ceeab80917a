// Play positions: the frame at the device output now is the voice's frame at
// the start of the last block handed over, plus the sample-clock time since,
// less the device latency; never past what was mixed, never backwards while
// the voice plays on.
#include <algorithm>
#include <cmath>

#include "engine.h"
#include "tlsound-voice.h"

namespace TLSoundLib2017 {

namespace {
constexpr double kFramesPerMs = kSampleRate / 1000.0;
}

double CVoice::GetPositionMs() const {
  std::lock_guard<std::mutex> guard(engine_->lock);
  const VoiceState &s = *state_;
  if (s.phase != VoicePhase::Playing) return 0.0;
  if (s.seekPending) return (double)std::min<uint64_t>(s.seekFrame, s.frames) / kFramesPerMs;
  double since = engine_->Now() - engine_->handedAt - engine_->latencyFrames;
  double heard = (double)s.blockPlayed + std::min(since, (double)s.blockMixed);
  heard = std::max({heard, s.lastHeard, 0.0});
  s.lastHeard = heard;
  double whole = std::floor(heard);
  double frame = (double)s.SourceFrame(s.origin + (uint64_t)whole) + (heard - whole);
  return frame / kFramesPerMs;
}

void CVoice::SetPositionMs(double ms) {
  std::lock_guard<std::mutex> guard(engine_->lock);
  VoiceState &s = *state_;
  if (s.phase != VoicePhase::Playing && s.phase != VoicePhase::Starting) return;
  double frame = std::isfinite(ms) && ms > 0 ? std::round(ms * kFramesPerMs) : 0.0;
  s.seekFrame = (uint64_t)std::min(frame, (double)s.frames);
  s.seekPending = true;
}

}  // namespace TLSoundLib2017
