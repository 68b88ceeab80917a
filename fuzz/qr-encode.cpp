// Outside bytes as QR data: the first byte picks the version (its low
// three bits, 0 and 7 outside the supported range) and the level (the next
// two). The answer is an error code with the output untouched, or a symbol
// whose format information reads back as that level in both copies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tl2d-qr.h"

namespace {

uint32_t read_format(const uint8_t *m, int32_t w, bool second) {
  uint32_t bits = 0;
  auto at = [&](int32_t row, int32_t col) { return (uint32_t)m[row * w + col]; };
  if (second) {
    for (int32_t i = 0; i < 8; ++i) bits |= at(8, w - 1 - i) << i;
    for (int32_t i = 8; i < 15; ++i) bits |= at(w - 15 + i, 8) << i;
    return bits;
  }
  for (int32_t i = 0; i <= 5; ++i) bits |= at(i, 8) << i;
  bits |= at(7, 8) << 6 | at(8, 8) << 7 | at(8, 7) << 8;
  for (int32_t i = 9; i < 15; ++i) bits |= at(8, 14 - i) << i;
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const int32_t version = data[0] & 7, level = (data[0] >> 3) & 3;
  const int32_t length = (int32_t)(size - 1 > 200 ? 200 : size - 1);
  static uint8_t out[kQrMaxWidth * kQrMaxWidth];
  std::memset(out, 0xAA, sizeof out);
  int32_t result = QrEncodeBytes(out, data + 1, length, version, level);
  if (result != kQrOk) {
    for (uint8_t module : out)
      if (module != 0xAA) std::abort();
    if (result != kQrErrTooLong && result != kQrErrVersion) std::abort();
    if (result == kQrErrTooLong && length <= QrCapacity(version, level)) std::abort();
    return 0;
  }
  if (length > QrCapacity(version, level)) std::abort();
  const int32_t w = QrWidth(version);
  for (int32_t i = 0; i < w * w; ++i)
    if (out[i] > 1) std::abort();
  uint32_t first = read_format(out, w, false), second = read_format(out, w, true);
  if (first != second || (int32_t)(((first ^ 0x5412) >> 13) & 3) != level) std::abort();
  return 0;
}
