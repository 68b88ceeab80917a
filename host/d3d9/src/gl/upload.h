// How each texture format goes to GL: storage, the client layout of the
// bytes handed over, and the swizzle that makes samplers read what the
// device's format means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gl/gl.h"
#include "resources/shadow.h"

namespace d3d9lite {

struct GlFormat {
  GLint internal_format;
  GLenum format, type;
  unsigned bytes;      // per pixel of the bytes handed to GL
  bool converted;      // the shadow goes through ConvertForUpload first
  GLint swizzle[4];    // r, g, b, a
};

// Null for formats GL never samples (depth).
const GlFormat *GlFormatOf(D3DFORMAT format);

// Bytes of the `width` x `height` pixels at the top-left of `shadow`
// (laid out as `image`) in the GL layout of a converted format: DXT blocks
// decoded to BGRA words, A4L4 widened to (luminance, alpha) byte pairs.
// Empty when the layout or the shadow is too short for the image.
std::vector<uint8_t> ConvertForUpload(const Image &image, const uint8_t *shadow, size_t shadow_size);

}  // namespace d3d9lite
