// One system voice played through the sound control on the null back end's
// manual clock, recorded, and the front pair of the recording measured.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sndpack.h"
#include "soundcheck.h"
#include "tlsound-ctrl.h"
#include "tlsound-test-clock.h"

namespace soundcheck {

namespace {

using namespace TLSoundLib2017;

constexpr uint32_t kBlockFrames = 256;
constexpr uint32_t kWaveHeaderBytes = 44;
constexpr double kDeviceFullScale = 2147483648.0;

// The largest front-pair sample of a 6-channel 32-bit recording, as a
// ratio of full scale; -1 when it cannot be read.
double front_peak(const std::string &path) {
  std::vector<uint8_t> bytes;
  if (!sndpack::ReadHostFile(path, &bytes) || bytes.size() < kWaveHeaderBytes) return -1.0;
  double peak = 0.0;
  size_t frames = (bytes.size() - kWaveHeaderBytes) / (kDeviceChannels * 4);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < 2; ++c) {
      int32_t v;
      std::memcpy(&v, bytes.data() + kWaveHeaderBytes + (i * kDeviceChannels + c) * 4, 4);
      peak = std::max(peak, std::fabs(v / kDeviceFullScale));
    }
  return peak;
}

}  // namespace

void CheckPlayback(const std::string &scratchDir, std::vector<std::string> *faults) {
  std::string what = "bank " + std::to_string(kPlayedBank) + " voice " + std::to_string(kPlayedVoice) +
                     " played through the sound control";
  std::string recording = scratchDir + "/played.wav";
  SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "manual";
  settings.bufferFrames = kBlockFrames;
  settings.recordPath = recording;
  CtrlSound control;
  if (!control.Boot(settings)) return faults->push_back(what + ": the sound control did not start");
  auto voices = control.GetBankVoices(kPlayedBank);
  uint32_t frames = (size_t)kPlayedVoice < voices.size() && voices[kPlayedVoice]
                        ? voices[kPlayedVoice]->GetSource()->Frames()
                        : 0;
  bool played = control.PlayVoice(kPlayedBank, kPlayedVoice, false);
  AdvanceFrames(control.GetSoundManager(), (uint64_t)frames + 4 * kBlockFrames);
  control.Shutdown();
  if (!played) return faults->push_back(what + ": no such voice");
  double peak = front_peak(recording);
  std::remove(recording.c_str());
  if (peak < 0) return faults->push_back(what + ": no recording");
  CheckPeak(what + " (front pair)", peak, faults);
}

}  // namespace soundcheck
