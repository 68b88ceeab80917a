// RIFF WAVE reader: walks the chunks with every size checked against the
// bytes at hand; only 16-bit PCM, mono or stereo, in the plain or the
// extensible header (whose speaker mask and valid bits say nothing about
// how the samples are stored, so they are not checked).
#include <cstdio>
#include <cstring>

#include "decoded-stream.h"
#include "little-endian.h"

namespace TLSoundLib2017 {

namespace {

const char kNotPlayable[] = "not 16-bit PCM mono or stereo at 8..192 kHz";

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

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The plain record of 18 bytes, then valid bits, speaker mask and the
// sub-format GUID.
constexpr uint16_t kExtensibleExtraSize = 22;
constexpr uint32_t kExtensibleFmtSize = 18 + kExtensibleExtraSize;
constexpr uint32_t kSubFormatAt = 24;
// Sub-formats standing for a plain format tag share this GUID after the
// tag's two bytes.
const uint8_t kTagGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

const char *tag_name(uint16_t tag) {
  switch (tag) {
    case 3:
      return " (IEEE float)";
    case 6:
      return " (A-law)";
    case 7:
      return " (mu-law)";
    default:
      return "";
  }
}

// The reason names the sub-format; it lives until the thread's next refusal.
const char *refuse_sub_format(const uint8_t *guid) {
  thread_local char reason[128];
  bool tag = !std::memcmp(guid + 2, kTagGuidTail, sizeof kTagGuidTail);
  std::snprintf(reason, sizeof reason,
                "extensible sub-format %08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x%s, not PCM",
                Get32(guid), Get16(guid + 4), Get16(guid + 6), guid[8], guid[9], guid[10],
                guid[11], guid[12], guid[13], guid[14], guid[15],
                tag ? tag_name(Get16(guid)) : "");
  return reason;
}

// Null when the samples are PCM by the format tag, or by the extensible
// header's sub-format; else why not.
const char *check_pcm(const Chunks &chunks) {
  uint16_t tag = Get16(chunks.fmt);
  if (tag != kTagExtensible) return tag == kTagPcm ? nullptr : kNotPlayable;
  if (chunks.fmtSize < kExtensibleFmtSize || Get16(chunks.fmt + 16) < kExtensibleExtraSize)
    return "damaged extensible RIFF WAVE header";
  const uint8_t *guid = chunks.fmt + kSubFormatAt;
  if (Get16(guid) == kTagPcm && !std::memcmp(guid + 2, kTagGuidTail, sizeof kTagGuidTail))
    return nullptr;
  return refuse_sub_format(guid);
}

}  // namespace

bool IsWaveImage(const uint8_t *bytes, size_t size) {
  return size >= 12 && !std::memcmp(bytes, "RIFF", 4) && !std::memcmp(bytes + 8, "WAVE", 4);
}

const char *ReadWaveImage(const uint8_t *bytes, size_t size, uint32_t maxSeconds, DecodedStream *out) {
  Chunks chunks;
  if (!IsWaveImage(bytes, size) || !find_chunks(bytes, size, &chunks) || chunks.fmtSize < 16)
    return "damaged or truncated RIFF WAVE";
  if (const char *reason = check_pcm(chunks)) return reason;
  uint16_t channels = Get16(chunks.fmt + 2);
  uint32_t rate = Get32(chunks.fmt + 4);
  uint16_t block = Get16(chunks.fmt + 12), bits = Get16(chunks.fmt + 14);
  if (bits != 16 || (channels != 1 && channels != 2) || block != channels * 2 ||
      rate < kMinSourceRate || rate > kMaxSourceRate)
    return kNotPlayable;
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
