// Import sources bound by name and import slots resolved against them:
// directly through the source the import table names, otherwise by an
// indirect search through every source's own sources.
#include <string.h>

#include "ixa-data-bytes.h"
#include "ixa-data-lookup.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-stream-table.h"

static const char kModule[] = "ixa-read";

static const uint8_t *import_table(const ixa_data *d) { return d->header + ixa_get<uint32_t>(d->header, 0x2C); }

static const char *source_name(const ixa_data *d, int32_t source) {
  const char *name = ixa_data_string(d, ixa_get<uint16_t>(import_table(d), 4u * source));
  return name ? name : "";
}

// Built-in names are compared a word at a time: the data's text is copied
// into whole words first (none of those names is long).
static bool native_library(const char *name) {
  size_t length = strlen(name);
  uint32_t padded[16] = {};
  if (length >= sizeof padded) return false;
  memcpy(padded, name, length);
  return ixa_builtin_text_is_native_library(reinterpret_cast<const char *>(padded));
}

// Binding a source can build it, and building binds its own sources: data
// that imports, through the host, from data that imports it back would
// build without end. A name already being bound, or a chain deeper than the
// stack below, binds nothing.
enum { kMaxBindingDepth = 32 };
static struct {
  const char *names[kMaxBindingDepth];
  int32_t depth;
} binding;

static bool binding_refused(const char *name) {
  for (int32_t i = 0; i < binding.depth; i++)
    if (strcmp(binding.names[i], name) == 0) {
      ixa_log_error(kModule, "import assets[%s] import themselves", name);
      return true;
    }
  if (binding.depth < kMaxBindingDepth) return false;
  ixa_log_error(kModule, "import assets[%s] nested deeper than %d", name, kMaxBindingDepth);
  return true;
}

ixa_data *ixa_data_bind_source(ixa_data *owner, ixa_data **entry, const char *name) {
  if (*entry) return *entry;
  if (!name[0] || native_library(name)) return nullptr;
  ixa_data *found = ixa_get_ixa_data(name);
  if (!found) found = ixa_stream_data_named(name);
  if (found == owner) {
    ixa_log_error(kModule, "import assets appoint own data[%s]", name);
    return nullptr;
  }
  if (found) {
    found->share_count++;
    return *entry = found;
  }
  if (binding_refused(name)) return nullptr;
  binding.names[binding.depth++] = name;
  found = ixa_data_by_name(name, false);
  binding.depth--;
  if (!found) return nullptr;
  ixa_data_set_name(found, name);
  return *entry = found;
}

int32_t ixa_data_load_missing_sources(ixa_data *d) {
  int32_t bound = 0;
  for (int32_t i = 0; i < d->import_source_count; i++) {
    if (d->import_sources[i]) continue;
    bound += ixa_data_bind_source(d, &d->import_sources[i], source_name(d, i)) != nullptr;
  }
  return bound;
}

// The tag a source exports under the name, or null.
static ixa_tag *exported(const ixa_data *source, const char *name) {
  return ixa_data_find_character(&source->index, ixa_data_find_character_by_name(source, name));
}

static void take(ixa_data *d, int32_t slot, const ixa_tag *tag, ixa_data *source) {
  ixa_import_slot *s = &d->import_slots[slot];
  s->tag = *tag;
  s->tag.kind |= 1;
  s->source = source;
  d->import_tags[slot] = s->tag;
}

void ixa_data_bind_imports(ixa_data *d) {
  const uint8_t *pairs = import_table(d) + 4u * d->import_source_count;
  int32_t slot = 0;
  for (int32_t i = 0; i < d->import_source_count; i++) {
    ixa_data *source = ixa_data_bind_source(d, &d->import_sources[i], source_name(d, i));
    uint16_t count = ixa_get<uint16_t>(import_table(d), 4u * i + 2);
    for (uint16_t c = 0; c < count; c++, slot++) {
      const ixa_tag *tag = source ? exported(source, ixa_pair_text(d, pairs + 4 * slot)) : nullptr;
      if (tag) take(d, slot, tag, source);
    }
  }
}

// The slot whose tag `p` is: the index lookup hands out the side-by-side
// copies, the slots hold their own.
static int32_t slot_of_tag(const ixa_data *d, const ixa_tag *p) {
  for (int32_t i = 0; i < d->import_slot_count; i++)
    if (p == &d->import_tags[i] || p == &d->import_slots[i].tag) return i;
  return -1;
}

ixa_data *ixa_data_defining(ixa_data *d, const ixa_tag *tag) {
  int32_t slot = d ? slot_of_tag(d, tag) : -1;
  ixa_data *source = slot >= 0 ? d->import_slots[slot].source : nullptr;
  return source ? source : d;
}

// The source listing a slot's local id, and the export name it gives.
static int32_t listed_source(const ixa_data *d, uint16_t local_id, const char **name) {
  const uint8_t *pairs = import_table(d) + 4u * d->import_source_count;
  int32_t at = 0;
  for (int32_t i = 0; i < d->import_source_count; i++) {
    uint16_t count = ixa_get<uint16_t>(import_table(d), 4u * i + 2);
    for (uint16_t c = 0; c < count; c++, at++) {
      if (ixa_get<uint16_t>(pairs, 4u * at) != local_id) continue;
      *name = ixa_pair_text(d, pairs + 4 * at);
      return i;
    }
  }
  return -1;
}

int32_t ixa_data_resolve_import(ixa_data *d, ixa_tag *p) {
  int32_t slot = slot_of_tag(d, p);
  if (slot < 0) return IXA_OK;
  const char *name = "";
  int32_t i = listed_source(d, d->import_slots[slot].local_id, &name);
  if (i < 0) return IXA_E_ID;
  ixa_data *source = ixa_data_bind_source(d, &d->import_sources[i], source_name(d, i));
  const ixa_tag *tag = source ? exported(source, name) : nullptr;
  if (tag == p) {
    ixa_log_error(kModule, "import assets appoint own data[%s][%s]", source_name(d, i), name);
  } else if (tag) {
    take(d, slot, tag, source);
    return IXA_OK;
  }
  ixa_imported found = {};
  if (ixa_data_find_imported(d, name, &found) != 0) return IXA_OK;
  ixa_log_error(kModule, "import assets appoint indirectly[%s][%s]->[%s][%s]", source_name(d, i), name,
                found.source->name ? found.source->name : "", name);
  take(d, slot, found.tag, found.source);
  return IXA_OK;
}

// Every source of x in order (a later find overwrites an earlier one),
// each visited once per search.
static int32_t search(ixa_data *x, const char *name, ixa_imported *out) {
  if (x->import_slot_count == 0) return IXA_E_ID;
  int32_t result = IXA_E_ID;
  for (int32_t i = 0; i < x->import_source_count; i++) {
    ixa_data *source = ixa_data_bind_source(x, &x->import_sources[i], source_name(x, i));
    if (!source || source == x || (source->flags & IXA_DATA_VISITED)) continue;
    source->flags |= IXA_DATA_VISITED;
    ixa_tag *tag = exported(source, name);
    if (tag) {
      *out = {tag, source};
      result = IXA_OK;
    } else if (search(source, name, out) == IXA_OK) {
      result = IXA_OK;
    }
  }
  return result;
}

int32_t ixa_data_find_imported(ixa_data *d, const char *name, ixa_imported *out) {
  ixa_stream_clear_visited();
  int32_t result = search(d, name, out);
  ixa_stream_clear_visited();
  return result;
}
