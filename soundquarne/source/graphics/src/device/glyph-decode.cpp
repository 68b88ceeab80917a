// Unpacking a built-in glyph image. A run never writes past the image or
// the buffer, and a packed stream that ends early leaves the rest unset.
#include "device/builtin-glyphs.h"

namespace TL2D {

size_t DecodeGlyphImage(const uint8_t *packed, size_t packedBytes, int32_t width, int32_t height,
                        uint8_t *out, size_t capacity) {
  size_t total = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
  if (total > capacity) total = capacity;
  size_t written = 0;
  for (size_t i = 0; i < packedBytes && written < total; i++) {
    uint8_t value = packed[i];
    size_t repeat = 1;
    if (value == 0x00 || value == 0xFF) {
      if (++i == packedBytes) break;
      repeat = packed[i];
    }
    for (; repeat > 0 && written < total; repeat--) out[written++] = value;
  }
  return written;
}

}  // namespace TL2D
