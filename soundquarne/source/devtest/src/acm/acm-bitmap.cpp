// The exporter's bitmap files: the 32-bit bottom-up form every picture
// viewer reads with its alpha, the form the graphics layer saves too.
#include <cstdio>
#include <vector>

#include "devtest-acm-export.h"

namespace TeldaneTest {
namespace {

constexpr size_t kAcmFileHeader = 14, kAcmInfoHeader = 40;
constexpr uint32_t kAcmPixelsPerMetre = 2835;  // 72 dots per inch

// Writes low byte first whatever the host's byte order; the vector must already reach past at + 1.
void PutAcm16(std::vector<uint8_t> *out, size_t at, uint32_t value) {
  (*out)[at] = (uint8_t)value;
  (*out)[at + 1] = (uint8_t)(value >> 8);
}

void PutAcm32(std::vector<uint8_t> *out, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) (*out)[at + i] = (uint8_t)(value >> (8 * i));
}

}  // namespace

bool WriteAcmBitmap(const char *path, const uint32_t *pixels, int32_t width, int32_t height) {
  // Turned away before the casts to size_t, where a negative side would become a huge size.
  if (width <= 0 || height <= 0) return false;
  const size_t header = kAcmFileHeader + kAcmInfoHeader, size = (size_t)width * height * 4;
  // The zero fill supplies each header field not set below, such as the compression at 30, where 0
  // means uncompressed.
  std::vector<uint8_t> bytes(header + size, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  // For 2 x 2 pixels this is 54 + 16 = 70 bytes.
  PutAcm32(&bytes, 2, (uint32_t)(header + size));
  PutAcm32(&bytes, 10, (uint32_t)header);
  PutAcm32(&bytes, 14, (uint32_t)kAcmInfoHeader);
  PutAcm32(&bytes, 18, (uint32_t)width);
  // A positive height declares the rows bottom-up, which the loop below must match.
  PutAcm32(&bytes, 22, (uint32_t)height);
  PutAcm16(&bytes, 26, 1);
  PutAcm16(&bytes, 28, 32);
  PutAcm32(&bytes, 34, (uint32_t)size);
  PutAcm32(&bytes, 38, kAcmPixelsPerMetre);
  PutAcm32(&bytes, 42, kAcmPixelsPerMetre);
  size_t at = header;
  // Four-byte pixels need no row padding; in a 2 x 2 image pixels[2] lands first, at 54.
  for (int32_t y = height; y-- > 0;)
    for (int32_t x = 0; x < width; ++x, at += 4) PutAcm32(&bytes, at, pixels[(size_t)y * width + x]);
  FILE *file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The close comes first so that it also runs after a short write, and its own failure counts
  // because buffered bytes may only be flushed there.
  return std::fclose(file) == 0 && written;
}

}  // namespace TeldaneTest
