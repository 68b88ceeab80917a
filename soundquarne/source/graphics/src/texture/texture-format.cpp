/*
 * Maps the library's format numbers to D3D formats and pixel sizes through one table, and rewrites
 * rows of pixels from the library's byte order into the device's. A caller obtains a layout first
 * and then passes the same format number on for the conversion, which relies on that number being
 * in the table. Nothing here is changed after start-up, so the functions share no mutable state.
 */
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

// Goes through memcpy because a row need not start on a four-byte boundary, where reading through
// a cast pointer would be undefined.
uint32_t LoadWord(const uint8_t *bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof(word));
  return word;
}

void StoreWord(uint8_t *bytes, uint32_t word) { std::memcpy(bytes, &word, sizeof(word)); }

// Alpha keeps the high nibble and luminance moves to the low one: luminance 0xAB with alpha 0xCD
// gives 0xCA.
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
  // Zero sourceBytes marks a format that can be created but not written: 11 gets R5G6B5 from
  // D3DFormat_Cast, yet false here, with *layout untouched.
  if (found == nullptr || found->sourceBytes == 0) return false;
  *layout = *found;
  return true;
}

// The device keeps A8R8G8B8 as the bytes B, G, R, A. A pixel moves as one
// word, in the byte order of the device's little-endian host: a package
// load converts every pixel it holds.
void ConvertTextureRow(int32_t format, const uint8_t *source, uint8_t *target, int32_t count) {
  static_assert(std::endian::native == std::endian::little);
  switch (format) {
    case 14:
      // The source has no alpha, so 0xFF is forced: bytes 10 20 30 (hex) form 0xFF102030 and are
      // stored as 30 20 10 FF.
      for (int32_t i = 0; i < count; i++, source += 3, target += 4)
        StoreWord(target, 0xFF000000u | static_cast<uint32_t>(source[0]) << 16 |
                              static_cast<uint32_t>(source[1]) << 8 | source[2]);
      return;
    case 16:
      for (int32_t i = 0; i < count; i++, source += 4, target += 4) {
        const uint32_t rgba = LoadWord(source);
        // Green and alpha stay while red and blue change places: 0x44332211 becomes 0x44112233.
        StoreWord(target, (rgba & 0xFF00FF00u) | (rgba >> 16 & 0xFFu) | (rgba & 0xFFu) << 16);
      }
      return;
    case 21:
      for (int32_t i = 0; i < count; i++, source += 4, target += 4)
        StoreWord(target, __builtin_bswap32(LoadWord(source)));
      return;
    case 27:
      // Luminance comes first in format 27 and alpha first in 30, hence the swapped arguments.
      for (int32_t i = 0; i < count; i++, source += 2) target[i] = PackA4L4(source[0], source[1]);
      return;
    case 30:
      for (int32_t i = 0; i < count; i++, source += 2) target[i] = PackA4L4(source[1], source[0]);
      return;
    default:
      // These layouts already match the device. For DXT, count is in blocks: 16 blocks of format
      // 26 copy 256 bytes.
      std::memcpy(target, source, static_cast<size_t>(count) * FindLayout(format)->sourceBytes);
  }
}

}  // namespace TL2D
