// The cabinet's three sound outputs in level steps: 0 speakers, 1 woofer,
// 2 headphones, each 0..30 (larger values are stored as 30). A level turns
// into an attenuation in decibels through a fixed table (level 0 is 192 dB,
// silence), and the output gain stage gets gain 10^(-a/20) and limit
// 10^((-3-a)/20). The headphones are silent while the I/O board's RECORDER
// input (button 11) is held. A player's headphone volume has eleven steps.
// Nothing is applied while the device table does not exist. Main thread
// only.
#ifndef UI_VOLUME_H
#define UI_VOLUME_H

#include <cstdint>

constexpr int32_t kVolumeChannels = 3;
constexpr int32_t kMaxVolumeLevel = 30;
constexpr int32_t kMaxHeadphoneStep = 10;

void SetVolumeLevels(int32_t speakerLevel, int32_t wooferLevel, int32_t headphoneLevel);
// The stored speaker and woofer levels with this headphone level.
void SetHeadphoneLevel(int32_t level);
// The stored headphone level, 0..30.
int32_t GetHeadphoneLevel();
int32_t GetVolumeLevel(int32_t channel);
// -3 minus the attenuation of the channel's stored level, in dB; a
// channel outside 0..2 reads as silent.
float GetChannelLevelDb(int32_t channel);
// Step 0..10 (clamped) through the step table.
void SetHeadphoneStep(int32_t step);
// The first step whose level is not below the stored headphone level.
int32_t GetHeadphoneStep();
// Once a frame from the main loop's I/O step: mutes the headphones while
// RECORDER is held and applies the stored level once it is released.
void UpdateHeadphoneMute();
// Headphones plugged in: HEADPHONE (button 10) held and RECORDER not.
bool IsHeadphoneFlagSet();

#endif
