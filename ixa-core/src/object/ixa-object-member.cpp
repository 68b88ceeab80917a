// Members by name key: keys, lookups, adding and deleting, typed stores and
// reads.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-object.h"
#include "ixa-str32.h"

// Finds and edits members through a 32-bit key that combines the member's kind with either a
// built-in name id or a hash of its text. Adding turns the name into canonical form, reuses a
// match if asked, and otherwise takes a free record from the member table. The typed stores get or
// add a member and then set its value, while the typed reads look it up and convert. Adding or
// deleting can move the table, so a member pointer should not be kept across either.
uint32_t ixa_name_key_of_text(const char *text, uint32_t kind) {
  uint32_t length = (uint32_t)strlen(text), w = 0;
  for (uint32_t i = 0; i < ixa_str32_padded((int32_t)length) / 4u; i++) {
    uint32_t word = 0;
    // The last word may be partial: for length 6 the second round copies 2 bytes, and the zeroed
    // word supplies the rest. No byte past the text is read.
    memcpy(&word, text + 4 * i, i * 4 + 4 <= length ? 4 : length - i * 4);
    w ^= word;
  }
  uint32_t x = length ^ w;
  // Folds 32 bits into 16. On a little-endian machine the text "name" has the word 0x656D616E; xor
  // with length 4 gives 0x656D616A, and the halves fold to 0x0407.
  uint32_t h = (x >> 16) ^ (x & 0xFFFF);
  if (h == 0) h = 0xFFFF;
  // The low byte is the kind, the next the length modulo 256, the high half the hash. "name" as a
  // named member gives 0x04070401.
  return kind + (length & 0xFF) * 256 + h * 65536;
}

// Built from id and kind without loss, so equal keys mean the same name: id 1088 of kind 1 gives
// 0x04400001.
uint32_t ixa_name_key_of_id(uint16_t id, uint32_t kind) { return (uint32_t)id * 65536 + kind; }

static bool has_id(const ixa_name_key *name) { return name->id >= IXA_NAME_FIRST; }
static bool has_text(const ixa_name_key *name) { return name->text && name->text[0]; }

// The name is used as given. A string that is also a built-in name must pass through
// ixa_name_key_canonical first, because its member is stored under the id.
static ixa_member *find(ixa_object *o, const ixa_name_key *name, uint8_t kind) {
  if (!o || !o->members || (!has_id(name) && !has_text(name))) return nullptr;
  uint32_t key = has_id(name) ? ixa_name_key_of_id(name->id, kind) : ixa_name_key_of_text(name->text, kind);
  for (int32_t i = 0; i < o->member_count; i++) {
    ixa_member *m = &o->members[i];
    if (m->kind != kind || m->key != key) continue;
    // An id key is conclusive, but different texts can share a hash, so text names are compared as
    // well.
    if (has_id(name) || (m->name && ixa_str32_compare(m->name, name->text) == 0)) return m;
  }
  return nullptr;
}

ixa_member *ixa_object_find_member(ixa_object *o, const ixa_name_key *name) {
  return find(o, name, IXA_KIND_NAMED);
}

ixa_member *ixa_object_find_event_member(ixa_object *o, const ixa_name_key *name) {
  return find(o, name, IXA_KIND_EVENT);
}

// A keyed member has its key in the kind byte. The key must therefore not be 0, which marks free
// records, and 1, 2, 3 or 5 would match the first member of that kind.
ixa_member *ixa_object_find_key(ixa_object *o, uint8_t key) {
  for (int32_t i = 0; o && i < o->member_count; i++)
    if (o->members[i].kind == key) return &o->members[i];
  return nullptr;
}

ixa_name_key ixa_name_key_canonical(const ixa_name_key *name) {
  ixa_name_key c = *name;
  if (c.id == 1) c.id = 0;
  // An id that is already valid wins over the text, which is then not looked up.
  if (!has_id(&c) && has_text(&c)) c.id = (uint16_t)ixa_builtin_name_find(c.text);
  return c;
}

static ixa_member *add(ixa_object *o, const ixa_name_key *given, uint8_t kind, bool reuse) {
  if (!o || (!has_id(given) && !has_text(given))) return nullptr;
  ixa_name_key name = ixa_name_key_canonical(given);
  ixa_member *m = reuse ? find(o, &name, kind) : nullptr;
  if (m) return m;
  m = ixa_member_table_append(o);
  if (!m) return nullptr;
  // Setting the kind is what claims the record; until then the table still counts it as free.
  m->kind = kind;
  if (has_id(&name)) {
    // The name pointer stays null for id names, so there is no string to free later.
    m->name_id = name.id;
    m->key = ixa_name_key_of_id(name.id, kind);
    return m;
  }
  m->key = ixa_name_key_of_text(name.text, kind);
  if (name.not_owned) {
    // The text is kept by reference and must outlive the member; the flag stops ixa_member_release
    // from freeing it.
    m->name = const_cast<char *>(name.text);
    m->member_flags |= IXA_MEMBER_NAME_NOT_OWNED;
  } else {
    m->name = ixa_str32_dup(name.text);
  }
  return m;
}

ixa_member *ixa_object_add_member(ixa_object *o, const ixa_name_key *name, bool reuse) {
  return add(o, name, IXA_KIND_NAMED, reuse);
}

ixa_member *ixa_object_add_event_member(ixa_object *o, const ixa_name_key *name) {
  return add(o, name, IXA_KIND_EVENT, true);
}

ixa_member *ixa_object_add_key(ixa_object *o, uint8_t key, bool reuse) {
  // With reuse off, a second record with the same key may be added, and lookups return the earlier
  // one in table order.
  ixa_member *m = reuse ? ixa_object_find_key(o, key) : nullptr;
  if (m || !o) return m;
  m = ixa_member_table_append(o);
  if (m) m->kind = key;
  return m;
}

ixa_member *ixa_object_slot(ixa_object *o, int32_t index) {
  ixa_member_table_grow_to(o, index);
  // grow_to reports no failure, so the count shows whether the index now exists.
  if (o->member_count <= index) return nullptr;
  ixa_member *m = &o->members[index];
  // The record becomes a slot even if it already had another kind.
  m->kind = IXA_KIND_SLOT;
  return m;
}

int32_t ixa_object_count_members(const ixa_object *o) {
  int32_t n = 0;
  for (int32_t i = 0; o && i < o->member_count; i++) n += o->members[i].kind != IXA_KIND_FREE;
  return n;
}

void ixa_member_release(ixa_member *m) {
  variant_object_free(&m->value);
  // For this kind, name really points to a heap variant. Its contents go first, then the variant
  // itself, and the string case below must not see it.
  if (m->kind == IXA_KIND_VALUE_KEY && m->name) {
    variant_object_free((ixa_variant *)m->name);
    ixa_free(m->name);
  } else if (m->name && !m->name_id && !(m->member_flags & IXA_MEMBER_NAME_NOT_OWNED)) {
    ixa_free(m->name);
  }
  // Leaves the record as a fresh free one, so append can hand it out again.
  memset(m, 0, sizeof *m);
  m->member_flags = IXA_MEMBER_FREE_FLAGS;
}

static int32_t remove(ixa_object *o, ixa_member *m) {
  if (!m) return -4;
  ixa_member_release(m);
  // Trimming may move or free the table, so m is dead from here on. Free records in the middle
  // stay, which keeps the other members at their indexes.
  ixa_member_table_trim(o);
  return 0;
}

int32_t ixa_object_delete_member(ixa_object *o, const ixa_name_key *name) {
  return remove(o, ixa_object_find_member(o, name));
}

int32_t ixa_object_delete_event_member(ixa_object *o, const ixa_name_key *name) {
  return remove(o, ixa_object_find_event_member(o, name));
}

int32_t ixa_object_delete_key(ixa_object *o, uint8_t key) {
  return remove(o, ixa_object_find_key(o, key));
}

ixa_member *ixa_object_set_member_flags(ixa_object *o, const ixa_name_key *name, uint8_t clear,
                                        uint8_t set) {
  ixa_member *m = ixa_object_find_member(o, name);
  // Clearing comes before setting, so a bit in both masks ends up set: 0x6 with clear 0x4 and set
  // 0x8 gives 0xA.
  if (m) m->member_flags = (uint8_t)((m->member_flags & ~clear) | set);
  return m;
}

ixa_member *ixa_object_add_member_value(ixa_object *o, const ixa_name_key *name,
                                        ixa_variant *value, int32_t mode, bool reuse) {
  ixa_member *m = ixa_object_add_member(o, name, reuse);
  // If no record could be had, the value is not touched and remains the caller's.
  if (m) ixa_variant_copy(&m->value, value, mode);
  return m;
}

ixa_member *ixa_object_add_key_value(ixa_object *o, uint8_t key, ixa_variant *value,
                                     int32_t mode, bool reuse) {
  ixa_member *m = ixa_object_add_key(o, key, reuse);
  if (m) ixa_variant_copy(&m->value, value, mode);
  return m;
}

// The target must be an initialised record, since its flags are added to rather than replaced. Of
// the source's flags only IXA_MEMBER_NAME_NOT_OWNED is carried over.
void ixa_object_copy_member(ixa_member *target, ixa_member *source, int32_t mode) {
  target->kind = source->kind;
  target->name_id = source->name_id;
  target->key = source->key;
  if (source->name_id || !source->name) {
    target->name = source->name;
  } else if (source->member_flags & IXA_MEMBER_NAME_NOT_OWNED) {
    target->name = source->name;
    target->member_flags |= IXA_MEMBER_NAME_NOT_OWNED;
  } else if (source->kind == IXA_KIND_VALUE_KEY) {
    // Each member needs its own key variant, as ixa_member_release frees it. If the allocation
    // fails the name is null, which release accepts.
    auto *key = (ixa_variant *)ixa_alloc(sizeof(ixa_variant));
    if (key) ixa_variant_copy(key, (ixa_variant *)source->name, IXA_COPY_CLONE);
    target->name = (char *)key;
  } else {
    target->name = ixa_str32_clone(source->name);
  }
  ixa_variant_copy(&target->value, &source->value, mode);
}

// Typed stores: get-or-add, release the old value, store.
static ixa_variant *named_value(ixa_object *o, const ixa_name_key *name, ixa_member **out) {
  *out = ixa_object_add_member(o, name, true);
  return *out ? &(*out)->value : nullptr;
}

ixa_member *ixa_object_set_boolean(ixa_object *o, const ixa_name_key *name, bool value) {
  ixa_member *m;
  if (ixa_variant *v = named_value(o, name, &m)) ixa_variant_set_boolean(v, value);
  return m;
}

ixa_member *ixa_object_set_integer(ixa_object *o, const ixa_name_key *name, int32_t value) {
  ixa_member *m;
  if (ixa_variant *v = named_value(o, name, &m)) ixa_variant_set_integer(v, value);
  return m;
}

ixa_member *ixa_object_set_float(ixa_object *o, const ixa_name_key *name, float value) {
  ixa_member *m;
  if (ixa_variant *v = named_value(o, name, &m)) ixa_variant_set_float(v, value);
  return m;
}

ixa_member *ixa_object_set_string_copy(ixa_object *o, const ixa_name_key *name, const char *text) {
  ixa_member *m;
  if (ixa_variant *v = named_value(o, name, &m)) ixa_variant_set_text(v, text);
  return m;
}

ixa_member *ixa_object_set_string_take(ixa_object *o, const ixa_name_key *name, char *text) {
  ixa_member *m;
  // The caller gives up the text in either case: without a member to hold it, it is freed in the
  // else branch.
  if (ixa_variant *v = named_value(o, name, &m)) ixa_variant_set_string(v, text);
  else ixa_free(text);
  return m;
}

ixa_member *ixa_object_set_const_string(ixa_object *o, const ixa_name_key *name,
                                        const ixa_name_key *value) {
  ixa_member *m;
  ixa_variant *v = named_value(o, name, &m);
  if (!v) return m;
  // A value without a built-in id is stored by its text, with 0 as the id.
  if (value->id >= IXA_NAME_FIRST) ixa_variant_set_const_string(v, value->id);
  else ixa_variant_set_const_text(v, 0, value->text);
  return m;
}

// Adds no share itself, so an owning store takes over the caller's. There is also no cycle test as
// in ixa_object_store_member, so an owned value must not lead back to the holder.
static void store_object(ixa_variant *v, ixa_object *value, bool owning) {
  if (!value) {
    ixa_variant_set_null(v);
    return;
  }
  ixa_variant_set_pointer(v, value, value->type);
  // set_pointer makes a weak reference; changing the tag turns it into an owning one.
  if (owning) v->tag = IXA_TAG_OBJECT;
}

ixa_member *ixa_object_set_weak_object(ixa_object *o, const ixa_name_key *name, ixa_object *value) {
  ixa_member *m;
  if (ixa_variant *v = named_value(o, name, &m)) store_object(v, value, false);
  return m;
}

ixa_member *ixa_object_set_object(ixa_object *o, const ixa_name_key *name, ixa_object *value) {
  ixa_member *m;
  if (ixa_variant *v = named_value(o, name, &m)) store_object(v, value, true);
  return m;
}

ixa_member *ixa_object_key_set_integer(ixa_object *o, uint8_t key, int32_t value) {
  ixa_member *m = ixa_object_add_key(o, key, true);
  if (m) ixa_variant_set_integer(&m->value, value);
  return m;
}

ixa_member *ixa_object_key_set_object(ixa_object *o, uint8_t key, ixa_object *value) {
  ixa_member *m = ixa_object_add_key(o, key, true);
  if (m) store_object(&m->value, value, true);
  return m;
}

ixa_member *ixa_object_slot_set_point(ixa_object *o, int32_t index) {
  ixa_member *m = ixa_object_slot(o, index);
  if (!m) return m;
  variant_object_free(&m->value);
  // Only the tag is set here; filling in the point is up to the caller.
  m->value.tag = IXA_TAG_POINT;
  return m;
}

static int32_t integer_of(ixa_member *m, int32_t *status) {
  // A missing member and a stored zero both return 0, and only the optional status tells them
  // apart.
  if (status) *status = m ? 0 : -4;
  return m ? ixa_variant_get_integer(&m->value) : 0;
}

int32_t ixa_object_get_integer(ixa_object *o, const ixa_name_key *name, int32_t *status) {
  return integer_of(ixa_object_find_member(o, name), status);
}

int32_t ixa_object_key_get_integer(ixa_object *o, uint8_t key, int32_t *status) {
  return integer_of(ixa_object_find_key(o, key), status);
}

int32_t ixa_object_get_string(ixa_object *o, const ixa_name_key *name, char *buffer, int32_t size) {
  ixa_member *m = ixa_object_find_member(o, name);
  // The buffer is not written when the member is missing.
  if (!m) return -4;
  ixa_variant_get_string_core(&m->value, buffer, size, 0);
  return 0;
}

const char *ixa_object_key_get_text(ixa_object *o, uint8_t key) {
  ixa_member *m = ixa_object_find_key(o, key);
  return m ? ixa_variant_get_text(&m->value) : nullptr;
}

static ixa_object *object_of(const ixa_member *m, int32_t type, bool owned_only) {
  if (!m) return nullptr;
  const ixa_variant *v = &m->value;
  // Weak pointers count as references unless owned_only is set. The object is returned without
  // adding a share, so the caller must not release it.
  bool reference = v->tag == IXA_TAG_OBJECT || (!owned_only && v->tag == IXA_TAG_POINTER);
  if (!reference || (type != -1 && v->sub != type)) return nullptr;
  return (ixa_object *)v->v.p;
}

ixa_object *ixa_object_get_object(ixa_object *o, const ixa_name_key *name, int32_t type) {
  return object_of(ixa_object_find_member(o, name), type, false);
}

ixa_object *ixa_object_key_get_object(ixa_object *o, uint8_t key, int32_t type) {
  return object_of(ixa_object_find_key(o, key), type, false);
}

ixa_object *ixa_object_key_get_owned_object(ixa_object *o, uint8_t key) {
  return object_of(ixa_object_find_key(o, key), -1, true);
}

bool ixa_object_read_value(ixa_object *o, const ixa_name_key *name, ixa_variant *result,
                           const ixa_variant *fallback) {
  ixa_member *m = ixa_object_find_member(o, name);
  if (m) {
    ixa_variant_copy(result, &m->value, IXA_COPY_SHARE);
    return true;
  }
  variant_object_free(result);
  // This is a plain structure copy without a share or duplicate, so result and fallback refer to
  // the same payload.
  if (fallback) *result = *fallback;
  return false;
}
