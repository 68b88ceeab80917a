#include "texture/texture-format.h"

#include <bit>
#include <cstring>

#include "tl2d-log.h"

namespace TL2D {
namespace {

struct FormatEntry {
  int32_t format;
  TextureFormatLayout layout;
};

// R5G6B5 (11) and A1R5G5B5 (19) are made but never filled.
const FormatEntry kFormats[] = {
    {1, {D3DFMT_A8, 1, 1, false}},
    {11, {D3DFMT_R5G6B5, 0, 0, false}},
    {14, {D3DFMT_A8R8G8B8, 3, 4, false}},
    {16, {D3DFMT_A8R8G8B8, 4, 4, false}},
    {19, {D3DFMT_A1R5G5B5, 0, 0, false}},
    {21, {D3DFMT_A8R8G8B8, 4, 4, false}},
    {22, {D3DFMT_DXT1, 8, 8, true}},
    {26, {D3DFMT_DXT5, 16, 16, true}},
    {27, {D3DFMT_A4L4, 2, 1, false}},
    {30, {D3DFMT_A4L4, 2, 1, false}},
    {31, {D3DFMT_A4R4G4B4, 2, 2, false}},
    {32, {D3DFMT_A8R8G8B8, 4, 4, false}},
};

const TextureFormatLayout *FindLayout(int32_t format) {
  for (const FormatEntry &entry : kFormats)
    if (entry.format == format) return &entry.layout;
  return nullptr;
}

// A pixel of four bytes is moved as one word: a texture is converted at
// every package load, and byte by byte it cost four loads and four stores
// a pixel (each checked in the sanitised build).
uint32_t LoadPixel(const uint8_t *bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

void StorePixel(uint8_t *bytes, uint32_t word) { std::memcpy(bytes, &word, sizeof word); }

// Bytes 0 and 2 of the word's memory order trade places.
uint32_t SwapRedBlue(uint32_t word) {
  static_assert(std::endian::native == std::endian::little);
  return (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

uint8_t PackA4L4(uint8_t luminance, uint8_t alpha) {
  return static_cast<uint8_t>((alpha & 0xF0) | (luminance >> 4));
}

}  // namespace

D3DFORMAT D3DFormat_Cast(int32_t format) {
  const TextureFormatLayout *layout = FindLayout(format);
  if (layout != nullptr) return layout->deviceFormat;
  OutputErrorLog("ixautils",
                 "CTexture::D3DFormat_Cast サポートされていないテクスチャフォーマットです。 format = %d",
                 format);
  return D3DFMT_UNKNOWN;
}

bool GetTextureFormatLayout(int32_t format, TextureFormatLayout *layout) {
  const TextureFormatLayout *found = FindLayout(format);
  if (found == nullptr || found->sourceBytes == 0) return false;
  *layout = *found;
  return true;
}

// The device keeps A8R8G8B8 as the bytes B, G, R, A.
void ConvertTextureRow(int32_t format, const uint8_t *source, uint8_t *target, int32_t count) {
  switch (format) {
    case 14:
      for (int32_t i = 0; i < count; i++, source += 3, target += 4)
        target[0] = source[2], target[1] = source[1], target[2] = source[0], target[3] = 0xFF;
      return;
    case 16:
      for (int32_t i = 0; i < count; i++, source += 4, target += 4)
        StorePixel(target, SwapRedBlue(LoadPixel(source)));
      return;
    case 21:
      for (int32_t i = 0; i < count; i++, source += 4, target += 4)
        StorePixel(target, __builtin_bswap32(LoadPixel(source)));
      return;
    case 27:
      for (int32_t i = 0; i < count; i++, source += 2) target[i] = PackA4L4(source[0], source[1]);
      return;
    case 30:
      for (int32_t i = 0; i < count; i++, source += 2) target[i] = PackA4L4(source[1], source[0]);
      return;
    default:
      std::memcpy(target, source, static_cast<size_t>(count) * FindLayout(format)->sourceBytes);
  }
}

}  // namespace TL2D
