// Table-driven CRC-32, one byte a step; the table is made at compile time.
#include "words/crc32.h"

#include <array>

namespace {

// Entry n is what eight single-bit steps, lowest bit first, make of the byte n, so Crc32 can
// replace those steps with one lookup.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; bit++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t Crc32(const void *data, size_t length) {
  const uint8_t *bytes = static_cast<const uint8_t *>(data);
  // Starting from all ones makes leading zero bytes count; with the final inversion, empty input
  // gives 0.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; i++) crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t ReadU32BE(const uint8_t bytes[4]) {
  // The casts come before the shifts because a byte of 0x80 or more, shifted by 24 as an int,
  // would reach the sign bit.
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

void WriteU32BE(uint8_t buffer[4], uint32_t value) {
  buffer[0] = static_cast<uint8_t>(value >> 24);
  buffer[1] = static_cast<uint8_t>(value >> 16);
  buffer[2] = static_cast<uint8_t>(value >> 8);
  buffer[3] = static_cast<uint8_t>(value);
}
