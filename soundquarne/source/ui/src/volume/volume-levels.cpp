// Volume levels of the three outputs and their attenuation table. The
// speakers lose 2 dB a level up to level 11, then 1 dB a level down to
// 7 dB at level 29 and 6 dB at 30; the woofer and headphones reach 0 dB at
// level 29.
#include <cmath>

#include "device-input.h"
#include "device-table.h"
#include "ui-sound-output.h"
#include "ui-volume.h"

namespace {

// Keeps one stored level per output and turns it into a linear gain for the sound output. The
// other setters end in SetVolumeLevels, which clamps and stores all three levels and then applies
// all three channels again. The recorder input swaps only the applied headphone entry, so the
// getters still report the stored level.
constexpr float kAttenuationDb[kVolumeChannels][kMaxVolumeLevel + 1] = {
    {192, 45, 43, 41, 39, 37, 35, 33, 31, 29, 27, 25, 24, 23, 22, 21, 20, 19,
     18,  17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6},
    {192, 30, 28, 27, 26, 25, 24, 23.22f, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12,
     11,  10, 9,  8,  7,  6,  5,  4,  3,      2,  1,  0,  0},
    {192, 40, 38, 36, 34, 32, 30, 28.26f, 24, 22, 20, 18, 17, 16, 15, 14, 13, 12,
     11,  10, 9,  8,  7,  6,  5,  4,  3,      2,  1,  0,  0},
};

// Step 1 already jumps to level 6 (30 dB of attenuation), and step 10 stops at level 21 (8 dB).
constexpr int32_t kHeadphoneStepLevels[kMaxHeadphoneStep + 1] = {0, 6, 8, 10, 12, 14, 16, 18, 19, 20, 21};

uint8_t g_levels[kVolumeChannels] = {0, 0, 0};

uint8_t StoredLevel(int32_t level) {
  if (level < 0) return 0;
  return static_cast<uint8_t>(level > kMaxVolumeLevel ? kMaxVolumeLevel : level);
}

// Decibels become an amplitude factor as 10^(-dB / 20), and the limit sits 3 dB below the gain: 6
// dB gives a gain of about 0.50 and a limit of about 0.35.
void ApplyChannel(int32_t channel, float attenuationDb) {
  float gain = std::pow(10.0f, -attenuationDb / 20.0f);
  float limit = std::pow(10.0f, (-3.0f - attenuationDb) / 20.0f);
  GetUiSoundOutput()->setOutputGain(channel, gain, limit);
}

}  // namespace

void SetVolumeLevels(int32_t speakerLevel, int32_t wooferLevel, int32_t headphoneLevel) {
  // Levels passed before the devices exist are dropped, not kept for later.
  if (!AreIODevicesCreated()) return;
  g_levels[0] = StoredLevel(speakerLevel);
  g_levels[1] = StoredLevel(wooferLevel);
  g_levels[2] = StoredLevel(headphoneLevel);
  bool recording = IsButtonHeld(kInputRecorder);
  ApplyChannel(0, kAttenuationDb[0][g_levels[0]]);
  ApplyChannel(1, kAttenuationDb[1][g_levels[1]]);
  ApplyChannel(2, kAttenuationDb[2][recording ? 0 : g_levels[2]]);
}

void SetHeadphoneLevel(int32_t level) { SetVolumeLevels(g_levels[0], g_levels[1], level); }

int32_t GetHeadphoneLevel() { return g_levels[2]; }

int32_t GetVolumeLevel(int32_t channel) {
  return channel >= 0 && channel < kVolumeChannels ? g_levels[channel] : 0;
}

float GetChannelLevelDb(int32_t channel) {
  int32_t level = GetVolumeLevel(channel);
  int32_t table = channel >= 0 && channel < kVolumeChannels ? channel : 0;
  return -3.0f - kAttenuationDb[table][level];
}

void SetHeadphoneStep(int32_t step) {
  if (step < 0) step = 0;
  if (step > kMaxHeadphoneStep) step = kMaxHeadphoneStep;
  SetHeadphoneLevel(kHeadphoneStepLevels[step]);
}

// Rounds up to the first step that reaches the stored level: level 7 gives step 2 (level 8). A
// level above the last step runs off the loop and is capped.
int32_t GetHeadphoneStep() {
  int32_t step = 0;
  while (step <= kMaxHeadphoneStep && kHeadphoneStepLevels[step] < g_levels[2]) step++;
  return step > kMaxHeadphoneStep ? kMaxHeadphoneStep : step;
}

bool IsHeadphoneFlagSet() { return IsButtonHeld(kInputHeadphone) && !IsButtonHeld(kInputRecorder); }
