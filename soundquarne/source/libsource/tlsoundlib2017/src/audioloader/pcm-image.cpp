// Decoded sound images and sample conversions.
#include <cmath>
#include <cstring>

#include "tlsound-pcm.h"
#include "little-endian.h"

namespace TLSoundLib2017 {

// Lays out a complete WAVE file in memory with silent samples, which the caller then overwrites
// through pcm->samples. Null when the sizes would not fit the 32-bit header fields.
std::shared_ptr<DecodedPCMData> CreatePcmWaveImage(uint32_t sampleRate, uint16_t bitsPerSample,
                                                   uint16_t channels, uint32_t frames) {
  uint64_t block = (uint64_t)channels * bitsPerSample / 8;
  uint64_t data = block * frames;
  if (data > UINT32_MAX - kPcmImageHeaderBytes) return nullptr;
  auto pcm = std::make_shared<DecodedPCMData>();
  pcm->storage.assign(kPcmImageHeaderBytes + data, 0);
  uint8_t *p = pcm->storage.data();
  std::memcpy(p, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 100 frames of 16-bit stereo give 400 data
  // bytes and a field of 438.
  Put32(p + 4, (uint32_t)data + 38);
  std::memcpy(p + 8, "WAVEfmt ", 8);
  Put32(p + 16, sizeof(WaveFormat));
  WaveFormat format = {1, channels, sampleRate, (uint32_t)(sampleRate * block), (uint16_t)block,
                       bitsPerSample, 0};
  std::memcpy(p + 20, &format, sizeof format);
  std::memcpy(p + 38, "data", 4);
  Put32(p + 42, (uint32_t)data);
  // These pointers lead into storage, so storage must not be resized afterwards.
  pcm->format = reinterpret_cast<WaveFormat *>(p + 20);
  pcm->samples = p + kPcmImageHeaderBytes;
  pcm->dataSize = (uint32_t)data;
  pcm->image = p;
  pcm->imageSize = (uint32_t)pcm->storage.size();
  return pcm;
}

void ConvertFloatToS16(int16_t *dst, const float *src, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    double scaled = std::round((double)src[i] * 32767.0);
    // Written as a negation so that NaN enters this branch too and becomes silence; -2.0 becomes
    // -32768 and 2.0 is capped below at 32767.
    if (!(scaled > -32768.0)) scaled = std::isnan(scaled) ? 0.0 : -32768.0;
    if (scaled > 32767.0) scaled = 32767.0;
    dst[i] = (int16_t)scaled;
  }
}

void ConvertS16ToFloat(float *dst, const int16_t *src, size_t count) {
  for (size_t i = 0; i < count; ++i) dst[i] = (float)src[i] / 32767.0f;
}

}  // namespace TLSoundLib2017
