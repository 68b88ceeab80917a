/*
 * Maps device texture formats to GL ones through one table and rewrites the pixels of those that
 * GL is not given as stored. GlFormatOf looks a format up; its `converted` flag says whether the
 * shadow bytes must pass through ConvertForUpload, which expands compressed blocks through
 * DecodeBlocks or splits A4L4 bytes itself. Nothing here calls GL or keeps state between calls.
 */
#include "gl/upload.h"

#include "core/dxt.h"

namespace d3d9lite {

namespace {

struct Entry {
  D3DFORMAT format;
  GlFormat gl;
};

// Packed formats go up in their own byte layout: the reversed packed
// types read little-endian words with blue lowest, as the device stores them.
const Entry kFormats[] = {
    {D3DFMT_A8R8G8B8, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {D3DFMT_X8R8G8B8, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}}},
    {D3DFMT_R5G6B5, {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}}},
    {D3DFMT_A1R5G5B5, {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {D3DFMT_A4R4G4B4, {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {D3DFMT_A8, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, false, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}}},
    {D3DFMT_A8L8, {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, false, {GL_RED, GL_RED, GL_RED, GL_GREEN}}},
    {D3DFMT_A4L4, {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, true, {GL_RED, GL_RED, GL_RED, GL_GREEN}}},
    {D3DFMT_DXT1, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, true, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {D3DFMT_DXT5, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, true, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
};

// Repeating the nibble spreads 0..15 over the full 0..255: 10 gives 0xAA, 15 gives 0xFF.
uint8_t Widen4(unsigned v) { return (uint8_t)(v << 4 | v); }

void DecodeBlocks(const Image &image, const uint8_t *shadow, std::vector<uint8_t> &out) {
  uint32_t colours[16];
  for (unsigned by = 0; by < image.height; by += 4)
    for (unsigned bx = 0; bx < image.width; bx += 4) {
      // The pitch counts a row of blocks, not of pixels: pixel (8, 4) lies in block 2 of block row
      // 1.
      DecodeDxtBlock(image.info->format, shadow + (size_t)(by / 4) * image.pitch + (size_t)(bx / 4) * image.info->bytes,
                     colours);
      for (unsigned k = 0; k < 16; k++) {
        unsigned x = bx + k % 4, y = by + k / 4;
        // Blocks at the right and bottom edges can reach past the image: at width 6 the second
        // block keeps only columns 4 and 5.
        if (x >= image.width || y >= image.height) continue;
        uint8_t *p = &out[((size_t)y * image.width + x) * 4];
        for (int i = 0; i < 4; i++) p[i] = (uint8_t)(colours[k] >> (8 * i));
      }
    }
}

}  // namespace

const GlFormat *GlFormatOf(D3DFORMAT format) {
  for (const Entry &entry : kFormats)
    if (entry.format == format) return &entry.gl;
  return nullptr;
}

std::vector<uint8_t> ConvertForUpload(const Image &image, const uint8_t *shadow, size_t shadow_size) {
  const GlFormat *gl = GlFormatOf(image.info->format);
  std::vector<uint8_t> out;
  // Unknown and unconverted formats come back empty too, as well as short layouts. Checking here
  // keeps the loops below inside the shadow.
  if (!gl || !gl->converted || image.pitch < FormatPitch(*image.info, image.width) ||
      image.rows < FormatRows(*image.info, image.height) || shadow_size < image.Size())
    return out;
  out.resize((size_t)image.width * image.height * gl->bytes);
  if (image.info->block) {
    DecodeBlocks(image, shadow, out);
    return out;
  }
  for (unsigned y = 0; y < image.height; y++)
    for (unsigned x = 0; x < image.width; x++) {
      uint8_t v = shadow[(size_t)y * image.pitch + x];
      uint8_t *p = &out[((size_t)y * image.width + x) * 2];
      // Luminance is the low nibble: 0x3C gives the pair 0xCC, 0x33.
      p[0] = Widen4(v & 15);
      p[1] = Widen4(v >> 4);
    }
  return out;
}

}  // namespace d3d9lite
