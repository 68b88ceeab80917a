/* Animation utility library: texture format numbers and the value name
 * tables that turn the words of package files into numbers and back. */
#ifndef IXAU_FORMAT_H
#define IXAU_FORMAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  IXAU_FORMAT_A4 = 0,
  IXAU_FORMAT_A8 = 1,
  IXAU_FORMAT_I8 = 3,
  IXAU_FORMAT_L8 = 5,
  IXAU_FORMAT_RGBX5551 = 10,
  IXAU_FORMAT_RGB565 = 11,
  IXAU_FORMAT_RGBA4444 = 13,
  IXAU_FORMAT_RGB888 = 14,
  IXAU_FORMAT_RGBA8888 = 16,
  IXAU_FORMAT_ARGB1555 = 19,
  IXAU_FORMAT_XRGB8888 = 20,
  IXAU_FORMAT_ARGB8888 = 21,
  IXAU_FORMAT_DXT1 = 22,
  IXAU_FORMAT_DXT2 = 23,
  IXAU_FORMAT_DXT3 = 24,
  IXAU_FORMAT_DXT4 = 25,
  IXAU_FORMAT_DXT5 = 26,
  IXAU_FORMAT_LA88 = 27,
  IXAU_FORMAT_AL88 = 30,
  IXAU_FORMAT_ARGB4444 = 31,
  IXAU_FORMAT_ARGB8888REV = 32,
  IXAU_FORMAT_RGBA4444REV = 34,
  IXAU_FORMAT_RGB565REV = 35,
  IXAU_FORMAT_RGBA5551REV = 36,
  IXAU_FORMAT_DXT1REV = 37,
  IXAU_FORMAT_DXT5REV = 41,
  IXAU_FORMAT_PVRTC_RGBA2V1 = 54,
  IXAU_FORMAT_PVRTC_RGBA4V1 = 55,
  IXAU_FORMAT_PVRTC_RGBA2V2 = 56,
  IXAU_FORMAT_PVRTC_RGBA4V2 = 57,
  IXAU_FORMAT_ETC1 = 58,
  IXAU_FORMAT_XRGB8888REV = 60,
  IXAU_FORMAT_XRGB1555 = 61,
  IXAU_FORMAT_COUNT = 62
};

/* Value name tables. */
enum {
  IXAU_NAMES_COMPRESS = 0x1000,
  IXAU_NAMES_FORMAT = 0x1001,
  IXAU_NAMES_FILTER = 0x1002,
  IXAU_NAMES_WRAP = 0x1003,
  IXAU_NAMES_ROTATION = 0x1004,
  IXAU_NAMES_FLIP = 0x1005,
  IXAU_NAMES_CENTER = 0x1006
};

/* Compress kinds of a texture list. */
enum {
  IXAU_COMPRESS_NONE = 0,
  IXAU_COMPRESS_ORGLZ = 0x4,
  IXAU_COMPRESS_KZMLZ = 0x40000
};

/* The table's text for a value (null for an unknown table). */
const char *ixau_value_to_name(int32_t table, int32_t value);
/* The table's value for a name (-1 for an unknown table). */
int32_t ixau_name_to_value(int32_t table, const char *name);
/* Bits per pixel of a format (8 for an unsupported one, with a warning). */
int32_t ixau_texture_get_bit_per_pixel(int32_t format);

#ifdef __cplusplus
}
#endif

#endif
