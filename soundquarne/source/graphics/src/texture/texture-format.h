// The utility library's texture formats as the device holds them.
#ifndef TL2D_TEXTURE_FORMAT_H
#define TL2D_TEXTURE_FORMAT_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace TL2D {

struct TextureFormatLayout {
  D3DFORMAT deviceFormat;
  int32_t sourceBytes;  // of a pixel, or of a 4 x 4 block
  int32_t deviceBytes;
  bool blocks;          // DXT: coordinates count 4 x 4 blocks
};

// The device format, or D3DFMT_UNKNOWN with a log line.
D3DFORMAT D3DFormat_Cast(int32_t format);
// False for a format set_texture_image does not take.
bool GetTextureFormatLayout(int32_t format, TextureFormatLayout *layout);
// One row of `count` pixels (or blocks) from the library's layout into the device's.
void ConvertTextureRow(int32_t format, const uint8_t *source, uint8_t *target, int32_t count);

}  // namespace TL2D

#endif
