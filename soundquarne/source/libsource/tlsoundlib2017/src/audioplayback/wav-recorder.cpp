// Output recorder.
#include "wav-recorder.h"

#include <cerrno>
#include <cstring>

#include "kzm-log.h"
#include "little-endian.h"
#include "tlsound-manager.h"
#include "tlsound-pcm.h"

namespace TLSoundLib2017 {

namespace {

constexpr uint32_t kBits = 32;
// Bytes in one frame across the device channels: with six channels of 32 bits, 24.
constexpr uint32_t kBlockAlign = kDeviceChannels * kBits / 8;

// The RIFF size at offset 4 leaves out its own 8-byte chunk head, so it is the data plus the other
// 36 of the 44 header bytes.
void header(uint8_t out[44], uint32_t dataBytes) {
  std::memcpy(out, "RIFF", 4);
  Put32(out + 4, dataBytes + 36);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  Put32(out + 16, 16);
  Put16(out + 20, 1);
  Put16(out + 22, kDeviceChannels);
  Put32(out + 24, kSampleRate);
  Put32(out + 28, kSampleRate * kBlockAlign);
  Put16(out + 32, kBlockAlign);
  Put16(out + 34, kBits);
  std::memcpy(out + 36, "data", 4);
  Put32(out + 40, dataBytes);
}

}  // namespace

std::unique_ptr<WavRecorder> WavRecorder::Create(const std::string &path) {
  FILE *file = std::fopen(path.c_str(), "wb");
  uint8_t head[44];
  header(head, 0);
  // A header with zero sizes holds the first 44 bytes, so samples can follow at once; Finish
  // overwrites it in place.
  if (!file || std::fwrite(head, 1, sizeof head, file) != sizeof head) {
    log_warning("Sound", "cannot record to %s: %s", path.c_str(), std::strerror(errno));
    if (file) std::fclose(file);
    return nullptr;
  }
  return std::unique_ptr<WavRecorder>(new WavRecorder(file));
}

WavRecorder::~WavRecorder() { Finish(); }

void WavRecorder::Write(const int32_t *frames6, uint32_t frames) {
  // A WAVE holds at most 4 GiB of data: the recording stops there.
  uint64_t bytes = (uint64_t)frames * kBlockAlign;
  // Past this limit the 36 added in header would wrap its 32-bit size. A block that does not fit
  // is dropped whole.
  if (dataBytes_ + bytes > UINT32_MAX - 36) return;
  uint8_t chunk[kBlockAlign * 256];
  for (uint32_t f = 0; f < frames;) {
    uint32_t n = 0;
    for (; n < 256 && f < frames; ++n, ++f)
      for (int c = 0; c < kDeviceChannels; ++c)
        Put32(chunk + n * kBlockAlign + 4 * c, (uint32_t)frames6[f * kDeviceChannels + c]);
    // Counts the bytes fwrite accepted, not those asked for, so a short write does not inflate the
    // header's size.
    dataBytes_ += std::fwrite(chunk, 1, (size_t)n * kBlockAlign, file_);
  }
}

void WavRecorder::Finish() {
  uint8_t head[44];
  // The cast loses nothing, since Write keeps the count below the 32-bit limit.
  header(head, (uint32_t)dataBytes_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(head, 1, sizeof head, file_) != sizeof head)
    log_warning("Sound", "recording header not written");
  std::fclose(file_);
}

}  // namespace TLSoundLib2017
