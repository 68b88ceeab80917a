// RIFF WAVE reader: walks the chunks with every size checked against the
// bytes at hand; only 16-bit PCM, mono or stereo.
#include <cstring>

#include "decoded-stream.h"
#include "little-endian.h"

namespace TLSoundLib2017 {

namespace {

struct Chunks {
  const uint8_t *fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t *data = nullptr;
  uint32_t dataSize = 0;
};

// False when a chunk claims more bytes than the file holds.
bool find_chunks(const uint8_t *bytes, size_t size, Chunks *chunks) {
  size_t at = 12;
  while (size - at >= 8) {
    uint32_t length = Get32(bytes + at + 4);
    if (length > size - at - 8) return false;
    const uint8_t *body = bytes + at + 8;
    if (!std::memcmp(bytes + at, "fmt ", 4) && !chunks->fmt) {
      chunks->fmt = body;
      chunks->fmtSize = length;
    } else if (!std::memcmp(bytes + at, "data", 4) && !chunks->data) {
      chunks->data = body;
      chunks->dataSize = length;
    }
    at += 8 + (size_t)length + (length & 1);
    if (at > size) break;
  }
  return chunks->fmt && chunks->data;
}

}  // namespace

bool IsWaveImage(const uint8_t *bytes, size_t size) {
  return size >= 12 && !std::memcmp(bytes, "RIFF", 4) && !std::memcmp(bytes + 8, "WAVE", 4);
}

const char *ReadWaveImage(const uint8_t *bytes, size_t size, uint32_t maxSeconds, DecodedStream *out) {
  Chunks chunks;
  if (!IsWaveImage(bytes, size) || !find_chunks(bytes, size, &chunks) || chunks.fmtSize < 16)
    return "damaged or truncated RIFF WAVE";
  uint16_t tag = Get16(chunks.fmt), channels = Get16(chunks.fmt + 2);
  uint32_t rate = Get32(chunks.fmt + 4);
  uint16_t block = Get16(chunks.fmt + 12), bits = Get16(chunks.fmt + 14);
  if (tag != 1 || bits != 16 || (channels != 1 && channels != 2) || block != channels * 2 ||
      rate < kMinSourceRate || rate > kMaxSourceRate)
    return "not 16-bit PCM mono or stereo at 8..192 kHz";
  uint64_t frames = chunks.dataSize / block;
  if (frames > (uint64_t)maxSeconds * rate) return kTooLong;
  out->rate = rate;
  out->channels = channels;
  out->samples.resize(frames * channels);
  for (size_t i = 0; i < out->samples.size(); ++i)
    out->samples[i] = (int16_t)Get16(chunks.data + 2 * i);
  return nullptr;
}

}  // namespace TLSoundLib2017
