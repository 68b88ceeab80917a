// Image records of the "bitmap" pool.
#include "ixa-image-record.h"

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
