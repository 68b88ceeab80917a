// BitmapData records: images by character or name, sized by the host.
#include "ixa-bitmap-data.h"

#include <math.h>
#include <string.h>

#include "ixa-data-lookup.h"
#include "ixa-display.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-native-call.h"
#include "ixa-str32.h"

// Builds, shares and frees image records whose picture is fetched late: a record starts with a
// source (character id, data, name) or with an image of its own, and the host is asked only when
// the image or a size is first wanted. ixa_bitmap_get_image is the gate for width, height and
// rectangle, and it leaves either a record or IXA_NO_IMAGE in `image`. Code that reads `image`
// directly must therefore tell null, marker and record apart.
static const char kModule[] = "ixa-bitmap";
alignas(4) static const char kClass[12] = "BitmapData";  // word-padded for the name search
enum { kNameSize = 64, kHold = 2, kMaxSide = 0x7FFF };

ixa_bitmap_data *ixa_bitmap_data_new(ixa_data *data, uint16_t id, const char *name) {
  auto *b = static_cast<ixa_bitmap_data *>(ixa_alloc(sizeof(ixa_bitmap_data)));
  if (!b) return nullptr;
  *b = {};
  // The creator is the first holder, so a fresh record needs exactly one release to be freed.
  b->count = kHold;
  b->source_id = id;
  b->data = data;
  b->source_name = ixa_str32_dup(name);
  return b;
}

// The limit keeps doubled sides within 16 bits: 40000 becomes 32767, and twice that is 65534.
static uint16_t side(int32_t v) { return (uint16_t)(v < 0 ? 0 : v > kMaxSide ? kMaxSide : v); }

ixa_bitmap_data *ixa_bitmap_data_construct(int32_t argc, int32_t width, int32_t height) {
  ixa_report_construct_unsupported(ixa_builtin_name_find(kClass));
  // The range decides only the report: five arguments are reported and still build an image, one
  // is reported and yields null.
  if (argc < 2 || argc > 4) ixa_report_new_argc(kClass, argc);
  if (argc < 2) return nullptr;
  ixa_bitmap_data *b = ixa_bitmap_data_new(nullptr, 0, nullptr);
  if (!b) return nullptr;
  ixa_image_record *r = ixa_image_record_new();
  if (!r) {
    ixa_bitmap_data_release(b);
    return nullptr;
  }
  r->width = side(width), r->height = side(height);
  // Edges count half pixels, so a width of 100 is stored as 200 and halved again by the size
  // methods.
  r->rect[1] = (uint16_t)(2 * r->width), r->rect[3] = (uint16_t)(2 * r->height);
  b->image = r;
  return b;
}

ixa_bitmap_data *ixa_bitmap_create_by_name(const char *name, ixa_data *data) {
  uint16_t id = data ? ixa_data_find_character_by_name(data, name) : (uint16_t)IXA_NO_CHARACTER;
  if (id == IXA_NO_CHARACTER) return nullptr;
  return ixa_bitmap_data_new(data, id, name);
}

void ixa_bitmap_data_hold(ixa_bitmap_data *b) { b->count += kHold; }

static void release_image(ixa_image_record *r) {
  if (r != IXA_NO_IMAGE) ixa_image_record_release(r);
}

// A count of 4 drops to 2 and the record stays; at 2 the image, name and record go. `data` is
// borrowed and left alone.
void ixa_bitmap_data_release(ixa_bitmap_data *b) {
  if (!b) return;
  if (b->count > kHold) {
    b->count -= kHold;
    return;
  }
  release_image(b->image);
  ixa_free(b->source_name);
  ixa_free(b);
}

int32_t ixa_bitmap_data_value_release(void *record) {
  ixa_bitmap_data_release(static_cast<ixa_bitmap_data *>(record));
  return 1;
}

ixa_bitmap_data *ixa_bitmap_data_clone(const ixa_bitmap_data *b) {
  ixa_bitmap_data *c = ixa_bitmap_data_new(b->data, b->source_id, b->source_name);
  // Null and the marker are copied as they are: an image not yet looked up is looked up by the
  // clone itself, and a failed lookup is not repeated. A real record is copied below, since each
  // holder releases its own.
  if (!c || !b->image || b->image == IXA_NO_IMAGE) {
    if (c) c->image = b->image;
    return c;
  }
  if ((c->image = ixa_image_record_new()) != nullptr) ixa_image_record_copy(c->image, b->image);
  return c;
}

// The prepared image of the source character, or, without one, whether
// that character asks for an alpha image.
static ixa_image_record *character_image(ixa_bitmap_data *b, uint16_t *alpha) {
  if (!b->source_id || !b->data) return nullptr;
  ixa_tag *tag = ixa_data_find_character(&b->data->index, b->source_id);
  if (!tag || ixa_tag_code(tag) != IXA_TAG_DEFINE_BITS || ixa_tag_length(tag) < 8) return nullptr;
  // The tag keeps its prepared image, so the caller gets a copy it can release independently.
  if (tag->work) {
    ixa_image_record *r = ixa_image_record_new();
    if (r) ixa_image_record_copy(r, static_cast<const ixa_image_record *>(tag->work));
    return r;
  }
  if (ixa_get_u16(tag->body, 0) & IXA_IMAGE_ALPHA) *alpha = IXA_IMAGE_ALPHA | IXA_IMAGE_SEPARATE_ALPHA;
  return nullptr;
}

static ixa_image_record *look_up(ixa_bitmap_data *b) {
  uint16_t alpha = 0;
  if (ixa_image_record *r = character_image(b, &alpha)) return r;
  char name[kNameSize];
  // The name must fit with its terminator, so one longer than 63 bytes counts as not found.
  if (!b->source_name || !ixa_image_name(name, kNameSize, b->source_name, b->data)) {
    ixa_log_error(kModule, "BitmapData can not find src [%s]", b->source_name ? b->source_name : "");
    return nullptr;
  }
  ixa_image_record *r = ixa_image_lookup(name, b->source_id, alpha);
  if (!r) ixa_log_error(kModule, "BitmapData can not find src [%s]", name);
  return r;
}

ixa_image_record *ixa_bitmap_get_image(ixa_bitmap_data *b) {
  if (!b->image) {
    b->image = look_up(b);
    // Storing the marker keeps later calls from asking the host and logging the same error again.
    if (!b->image) b->image = IXA_NO_IMAGE;
  }
  return b->image == IXA_NO_IMAGE ? nullptr : b->image;
}

static int32_t in_display_ratio(const ixa_bitmap_data *b, int32_t half_pixels) {
  // Halving comes before scaling and drops the odd half: 201 half pixels at a ratio of 2 to 1 give
  // 200, not 201.
  int32_t size = half_pixels / 2;
  if (!b->data || !b->data->scale_denominator) return size;
  return (int32_t)((int64_t)size * b->data->scale_numerator / b->data->scale_denominator);
}

int32_t ixa_bitmap_data_width(ixa_bitmap_data *b) {
  const ixa_image_record *r = ixa_bitmap_get_image(b);
  return r ? in_display_ratio(b, r->rect[1] - r->rect[0]) : 0;
}

int32_t ixa_bitmap_data_height(ixa_bitmap_data *b) {
  const ixa_image_record *r = ixa_bitmap_get_image(b);
  return r ? in_display_ratio(b, r->rect[3] - r->rect[2]) : 0;
}

void ixa_bitmap_data_rect(ixa_bitmap_data *b, float *out) {
  const ixa_image_record *r = ixa_bitmap_get_image(b);
  out[0] = out[1] = 0;
  out[2] = r ? (float)((r->rect[1] - r->rect[0]) / 2) : 0.0f;
  out[3] = r ? (float)((r->rect[3] - r->rect[2]) / 2) : 0.0f;
}

uint32_t ixa_bitmap_data_vector_length(double width, double height) {
  // The negated comparisons also turn NaN into 0. Sides are floored before multiplying, so 2.9 x
  // 3.5 gives 6, and huge products stop at UINT32_MAX.
  if (!(width >= 1) || !(height >= 1)) return 0;
  double n = floor(width) * floor(height);
  return n >= (double)UINT32_MAX ? UINT32_MAX : (uint32_t)n;
}

int32_t ixa_bitmap_data_channel_get(ixa_native_call *call) {
  static const struct {
    const char *name;
    int32_t value;
  } kChannels[] = {{"RED", IXA_CHANNEL_RED}, {"GREEN", IXA_CHANNEL_GREEN}, {"BLUE", IXA_CHANNEL_BLUE}, {"ALPHA", IXA_CHANNEL_ALPHA}};
  for (const auto &c : kChannels) {
    if (!ixa_native_call_named(call, c.name)) continue;
    ixa_variant_set_integer(call->result, c.value);
    return 0;
  }
  return -4;
}
