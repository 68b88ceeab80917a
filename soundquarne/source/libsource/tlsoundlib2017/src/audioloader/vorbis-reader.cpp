// Ogg Vorbis reader over memory. Before decoding, the pages are walked so a
// cut-off stream (last page incomplete or without its end-of-stream mark)
// is refused rather than played short.
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "decoded-stream.h"

namespace TLSoundLib2017 {

namespace {

// The fixed part of an Ogg page header: byte 5 holds the type flags and byte 26 the number of
// segment lengths that follow.
constexpr size_t kPageHeaderBytes = 27;
constexpr uint8_t kEndOfStream = 0x04;

// True when the bytes are whole Ogg pages and the last one ends a stream.
bool pages_complete(const uint8_t *bytes, size_t size) {
  size_t at = 0;
  uint8_t lastType = 0;
  while (at < size) {
    // Comparing with size - at cannot overflow, because at never passes size.
    if (size - at < kPageHeaderBytes || std::memcmp(bytes + at, "OggS", 4)) return false;
    size_t segments = bytes[at + 26];
    if (size - at - kPageHeaderBytes < segments) return false;
    size_t body = 0;
    // The body length is the sum of the segment lengths: two segments of 255 and 10 bytes make a
    // page of 27 + 2 + 265 = 294 bytes.
    for (size_t i = 0; i < segments; ++i) body += bytes[at + kPageHeaderBytes + i];
    size_t page = kPageHeaderBytes + segments + body;
    if (size - at < page) return false;
    lastType = bytes[at + 5];
    at += page;
  }
  return at > 0 && (lastType & kEndOfStream);
}

// Read position over the caller's bytes, which are not owned and must outlive the decoder using
// them.
struct MemoryFile {
  const uint8_t *bytes;
  size_t size;
  size_t at;
};

// Follows fread: short at the end of the data, 0 once nothing is left, and the result counts items
// rather than bytes.
size_t mem_read(void *dst, size_t size, size_t count, void *source) {
  auto *f = static_cast<MemoryFile *>(source);
  size_t want = size * count, left = f->size - f->at;
  size_t n = want < left ? want : left;
  std::memcpy(dst, f->bytes + f->at, n);
  f->at += n;
  return size ? n / size : 0;
}

int mem_seek(void *source, ogg_int64_t offset, int whence) {
  auto *f = static_cast<MemoryFile *>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (ogg_int64_t)f->at
                                                                 : (ogg_int64_t)f->size;
  ogg_int64_t to = base + offset;
  // The position just past the last byte is allowed, as vorbisfile seeks to the end to learn the
  // length. A refused seek leaves the position as it was.
  if (to < 0 || to > (ogg_int64_t)f->size) return -1;
  f->at = (size_t)to;
  return 0;
}

long mem_tell(void *source) { return (long)static_cast<MemoryFile *>(source)->at; }

// Appends the whole stream to out, whose channels and rate must already be set. False may leave
// part of the samples there, so callers go by the result alone.
bool decode_all(OggVorbis_File *vf, uint64_t maxFrames, DecodedStream *out) {
  int16_t buffer[4096];
  int link = 0;
  for (;;) {
    // Asks for little-endian, 2-byte, signed samples. The result counts bytes over all channels,
    // hence n / 2 samples below; a negative one reports a gap or damaged data.
    long n = ov_read(vf, reinterpret_cast<char *>(buffer), sizeof buffer, 0, 2, 1, &link);
    if (n == 0) return true;
    if (n < 0) return false;
    vorbis_info *info = ov_info(vf, link);
    // A chained stream may change format from link to link, and its samples would then be appended
    // at the wrong rate or channel order.
    if (!info || info->channels != out->channels || (uint32_t)info->rate != out->rate) return false;
    // Appended as a copy, never resized and then filled: the sound tree's
    // checks decode every bank in unoptimised builds too.
    out->samples.insert(out->samples.end(), buffer, buffer + n / 2);
    // Checked after each block as well, so memory stays bounded by what is really decoded,
    // whatever total the stream announced.
    if (out->Frames() > maxFrames) return false;
  }
}

}  // namespace

bool IsVorbisImage(const uint8_t *bytes, size_t size) {
  return size >= 4 && !std::memcmp(bytes, "OggS", 4);
}

const char *ReadVorbisImage(const uint8_t *bytes, size_t size, uint32_t maxSeconds,
                            DecodedStream *out) {
  if (!IsVorbisImage(bytes, size) || !pages_complete(bytes, size))
    return "damaged or truncated Ogg stream";
  MemoryFile file = {bytes, size, 0};
  // No close callback, since the memory belongs to the caller.
  ov_callbacks callbacks = {mem_read, mem_seek, nullptr, mem_tell};
  OggVorbis_File vf;
  // Returns without ov_clear, because a failed open leaves nothing to release; from here on every
  // path must reach it.
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return "not an Ogg Vorbis stream";
  const char *reason = nullptr;
  vorbis_info *info = ov_info(&vf, -1);
  if (!info || (info->channels != 1 && info->channels != 2) ||
      info->rate < (long)kMinSourceRate || info->rate > (long)kMaxSourceRate) {
    reason = "not mono or stereo at 8..192 kHz";
  } else {
    out->channels = (uint16_t)info->channels;
    out->rate = (uint32_t)info->rate;
    // 1200 seconds at 48,000 Hz allow 57,600,000 frames; the product is formed in 64 bits.
    uint64_t maxFrames = (uint64_t)maxSeconds * out->rate;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total < 0) reason = "damaged Ogg Vorbis stream";
    else if ((uint64_t)total > maxFrames) reason = kTooLong;
    else if (!decode_all(&vf, maxFrames, out)) reason = "damaged Ogg Vorbis stream";
  }
  ov_clear(&vf);
  return reason;
}

}  // namespace TLSoundLib2017
