// Member lookup through the built-in class chain, stores with cycle
// breaking, and the name-to-string mapping.
#include <string.h>

#include "ixa-array.h"
#include "ixa-event-listener.h"
#include "ixa-log.h"
#include "ixa-object.h"
#include "ixa-play-work.h"
#include "ixa-str32.h"

// Resolves a member by looking in the object itself, then at its built-in prototype class, then up
// the super classes. It also stores members so that an object does not come to own itself: before
// a store, a bounded walk over owning references checks whether the new value leads back to the
// holder. The super class lookup is a function installed at run time, and without it the climb
// ends at the object's own class.
static const char kModule[] = "ixa-objclass";
static ixa_super_class_fn super_class_of;

void ixa_object_set_super_class_fn(ixa_super_class_fn fn) { super_class_of = fn; }

static bool is_movieclip_method(uint16_t id) {
  return (id >= 1088 && id <= 1127) || id == 1144 || (id >= 2067 && id <= 2069);
}

static const char *class_name_of(int32_t class_index) {
  // Class indexes are object types plus 136, so 262 names type 126.
  const char *name = ixa_object_type_class_name(class_index - IXA_CLASS_OFFSET);
  return name ? name : ixa_unknown_name_text();
}

static const char *name_text(const ixa_name_key *name) {
  return name->id >= IXA_NAME_FIRST ? ixa_builtin_name_get(name->id) : name->text ? name->text : "";
}

// Step 3: the prototype's class index answers for the built-in methods.
static int32_t from_proto_class(const ixa_object *o, const ixa_name_key *name, ixa_variant *result) {
  if (!(o->object_flags & IXA_OBJ_PROTO_CLASS)) return -4;
  // Under this flag the low 16 bits of proto are a class index, not part of an address.
  int32_t index = (int32_t)(o->proto & 0xFFFF);
  if (index == 0 || index == IXA_CLASS_OBJECT) return -4;
  if (index == IXA_CLASS_MOVIECLIP) {
    if (!is_movieclip_method(name->id)) return -4;
    variant_object_free(result);
    result->tag = IXA_TAG_BUILTIN_METHOD;
    // Packs the type in the low half and the name id in the high half: id 1088 gives 0x0440007E.
    result->v.u = (uint32_t)IXA_TYPE_MOVIECLIP | (uint32_t)name->id << 16;
    return 0;
  }
  ixa_log_error(kModule, "unknown object prototype(%s) to get member(%s)", class_name_of(index),
                name_text(name));
  return -4;
}

int32_t ixa_object_get_member(ixa_object *o, ixa_object *self, const ixa_name_key *name,
                              ixa_variant *result) {
  if (!o) return -4;
  if (ixa_member *m = ixa_object_find_member(o, name)) {
    ixa_variant_copy(result, &m->value, IXA_COPY_SHARE);
    return 0;
  }
  int32_t status = from_proto_class(o, name, result);
  if (status == 0) return 0;
  int32_t index = o->class_index;
  // Ends the climb: a super class of 0 falls below the range. The installed function must reach
  // such an index eventually, or the recursion would not stop.
  if (index < IXA_CLASS_OBJECT || index > 355) return status;
  // The stub stands for one class of the chain. It has no member table, so the recursive call goes
  // straight to the prototype test, then moves on to the super class held in class_index.
  ixa_object stub = {};
  stub.type = IXA_TYPE_CLASS_STUB;
  stub.proto = (uint64_t)index;
  stub.object_flags = IXA_OBJ_PROTO_CLASS;
  stub.class_index = (int16_t)(super_class_of ? super_class_of(index) : 0);
  return ixa_object_get_member(&stub, self, name, result);
}

enum { kMaxDepth = 10, kMaxVisits = 10000 };

static bool reaches_object(ixa_reach_state *s, const ixa_object *o, int32_t type);

static bool reaches_inside(ixa_reach_state *s, const ixa_object *o, int32_t type) {
  // This type is tested first because its record is not read as an object with members.
  if (type == IXA_TYPE_LISTENER_LIST) return ixa_event_listener_list_reaches(s, (const ixaEventListenerList *)o);
  if (type < 31 || type > 137) return false;
  for (int32_t i = 0; i < o->member_count; i++) {
    const ixa_member *m = &o->members[i];
    if (m->kind != IXA_KIND_FREE && ixa_object_reaches(s, &m->value)) return true;
  }
  for (int32_t i = 0; ixa_array_is_list(o) && i < ixa_array_length(o); i++)
    if (ixa_object_reaches(s, ixa_array_slot(o, i))) return true;
  if (!ixa_type_is_display(type)) return false;
  for (const ixa_play_work *c = ((const ixa_play_work *)o)->first_child; c; c = c->next_sibling)
    if (reaches_object(s, &c->header, c->header.type)) return true;
  return false;
}

static bool reaches_object(ixa_reach_state *s, const ixa_object *o, int32_t type) {
  // The target test comes before the limits, so a target sitting exactly at the depth limit is
  // still found.
  if (o == s->target) return true;
  // Visited objects are not marked, so a cycle that misses the target ends only through these
  // limits. Running into one counts as not reached. Depth is restored on the way back, but visits
  // add up over the whole walk.
  if (s->depth >= kMaxDepth || ++s->visits > kMaxVisits) return false;
  s->depth++;
  bool found = reaches_inside(s, o, type);
  s->depth--;
  return found;
}

bool ixa_object_reaches(ixa_reach_state *s, const ixa_variant *v) {
  // Only owning references are followed; weak pointers keep nothing alive and cannot close an
  // owning cycle.
  if (v->tag != IXA_TAG_OBJECT || !v->v.p) return false;
  return reaches_object(s, (const ixa_object *)v->v.p, v->sub);
}

bool ixa_object_refers_to(const ixa_variant *value, const ixa_object *target) {
  ixa_reach_state s = {target, 0, 0};
  return ixa_object_reaches(&s, value);
}

ixa_member *ixa_object_store_member(ixa_object *o, const ixa_name_key *name, ixa_variant *value,
                                    int32_t mode, bool reuse, uint8_t extra_flags,
                                    uint32_t request_flags) {
  // If o owned a value that already owns o, neither share count could run out. The value is
  // therefore stored as borrowed, and its flag sends its release to the layer's queue. A clone is
  // exempt from this test.
  if (mode != IXA_COPY_CLONE && ixa_object_refers_to(value, o)) {
    ((ixa_object *)value->v.p)->object_flags |= IXA_OBJ_DEFERRED_RELEASE;
    mode = IXA_COPY_BORROW;
  }
  ixa_name_key key = ixa_name_key_canonical(name);
  ixa_member *m = reuse ? ixa_object_find_member(o, &key) : nullptr;
  if (m) {
    // A read-only member is returned with its value unchanged, and the passed value is not
    // consumed. A non-null result thus means the member exists, not that it was written.
    if (!(m->member_flags & IXA_MEMBER_READ_ONLY)) ixa_variant_copy(&m->value, value, mode);
    return m;
  }
  if (request_flags & IXA_REQUEST_NO_NEW) return nullptr;
  m = ixa_object_add_member(o, name, false);
  if (!m) return m;
  ixa_variant_copy(&m->value, value, mode);
  m->member_flags |= extra_flags;
  return m;
}

int32_t ixa_object_map_name(const ixa_name_key *name, ixa_variant *result, const uint16_t *ids,
                            const uint16_t *string_ids, int32_t count) {
  for (int32_t i = 0; i < count; i++) {
    // The two arrays run in parallel and the first match wins; with no match, result is untouched.
    if (ids[i] != name->id) continue;
    ixa_variant_set_const_string(result, string_ids[i]);
    return 0;
  }
  return -4;
}
