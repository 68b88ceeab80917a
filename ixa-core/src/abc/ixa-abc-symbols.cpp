// Symbol-class lookups by character id.
#include "ixa-abc-symbols.h"

#include <string.h>

#include "ixa-data-bytes.h"
#include "ixa-data.h"

// Looks up the symbol table both ways, from character id to class name and back. The table keeps
// its count at byte 2 and then 4-byte records, each an id followed by a string index. Lookups by
// id go through ixa_symbol_class_find_entry, which picks the search, while lookups by name compare
// the strings in order.
enum { kHalvingAbove = 8 };

static int32_t count_of(const ixa_data *d) { return ixa_get<uint16_t>(d->symbol_table, 2); }
static int32_t id_at(const ixa_data *d, int32_t i) {
  return ixa_get<uint16_t>(d->symbol_table, 4u + 4u * (uint32_t)i);
}

static int32_t scan(const ixa_data *d, int32_t id, int32_t n) {
  // With duplicate ids this finds the first, whereas halving may land on another of them.
  for (int32_t i = 0; i < n; i++)
    if (id_at(d, i) == id) return i;
  return -1;
}

// Halving over the sorted ids, in whichever direction the table runs.
static int32_t halve(const ixa_data *d, int32_t id, int32_t n) {
  // Needs n above 0, which the caller's threshold ensures. In a descending table, looking for 20
  // with 50 at mid makes both sides of the comparison below false, so low moves up towards the
  // smaller ids.
  bool ascending = id_at(d, 0) <= id_at(d, n - 1);
  int32_t low = 0, high = n - 1;
  while (low <= high) {
    int32_t mid = low + (high - low) / 2;
    int32_t at = id_at(d, mid);
    if (at == id) return mid;
    if ((at < id) == ascending) low = mid + 1;
    else high = mid - 1;
  }
  return -1;
}

int32_t ixa_symbol_class_find_entry(const ixa_data *d, int32_t id) {
  if (!d || !d->symbol_table) return -1;
  int32_t n = count_of(d);
  if ((d->flags & IXA_DATA_SYMBOLS_SORTED) && n > kHalvingAbove) return halve(d, id, n);
  return scan(d, id, n);
}

// The caller must have a table and an i below its count; neither is tested here.
const char *ixa_symbol_class_name_at(const ixa_data *d, int32_t i) {
  return ixa_data_string(d, ixa_get<uint16_t>(d->symbol_table, 6u + 4u * (uint32_t)i));
}

const char *ixa_symbol_class_find_name(const ixa_data *d, int32_t id) {
  int32_t i = ixa_symbol_class_find_entry(d, id);
  return i < 0 ? nullptr : ixa_symbol_class_name_at(d, i);
}

int32_t ixa_symbol_class_count(const ixa_data *d) { return d && d->symbol_table ? count_of(d) : 0; }

int32_t ixa_symbol_class_find_id(const ixa_data *d, const char *name) {
  if (!d || !d->symbol_table || !name) return -1;
  int32_t n = count_of(d);
  for (int32_t i = 0; i < n; i++) {
    const char *at = ixa_symbol_class_name_at(d, i);
    if (at && strcmp(at, name) == 0) return id_at(d, i);
  }
  return -1;
}
