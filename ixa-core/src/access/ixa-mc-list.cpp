// Read-only views for the host: a log dump of a clip's subtree, the names
// or paths of the clips under a clip, the placements of a timeline, and
// the frame and label facts of a stream's timelines.
#include <stdarg.h>
#include <stdint.h>
#include <string.h>

#include "ixa-abc-symbols.h"
#include "ixa-data-lookup.h"
#include "ixa-log.h"
#include "ixa-mc-param.h"
#include "ixa-place.h"
#include "ixa-stream-table.h"
#include "ixa-tag.h"
#include "kzm-printf.h"

namespace {

enum { kPathBuffer = 256, kHeader = 8 };

bool dead(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_DEAD) != 0; }

// Dump: one line per clip of the subtree, its path from the dumped clip.
void dump_below(const ixa_play_work *w, char *path, size_t used) {
  for (const ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    if (dead(c)) continue;
    std_snprintf(path + used, kPathBuffer - used, "/%s", ixa_play_work_name_text(c));
    ixa_log_info("ixa", "%s", path);
    dump_below(c, path, strlen(path));
    path[used] = 0;
  }
}

void top_path(const ixa_play_work *w, char *out) {
  if (w->parent) top_path(w->parent, out);
  else strcpy(out, "/");
  if (!w->parent || !ixa_mc_is_named(w)) return;
  size_t used = strlen(out);
  if (used > 1 && used < kPathBuffer - 1) out[used++] = '/', out[used] = 0;
  std_snprintf(out + used, kPathBuffer - used, "%s", ixa_mc_name(w));
}

// Name list: pointers grow up after the header, texts down from the end.
struct name_list {
  uint8_t *base;
  uint32_t size;
  uint16_t stored, found;
  uint32_t text_bytes;
};

bool store(name_list *l, const char *text) {
  uint32_t length = (uint32_t)strlen(text) + 1;
  uint64_t needed = kHeader + 8ull * (l->stored + 1u) + l->text_bytes + length;
  if (needed > l->size) return false;
  l->text_bytes += length;
  char *at = reinterpret_cast<char *>(l->base + l->size - l->text_bytes);
  memcpy(at, text, length);
  memcpy(l->base + kHeader + 8u * l->stored, &at, sizeof at);
  l->stored++;
  return true;
}

void list_below(name_list *l, const ixa_play_work *w, const char *prefix, int32_t flags) {
  for (const ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
    if (dead(c)) continue;
    if (!ixa_mc_is_named(c)) {
      list_below(l, c, prefix, flags);
      continue;
    }
    l->found++;
    char path[kPathBuffer];
    std_snprintf(path, sizeof path, "%s/%s", prefix, ixa_mc_name(c));
    bool stored = store(l, (flags & 2) ? path : ixa_mc_name(c));
    if (flags & 1) list_below(l, c, stored ? path : "", flags);
  }
}

// Placement records of a timeline.
// Nested sprites are listed while they are not already being listed
// further up (data can nest a sprite in itself) and while the walk stays
// within a bound (data can nest sprites two by two many levels deep).
enum { kNestingLimit = 255, kWalkLimit = 0x10000 };

struct place_list {
  ixa_mc_place_record *records;
  int32_t capacity;
  int32_t index;
  int32_t flags;
  int32_t walked;
  const ixa_tag *open[kNestingLimit];
  int32_t open_count;
};

bool full(const place_list *l) { return (l->records && l->index >= l->capacity) || l->walked >= kWalkLimit; }

bool may_descend(const place_list *l, const ixa_tag *def) {
  if (l->open_count >= kNestingLimit) return false;
  for (int32_t i = 0; i < l->open_count; i++)
    if (l->open[i] == def) return false;
  return true;
}

ixa_mc_place_record *next_record(place_list *l) {
  int32_t at = l->index++;
  return l->records && at >= 0 && at < l->capacity ? &l->records[at] : nullptr;
}

const char *tag_name_of(uint32_t code) {
  const char *name = ixa_tag_get_name(code);
  return name ? name : "";
}

// Kind of a placed character's definition; 0 leaves the record's kind.
uint8_t kind_of(const ixa_tag *def, uint16_t id) {
  uint32_t code = ixa_tag_code(def);
  switch (code) {
    case IXA_TAG_DEFINE_SPRITE: return 1;
    case IXA_TAG_DEFINE_BUTTON: return 5;
    case IXA_TAG_DEFINE_TEXT:
    case IXA_TAG_DEFINE_EDIT_TEXT: return 2;
    case IXA_TAG_DEFINE_MORPH_SHAPE: return 7;
    case IXA_TAG_DEFINE_BITS: return 4;
    case IXA_TAG_DEFINE_SHAPE: return ixa_tag_length(def) > 2 && (def->body[2] & 0x2) ? 4 : 3;
    case 0:
      if (def->kind & 1) return 0;
      ixa_log_warning(IXA_MC_MODULE, "id[%d] unknown tag group(%d:%s) to get mc list.", id, (int)code,
                      tag_name_of(code));
      return 0;
  }
  ixa_log_warning(IXA_MC_MODULE, "%s id[%d] unknown tag group(%d:%s)", "ixa_tags_listf_place_object", id,
                  (int)code, tag_name_of(code));
  return 0;
}

uint8_t kind_without_character(const ixa_place_record &r, uint16_t id) {
  if (r.flags & IXA_PLACE_CLASS_NAME) return 6;
  if (r.flags & (1u << 25)) return 9;
  if (r.extended & 0x40) return 8;
  ixa_log_warning(IXA_MC_MODULE, "%s id[%d] can not get type", "ixa_tags_listf_place_object", id);
  return 0;
}

const char *class_of(ixa_data *d, const ixa_place_record &r) {
  if (r.flags & IXA_PLACE_CLASS_NAME) return ixa_data_string(d, r.class_name);
  if (!r.character) return nullptr;
  if (const char *symbol = ixa_symbol_class_find_name(d, r.character)) return symbol;
  return ixa_data_character_name(d, r.character);
}

void list_places(place_list *l, ixa_data *d, const ixa_tags *t, uint8_t level);

void list_place(place_list *l, ixa_data *d, const ixa_tag *tag, int32_t frame, uint8_t level) {
  ixa_place_record r;
  l->walked++;
  if (ixa_place_record_decode(&r, tag->body, ixa_tag_length(tag)) < 0 || (r.flags & IXA_PLACE_MOVE)) return;
  const ixa_tag *def = (r.flags & IXA_PLACE_CHARACTER) ? ixa_data_find_character(&d->index, r.character) : nullptr;
  if (ixa_mc_place_record *out = next_record(l)) {
    uint8_t kind = def ? kind_of(def, r.character) : kind_without_character(r, r.character);
    if (kind) out->kind = kind;
    out->level = level;
    out->flags = (r.flags & (1u << 26)) ? 1 : 0;
    out->depth = (uint16_t)r.depth;
    out->character = def ? r.character : 0;
    out->frame = (uint16_t)frame;
    out->end_frame = r.end_frame;
    out->name = (r.flags & IXA_PLACE_NAME) ? ixa_data_string(d, r.name) : nullptr;
    if (const char *c = class_of(d, r)) out->class_name = c;
  }
  if ((l->flags & 1) && def && ixa_tag_code(def) == IXA_TAG_DEFINE_SPRITE && may_descend(l, def)) {
    l->open[l->open_count++] = def;
    list_places(l, d, ixa_tag_get_tags(def), (uint8_t)(level + 1));
    l->open_count--;
  }
}

void list_places(place_list *l, ixa_data *d, const ixa_tags *t, uint8_t level) {
  int32_t frames = ixa_timeline_frame_count(t);
  for (int32_t f = 0; f < frames; f++) {
    int32_t first = 0, count = 0;
    if (!ixa_timeline_frame_tags(t, f, &first, &count)) continue;
    for (int32_t i = first; i < first + count && !full(l); i++)
      if (ixa_tag_code(&t->tags[i]) == IXA_TAG_PLACE_OBJECT) list_place(l, d, &t->tags[i], f, level);
  }
}

bool bad_listing_arguments(const void *records, int32_t capacity, int32_t skip) {
  return records ? capacity <= 0 : (capacity != 0 || skip != 0);
}

// `owner`: the sprite definition whose timeline is listed (null for a
// main timeline), not entered again below it.
int32_t placements(ixa_mc_place_record *records, int32_t capacity, int32_t flags, int32_t skip, ixa_data *d,
                   const ixa_tags *t, const ixa_tag *owner) {
  place_list l = {records, capacity, -skip, flags, 0, {owner}, owner ? 1 : 0};
  if (t) list_places(&l, d, t, 0);
  if (l.index < 0) return 0;
  return records && l.index > capacity ? capacity : l.index;
}

// The sprite definition of a stream's character, or null.
const ixa_tag *sprite_of(ixa_data *d, int32_t character) {
  ixa_tag *def = character ? ixa_data_find_character(&d->index, (uint32_t)character) : nullptr;
  return def && ixa_tag_code(def) == IXA_TAG_DEFINE_SPRITE ? def : nullptr;
}

// The timeline of a stream's character (0: its main timeline), or null.
const ixa_tags *stream_timeline(ixa_data *d, int32_t character) {
  if (!character) return &d->root;
  const ixa_tag *def = sprite_of(d, character);
  return def ? ixa_tag_get_tags(def) : nullptr;
}

int32_t source_mode(ixa_data *d, const ixa_tags *t, bool fixed, uint32_t mode, va_list ap) {
  const uint8_t *timeline = t ? t->timeline : nullptr;
  switch (mode) {
    case 0x1011: {
      int32_t *out = va_arg(ap, int32_t *);
      if (out) *out = fixed ? 1 : ixa_timeline_frame_count(t);
      return IXA_OK;
    }
    case 0x101F:
    case 0x102B: {
      int32_t *out = va_arg(ap, int32_t *);
      if (out && !fixed) *out = mode == 0x101F ? ixa_label_count(timeline) : ixa_script_label_count(timeline);
      return IXA_OK;
    }
    case 0x1020: return ixa_mc_label_name(d, timeline, ap, false, "ixa_data_tags_get_label_name");
    case 0x102C: return ixa_mc_label_name(d, timeline, ap, true, "ixa_data_tags_get_script_label_name");
  }
  ixa_log_warning(IXA_MC_MODULE, "%s %s[%#x] is not supported now.", "ixa_source_query", "mode", mode);
  return IXA_E_MODE;
}

}  // namespace

extern "C" int32_t ixa_mc_dump(ixa_mc_id clip) {
  ixa_log_info("ixa", "%s", "ixa_mc_dump");
  ixa_play_work *w = ixa_mc_get_play_work_body((uint32_t)clip);
  if (!w) return IXA_E_ID;
  char path[kPathBuffer];
  top_path(w, path);
  ixa_log_info("ixa", "top[%s] %p %#x", path, (void *)w, (unsigned)w->header.stamp);
  path[0] = 0;
  dump_below(w, path, 0);
  return IXA_OK;
}

extern "C" int32_t ixa_mc_list(ixa_mc_id clip, void *buffer, int32_t size, int32_t flags, void **list) {
  if (!buffer || !list) return IXA_E_ARG;
  auto start = reinterpret_cast<uintptr_t>(buffer);
  uintptr_t aligned = (start + 3) & ~(uintptr_t)3;
  if (size < 0 || (int64_t)size - (int64_t)(aligned - start) < 4) return IXA_E_ARG;
  name_list l = {reinterpret_cast<uint8_t *>(aligned), (uint32_t)(size - (int32_t)(aligned - start)), 0, 0, 0};
  *list = l.base;
  memset(l.base, 0, 4);
  ixa_play_work *w = ixa_mc_get_play_work_body((uint32_t)clip);
  if (!w) return IXA_E_ID;
  list_below(&l, w, "", flags);
  memcpy(l.base, &l.stored, 2);
  memcpy(l.base + 2, &l.found, 2);
  return l.stored == l.found ? IXA_OK : IXA_E_SPACE;
}

extern "C" int32_t ixa_mc_list_place_objects(ixa_mc_id clip, ixa_mc_place_record *records, int32_t capacity,
                                             int32_t flags, int32_t skip) {
  if (bad_listing_arguments(records, capacity, skip)) return IXA_E_ARG;
  ixa_play_work *w = ixa_mc_get_play_work_body((uint32_t)clip);
  if (!w) return IXA_E_ID;
  const ixa_tags *t = ixa_play_work_timeline(w);
  const ixa_tag *owner = (w->play_flags & IXA_PLAY_ROOT_TIMELINE) ? nullptr : w->src_tag;
  return placements(records, capacity, flags, skip, w->data, t, owner);
}

extern "C" int32_t ixa_stream_list_place_objects(int32_t stream, int32_t character, ixa_mc_place_record *records,
                                                 int32_t capacity, int32_t flags, int32_t reserved) {
  if (bad_listing_arguments(records, capacity, reserved)) return IXA_E_ARG;
  ixa_data *d = ixa_stream_data_by_id(stream, "ixa_stream_list_place_objects", true);
  if (!d) return IXA_E_ARG;
  return placements(records, capacity, flags, 0, d, stream_timeline(d, character), sprite_of(d, character));
}

extern "C" int32_t ixa_source_query(int32_t source, int32_t character, uint32_t mode, ...) {
  bool fixed = source == IXA_NO_STREAM_SPRITE || source == IXA_NO_STREAM_LAYER;
  ixa_data *d = nullptr;
  if (!fixed && (((uint32_t)source >> 28) & 7) == 3) d = ixa_stream_data_by_id(source, nullptr, true);
  if (!fixed && !d) {
    // A source the player does not know is the caller's error, not the
    // player's: reported and refused.
    ixa_log_error(IXA_MC_MODULE, "%s unkenown src type(%#x)", "ixa_source_query", (unsigned)source);
    return IXA_E_ARG;
  }
  va_list ap;
  va_start(ap, mode);
  int32_t result = source_mode(d, d ? stream_timeline(d, character) : nullptr, fixed, mode, ap);
  va_end(ap);
  return result;
}
