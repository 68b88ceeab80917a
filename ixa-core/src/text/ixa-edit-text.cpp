// The edit-text record of a text clip and the member items text keeps on
// the clip.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-str32.h"
#include "ixa-text.h"

// Finds or builds the edit-text record of a clip and keeps it, with the layout, formats and texts,
// in keyed members on the clip's object header. Readers go through ixa_edit_text_get, which
// prefers the clip's own record, then decodes the stored tag into the caller's scratch. Writers go
// through ixa_edit_text_get_writable, which makes the clip's own record on first use; later reads
// then see that one.
static const uint16_t kDefaultHeight = 240;

ixa_name_key ixa_text_name_key(int32_t name_id) {
  return {ixa_builtin_name_get(name_id), (uint16_t)name_id, 1};
}

ixa_member *ixa_text_member(ixa_play_work *w, int32_t name_id) {
  ixa_name_key key = ixa_text_name_key(name_id);
  return ixa_object_find_member(&w->header, &key);
}

void ixa_text_item_set_record(ixa_play_work *w, uint8_t key, void *record, int32_t type) {
  ixa_member *m = ixa_object_add_key(&w->header, key, true);
  if (!m) return;
  // Whatever the key held is released before the new pointer goes in. This is why
  // ixa_text_set_formats returns early for the list already held and clears a head whose runs live
  // on in the new list.
  variant_object_free(&m->value);
  ixa_variant_set_pointer(&m->value, record, type);
  m->value.tag = IXA_TAG_OBJECT;
}

static void *item_record(ixa_play_work *w, uint8_t key, int32_t type) {
  return ixa_object_key_get_object(&w->header, key, type);
}

ixa_text_layout *ixa_text_layout_of(ixa_play_work *w) {
  return static_cast<ixa_text_layout *>(item_record(w, IXA_ITEM_LAYOUT, IXA_TYPE_LAYOUT_RECORD));
}

ixa_text_format *ixa_text_formats_of(ixa_play_work *w) {
  return static_cast<ixa_text_format *>(item_record(w, IXA_ITEM_FORMATS, IXA_TYPE_TEXT_FORMAT));
}

// A null list removes the member altogether.
void ixa_text_set_formats(ixa_play_work *w, ixa_text_format *list) {
  if (list && list == ixa_text_formats_of(w)) return;
  // The new list holds every run of the old one: the old head is only
  // forgotten, not released.
  ixa_member *held = ixa_object_find_key(&w->header, IXA_ITEM_FORMATS);
  if (list && held && ixa_text_formats_of(w)) held->value = {};
  if (list) ixa_text_item_set_record(w, IXA_ITEM_FORMATS, list, IXA_TYPE_TEXT_FORMAT);
  else ixa_object_delete_key(&w->header, IXA_ITEM_FORMATS);
}

const char *ixa_text_item_text(ixa_play_work *w, uint8_t key) { return ixa_object_key_get_text(&w->header, key); }

void ixa_text_item_set_text(ixa_play_work *w, uint8_t key, const char *text) {
  ixa_member *m = ixa_object_add_key(&w->header, key, true);
  if (m) ixa_variant_set_text(&m->value, text ? text : "");
}

// The result in out counts only when this returns true: the second length check fails after out
// has been reset.
bool ixa_edit_text_read_stored(const ixa_tag *tag, const ixa_data *d, ixa_edit_text *out) {
  if (!tag || ixa_tag_code(tag) != IXA_TAG_DEFINE_EDIT_TEXT) return false;
  uint32_t length = ixa_tag_length(tag);
  const uint8_t *b = tag->body;
  if (length < IXA_EDIT_STORED_SIZE) return false;
  *out = {};
  out->flags = ixa_get_u32(b, 0);
  // The flags decide how long the body must be: both optional parts add 6 bytes. The spacing
  // follows the position when there is one, otherwise it sits directly after the fixed part.
  uint32_t need = IXA_EDIT_STORED_SIZE + ((out->flags & IXA_EDIT_FIXED_POSITION) ? 4 : 0) +
                  ((out->flags & IXA_EDIT_EXTRA_SPACING) ? 2 : 0);
  if (length < need) return false;
  out->character = ixa_get_u16(b, 4);
  out->font_id = ixa_get_u16(b, 6);
  out->font_height = ixa_get_u16(b, 8);
  out->left_margin = ixa_get_u16(b, 12);
  out->right_margin = ixa_get_u16(b, 14);
  out->indent = ixa_get_u16(b, 16);
  // The cast keeps negative values: 0xFFFE reads as -2.
  out->leading = (int16_t)ixa_get_u16(b, 18);
  memcpy(out->colour, b + 20, 4);
  // Stored in twentieths, so 2000 becomes 100. Going through int32_t first keeps negative bounds
  // negative.
  for (int i = 0; i < 4; i++) out->bounds[i] = (float)(int32_t)ixa_get_u32(b, 24 + 4 * i) * 0.05f;
  if (out->flags & IXA_EDIT_HAS_TEXT) out->text = d ? ixa_data_string(d, ixa_get_u16(b, 42)) : nullptr;
  uint32_t at = IXA_EDIT_STORED_SIZE;
  if (out->flags & IXA_EDIT_FIXED_POSITION) {
    out->fixed_x = (int16_t)ixa_get_u16(b, at);
    out->fixed_y = (int16_t)ixa_get_u16(b, at + 2);
    at += 4;
  }
  if (out->flags & IXA_EDIT_EXTRA_SPACING) out->extra_spacing = (int16_t)ixa_get_u16(b, at);
  return true;
}

// Frees the text but not the record itself. It suits records from ixa_edit_text_get_writable,
// whose text is their own copy, not a scratch record filled from the tag.
int32_t ixa_edit_text_release(void *record) {
  auto *r = static_cast<ixa_edit_text *>(record);
  ixa_free(const_cast<char *>(r->text));
  r->text = nullptr;
  return 0;
}

// The result may be scratch itself, so scratch has to live as long as the result is used. A clip
// without a usable tag gets a record of its own here, even for a read.
const ixa_edit_text *ixa_edit_text_get(ixa_play_work *w, ixa_edit_text *scratch) {
  auto *own = static_cast<ixa_edit_text *>(item_record(w, IXA_ITEM_EDIT_TEXT, IXA_TYPE_EDIT_TEXT_RECORD));
  if (own) return own;
  if (ixa_edit_text_read_stored(w->src_tag, w->data, scratch)) return scratch;
  return ixa_edit_text_get_writable(w);
}

ixa_edit_text *ixa_edit_text_get_writable(ixa_play_work *w) {
  auto *own = static_cast<ixa_edit_text *>(item_record(w, IXA_ITEM_EDIT_TEXT, IXA_TYPE_EDIT_TEXT_RECORD));
  if (own) return own;
  own = static_cast<ixa_edit_text *>(ixa_alloc(sizeof(ixa_edit_text)));
  if (!own) return nullptr;
  ixa_edit_text stored;
  if (ixa_edit_text_read_stored(w->src_tag, w->data, &stored)) {
    *own = stored;
    // Copied because ixa_edit_text_release frees the text of this record.
    own->text = stored.text ? ixa_str32_dup(stored.text) : nullptr;
    own->extra_spacing = 0;
    // One stored flag stands for both background and border at run time.
    if (stored.flags & IXA_EDIT_BORDER_STORED) own->flags |= IXA_EDIT_BACKGROUND | IXA_EDIT_BORDER;
  } else {
    *own = {};
    own->font_height = kDefaultHeight;
    own->colour[3] = 255;
    own->bounds[1] = own->bounds[3] = 100;
  }
  own->flags |= IXA_EDIT_RUNTIME;
  ixa_text_item_set_record(w, IXA_ITEM_EDIT_TEXT, own, IXA_TYPE_EDIT_TEXT_RECORD);
  return own;
}
