// Decoded sound: a complete RIFF WAVE image in memory with pointers to its
// format record and samples, and the conversions between 16-bit and float
// samples.
#ifndef TLSOUND_PCM_H
#define TLSOUND_PCM_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace TLSoundLib2017 {

constexpr uint32_t kSampleRate = 44100;

#pragma pack(push, 1)
// The wave format record as it sits in the image (18 bytes).
struct WaveFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18, "wave format record");

// The image is "RIFF", size, "WAVE", "fmt ", 18, the format, "data",
// data size, then the samples: 46 bytes before the sample data.
constexpr uint32_t kPcmImageHeaderBytes = 46;

struct DecodedPCMData {
  WaveFormat *format = nullptr;
  uint8_t *samples = nullptr;
  uint32_t dataSize = 0;
  uint8_t *image = nullptr;
  uint32_t imageSize = 0;

  uint32_t Frames() const { return format->blockAlign ? dataSize / format->blockAlign : 0; }
  int16_t *Samples16() const { return reinterpret_cast<int16_t *>(samples); }

  std::vector<uint8_t> storage;
};

// A new image of frames zeroed frames; null when the size does not fit.
std::shared_ptr<DecodedPCMData> CreatePcmWaveImage(uint32_t sampleRate, uint16_t bitsPerSample,
                                                   uint16_t channels, uint32_t frames);

// x to round(x * 32767), saturated to -32768..32767.
void ConvertFloatToS16(int16_t *dst, const float *src, size_t count);
// s to s / 32767.
void ConvertS16ToFloat(float *dst, const int16_t *src, size_t count);

// A RIFF WAVE (16-bit PCM) or Ogg Vorbis image, told by content, decoded to
// 16-bit PCM at 44,100 Hz with the file's channel count (1 or 2). Null for
// anything else, for damaged or truncated data and for sounds longer than
// the voice length limit.
std::shared_ptr<DecodedPCMData> DecodeAudioFromMemory(const void *bytes, size_t size);

// The voice length limit in seconds (default 1200); the sound manager sets
// it from its settings.
void SetMaxVoiceSeconds(uint32_t seconds);
uint32_t GetMaxVoiceSeconds();

}  // namespace TLSoundLib2017

#endif
