/*
 * Converts between bytes and hexadecimal text without reporting errors, so a caller that needs
 * strict input must check it beforehand.
 */
#include "transp/hex.h"

namespace mirt {

namespace {

// A character that is no hexadecimal digit counts as 0.
uint8_t Nibble(char c) {
  if (c >= '0' && c <= '9') return (uint8_t)(c - '0');
  if (c >= 'a' && c <= 'f') return (uint8_t)(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return (uint8_t)(c - 'A' + 10);
  return 0;
}

}  // namespace

std::string HexEncode(const uint8_t *bytes, size_t count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text(2 * count, '\0');
  for (size_t i = 0; i < count; ++i) {
    // The high half comes first: 0x3F becomes "3F".
    text[2 * i] = digits[bytes[i] >> 4];
    text[2 * i + 1] = digits[bytes[i] & 15];
  }
  return text;
}

std::vector<uint8_t> HexDecode(std::string_view text) {
  // Halving rounds down, so "3fA" yields the single byte 0x3F, and "1g" yields 0x10.
  std::vector<uint8_t> bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = (uint8_t)(Nibble(text[2 * i]) << 4 | Nibble(text[2 * i + 1]));
  return bytes;
}

}  // namespace mirt
