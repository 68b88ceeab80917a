// Instances of script classes: the class an object belongs to, its
// instance traits (slots with their defaults, bound methods, accessor
// pairs) and the default value of a trait.
#include <string.h>

#include "ixa-abc-names.h"
#include "ixa-abc-script.h"
#include "ixa-abc-traits.h"
#include "ixa-abc-vm.h"
#include "ixa-class-table.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"

// Gives an object the members its script class declares: slots become values, methods become
// closures bound to the object, and a getter and setter of one name share an accessor pair. It
// runs once for each script class in the chain, beginning with the object's own class and moving
// to the super classes as their constructors are reached. A value or accessor half that is already
// present is therefore kept, which is how a subclass overrides its super class. The link from
// object to class is stored in the object's proto field and marked by a flag.
static const char kModule[] = "ixa-abc-instance";

enum {
  kSealed = 0x01,
  kAccessorPair = 11,
  kValueString = 1,
  kValueInteger = 3,
  kValueDouble = 6,
  kValueNamespace = 8,
  kValueFalse = 10,
  kValueTrue = 11,
  kValueNull = 12,
  kClassNumber = 180,
  kClassInt = 303,
  kClassUint = 304
};

// The class pointer is not counted: class objects live as long as the
// movie's script registry.
void ixa_object_set_script_class(ixa_object *o, ixa_abc_class *c) {
  o->proto = (uint64_t)(uintptr_t)c;
  // The flags tell how proto is to be read, so setting one meaning has to clear the other two.
  o->object_flags = (uint16_t)((o->object_flags | IXA_OBJ_SCRIPT_CLASS) & ~(IXA_OBJ_PROTO_OBJECT | IXA_OBJ_PROTO_CLASS));
}

ixa_abc_class *ixa_object_script_class(const ixa_object *o) {
  return (o->object_flags & IXA_OBJ_SCRIPT_CLASS) ? (ixa_abc_class *)(uintptr_t)o->proto : nullptr;
}

void ixa_abc_init_instance(ixa_object *o, const ixa_abc_block *block, const uint8_t *info) {
  const uint8_t *traits = nullptr;
  int32_t count = ixa_abc_instance_traits(block, info, &traits);
  if (count > 0) ixa_abc_init_instance_traits(o, block, count, traits);
  // A sealed class loses the dynamic flag and any other class gains it, whatever the object had
  // before.
  if (info[1] & kSealed) o->object_flags = (uint16_t)(o->object_flags & ~IXA_OBJ_DYNAMIC);
  else o->object_flags |= IXA_OBJ_DYNAMIC;
}

static void default_by_type(ixa_variant *result, const ixa_abc_block *block, int32_t type) {
  // Type 0 names no type, and the slot stays undefined.
  if (type == 0) return;
  // The top four bits of a multiname entry hold its kind. A type name, such as a vector with its
  // element type, starts as null.
  if (ixa_abc_multiname(block, type) >> 28 == IXA_MULTINAME_TYPE_NAME) {
    ixa_variant_set_null(result);
    return;
  }
  if (int32_t n = ixa_abc_multiname_builtin_class(block, type)) {
    // The three numeric classes start as integer 0, Number included, and other built-in classes
    // start as null.
    if (n == kClassNumber || n == kClassInt || n == kClassUint) ixa_variant_set_integer(result, 0);
    else ixa_variant_set_null(result);
    return;
  }
  ixa_name_ref name;
  ixa_abc_multiname_name(block, type, &name);
  // "Class" is recognised by its text. The id is checked against the first built-in name before
  // the name table is asked.
  bool class_name = name.id >= IXA_NAME_FIRST && ixa_builtin_name_get(name.id) &&
                    strcmp(ixa_builtin_name_get(name.id), "Class") == 0;
  if (class_name || ixa_abc_find_trait_by_multiname(block, type, nullptr, false, nullptr)) {
    ixa_variant_set_null(result);
    return;
  }
  // An unknown type is logged and the slot stays undefined; the remaining traits are still set up.
  ixa_log_error(kModule, "unknown vname(%s) to initailize.",
                ixa_abc_get_string_text(block, ixa_abc_multiname_name_index(block, type)));
}

void ixa_abc_trait_default_value(ixa_variant *result, const ixa_abc_block *block, int32_t type, int32_t kind,
                                 int32_t index) {
  variant_object_free(result);
  // Index 0 means that no value was declared, so the type decides. Otherwise kind selects the
  // constant pool and index the entry: kind 3 with index 7 reads integer 7 of the pool. For true,
  // false and null the index only has to be nonzero.
  if (index == 0) {
    default_by_type(result, block, type);
    return;
  }
  ixa_name_ref text;
  switch (kind) {
    case kValueString:
      ixa_abc_get_string(block, index, &text);
      // A pool string has either text of its own or the id of a built-in name, and each needs its
      // own setter.
      if (text.text) ixa_variant_set_text(result, text.text);
      else ixa_variant_set_const_string(result, text.id);
      return;
    case kValueInteger: ixa_variant_set_integer(result, ixa_abc_pool_integer(block, index)); return;
    case kValueDouble: ixa_variant_set_double(result, ixa_abc_pool_double(block, index)); return;
    case kValueFalse: ixa_variant_set_boolean(result, 0); return;
    case kValueTrue: ixa_variant_set_boolean(result, 1); return;
    case kValueNull: ixa_variant_set_null(result); return;
    case kValueNamespace:
      // Namespace objects come with their class; until then the uri text.
      ixa_variant_set_text(result, ixa_abc_get_string_text(block, index));
      return;
    default: return;
  }
}

// Fills in whichever half of the name is absent: the text comes from the built-in table when there
// is only an id, and the id becomes 1 when there is none. The canonical form is then used for both
// finding and adding members.
static ixa_name_key key_of(const ixa_abc_block *block, const ixa_abc_trait *t) {
  ixa_name_ref name;
  ixa_abc_multiname_name(block, t->name, &name);
  ixa_name_key key = {name.text ? name.text : ixa_builtin_name_get(name.id), name.id ? name.id : (uint16_t)1, 0};
  return ixa_name_key_canonical(&key);
}

static void add_value(ixa_object *o, const ixa_name_key *key, ixa_variant *value) {
  // If a subclass and its super class both declare a method run, the subclass's closure is already
  // here and stays. The value then remains with the caller, which frees it.
  if (ixa_object_find_member(o, key)) return;
  if (ixa_member *m = ixa_object_add_member(o, key, false)) ixa_variant_move(&m->value, value);
}

// Takes over the closure: it ends up in the pair or is released, also when memory runs out.
static void add_accessor(ixa_object *o, const ixa_name_key *key, ixa_closure *closure, bool getter) {
  ixa_member *m = ixa_object_find_member(o, key);
  if (!m || m->value.tag != IXA_TAG_OBJECT || m->value.sub != kAccessorPair) {
    ixa_accessor_pair *pair = ixa_accessor_pair_new();
    if (!pair) return ixa_closure_release(closure);
    // Both halves must start as null, because a half that is not null counts as already defined.
    memset(pair, 0, sizeof *pair);
    m = ixa_object_add_member(o, key, true);
    if (!m) {
      ixa_free16(pair);
      return ixa_closure_release(closure);
    }
    variant_object_free(&m->value);
    m->value.tag = IXA_TAG_OBJECT;
    m->value.sub = kAccessorPair;
    m->value.v.p = pair;
  }
  auto *pair = (ixa_accessor_pair *)m->value.v.p;
  void **slot = getter ? &pair->getter : &pair->setter;
  // With a getter from the subclass and both accessors in the super class, the pair ends with the
  // subclass's getter and the super class's setter.
  if (*slot) return ixa_closure_release(closure);
  *slot = closure;
}

void ixa_abc_init_instance_traits(ixa_object *o, const ixa_abc_block *block, int32_t count, const uint8_t *traits) {
  for (int32_t i = 0; i < count; i++) {
    ixa_abc_trait t;
    ixa_abc_trait_read(traits + i * IXA_TRAIT_SIZE, &t);
    ixa_name_key key = key_of(block, &t);
    ixa_variant value = {};
    switch (t.kind) {
      case IXA_TRAIT_SLOT:
      case IXA_TRAIT_CONST:
        // The value record is optional. Its byte 1 is the kind of constant and the 16-bit value at
        // offset 2 is the pool index; without a record, index 0 asks for the default of the type.
        if (t.value) ixa_abc_trait_default_value(&value, block, t.type, t.value[1], (int32_t)ixa_abc_u16(t.value + 2));
        else ixa_abc_trait_default_value(&value, block, t.type, 0, 0);
        add_value(o, &key, &value);
        break;
      case IXA_TRAIT_METHOD:
        // Binding the closure to this object means that each instance has closures of its own, and
        // a method taken from the object keeps its receiver.
        ixa_abc_closure_to_variant(&value, ixa_abc_closure_new(t.method, block, o, nullptr));
        add_value(o, &key, &value);
        break;
      case IXA_TRAIT_GETTER:
      case IXA_TRAIT_SETTER:
        add_accessor(o, &key, ixa_abc_closure_new(t.method, block, o, nullptr), t.kind == IXA_TRAIT_GETTER);
        break;
      default:
        ixa_abandon(kModule, "unknown trait kind(0x%02x) to init instance", t.kind);
    }
    // Frees a value that add_value did not take because the member existed or could not be added.
    variant_object_free(&value);
  }
}
