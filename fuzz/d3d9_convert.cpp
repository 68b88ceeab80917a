// Arbitrary formats, sizes, pitches and bytes through the conversions
// that prepare texture uploads, the block decoder and the pixel readers.
// Refusals are fine; reads or writes outside the buffers are not.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/dxt.h"
#include "core/format.h"
#include "gl/upload.h"

namespace {

const D3DFORMAT kFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                              D3DFMT_A8,       D3DFMT_A8L8,     D3DFMT_A4L4,   D3DFMT_DXT1,     D3DFMT_DXT5,
                              D3DFMT_D24S8};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace d3d9lite;
  if (size < 6) return 0;
  const FormatInfo *info = FindFormat(kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])]);
  if (!info) return 0;
  Image image;
  image.info = info;
  image.width = 1 + data[1] % 64;
  image.height = 1 + data[2] % 64;
  // Any pitch and row count, honest or not: the converter must refuse
  // layouts that do not hold the image.
  image.pitch = (size_t)data[3] * (1 + data[4] % 4);
  image.rows = data[5] % 80;
  std::vector<uint8_t> shadow(data + 6, data + size);
  std::vector<uint8_t> out = ConvertForUpload(image, shadow.data(), shadow.size());
  const GlFormat *gl = GlFormatOf(info->format);
  if (!out.empty() && (!gl || out.size() != (size_t)image.width * image.height * gl->bytes)) __builtin_trap();

  uint32_t colours[16];
  if (shadow.size() >= 16) DecodeDxtBlock(data[0] & 1 ? D3DFMT_DXT5 : D3DFMT_DXT1, shadow.data(), colours);
  if (!info->block && !info->depth && shadow.size() >= info->bytes) {
    uint32_t argb = ReadArgb(info->format, shadow.data());
    WriteArgb(info->format, shadow.data(), argb);
  }
  return 0;
}
