// A recording stand-in for the sound outputs: every gain and voice the
// code under test sends, in order.
#ifndef UI_TESTS_RECORDING_SOUND_H
#define UI_TESTS_RECORDING_SOUND_H

#include <cstdint>
#include <vector>

#include "ui-sound-output.h"

namespace ui_test {

struct SentGain {
  int32_t channel;
  float gain, limit;
};
struct PlayedVoice {
  int32_t bank, voice;
  bool loop;
};

inline std::vector<SentGain> &SentGains() {
  static std::vector<SentGain> gains;
  return gains;
}
inline std::vector<PlayedVoice> &PlayedVoices() {
  static std::vector<PlayedVoice> voices;
  return voices;
}

// Installs the recorder for the object's life.
class RecordingSound {
 public:
  RecordingSound() {
    SentGains().clear();
    PlayedVoices().clear();
    SetUiSoundOutput(&kTable);
  }
  ~RecordingSound() { SetUiSoundOutput(nullptr); }
  RecordingSound(const RecordingSound &) = delete;
  RecordingSound &operator=(const RecordingSound &) = delete;

 private:
  static void Gain(int32_t channel, float gain, float limit) { SentGains().push_back({channel, gain, limit}); }
  static void Voice(int32_t bank, int32_t voice, bool loop) { PlayedVoices().push_back({bank, voice, loop}); }
  static constexpr UiSoundOutput kTable = {Gain, Voice};
};

}  // namespace ui_test

#endif
