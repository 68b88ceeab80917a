// Image records: what the player knows of one host image, pooled in the
// "bitmap" allocator and reference counted (0 = one owner).
#ifndef IXA_IMAGE_RECORD_H
#define IXA_IMAGE_RECORD_H

#include <stdint.h>

enum { IXA_IMAGE_ALPHA = 0x1, IXA_IMAGE_SEPARATE_ALPHA = 0x2 };

typedef struct ixa_image_record {
  uint16_t flags;  // bit 0 alpha mask, bit 1 separate alpha image
  uint16_t character_id;
  int16_t references;
  uint16_t width, height;
  uint16_t reserved0;
  uint32_t image_id;
  uint32_t alpha_id;
  uint32_t reserved1;
  char *name;  // owned
  uint16_t rect[4];  // x1, x2, y1, y2 in half pixels
} ixa_image_record;

static_assert(sizeof(ixa_image_record) == 40, "image records are 40 bytes");

ixa_image_record *ixa_image_record_new(void);
void ixa_image_record_release(ixa_image_record *r);
void ixa_image_record_copy(ixa_image_record *dst, const ixa_image_record *src);
// The 16-byte bitmap information of the host into a record (the image id
// into both ids), and a record back into that form.
void ixa_image_record_fill_info(ixa_image_record *r, const uint8_t *info);
void ixa_image_record_to_info(const ixa_image_record *r, uint8_t *info);
// Fills from a region of a host image: 32-bit image id, signed 32-bit width
// and height, then left, right, top and bottom as float fractions of it.
void ixa_image_record_fill_region(ixa_image_record *r, const void *region);

#endif
