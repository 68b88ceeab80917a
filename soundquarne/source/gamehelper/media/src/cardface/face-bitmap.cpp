// The face bitmap to the print image: one pass over the 763 264 pixels,
// reading the bitmap column by column (stride 2848 bytes) so that every
// output row is written in order, and the grey values of the mask rows.
#include <cstring>

#include "device-card-printer.h"
#include "gamehelper-card-face.h"

namespace {

// Accepts a 32-bit bitmap of exactly the card face's size and turns it into a three-byte image
// whose rows are the bitmap's columns. ConvertCardFaceBitmap lets face_headers_fit check every
// size first, so a refused bitmap leaves the image and the grey data untouched. The first
// kOvercoatMaskRows output rows also pass through grey_of into the grid, the histogram and the
// sum, which therefore describe the same pixels.
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr uint32_t kPixelOffset = 54;
constexpr size_t kFaceStride = kCardFaceWidth * 4;

uint16_t u16_at(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t u32_at(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

bool face_headers_fit(const uint8_t *bitmap, size_t size) {
  if (!bitmap || size < kFileHeaderBytes + kInfoHeaderBytes) return false;
  PrintBmpFileHeader file = {u16_at(bitmap), u32_at(bitmap + 2), u16_at(bitmap + 6), u16_at(bitmap + 8),
                             u32_at(bitmap + 10)};
  const uint8_t *info_bytes = bitmap + kFileHeaderBytes;
  // IsValidPrintBmp is handed a fixed bit count of 24; the count in the file goes to saved_bits
  // and must be 32.
  PrintBmpInfoHeader info = {u32_at(info_bytes), (int32_t)u32_at(info_bytes + 4), (int32_t)u32_at(info_bytes + 8),
                             u16_at(info_bytes + 12), 24, u32_at(info_bytes + 16)};
  uint16_t saved_bits = u16_at(info_bytes + 14);
  // The first size test keeps this subtraction from wrapping. A negative height fails the
  // equality.
  return file.offset == kPixelOffset && IsValidPrintBmp(&file, &info) && saved_bits == 32 &&
         info.width == kCardFaceWidth && info.height == kCardFaceHeight &&
         size - kPixelOffset >= kFaceStride * kCardFaceHeight;
}

uint8_t grey_of(const uint8_t *bgr) {
  // The weights add up to 0.989, so 255 in all three bytes gives 252 and the cast cannot overflow.
  return (uint8_t)(0.586f * (float)bgr[1] + 0.289f * (float)bgr[0] + 0.114f * (float)bgr[2]);
}

}  // namespace

bool ConvertCardFaceBitmap(const uint8_t *bitmap, size_t size, uint8_t *image, CardFaceGrey *grey) {
  if (!face_headers_fit(bitmap, size)) return false;
  const uint8_t *pixels = bitmap + kPixelOffset;
  grey->grid.assign((size_t)kCardFaceHeight * kOvercoatMaskRows, 0);
  std::memset(grey->histogram, 0, sizeof grey->histogram);
  grey->sum = 0;
  for (int32_t r = 0; r < kCardFaceWidth; ++r) {
    uint8_t *out = image + (size_t)r * kCardFaceHeight * 3;
    // Face row y from the top is bitmap row 1071 - y.
    const uint8_t *in = pixels + (size_t)(kCardFaceHeight - 1) * kFaceStride + (size_t)r * 4;
    for (int32_t c = 0; c < kCardFaceHeight; ++c, in -= kFaceStride, out += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
    if (r >= kOvercoatMaskRows) continue;
    const uint8_t *row = image + (size_t)r * kCardFaceHeight * 3;
    // Mask rows are stored in reverse: output row 0 fills the last grid row.
    uint8_t *mask_row = grey->grid.data() + (size_t)(kOvercoatMaskRows - 1 - r) * kCardFaceHeight;
    for (int32_t c = 0; c < kCardFaceHeight; ++c) {
      uint8_t g = grey_of(row + (size_t)c * 3);
      mask_row[c] = g;
      ++grey->histogram[g];
      grey->sum += g;
    }
  }
  return true;
}
