#include "kzm-crc.h"

#include <array>

namespace {

// Entry n is the reflected CRC of the single byte n.
template <typename T>
constexpr std::array<T, 256> reflected_table(T polynomial) {
  std::array<T, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    T c = static_cast<T>(n);
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? static_cast<T>((c >> 1) ^ polynomial) : static_cast<T>(c >> 1);
    table[n] = c;
  }
  return table;
}

constexpr auto kCrc8Table = reflected_table<uint8_t>(0x8C);
constexpr auto kCrc16Table = reflected_table<uint16_t>(0x8408);

static_assert(kCrc8Table[1] == 0x5E && kCrc8Table[128] == 0x8C);
static_assert(kCrc16Table[1] == 0x1189);

}  // namespace

extern "C" uint8_t crc8(uint8_t crc, const void *data, int32_t length) {
  const uint8_t *p = static_cast<const uint8_t *>(data);
  uint8_t c = crc ^ 0xFF;
  for (int32_t n = 0; n < length; ++n) c = kCrc8Table[c ^ p[n]];
  return c ^ 0xFF;
}

extern "C" uint16_t crc16(uint16_t crc, const void *data, int32_t length) {
  const uint8_t *p = static_cast<const uint8_t *>(data);
  uint16_t c = crc ^ 0xFFFF;
  for (int32_t n = 0; n < length; ++n) c = kCrc16Table[(c ^ p[n]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFF;
}
