// Characters by name and names of characters: the export table (sorted by
// name without case) and the import groups, where the last match wins; and
// which character a placed instance may change to.
#include "ixa-data-bytes.h"
#include "ixa-data-lookup.h"
#include "ixa-play-work.h"

int32_t ixa_compare_without_case(const char *a, const char *b) {
  for (;; a++, b++) {
    int x = (*a >= 'A' && *a <= 'Z') ? *a + 32 : (uint8_t)*a;
    int y = (*b >= 'A' && *b <= 'Z') ? *b + 32 : (uint8_t)*b;
    if (x != y || !x) return x - y;
  }
}

// A pair (id, string reference) of a table; its text, or "" past the area.
const char *ixa_pair_text(const ixa_data *d, const uint8_t *pair) {
  const char *text = ixa_data_string(d, ixa_get<uint16_t>(pair, 2));
  return text ? text : "";
}

static const uint8_t *exports(const ixa_data *d, int32_t *count) {
  *count = ixa_get<int16_t>(d->header, 0x20);
  if (*count < 0) *count = 0;
  return d->header + ixa_get<uint32_t>(d->header, 0x28);
}

// Import groups: the source headers, then every source's pairs.
static const uint8_t *import_pairs(const ixa_data *d, int32_t *count) {
  *count = d->import_slot_count;
  return d->header + ixa_get<uint32_t>(d->header, 0x2C) + 4u * d->import_source_count;
}

// Halving search over (id, string reference) pairs sorted by name without
// case, with the probe order of the player's sorted tables.
int32_t ixa_label_search(const ixa_data *d, const uint8_t *pairs, int32_t count, const char *name) {
  if (count <= 0) return -1;
  int32_t step = 1;
  while (step * 2 <= count) step *= 2;
  int32_t at = step - 1;
  for (step /= 2;; step /= 2) {
    int32_t order = at < count ? ixa_compare_without_case(name, ixa_pair_text(d, pairs + 4 * at)) : -1;
    if (order == 0) return at;
    if (step == 0) return -1;
    at += order > 0 ? step : -step;
  }
}

uint16_t ixa_data_find_character_by_name(const ixa_data *d, const char *name) {
  int32_t count;
  const uint8_t *pairs = exports(d, &count);
  int32_t at = ixa_label_search(d, pairs, count, name);
  if (at >= 0) return ixa_get<uint16_t>(pairs, 4u * at);
  uint16_t id = IXA_NO_CHARACTER;
  pairs = import_pairs(d, &count);
  for (int32_t i = 0; i < count; i++)
    if (ixa_compare_without_case(name, ixa_pair_text(d, pairs + 4 * i)) == 0) id = ixa_get<uint16_t>(pairs, 4u * i);
  return id;
}

static const char *name_with_id(const ixa_data *d, const uint8_t *pairs, int32_t count, uint16_t id) {
  for (int32_t i = 0; i < count; i++)
    if (ixa_get<uint16_t>(pairs, 4u * i) == id) return ixa_data_string(d, ixa_get<uint16_t>(pairs, 4u * i + 2));
  return nullptr;
}

const char *ixa_data_character_name(const ixa_data *d, uint16_t id) {
  if (id == IXA_NO_CHARACTER) return nullptr;
  int32_t count;
  const uint8_t *pairs = exports(d, &count);
  const char *name = name_with_id(d, pairs, count, id);
  if (name) return name;
  pairs = import_pairs(d, &count);
  return name_with_id(d, pairs, count, id);
}

bool ixa_data_is_swapped(const uint8_t *data) {
  uint32_t word = ixa_get<uint32_t>(data, 0);
  uint32_t reversed = __builtin_bswap32(word);
  const uint32_t magic = 0x49583200;  // "IX2" above the content version
  return (word & 0x7F7F7F00) != magic && (reversed & 0x7F7F7F00) == magic;
}

// A move record may give an instance another character: never a sprite's
// instance, nor a bitmap's to the same bitmap, nor to a sprite or to an id
// the data does not define.
bool ixa_play_work_can_change_character(const ixa_play_work *w, uint16_t id) {
  uint32_t current = w->src_tag ? ixa_tag_code(w->src_tag) : 0;
  if (current == IXA_TAG_DEFINE_SPRITE) return false;
  if (current == IXA_TAG_DEFINE_BITS && ixa_tag_get_character_id(w->src_tag) == id) return false;
  const ixa_tag *next = w->data ? ixa_data_find_character(&w->data->index, id) : nullptr;
  return next && ixa_tag_code(next) != IXA_TAG_DEFINE_SPRITE;
}
