// The format table: only the formats the game's renderer can take are
// supported; every other number, inside or outside the enumeration, falls
// back to 8 bits per pixel with a warning.
#include "texture/ixau-texture-format.h"

#include "log/ixau-log.h"

namespace {

struct format_entry {
  int32_t format;
  ixau_texture_info info;
};

// Being listed here is what makes a format supported, and the order is free because the table is
// searched. Bits per pixel of a block format are an average: DXT1's 4 bits over 16 pixels make 8
// bytes per 4 x 4 block, DXT5's 8 bits make 16.
const format_entry supported_formats[] = {
    {IXAU_FORMAT_A8, {8, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_I8, {8, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_L8, {8, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_RGBX5551, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_RGB565, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_RGBA4444, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_ARGB1555, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_LA88, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_AL88, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_ARGB4444, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_RGBA4444REV, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_RGB565REV, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_RGBA5551REV, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_XRGB1555, {16, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_RGB888, {24, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_RGBA8888, {32, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_XRGB8888, {32, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_ARGB8888, {32, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_ARGB8888REV, {32, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_XRGB8888REV, {32, IXAU_BLOCK_PIXELS}},
    {IXAU_FORMAT_DXT1, {4, IXAU_BLOCK_4X4}},
    {IXAU_FORMAT_DXT3, {8, IXAU_BLOCK_4X4}},
    {IXAU_FORMAT_DXT5, {8, IXAU_BLOCK_4X4}},
    {IXAU_FORMAT_PVRTC_RGBA2V1, {2, IXAU_BLOCK_4X4}},
    {IXAU_FORMAT_PVRTC_RGBA2V2, {2, IXAU_BLOCK_4X4}},
    {IXAU_FORMAT_PVRTC_RGBA4V1, {4, IXAU_BLOCK_4X4}},
    {IXAU_FORMAT_PVRTC_RGBA4V2, {4, IXAU_BLOCK_4X4}},
    {IXAU_FORMAT_ETC1, {4, IXAU_BLOCK_4X4}},
};

// Null for a number that is not listed, negative ones included; the callers turn that into the
// fallback or a plain no.
const format_entry *format_find(int32_t format) {
  for (const auto &entry : supported_formats)
    if (entry.format == format) return &entry;
  return nullptr;
}

}  // namespace

ixau_texture_info ixau_texture_info_get(int32_t format) {
  const format_entry *entry = format_find(format);
  if (entry) return entry->info;
  // The fallback looks just like a real 8-bit record, so a caller that must tell them apart asks
  // ixau_texture_format_is_supported, which does not warn.
  ixau_log_warning(ixau_module_texture, "unsupported texture format[%d]\n", format);
  return {8, IXAU_BLOCK_PIXELS};
}

bool ixau_texture_format_is_supported(int32_t format) { return format_find(format) != nullptr; }

int32_t ixau_texture_get_width_unit(int32_t format) {
  // 4 for DXT1, 1 for RGB565. An unsupported format warns and, through the fallback, also gives 1.
  return ixau_texture_info_get(format).block_kind == IXAU_BLOCK_4X4 ? 4 : 1;
}

// Both block kinds have square units, so the width's answer serves; a kind with unequal sides
// would need its own test here.
int32_t ixau_texture_get_height_unit(int32_t format) { return ixau_texture_get_width_unit(format); }

int32_t ixau_texture_get_bit_per_pixel(int32_t format) {
  // An unsupported format warns and gives 8.
  return ixau_texture_info_get(format).bits_per_pixel;
}
