// Records the device stream as a 6-channel 32-bit PCM RIFF WAVE on the
// host; the sizes in the header are written when it closes.
#ifndef TLSOUND_WAV_RECORDER_H
#define TLSOUND_WAV_RECORDER_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace TLSoundLib2017 {

class WavRecorder {
 public:
  // Null, logged, when the file cannot be created.
  static std::unique_ptr<WavRecorder> Create(const std::string &path);
  ~WavRecorder();
  void Write(const int32_t *frames6, uint32_t frames);

 private:
  explicit WavRecorder(FILE *file) : file_(file) {}
  void Finish();
  FILE *file_;
  uint64_t dataBytes_ = 0;
};

}  // namespace TLSoundLib2017

#endif
