// Character-id index: dense table or sorted sparse list of (id, index).
#include <string.h>

#include "ixa-log.h"
#include "ixa-tag.h"

// Maps character ids to tag records and inserts ids into the sparse list. Insertion keeps the
// pairs sorted and each id single, which the binary search in both insertion and lookup relies on.
// Dense and sparse lookups both end in tag_at, which picks between the block's own tags and its
// imports.
static const char kModule[] = "ixa-types";

// First sparse entry whose id is not below `id`.
static int32_t lower_bound(const uint32_t *pairs, int32_t count, uint32_t id) {
  int32_t low = 0, high = count;
  while (low < high) {
    int32_t mid = (low + high) / 2;
    if (pairs[2 * mid] < id) low = mid + 1;
    else high = mid;
  }
  return low;
}

void ixa_data_add_id_entry(ixa_id_index *index, int32_t capacity, uint16_t id, uint32_t tag_index) {
  if (index->id_count >= capacity) {
    ixa_log_warning(kModule, "??? tag id list nr(%d) overflow", (int)capacity);
    return;
  }
  int32_t at = lower_bound(index->sparse, index->id_count, id);
  // The first entry for an id stays; a later one is dropped with a warning.
  if (at < index->id_count && index->sparse[2 * at] == id) {
    ixa_log_warning(kModule, "??? tag id (%d) multi entried", (int)id);
    return;
  }
  // Opens a gap of one pair. Example: with ids 3 and 9, adding 5 finds at = 1 and moves the pair
  // of 9 from slot 2 to slot 4.
  memmove(&index->sparse[2 * at + 2], &index->sparse[2 * at],
          (size_t)(index->id_count - at) * 2 * sizeof(uint32_t));
  index->sparse[2 * at] = id;
  index->sparse[2 * at + 1] = tag_index;
  index->id_count++;
}

static ixa_tag *tag_at(const ixa_id_index *index, uint32_t at) {
  // Example: with 10 tags and 2 imports, 9 is tags[9], 11 is imports[1] and 12 gives null.
  if (at < (uint32_t)index->tag_count) return &index->tags[at];
  at -= (uint32_t)index->tag_count;
  return at < (uint32_t)index->import_count ? &index->imports[at] : nullptr;
}

ixa_tag *ixa_data_find_character(const ixa_id_index *index, uint32_t id) {
  // The sign of max_id is tested before the cast, since -1 as unsigned would let every id pass.
  if (id == IXA_NO_CHARACTER || index->max_id < 0 || id > (uint32_t)index->max_id) return nullptr;
  if (index->dense) {
    int32_t at = index->dense[id];
    return at < 0 ? nullptr : tag_at(index, (uint32_t)at);
  }
  if (!index->sparse) return nullptr;
  int32_t at = lower_bound(index->sparse, index->id_count, id);
  if (at >= index->id_count || index->sparse[2 * at] != id) return nullptr;
  return tag_at(index, index->sparse[2 * at + 1]);
}
