// The root timeline's character-id index: its tags and the import slots,
// in a dense table when that costs no more than the sparse list.
#include "ixa-data-internal.h"
#include "ixa-heap.h"
#include "ixa-log.h"

// Builds the map from character id to a position in one numbering, where the root tags come first
// and the import slots follow. It scans the ids for the highest one, picks a table form, then
// enters tags before slots. The slots must already be read, because their local ids are indexed
// here.
static const char kModule[] = "ixa-read";

static void enter(ixa_data *d, uint32_t total, uint16_t id, uint32_t at) {
  ixa_id_index *x = &d->index;
  if (x->dense) {
    x->dense[id] = (int32_t)at;
    x->id_count++;
  } else {
    ixa_data_add_id_entry(x, (int32_t)total, id, at);
  }
}

int32_t ixa_data_index_build(ixa_data *d, const ixa_tags *root, uint32_t defining) {
  ixa_id_index *x = &d->index;
  x->tags = root->tags;
  x->tag_count = root->count;
  x->imports = d->import_tags;
  x->import_count = d->import_slot_count;
  int32_t max = -1;
  for (int32_t k = 0; k < root->count; k++) {
    uint16_t id = ixa_tag_get_character_id(&root->tags[k]);
    if (id != IXA_NO_CHARACTER && id > max) max = id;
  }
  for (int32_t i = 0; i < d->import_slot_count; i++) {
    uint16_t id = d->import_slots[i].local_id;
    if (id != IXA_NO_CHARACTER && id > max) max = id;
  }
  x->max_id = max;
  x->id_count = 0;
  uint32_t total = defining + d->import_slot_count;
  if (total == 0 || max < 0) return IXA_OK;
  // Rounds the id count up to a multiple of four. With max 9 that gives 12 entries, or 48 bytes: a
  // total of 6 also costs 48 as a list, so the table is dense, while a total of 5 costs 40 and
  // stays sparse.
  uint32_t entries = ((uint32_t)max + 4) & ~3u;
  if ((uint64_t)entries * 4 <= (uint64_t)total * 8) {
    x->dense = static_cast<int32_t *>(ixa_alloc((int32_t)(entries * 4)));
    // -1 marks an id without a character, since 0 is the position of the first root tag.
    for (uint32_t e = 0; e < entries; e++) x->dense[e] = -1;
  } else {
    x->sparse = static_cast<uint32_t *>(ixa_alloc((int32_t)(total * 8)));
  }
  for (int32_t k = 0; k < root->count; k++) {
    uint16_t id = ixa_tag_get_character_id(&root->tags[k]);
    if (id != IXA_NO_CHARACTER) enter(d, total, id, (uint32_t)k);
  }
  // Slots go in last, so in the dense table an import replaces a root tag with the same id.
  for (int32_t i = 0; i < d->import_slot_count; i++) {
    uint16_t id = d->import_slots[i].local_id;
    if (id != IXA_NO_CHARACTER) enter(d, total, id, (uint32_t)(root->count + i));
  }
  if ((uint32_t)x->id_count != total)
    ixa_log_warning(kModule, "??? tag id nr(%d) not match(%d)", x->id_count, (int)total);
  return IXA_OK;
}
