// What the format readers hand over: interleaved 16-bit samples at the
// file's own rate.
#ifndef TLSOUND_DECODED_STREAM_H
#define TLSOUND_DECODED_STREAM_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "tlsound-pcm.h"

namespace TLSoundLib2017 {

struct DecodedStream {
  uint32_t rate = 0;
  uint16_t channels = 0;
  std::vector<int16_t> samples;
  uint64_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Rates a reader accepts; anything else is refused.
constexpr uint32_t kMinSourceRate = 8000;
constexpr uint32_t kMaxSourceRate = 192000;

bool IsWaveImage(const uint8_t *bytes, size_t size);
// Readers answer null, or why they refused the bytes.
extern const char kTooLong[];
// Refuses anything but complete 16-bit PCM mono or stereo.
const char *ReadWaveImage(const uint8_t *bytes, size_t size, uint32_t maxSeconds, DecodedStream *out);

bool IsVorbisImage(const uint8_t *bytes, size_t size);
// Refuses damaged, truncated or chained streams of changing format and
// other than 1 or 2 channels.
const char *ReadVorbisImage(const uint8_t *bytes, size_t size, uint32_t maxSeconds, DecodedStream *out);

// The stream as a 44,100 Hz image, resampled when it has another rate; null
// when no frame is left.
std::shared_ptr<DecodedPCMData> ImageAt44100(const DecodedStream &stream);

}  // namespace TLSoundLib2017

#endif
