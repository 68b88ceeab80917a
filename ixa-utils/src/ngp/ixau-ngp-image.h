// Image streaming: one image file into its rectangle of a host texture,
// strip by strip through the host's set-image call (or, decoded
// beforehand, in one). The file is checked
// against the rectangle (and a compressed file decoded once without
// uploading) before the first strip goes out, so an image is either filled
// whole or not at all, and no row ever lands outside the texture or the
// image's rectangle.
#ifndef IXAU_NGP_IMAGE_H
#define IXAU_NGP_IMAGE_H

#include <stdint.h>

#include "kzm-cstream.h"
#include "package/ixau-package.h"

enum { IXAU_NGP_WORK_BUFFER = 0x20000 };

typedef struct ixau_image_stream {
  uint8_t *buffer;  // IXAU_NGP_WORK_BUFFER bytes
  cstream *kzmlz;   // for the kzmlz kind
  int32_t compress;
  bool swap;
} ixau_image_stream;

// The rectangle in half pixels (left, right, top, bottom); false (with a
// message) when the image stays unfilled.
bool ixau_ngp_stream_image(ixau_image_stream *stream, ixau_texture_record *texture, const char *path,
                           const char *name, const uint16_t rect[4]);

// Images decoded before the read, on any thread: the bytes of the image's
// rows (0 when the rectangle does not fit a texture of that format and
// size) with the pixels they fill (x, y, width, height), and its rows
// decoded (and swapped) into `rows`, or false.
uint32_t ixau_ngp_image_area(int32_t format, uint32_t texture_width, uint32_t texture_height, const uint16_t rect[4],
                             uint32_t area[4]);
bool ixau_ngp_decode_image(ixau_image_stream *stream, int32_t format, uint32_t texture_width,
                           uint32_t texture_height, const char *path, const uint16_t rect[4], uint8_t *rows);
// During a read given prepared images: the rows decoded beforehand for the
// file at `path`, when they are `bytes` long; else null.
const uint8_t *ixau_ngp_find_prepared(const char *path, uint32_t bytes);

// Bytes of one row of `width` pixels (a row of 4 x 4 blocks counts as 4
// rows); 0 when the width is not whole format units.
uint32_t calc_lsize(int32_t format, uint32_t width);
// Rows per strip for a buffer: whole height units, at most the height.
uint32_t calc_line(uint32_t buffer, int32_t format, uint32_t height, uint32_t lsize);

#endif
