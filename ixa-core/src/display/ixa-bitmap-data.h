// BitmapData: a size-only image object. The player never holds pixels; the
// object names a host image (by a character of the data or by a name) whose
// record is looked up on first use.
#ifndef IXA_BITMAP_DATA_H
#define IXA_BITMAP_DATA_H

#include <stdint.h>

#include "ixa-data.h"
#include "ixa-image-record.h"
#include "ixa-native-call.h"

// The BitmapDataChannel constants.
enum { IXA_CHANNEL_RED = 1, IXA_CHANNEL_GREEN = 2, IXA_CHANNEL_BLUE = 4, IXA_CHANNEL_ALPHA = 8 };
// The BitmapDataChannel statics read on the class value; -4 for other names.
int32_t ixa_bitmap_data_channel_get(ixa_native_call *call);

typedef struct ixa_bitmap_data {
  uint32_t count;  // holders in steps of 2
  uint16_t source_id;
  uint16_t reserved;
  ixa_data *data;
  char *source_name;        // owned
  ixa_image_record *image;  // null until looked up, then the record or IXA_NO_IMAGE
} ixa_bitmap_data;

// Marks an image that was looked up and not found: never asked again.
#define IXA_NO_IMAGE (reinterpret_cast<ixa_image_record *>(static_cast<uintptr_t>(1)))

ixa_bitmap_data *ixa_bitmap_data_new(ixa_data *data, uint16_t id, const char *name);
// The script constructor with its argument count: with 2 to 4 arguments a
// width x height image of its own (further arguments ignored), with fewer
// none; it is reported as unsupported either way.
ixa_bitmap_data *ixa_bitmap_data_construct(int32_t argc, int32_t width, int32_t height);
// A BitmapData of a library name of `data`: the character exported under
// that name; null when the name exports none.
ixa_bitmap_data *ixa_bitmap_create_by_name(const char *name, ixa_data *data);
void ixa_bitmap_data_hold(ixa_bitmap_data *b);
void ixa_bitmap_data_release(ixa_bitmap_data *b);
// The release of a script value holding the record: it goes with the last
// holder, never under another one.
int32_t ixa_bitmap_data_value_release(void *record);
ixa_bitmap_data *ixa_bitmap_data_clone(const ixa_bitmap_data *b);

// The image record, looked up on first use; null when there is none.
ixa_image_record *ixa_bitmap_get_image(ixa_bitmap_data *b);
// Width and height in the data's display ratio; 0 without image.
int32_t ixa_bitmap_data_width(ixa_bitmap_data *b);
int32_t ixa_bitmap_data_height(ixa_bitmap_data *b);
// The rectangle x, y, width, height at 0, 0 (not in the display ratio).
void ixa_bitmap_data_rect(ixa_bitmap_data *b, float *out);
// Length of the pixel vector of a width x height rectangle (0 for an empty
// or invalid one).
uint32_t ixa_bitmap_data_vector_length(double width, double height);

#endif
