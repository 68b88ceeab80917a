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
    int32_t id = ixa_builtin_name_find(area + at);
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
