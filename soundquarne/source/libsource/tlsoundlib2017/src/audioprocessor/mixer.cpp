// The mixer: voices into the master bus and the three output buses, then
// master volume, output gains, limiters, taps and the device format.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine.h"

namespace TLSoundLib2017 {

namespace {

int64_t monotonic_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Balance law: the far side fades, the near side stays at unity.
void pan_gains(float pan, float *left, float *right) {
  *left = std::min(1.0f, 1.0f - pan);
  *right = std::min(1.0f, 1.0f + pan);
}

int32_t to_device(float x) {
  constexpr float kScale = 8388607.0f;
  float clamped = std::clamp(x, -1.0f, 1.0f);
  return (int32_t)std::lrintf(clamped * kScale) * 256;
}

}  // namespace

uint64_t VoiceState::SourceFrame(uint64_t unwrapped) const {
  uint64_t end = LoopEnd();
  if (!Looping() || unwrapped < end) return std::min<uint64_t>(unwrapped, frames);
  return loopStart + (unwrapped - end) % (end - loopStart);
}

Engine::Engine(bool manualClock) : manual_(manualClock), epochNs_(monotonic_ns()) {
  voiceBuffer_.assign(2 * kMaxBlockFrames, 0.0f);
  for (auto &bus : buses_) bus.assign(2 * kMaxBlockFrames, 0.0f);
  for (auto &out : outputs_) out.assign(2 * kMaxBlockFrames, 0);
  active.reserve(256);
}

double Engine::Now() const {
  if (manual_) return (double)manualNow;
  return (double)(monotonic_ns() - epochNs_) * kSampleRate / 1e9;
}

void Engine::StartLocked(VoiceState *voice, bool loop) {
  voice->loop = loop;
  voice->volume = 1.0f;
  voice->fade = voice->fadeTarget = 1.0f;
  voice->phase = VoicePhase::Starting;
  voice->seekPending = false;
  if (!voice->active) {
    active.push_back(voice);
    voice->active = true;
  }
}

void Engine::RemoveLocked(VoiceState *voice) {
  if (!voice->active) return;
  auto it = std::find(active.begin(), active.end(), voice);
  if (it != active.end()) {
    *it = active.back();
    active.pop_back();
  }
  voice->active = false;
}

// One voice into voiceBuffer_ (stereo) for up to frames frames; ramps the
// level toward volume x gain (0 while stopping) over kRampFrames and the
// fade toward its target over kFadeFrames.
bool Engine::MixVoice(VoiceState *v, uint32_t frames) {
  float target = v->phase == VoicePhase::Stopping ? 0.0f : v->volume * v->gain;
  uint32_t limit = v->phase == VoicePhase::Stopping ? std::min(frames, kRampFrames) : frames;
  float levelStep = (target - v->level) / kRampFrames;
  uint32_t rampLeft = v->level != target ? kRampFrames : 0;
  double fadeStep = (v->fadeTarget > v->fade ? 1.0 : -1.0) / kFadeFrames;
  float panL, panR;
  pan_gains(v->pan, &panL, &panR);
  const int ch = v->channels;
  bool audible = false;
  uint32_t i = 0;
  while (i < limit) {
    if (v->frame >= (v->Looping() ? v->LoopEnd() : v->frames)) {
      if (!v->Looping()) break;
      v->frame = v->loopStart;
    }
    uint64_t end = v->Looping() ? v->LoopEnd() : v->frames;
    uint32_t run = (uint32_t)std::min<uint64_t>(limit - i, end - v->frame);
    const int16_t *s = v->samples + v->frame * ch;
    if (!rampLeft && v->fade == v->fadeTarget) {
      // Steady level: one gain per side, a loop the compiler vectorises.
      float amp = v->level * (float)v->fade * (1.0f / 32767.0f);
      float ampL = amp * panL, ampR = amp * panR;
      audible = audible || (run > 0 && (ampL != 0.0f || ampR != 0.0f));
      float *out = voiceBuffer_.data() + 2 * i;
      for (uint32_t k = 0; k < run; ++k) {
        out[2 * k] = s[k * ch] * ampL;
        out[2 * k + 1] = s[k * ch + ch - 1] * ampR;
      }
      i += run;
      v->frame += run;
      continue;
    }
    audible = audible || run > 0;
    for (uint32_t k = 0; k < run; ++k, ++i, s += ch) {
      if (rampLeft) {
        v->level = --rampLeft ? v->level + levelStep : target;
      }
      if (v->fade != v->fadeTarget) {
        v->fade += fadeStep;
        if (std::fabs(v->fade - v->fadeTarget) < 0.5 / kFadeFrames) v->fade = v->fadeTarget;
      }
      float amp = v->level * (float)v->fade * (1.0f / 32767.0f);
      voiceBuffer_[2 * i] = s[0] * amp * panL;
      voiceBuffer_[2 * i + 1] = s[ch - 1] * amp * panR;
    }
    v->frame += run;
  }
  std::fill(voiceBuffer_.begin() + 2 * i, voiceBuffer_.begin() + 2 * frames, 0.0f);
  if (v->phase == VoicePhase::Stopping) {
    v->level = 0.0f;
    v->phase = VoicePhase::Idle;
    return audible;
  }
  v->blockMixed = i;
  v->played += i;
  v->ending = i < frames;
  return audible;
}

void Engine::FilterVoice(VoiceState *v, uint32_t frames) {
  if (v->filterCutoff > 0.0f)
    for (int n = 0; n < VoiceState::kFilterStages; ++n)
      RunBiquad(v->filterCoefficients[n], &v->filterStates[n], voiceBuffer_.data(), frames);
  if (v->filterLevel != 1.0f)
    for (uint32_t k = 0; k < 2 * frames; ++k) voiceBuffer_[k] *= v->filterLevel;
}

// The master bus is summed only for its tap, which is all that reads it. A
// silent voice adds nothing to a bus, unless its filter still rings; an
// output bus is cleared when the first voice is added to it.
void Engine::MixVoices(uint32_t frames, bool master) {
  if (master) std::fill(buses_[0].begin(), buses_[0].begin() + 2 * frames, 0.0f);
  std::fill(std::begin(outputHeard_), std::end(outputHeard_), false);
  for (size_t n = 0; n < active.size();) {
    VoiceState *v = active[n];
    if (v->ending && v->phase == VoicePhase::Playing) v->phase = VoicePhase::Idle;
    v->ending = false;
    if (v->phase == VoicePhase::Starting) {
      v->phase = VoicePhase::Playing;
      v->frame = v->origin = v->played = 0;
      v->level = 0.0f;  // every start ramps up from silence
      v->lastHeard = 0.0;
    }
    if (v->phase == VoicePhase::Playing && v->seekPending) {
      v->frame = v->origin = v->SourceFrame(v->seekFrame);
      v->played = 0;
      v->lastHeard = 0.0;
      v->seekPending = false;
    }
    v->blockPlayed = v->played;
    v->blockMixed = 0;
    if (v->phase == VoicePhase::Idle) {
      RemoveLocked(v);
      continue;
    }
    const bool audible = MixVoice(v, frames);
    ++n;
    if (!audible && v->filterCutoff <= 0.0f) continue;
    FilterVoice(v, frames);
    const float *vb = voiceBuffer_.data();
    if (master)
      for (uint32_t k = 0; k < 2 * frames; ++k) buses_[0][k] += vb[k];
    for (int c = 0; c < kOutputChannels; ++c) {
      float cv = v->channelVolumes[c];
      if (cv == 0.0f) continue;
      float *bus = buses_[1 + c].data();
      if (!outputHeard_[c]) std::fill(bus, bus + 2 * frames, 0.0f);
      outputHeard_[c] = true;
      for (uint32_t k = 0; k < 2 * frames; ++k) bus[k] += vb[k] * cv;
    }
  }
}

void Engine::Render(int32_t *device, uint32_t frames, double at) {
  float gains[kOutputChannels], limits[kOutputChannels];
  // A tap set after this check is first called with the next block.
  const bool tapMaster = HasTap(1);
  {
    std::lock_guard<std::mutex> guard(lock);
    MixVoices(frames, tapMaster);
    if (tapMaster)
      for (uint32_t k = 0; k < 2 * frames; ++k) buses_[0][k] *= master;
    for (int c = 0; c < kOutputChannels; ++c) {
      gains[c] = master * outputGain[c];
      limits[c] = outputLimit[c];
    }
    handedAt = at;
  }
  if (tapMaster) RunTap(1, buses_[0].data(), frames * 8);
  for (int c = 0; c < kOutputChannels; ++c) {
    int32_t *out = outputs_[c].data();
    if (outputHeard_[c]) {
      float *bus = buses_[1 + c].data();
      for (uint32_t k = 0; k < 2 * frames; ++k) bus[k] *= gains[c];
      limiters_[c].Process(bus, frames, limits[c]);
      for (uint32_t k = 0; k < 2 * frames; ++k) out[k] = to_device(bus[k]);
    } else {
      // Nothing was added: the bus is silence, and so is what it becomes.
      limiters_[c].Rest(frames);
      std::fill(out, out + 2 * frames, 0);
    }
    RunTap(2 * c + 2, out, frames * 8);
    for (uint32_t f = 0; f < frames; ++f) {
      device[kDeviceChannels * f + 2 * c] = out[2 * f];
      device[kDeviceChannels * f + 2 * c + 1] = out[2 * f + 1];
    }
  }
}

}  // namespace TLSoundLib2017
