// The string area's built-in names: each string that names one of the
// player's built-in names is listed with its id, so scripts and labels
// take the id instead of comparing texts.
#include <string.h>

#include "ixa-data-bytes.h"
#include "ixa-data.h"
#include "ixa-heap.h"
#include "ixa-str32.h"

enum { kGrowth = 64 };

static void append(ixa_data *d, uint32_t position, int32_t id) {
  if (d->builtin_name_count == d->builtin_name_capacity) {
    if (d->builtin_name_capacity > 0xFFFF - kGrowth) return;
    d->builtin_name_capacity += kGrowth;
    d->builtin_names = static_cast<ixa_builtin_ref *>(
        ixa_realloc(d->builtin_names, d->builtin_name_capacity * (int32_t)sizeof(ixa_builtin_ref)));
  }
  uint16_t reference = (uint16_t)((position & 0xFFFC) | ((position >> 16) & 3));
  d->builtin_names[d->builtin_name_count++] = {reference, (uint16_t)id};
}

// Most strings of a data block are not built-in names: a bit per key of
// every built-in name (set up once, the names being constant) lets them
// pass without the halving search. The key takes the length and the first
// and last four bytes, so it costs the same for any string.
enum { kFilterBits = 1 << 16 };

static uint32_t text_key(const char *text, uint32_t length) {
  uint32_t first = 0, last = 0;
  memcpy(&first, text, length < 4 ? length : 4);
  if (length > 4) memcpy(&last, text + length - 4, 4);
  uint32_t h = first * 0x9E3779B1u ^ last * 0x85EBCA77u ^ length * 0xC2B2AE3Du;
  return (h ^ (h >> 15)) % kFilterBits;
}

static bool may_be_builtin(const char *text, uint32_t length) {
  static uint64_t filter[kFilterBits / 64];
  static bool ready = false;
  if (!ready) {
    for (int32_t id = IXA_NAME_FIRST; id <= IXA_NAME_LAST; id++) {
      const char *name = ixa_builtin_name_get(id);
      if (!name) continue;
      uint32_t bit = text_key(name, (uint32_t)strlen(name));
      filter[bit / 64] |= 1ull << (bit % 64);
    }
    ready = true;
  }
  uint32_t bit = text_key(text, length);
  return (filter[bit / 64] >> (bit % 64)) & 1;
}

// The area was checked to lie in the block and end with a zero; a string
// whose padding would run past the area ends the walk (texts are compared
// a word at a time).
void ixa_data_builtin_names_build(ixa_data *d) {
  uint32_t offset = ixa_get<uint32_t>(d->header, 0x30), size = ixa_get<uint32_t>(d->header, 0x34);
  if (!offset || !size) return;
  const char *area = reinterpret_cast<const char *>(d->header + offset);
  for (uint32_t at = 0; at < size;) {
    uint32_t length = (uint32_t)strlen(area + at);
    uint32_t next = at + ((length + 4) & ~3u);
    if (next > size) return;
    int32_t id = may_be_builtin(area + at, length) ? ixa_builtin_name_find(area + at) : 0;
    if (id >= IXA_NAME_FIRST) append(d, at, id);
    at = next;
  }
}

void ixa_data_string_info(const ixa_data *d, uint16_t reference, ixa_string_info *out) {
  const char *text = ixa_data_string(d, reference);
  out->text = text ? text : "";
  out->value = 1;
  for (uint16_t i = 0; i < d->builtin_name_count; i++)
    if (d->builtin_names[i].reference == reference) {
      out->value = d->builtin_names[i].id;
      return;
    }
}
