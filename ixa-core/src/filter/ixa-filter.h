// Bitmap filter records and filter lists: the records the renderer's
// set_filter receives, read from placement data, applied around a play
// work's content and unapplied after it in reverse.
#ifndef IXA_FILTER_H
#define IXA_FILTER_H

#include <stdint.h>

enum {
  IXA_FILTER_DROP_SHADOW = 0,
  IXA_FILTER_BLUR = 1,
  IXA_FILTER_GLOW = 2,
  IXA_FILTER_BEVEL = 3,
  IXA_FILTER_GRADIENT_GLOW = 4,
  IXA_FILTER_CONVOLUTION = 5,
  IXA_FILTER_MATRIX = 6,
  IXA_FILTER_GRADIENT_BEVEL = 7,
  IXA_FILTER_DISPLACEMENT = 8,
  IXA_FILTER_HSV = 100,
  IXA_FILTER_HSV_MONO = 101,
  IXA_FILTER_TWO_VALUES = 102,
  IXA_FILTER_LOOKUP = 103,
  IXA_FILTER_LIST_SET_DATA = 0x2
};

typedef struct ixa_filter_list {
  uint16_t flags;
  int16_t count;
  uint8_t **records;
} ixa_filter_list;

uint8_t *ixa_filter_make_object(int32_t kind);
// Bytes a gradient record needs for `colours` entries.
int32_t ixa_filter_gradient_size(int32_t colours);
uint8_t *ixa_filter_list_add(ixa_filter_list *list, int32_t kind);
void ixa_filter_list_clear(ixa_filter_list *list);
uint8_t *ixa_filter_list_resize_filter(ixa_filter_list *list, uint8_t *record, int32_t size);
// Appends the filters of a placement block of `length` bytes; entries that
// reach past the block are reported and skipped.
void ixa_filter_list_analize(ixa_filter_list *list, const uint8_t *block, uint32_t length);
void ixa_filter_list_apply(const ixa_filter_list *list);
void ixa_filter_list_unapply(const ixa_filter_list *list);
int32_t ixa_filter_list_get_data(const ixa_filter_list *list, int32_t kind, uint8_t *out16);
void ixa_filter_list_set_data(ixa_filter_list *list, const uint8_t *record16);
void ixa_filter_list_set_hsv(ixa_filter_list *list, int32_t hue, int32_t saturation, int32_t value,
                             bool mono);

#endif
