// for-in and for-each iteration: hasnext2 walks the elements of a list and
// then the dynamic members of an object, newest first; nextname gives the
// key it left in the index register, nextvalue the member it names.
#include <stdlib.h>
#include <string.h>

#include "ixa-abc-member.h"
#include "ixa-abc-ops.h"
#include "ixa-array.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-xml.h"
#include "kzm-printf.h"

static const char kModule[] = "ixa-abc";

enum { kObject = 31, kDictionary = 55, kUrlVariables = 87 };

static const char *debug(const ixa_variant *v) { return ixa_variant_get_debug_string(v); }

static bool is_object_key(const ixa_variant *v) { return ixa_abc_is_object_value(v) && v->v.p; }

static bool walkable(const ixa_member *m) {
  return (m->kind == IXA_KIND_NAMED || m->kind == IXA_KIND_VALUE_KEY) && !(m->member_flags & IXA_MEMBER_HIDDEN);
}

static const char *member_text(const ixa_member *m) {
  if (m->name) return m->name;
  return m->name_id >= IXA_NAME_FIRST ? ixa_builtin_name_get(m->name_id) : nullptr;
}

// Whether the member is the one the key in the index register names.
static bool member_is(const ixa_member *m, const ixa_variant *key) {
  if (m->kind == IXA_KIND_VALUE_KEY) {
    const auto *own = (const ixa_variant *)m->name;
    return own && is_object_key(key) && own->v.p == key->v.p;
  }
  if (key->tag == IXA_TAG_CONST_STRING && (uint16_t)key->sub >= IXA_NAME_FIRST && m->name_id == (uint16_t)key->sub)
    return true;
  alignas(4) char buffer[IXA_ABC_NAME_SIZE];
  ixa_name_ref ref;
  char *text = ixa_variant_get_name_text(key, &ref, buffer, sizeof buffer);
  const char *own = member_text(m);
  bool same = own && text && strcmp(own, text) == 0;
  if (text != buffer) ixa_free(text);
  return same;
}

// Decimal names come back as integers, others as texts of their own (the
// member may be deleted while the loop runs).
static void store_key(const ixa_member *m, ixa_variant *key) {
  variant_object_free(key);
  if (m->kind == IXA_KIND_VALUE_KEY) {
    ixa_variant_copy(key, (ixa_variant *)m->name, IXA_COPY_SHARE);
    return;
  }
  const char *text = member_text(m);
  char *end = nullptr;
  long value = text && text[0] && text[0] != '-' ? strtol(text, &end, 10) : 0;
  bool decimal = end && !*end && value <= INT32_MAX && (text[0] != '0' || !text[1]);
  if (decimal) ixa_variant_set_integer(key, (int32_t)value);
  else if (m->name_id >= IXA_NAME_FIRST && !m->name) ixa_variant_set_const_string(key, m->name_id);
  else ixa_variant_set_text(key, text ? text : "");
}

// The member after the one the key names (the first one for no key).
static bool next_member(ixa_object *o, ixa_variant *key) {
  bool take = key->tag == IXA_TAG_INTEGER && key->v.i == 0;
  for (int32_t i = o->member_count - 1; i >= 0; i--) {
    const ixa_member *m = &o->members[i];
    if (!walkable(m)) continue;
    if (take) {
      store_key(m, key);
      return true;
    }
    take = member_is(m, key);
  }
  return false;
}

// Elements first (an iteration position in the index register), then the
// dynamic members.
static bool next_element(ixa_object *list, ixa_variant *key) {
  int32_t from;
  if (key->tag == IXA_TAG_ARRAY_INDEX) from = key->v.i + 1;
  else if (key->tag == IXA_TAG_INTEGER && key->v.i == 0) from = 0;
  else return next_member(list, key);
  for (int32_t i = from; i < ixa_array_length(list); i++) {
    if (ixa_array_slot(list, i)->tag == IXA_TAG_UNDEFINED) continue;
    variant_object_free(key);
    key->tag = IXA_TAG_ARRAY_INDEX;
    key->v.i = i;
    return true;
  }
  ixa_variant_set_integer(key, 0);
  return next_member(list, key);
}

// XMLList items: the index register holds the decimal text of the item's
// index (integer 0 before the first).
static bool next_item(const ixa_xml_list *list, ixa_variant *key) {
  int32_t next = key->tag == IXA_TAG_INTEGER && key->v.i == 0 ? 0 : ixa_variant_get_integer(key) + 1;
  if (next < 0 || next >= ixa_xml_list_count(list)) return false;
  char text[16];
  std_snprintf(text, sizeof text, "%d", next);
  ixa_variant_set_text(key, text);
  return true;
}

static bool key_usable(const ixa_variant *key) {
  switch (key->tag) {
    case IXA_TAG_INTEGER: case IXA_TAG_STRING: case IXA_TAG_CONST_STRING: case IXA_TAG_ARRAY_INDEX:
      return true;
  }
  return is_object_key(key);
}

static bool has_next(const ixa_variant *object, ixa_variant *key) {
  if (!is_object_key(object)) return false;
  if (const ixa_xml_list *items = ixa_xml_list_of_value(object)) return next_item(items, key);
  auto *o = (ixa_object *)object->v.p;
  int32_t id = object->sub;
  if (!key_usable(key)) {
    const char *where = id == kDictionary       ? "Dictionary"
                        : ixa_array_is_list(o) ? "Array"
                                               : ixa_class_text(id + IXA_CLASS_OFFSET);
    ixa_abandon(kModule, "unknown index type(%s) to check hasnext2 at %s", debug(key), where);
  }
  if (id == IXA_TYPE_ARRAY || id == IXA_TYPE_VECTOR) return next_element(o, key);
  if (id == kObject || id == kDictionary || id == kUrlVariables || id == IXA_TYPE_MOVIECLIP)
    return next_member(o, key);
  ixa_log_error(kModule, "%s unknown variant object type(%d:%s)", "ixa_abc_method_hasnext2", id, debug(object));
  return false;
}

int32_t ixa_abc_method_hasnext2(ixa_abc_frame *f, int32_t object_register, int32_t index_register) {
  ixa_variant *object = ixa_abc_register(f, object_register);
  ixa_variant *key = object ? ixa_abc_register(f, index_register) : nullptr;
  if (!key) return 0;
  bool more = has_next(object, key);
  if (ixa_variant *v = ixa_abc_push(f)) ixa_variant_set_boolean(v, more);
  return 0;
}

void ixa_abcop_hasnext2(ixa_abc_frame *f) {
  int32_t object_register = ixa_abc_read_u30(f);
  int32_t index_register = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_method_hasnext2(f, object_register, index_register));
}

void ixa_abcop_nextname(ixa_abc_frame *f) {
  if (!ixa_abc_top(f, 1)) return;
  ixa_variant key = {};
  ixa_variant_move(&key, ixa_value_stack_at(&f->operands, 0));
  ixa_abc_pop(f, 1);
  ixa_variant_move(ixa_value_stack_at(&f->operands, 0), &key);
}

void ixa_abcop_nextvalue(ixa_abc_frame *f) {
  if (!ixa_abc_top(f, 1)) return;
  ixa_abc_member_status(f, ixa_abc_getproperty(f, 0, 0));
}
