// Dictionary slots keyed by objects.
#include "ixa-dictionary.h"

#include <string.h>

#include "ixa-heap.h"

// Finds, adds and removes slots by scanning a table's members in order, comparing tag, sub and
// payload pointer instead of contents. The two object tags count as one, so an object matches
// under either.
static int32_t kind_of(int32_t tag) { return tag == IXA_TAG_OBJECT ? IXA_TAG_POINTER : tag; }

static bool same_key(const ixa_variant *a, const ixa_variant *b) {
  return kind_of(a->tag) == kind_of(b->tag) && a->sub == b->sub && a->v.p == b->v.p;
}

ixa_member *ixa_dictionary_find_slot(ixa_object *table, const ixa_variant *key) {
  for (int32_t i = 0; i < table->member_count; i++) {
    ixa_member *m = &table->members[i];
    // The kind is tested before the cast, since name points to a variant only in members of this
    // kind.
    if (m->kind == IXA_KIND_VALUE_KEY && m->name && same_key((const ixa_variant *)m->name, key))
      return m;
  }
  return nullptr;
}

ixa_member *ixa_dictionary_add_slot(ixa_object *table, ixa_variant *key, int32_t mode) {
  // An existing slot is returned unchanged; the key is not copied again.
  if (ixa_member *m = ixa_dictionary_find_slot(table, key)) return m;
  ixa_member *m = ixa_member_table_append(table);
  if (!m) return nullptr;
  auto *copy = (ixa_variant *)ixa_alloc(sizeof(ixa_variant));
  memset(copy, 0, sizeof *copy);
  ixa_variant_copy(copy, key, mode);
  m->kind = IXA_KIND_VALUE_KEY;
  m->member_flags = 0;
  // The slot keeps its key as a heap variant in the name field.
  m->name = (char *)copy;
  return m;
}

int32_t ixa_dictionary_delete(ixa_object *table, const ixa_variant *key) {
  ixa_member *m = ixa_dictionary_find_slot(table, key);
  if (!m) return -4;
  ixa_member_release(m);
  ixa_member_table_trim(table);
  return 0;
}
