// The members of Bitmap objects ("bitmapData", "smoothing") and the text
// of static texts. A Bitmap keeps the BitmapData it was given as a member
// and shows that image, or the bitmap character the image names.
#include <string.h>

#include "ixa-bitmap-data.h"
#include "ixa-data-lookup.h"
#include "ixa-display.h"
#include "ixa-graphics.h"
#include "ixa-sprite.h"
#include "ixa-str32.h"
#include "ixa-text.h"

static const char kBitmap[] = "Bitmap", kBitmapData[] = "bitmapData", kSmoothing[] = "smoothing";
enum { kBitmapDataClassNumber = (int)IXA_TYPE_BITMAP_DATA + (int)IXA_CLASS_OFFSET };

static bool null_or_undefined(const ixa_variant *v) {
  return v->tag == IXA_TAG_UNDEFINED || ((v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !v->v.p);
}

static bool named(const ixa_property_request *r, const char *name) {
  return r->name.id >= IXA_NAME_FIRST ? strcmp(ixa_builtin_name_get(r->name.id), name) == 0
                                      : r->name.text && strcmp(r->name.text, name) == 0;
}

// The bitmap character of the Bitmap's own data that the BitmapData names.
static ixa_tag *own_character(const ixa_play_work *w, const ixa_bitmap_data *b) {
  if (!b->source_id || !w->data) return nullptr;
  ixa_tag *tag = ixa_data_find_character(&w->data->index, b->source_id);
  return tag && ixa_tag_code(tag) == IXA_TAG_DEFINE_BITS ? tag : nullptr;
}

static void clear(ixa_play_work *w) {
  ixa_name_key key = ixa_builtin_name_key(kBitmapData);
  ixa_object_delete_member(&w->header, &key);
  ixa_play_work_forget_image(w);
}

// Shows the BitmapData's image; false (nothing changed) when it has none.
static bool show(ixa_play_work *w, ixa_bitmap_data *b) {
  if (ixa_tag *tag = own_character(w, b)) {
    ixa_play_work_forget_image(w);
    w->src_tag = tag;
    ixa_bitmap_define_bits(w);
    return true;
  }
  ixa_image_record *image = ixa_bitmap_get_image(b);
  if (!image) return false;
  ixa_play_work_forget_image(w);
  ixa_play_work_show_image(w, image);
  return true;
}

void ixa_bitmap_set_bitmap_data(ixa_play_work *w, ixa_variant *value, int32_t access) {
  if (null_or_undefined(value)) return clear(w);
  ixa_bitmap_data *b = ixa_graphics_bitmap_data_of(value);
  if (!b) {
    ixa_report_data_class(access, kBitmap, kBitmapData, ixa_class_text(kBitmapDataClassNumber), value);
    return clear(w);
  }
  if (!show(w, b)) {
    ixa_report_value_error(access, kBitmap, kBitmapData, value);
    return;
  }
  ixa_name_key key = ixa_builtin_name_key(kBitmapData);
  ixa_object_add_member_value(&w->header, &key, value, IXA_COPY_SHARE, true);
}

// A BitmapData for the bitmap character the Bitmap shows, bound to its
// image and kept as the member; null when it shows none.
static void bitmap_data_of_character(ixa_play_work *w, ixa_variant *out) {
  if (!w->src_tag || ixa_tag_code(w->src_tag) != IXA_TAG_DEFINE_BITS || !w->image) return ixa_variant_set_null(out);
  uint16_t id = ixa_tag_get_character_id(w->src_tag);
  ixa_bitmap_data *b = ixa_bitmap_data_new(w->data, id, ixa_data_character_name(w->data, id));
  if (!b) return ixa_variant_set_null(out);
  b->image = ixa_image_record_share(w->image);
  ixa_variant made = {};
  made.tag = IXA_TAG_OBJECT;
  made.sub = IXA_TYPE_BITMAP_DATA;
  made.v.p = b;
  ixa_name_key key = ixa_builtin_name_key(kBitmapData);
  ixa_object_add_member_value(&w->header, &key, &made, IXA_COPY_SHARE, true);
  ixa_variant_move(out, &made);
}

int32_t ixa_bitmap_get_member(ixa_play_work *w, ixa_property_request *r) {
  if (named(r, kBitmapData)) {
    ixa_name_key key = ixa_builtin_name_key(kBitmapData);
    if (!ixa_object_find_member(&w->header, &key)) bitmap_data_of_character(w, r->result);
    else ixa_object_read_value(&w->header, &key, r->result, nullptr);
    return IXA_OK;
  }
  if (named(r, kSmoothing)) {
    ixa_variant no = {};
    ixa_variant_set_boolean(&no, false);
    ixa_object_read_value(&w->header, &r->name, r->result, &no);
    return IXA_OK;
  }
  return -4;
}

int32_t ixa_bitmap_set_member(ixa_play_work *w, ixa_property_request *r) {
  if (named(r, kBitmapData)) {
    ixa_bitmap_set_bitmap_data(w, r->value, IXA_ACCESS_SET);
    return IXA_OK;
  }
  if (named(r, kSmoothing)) {
    ixa_object_add_member_value(&w->header, &r->name, r->value, IXA_COPY_SHARE, true);
    return IXA_OK;
  }
  return -4;
}

int32_t ixa_static_text_get_member(ixa_play_work *w, ixa_property_request *r) {
  if (!named(r, "text") || !w->src_tag) return -4;
  ixa_text_static_string(w->data, w->src_tag, r->result);
  return IXA_OK;
}
