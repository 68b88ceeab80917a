// Image records of the "bitmap" pool.
#include "ixa-image-record.h"

#include <math.h>
#include <string.h>

#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-str32.h"

ixa_image_record *ixa_image_record_new(void) {
  return (ixa_image_record *)ixa_allocator_alloc(&ixa_allocators[IXA_POOL_BITMAP]);
}

void ixa_image_record_release(ixa_image_record *r) {
  if (!r) return;
  if (r->references > 0) {
    r->references--;
    return;
  }
  ixa_free(r->name);
  ixa_allocator_free(&ixa_allocators[IXA_POOL_BITMAP], r);
}

void ixa_image_record_copy(ixa_image_record *dst, const ixa_image_record *src) {
  *dst = *src;
  dst->name = ixa_str32_dup(src->name);
  dst->references = 0;
}

// Region sizes and fractions come from drawing data: each value is kept
// inside the 16-bit field it lands in.
static uint16_t to_u16(double v) { return (uint16_t)(v > 0 ? (v < 65535 ? v : 65535) : 0); }

void ixa_image_record_fill_region(ixa_image_record *r, const void *region) {
  struct {
    uint32_t image;
    int32_t width, height;
    float left, right, top, bottom;
  } g;
  memcpy(&g, region, sizeof g);
  r->image_id = r->alpha_id = g.image;
  r->width = to_u16(g.width), r->height = to_u16(g.height);
  r->rect[0] = to_u16(trunc((double)r->width * g.left * 2));
  r->rect[1] = to_u16(trunc((double)r->width * g.right * 2));
  r->rect[2] = to_u16(trunc((double)r->height * g.top * 2));
  r->rect[3] = to_u16(trunc((double)r->height * g.bottom * 2));
}

// The host's bitmap information: image id, width, height (16-bit each),
// then the half-pixel rectangle x1, x2, y1, y2.
void ixa_image_record_fill_info(ixa_image_record *r, const uint8_t *info) {
  memcpy(&r->image_id, info, 4);
  r->alpha_id = r->image_id;
  memcpy(&r->width, info + 4, 2);
  memcpy(&r->height, info + 6, 2);
  memcpy(r->rect, info + 8, 8);
}

void ixa_image_record_to_info(const ixa_image_record *r, uint8_t *info) {
  memcpy(info, &r->image_id, 4);
  memcpy(info + 4, &r->width, 2);
  memcpy(info + 6, &r->height, 2);
  memcpy(info + 8, r->rect, 8);
}
