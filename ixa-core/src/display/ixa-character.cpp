// Characters shown by the host: shape characters are host geometry named
// "<data name>_shape<index>", bitmap characters host images by name (with
// the alpha image "ZAZI-<name>").
#include <stdint.h>
#include <string.h>

#include "ixa-display.h"
#include "ixa-heap.h"
#include "ixa-image-record.h"
#include "ixa-log.h"
#include "ixa-render-table.h"
#include "ixa-shape-bitmap.h"
#include "ixa-str32.h"
#include "ixa-sys-state.h"
#include "kzm-printf.h"

static const char kMip[] = "ixa-mip";
static const char kBitmap[] = "ixa-bitmap";
enum {
  kNamesKeepUnderscore = 0x40,
  kDataDashNames = 0x10,
  kTagAlphaBits = 0x3,
  kTagNamed = 0x4,
  kTagCorner = 0x10,
  kTagSized = 0x20,
  kSizedTagLength = 12
};

// An import slot holds a copy of the defining data's tag and releases no
// work: the work goes on the defining tag, and the copy shares it. Null
// when the defining tag is itself an import.
static ixa_tag *defining_tag(ixa_data *data, ixa_tag *tag) {
  if (!(tag->kind & 1)) return tag;
  ixa_tag *own = data ? ixa_data_find_character(&data->index, ixa_tag_get_character_id(tag)) : nullptr;
  return own && !(own->kind & 1) && ixa_tag_code(own) == ixa_tag_code(tag) ? own : nullptr;
}

static void host_geometry(ixa_data *data, ixa_tag *tag) {
  auto *c = static_cast<ixa_shape_character *>(ixa_alloc(sizeof(ixa_shape_character)));
  if (!c) return;
  *c = {};
  c->id = ixa_get_u16(tag->body, 2);
  c->shape.id = -1;
  tag->work = c;
  const char *name = data ? ixa_data_string(data, ixa_get_u16(data->header, 10)) : nullptr;
  char text[256];
  if (std_snprintf(text, sizeof text, "%s_shape%d", name ? name : "", (int)c->id) >= (int)sizeof text) return;
  int32_t id = -1;
  if (!ixa_render_live.get_shape_id(&id, text)) {
    ixa_log_warning(kMip, "can not find geo id [%s]", text);
    return;
  }
  c->shape.id = id;
  float rect[4] = {};
  ixa_render_live.get_shape_rect((uint32_t)id, rect);
  c->shape.rect = {rect[0], rect[1], rect[2], rect[3]};
}

void ixa_shape_prepare_character(ixa_data *data, ixa_tag *tag) {
  if (tag->work || ixa_tag_length(tag) < 4) return;
  ixa_tag *own = defining_tag(data, tag);
  if (!own) return;
  if (!own->work) host_geometry(data, own);
  tag->work = own->work;
}

bool ixa_image_name(char *out, int32_t size, const char *name, const ixa_data *data) {
  int32_t n = (int32_t)strlen(name);
  if (n >= size) return false;
  memcpy(out, name, (size_t)n + 1);
  bool dashes = data && (data->flags & kDataDashNames) && !(ixa_sys.flags & kNamesKeepUnderscore);
  if (dashes)
    for (char *p = out; *p; p++)
      if (*p == '_') *p = '-';
  return true;
}

// Asks the host for an image; false when it does not know the name.
static bool host_image(ixa_image_record *r, const char *name) {
  uint8_t info[16] = {};
  char buffer[128];
  if (strlen(name) >= sizeof buffer) return false;
  strcpy(buffer, name);
  if (!ixa_render_live.get_bitmap_info(info, buffer)) return false;
  ixa_image_record_fill_info(r, info);
  if (!r->rect[1] && !r->rect[3]) r->rect[1] = (uint16_t)(2 * r->width), r->rect[3] = (uint16_t)(2 * r->height);
  return true;
}

ixa_image_record *ixa_image_lookup(const char *name, uint16_t character_id, uint16_t alpha) {
  ixa_image_record *r = ixa_image_record_new();
  if (!r) return nullptr;
  r->character_id = character_id;
  if (!host_image(r, name)) {
    ixa_image_record_release(r);
    return nullptr;
  }
  r->name = ixa_str32_dup(name);
  r->flags = alpha & IXA_IMAGE_ALPHA;
  char alpha_name[128];
  ixa_image_record a = {};
  if ((alpha & IXA_IMAGE_SEPARATE_ALPHA) &&
      std_snprintf(alpha_name, sizeof alpha_name, "%s%s", "ZAZI-", name) < (int)sizeof alpha_name &&
      host_image(&a, alpha_name)) {
    r->alpha_id = a.image_id;
    r->flags |= IXA_IMAGE_SEPARATE_ALPHA;
  }
  return r;
}

// The image a bitmap tag names (its flag bits 0 and 1 are the alpha bits of
// the lookup); `text` gets the name as the data holds it.
static ixa_image_record *tag_image(const ixa_data *data, const ixa_tag *tag, const char **text) {
  *text = data ? ixa_data_string(data, ixa_get_u16(tag->body, 6)) : nullptr;
  char name[128];
  if (!*text || !ixa_image_name(name, (int32_t)sizeof name, *text, data)) return nullptr;
  uint16_t flags = ixa_get_u16(tag->body, 0);
  return ixa_image_lookup(name, ixa_get_u16(tag->body, 4), flags & kTagAlphaBits);
}

bool ixa_bitmap_prepare_character(ixa_data *data, ixa_tag *tag) {
  if (tag->work) return true;
  if (ixa_tag_length(tag) < 8 || !(ixa_get_u16(tag->body, 0) & kTagNamed)) return false;
  ixa_tag *own = defining_tag(data, tag);
  if (!own) return false;
  if (!own->work) {
    const char *text;
    own->work = tag_image(data, own, &text);
    if (!own->work) {
      ixa_log_warning(kMip, "can not find image src [%s]", text ? text : "");
      return false;
    }
  }
  tag->work = own->work;
  return true;
}

// The prepared image for one more play work: shared while its 16-bit count
// has room, else a copy of its own.
ixa_image_record *ixa_image_record_share(ixa_image_record *r) {
  if (r->references < INT16_MAX) {
    r->references++;
    return r;
  }
  ixa_image_record *copy = ixa_image_record_new();
  if (copy) ixa_image_record_copy(copy, r);
  return copy;
}

// The play work or nearest ancestor whose drawing places corner bitmaps;
// an ancestor without character or parent ends the search.
static ixa_play_work *corner_holder(ixa_play_work *w) {
  for (ixa_play_work *p = w; p && p->src_tag && p->parent; p = p->parent) {
    if (p->play_flags & IXA_PLAY_NO_CORNERS) continue;
    ixa_shape *s = ixa_play_work_graphics(p, false);
    if (s && s->corner_table) return p;
  }
  return nullptr;
}

// After a holder refused a corner, the play works below it are passed
// over by later searches.
static void mark_not_holding(ixa_play_work *w, const ixa_play_work *holder) {
  for (ixa_play_work *p = w; p && p != holder; p = p->parent) p->play_flags |= IXA_PLAY_NO_CORNERS;
}

// Whether the image, in the data's display ratio, is within one unit of
// the size the tag stores in each direction, but not exactly in both.
static bool near_stored_size(const ixa_play_work *w, const ixa_tag *tag, const ixa_image_record *image) {
  const ixa_data *d = w->data;
  int64_t num = d->scale_numerator ? d->scale_numerator : 1, den = d->scale_denominator ? d->scale_denominator : 1;
  int64_t dw = (int64_t)(image->rect[1] - image->rect[0]) * num / den - ixa_get_u16(tag->body, 8);
  int64_t dh = (int64_t)(image->rect[3] - image->rect[2]) * num / den - ixa_get_u16(tag->body, 10);
  return dw >= -1 && dw <= 1 && dh >= -1 && dh <= 1 && (dw || dh);
}

// The image shown by the play work: a corner bitmap goes to its holder
// first (refused there, nothing is shown); a sized tag rescales the quad.
static void show_image(ixa_play_work *w, const ixa_tag *tag, const ixa_image_record *image) {
  uint16_t flags = ixa_get_u16(tag->body, 0);
  ixa_play_work *holder = (flags & kTagCorner) ? corner_holder(w) : nullptr;
  if (holder && ixa_play_work_add_bitmap_corner(holder, w, ixa_get_u16(tag->body, 4), image) != IXA_OK) {
    mark_not_holding(w, holder);
    return;
  }
  ixa_play_work_set_bitmap(w, image);
  if ((flags & kTagSized) && ixa_tag_length(tag) >= kSizedTagLength && w->data && w->data->scale_factor != 1.0f &&
      near_stored_size(w, tag, image))
    ixa_shape_resize(w, w->data->scale_factor);
}

// A prepared tag shares its image with every play work that shows it; a
// tag without a prepared image is looked up for each play work.
void ixa_bitmap_define_bits(ixa_play_work *w) {
  ixa_tag *tag = w->src_tag;
  if (!tag || ixa_tag_length(tag) < 8 || w->image) return;
  if (ixa_bitmap_prepare_character(w->data, tag)) {
    w->image = ixa_image_record_share(static_cast<ixa_image_record *>(tag->work));
  } else {
    const char *text;
    w->image = tag_image(w->data, tag, &text);
    if (!w->image) ixa_log_error(kBitmap, "BitmapData can not find src [%s]", text ? text : "");
  }
  if (w->image) show_image(w, tag, w->image);
}

void ixa_play_work_show_image(ixa_play_work *w, ixa_image_record *image) {
  w->image = ixa_image_record_share(image);
  if (w->image) ixa_play_work_set_bitmap(w, w->image);
}

void ixa_play_work_forget_image(ixa_play_work *w) {
  ixa_play_work_free_graphics(w);
  if (w->image) ixa_image_record_release(w->image);
  w->image = nullptr;
  w->src_tag = nullptr;
}
