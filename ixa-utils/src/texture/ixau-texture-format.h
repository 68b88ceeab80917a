// Texture formats: bits per pixel and block kind by format number. A
// format is supported when its block kind is not 0; block formats are
// counted in 4 x 4 units.
#ifndef IXAU_TEXTURE_FORMAT_H
#define IXAU_TEXTURE_FORMAT_H

#include <stdint.h>

#include "ixa-utils.h"

enum {
  IXAU_BLOCK_UNSUPPORTED = 0,
  IXAU_BLOCK_PIXELS = 1,
  IXAU_BLOCK_4X4 = 2
};

typedef struct ixau_texture_info {
  int16_t bits_per_pixel;
  int16_t block_kind;
} ixau_texture_info;

// The format's record; for an unsupported format a warning and the
// fallback {8, pixels}.
ixau_texture_info ixau_texture_info_get(int32_t format);
bool ixau_texture_format_is_supported(int32_t format);
int32_t ixau_texture_get_width_unit(int32_t format);
int32_t ixau_texture_get_height_unit(int32_t format);

#endif
