// Script objects: the object header every script-visible object starts
// with, its member table, name keys, typed member access, sharing and the
// lookup through the built-in class chain.
#ifndef IXA_OBJECT_H
#define IXA_OBJECT_H

#include <stdint.h>

#include "ixa-variant.h"

enum {
  // Set on an object found holding its holder (a cycle, stored as a borrowed
  // member): its release waits on the current layer's release queue.
  IXA_OBJ_DEFERRED_RELEASE = 0x2,
  IXA_OBJ_PROTO_CLASS = 0x4,
  IXA_OBJ_PROTO_OBJECT = 0x10,
  IXA_OBJ_OWN_ONLY = 0x20,
  IXA_OBJ_READ_DENIED = 0x40,
  IXA_OBJ_DYNAMIC = 0x80,
  IXA_OBJ_IN_TICK = 0x200
};

enum {
  IXA_MEMBER_NOT_ENUMERABLE = 0x1,
  IXA_MEMBER_FREE_FLAGS = 0x6,
  IXA_MEMBER_READ_ONLY = 0x8,
  IXA_MEMBER_ABC_STORED = 0x10,
  IXA_MEMBER_HIDDEN = 0x20,
  IXA_MEMBER_NAME_NOT_OWNED = 0x40
};

enum {
  IXA_KIND_FREE = 0,
  IXA_KIND_NAMED = 1,
  IXA_KIND_EVENT = 2,
  IXA_KIND_VALUE_KEY = 3,
  IXA_KIND_SLOT = 5
};

enum {
  IXA_TYPE_OBJECT = 31,
  IXA_TYPE_CLASS_STUB = 46,
  IXA_TYPE_CLASS = 57,
  IXA_TYPE_MOVIECLIP = 126,
  IXA_TYPE_FUNCTION = 146,
  IXA_CLASS_OFFSET = 136,
  IXA_CLASS_OBJECT = 167,
  IXA_CLASS_MOVIECLIP = 262,
  IXA_MEMBERS_PER_BLOCK = 16
};

// Display objects (movie clips to morph shapes): their object is the play
// work it starts.
static inline bool ixa_type_is_display(int32_t type) { return type >= IXA_TYPE_MOVIECLIP && type <= 137; }

typedef struct ixa_member {
  char *name;
  uint8_t member_flags;
  uint8_t kind;
  uint16_t name_id;
  uint32_t key;
  ixa_variant value;
} ixa_member;

static_assert(sizeof(ixa_member) == 32, "member records are 32 bytes");

typedef struct ixa_object {
  uint32_t stamp;
  uint16_t object_flags;
  uint16_t listener_bits;
  int16_t type;
  int16_t class_index;
  int16_t share_count;
  int16_t member_count;
  ixa_member *members;
  uint64_t proto;
} ixa_object;

// How a lookup names a member: a word-padded string and/or a built-in id
// (1 stands for "no id"); `not_owned` marks a string stored by reference.
typedef struct ixa_name_key {
  const char *text;
  uint16_t id;
  uint8_t not_owned;
} ixa_name_key;

// Lookup key of a string name of a kind (never 0 in its high half).
uint32_t ixa_name_key_of_text(const char *text, uint32_t kind);
uint32_t ixa_name_key_of_id(uint16_t id, uint32_t kind);
// The key a name is stored under: a string that is a built-in name becomes
// its id, and id 1 ("no id") becomes 0.
ixa_name_key ixa_name_key_canonical(const ixa_name_key *name);

// Log description of an object: its class (or its prototype's), the mark
// of the reference (P, O or -), type and address.
const char *ixa_object_debug_string(const ixa_object *o, int32_t tag, int32_t expected, char *out,
                                    int32_t size);
const char *ixa_context_debug_string(const ixa_object *o);

// Plain objects of the "object" pool; delete gives back one share and
// destroys the object when none is left (true).
ixa_object *ixa_object_new(int16_t type);
bool ixa_object_delete(ixa_object *o);
// The teardown of an execution state (type 45): false while it must stay.
bool ixa_function_object_delete(ixa_object *o);
int32_t ixa_object_object_share(void *object, int32_t type);
// The header of `src` on `dst` with no further shares and a member table
// of its own.
void ixa_object_work_copy(ixa_object *dst, const ixa_object *src);

// The release queue of a layer: objects of deferred release whose last
// share went while the layer ran. Queueing answers false when the object
// must be released now (no layer, or the layer is being freed).
struct ixa_movie_work;
bool ixa_object_queue_release(ixa_object *o);
// Releases what the layer's queue holds (an object shared again since it
// was queued lives on) and frees the queue.
void ixa_object_release_queued(struct ixa_movie_work *m);
// Name of a built-in class by object type (31 to 166), or null.
const char *ixa_object_type_class_name(int32_t type);

// Member table storage.
ixa_member *ixa_member_table_append(ixa_object *o);
void ixa_member_table_grow_to(ixa_object *o, int32_t index);
void ixa_member_table_trim(ixa_object *o);
void ixa_member_table_release(ixa_object *o);
void ixa_member_table_free_storage(ixa_object *o);
void ixa_member_table_copy(ixa_object *dst, const ixa_member *records, int32_t count);
void ixa_member_release(ixa_member *m);

// Lookups and changes.
ixa_member *ixa_object_find_member(ixa_object *o, const ixa_name_key *name);
ixa_member *ixa_object_find_event_member(ixa_object *o, const ixa_name_key *name);
ixa_member *ixa_object_find_key(ixa_object *o, uint8_t key);
ixa_member *ixa_object_add_member(ixa_object *o, const ixa_name_key *name, bool reuse);
ixa_member *ixa_object_add_event_member(ixa_object *o, const ixa_name_key *name);
ixa_member *ixa_object_add_key(ixa_object *o, uint8_t key, bool reuse);
ixa_member *ixa_object_slot(ixa_object *o, int32_t index);
int32_t ixa_object_count_members(const ixa_object *o);
int32_t ixa_object_delete_member(ixa_object *o, const ixa_name_key *name);
int32_t ixa_object_delete_event_member(ixa_object *o, const ixa_name_key *name);
int32_t ixa_object_delete_key(ixa_object *o, uint8_t key);
ixa_member *ixa_object_set_member_flags(ixa_object *o, const ixa_name_key *name, uint8_t clear,
                                        uint8_t set);
ixa_member *ixa_object_add_member_value(ixa_object *o, const ixa_name_key *name,
                                        ixa_variant *value, int32_t mode, bool reuse);
ixa_member *ixa_object_add_key_value(ixa_object *o, uint8_t key, ixa_variant *value,
                                     int32_t mode, bool reuse);
void ixa_object_copy_member(ixa_member *target, ixa_member *source, int32_t mode);
void ixa_object_set_proto(ixa_object *o, ixa_object *proto);

// Typed stores (get-or-add the member, release what it held, store).
ixa_member *ixa_object_set_boolean(ixa_object *o, const ixa_name_key *name, bool value);
ixa_member *ixa_object_set_integer(ixa_object *o, const ixa_name_key *name, int32_t value);
ixa_member *ixa_object_set_float(ixa_object *o, const ixa_name_key *name, float value);
ixa_member *ixa_object_set_string_copy(ixa_object *o, const ixa_name_key *name, const char *text);
ixa_member *ixa_object_set_string_take(ixa_object *o, const ixa_name_key *name, char *text);
ixa_member *ixa_object_set_const_string(ixa_object *o, const ixa_name_key *name,
                                        const ixa_name_key *value);
ixa_member *ixa_object_set_weak_object(ixa_object *o, const ixa_name_key *name, ixa_object *value);
ixa_member *ixa_object_set_object(ixa_object *o, const ixa_name_key *name, ixa_object *value);
ixa_member *ixa_object_key_set_integer(ixa_object *o, uint8_t key, int32_t value);
ixa_member *ixa_object_key_set_object(ixa_object *o, uint8_t key, ixa_object *value);
ixa_member *ixa_object_slot_set_point(ixa_object *o, int32_t index);

// Typed reads.
int32_t ixa_object_get_integer(ixa_object *o, const ixa_name_key *name, int32_t *status);
int32_t ixa_object_key_get_integer(ixa_object *o, uint8_t key, int32_t *status);
int32_t ixa_object_get_string(ixa_object *o, const ixa_name_key *name, char *buffer, int32_t size);
const char *ixa_object_key_get_text(ixa_object *o, uint8_t key);
// The object a member refers to when it is of the type (-1: any), else null.
ixa_object *ixa_object_get_object(ixa_object *o, const ixa_name_key *name, int32_t type);
ixa_object *ixa_object_key_get_object(ixa_object *o, uint8_t key, int32_t type);
ixa_object *ixa_object_key_get_owned_object(ixa_object *o, uint8_t key);
// Copies a member's value (mode 2) or fills `fallback` when it is missing.
bool ixa_object_read_value(ixa_object *o, const ixa_name_key *name, ixa_variant *result,
                           const ixa_variant *fallback);

// Class chain: a hook the class table installs, giving the super class of
// a class index (0 for none).
typedef int32_t (*ixa_super_class_fn)(int32_t class_index);
void ixa_object_set_super_class_fn(ixa_super_class_fn fn);
int32_t ixa_object_get_member(ixa_object *o, ixa_object *self, const ixa_name_key *name,
                              ixa_variant *result);
// Whether the value (an owning reference) leads back to the target.
bool ixa_object_refers_to(const ixa_variant *value, const ixa_object *target);
// The reach test behind it: members, listener receivers, list elements and
// display children, at most 10 levels deep and 10,000 objects.
typedef struct ixa_reach_state {
  const ixa_object *target;
  int32_t depth;
  int32_t visits;
} ixa_reach_state;
bool ixa_object_reaches(ixa_reach_state *state, const ixa_variant *value);
// Stores a value under a name with cycle breaking; null when nothing stored.
ixa_member *ixa_object_store_member(ixa_object *o, const ixa_name_key *name, ixa_variant *value,
                                    int32_t mode, bool reuse, uint8_t extra_flags,
                                    uint32_t request_flags);
int32_t ixa_object_map_name(const ixa_name_key *name, ixa_variant *result, const uint16_t *ids,
                            const uint16_t *string_ids, int32_t count);

// A property request of the newer dialect: the name, access flags, the
// value to store and the result slot.
enum {
  IXA_REQUEST_SKIP_ABC_STORED = 0x1,
  IXA_REQUEST_SKIP_ACCESSORS = 0x2,
  IXA_REQUEST_KEEP_ACCESSORS = 0x4,
  IXA_REQUEST_DENY_ALL = 0x8,
  IXA_REQUEST_NO_NEW = 0x20,
  IXA_REQUEST_SKIP_HIDDEN = 0x40,
  IXA_HOOK_TYPES = 125 - 31 + 1
};

typedef struct ixa_property_request {
  ixa_name_key name;
  uint32_t flags;
  ixa_variant *value;
  ixa_variant *result;
} ixa_property_request;

// Get and set hooks of the built-in classes of types 31 to 125, installed
// by the class library; a missing hook answers -4.
typedef int32_t (*ixa_class_hook)(ixa_object *o, ixa_property_request *r);
void ixa_object_set_class_hooks(int32_t type, ixa_class_hook get, ixa_class_hook set);
int32_t ixa_object_read_member(ixa_object *o, ixa_property_request *r);
int32_t ixa_object_abc_getproperty(ixa_object *o, ixa_property_request *r);
int32_t ixa_object_abc_setproperty(ixa_object *o, ixa_property_request *r);

#endif
