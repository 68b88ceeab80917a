// Class objects of script classes: creation by newclass, the super class
// (a class object or a built-in base), static traits and the static
// initialiser, and the questions other parts ask of a class.
#include <stdio.h>
#include <string.h>

#include "ixa-abc-method.h"
#include "ixa-abc-names.h"
#include "ixa-abc-script.h"
#include "ixa-abc-symbols.h"
#include "ixa-abc-traits.h"
#include "ixa-abc-vm.h"
#include "ixa-data.h"
#include "ixa-global.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"

// Creates the class objects of a script and answers questions about them by walking their super
// chain. ixa_abc_newclass finds the class trait and ixa_abc_class_create builds and registers the
// object, stores it in the result, resolves the super and finally runs the static initialiser. A
// class that is not an interface ends up with either a super class object or the id of a built-in
// base, and an interface has neither. The walks follow super until it is null, and most stop after
// 64 steps. Many functions here return 0 for success or yes and -4 for failure or no.
static const char kModule[] = "ixa-abc-class";

enum {
  kClassCount = 0x0E,
  kSealed = 0x01,
  kInterface = 0x04,
  kWideCount = 0x01,
  kNoStaticInit = 0x02,
  kAccessorPair = 11,
  kLastObjectType = 137
};

ixa_abc_class *ixa_abc_class_of_value(const ixa_variant *v) {
  bool object = v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
  return object && v->sub == IXA_TYPE_CLASS ? (ixa_abc_class *)v->v.p : nullptr;
}

void ixa_abc_class_to_variant(ixa_variant *v, ixa_abc_class *c) { ixa_variant_set_pointer(v, c, IXA_TYPE_CLASS); }

static const uint8_t *instance_info(const ixa_abc_class *c) { return ixa_abc_instance_info(c->block, c->class_index); }

bool ixa_abc_class_is_interface(const ixa_abc_class *c) {
  const uint8_t *info = instance_info(c);
  return info && (info[1] & kInterface);
}

// The qualified name wins over the plain one, and an id is looked up when there is no text. The
// result is never null, so it can go straight into a format string.
const char *ixa_abc_class_name(const ixa_abc_class *c) {
  if (c->qualified) return c->qualified;
  const char *text = c->name.text ? c->name.text : ixa_builtin_name_get(c->name.id);
  return text ? text : "???";
}

const char *ixa_abc_class_to_string(const ixa_abc_class *c, char *buffer, int32_t size) {
  snprintf(buffer, (size_t)size, "[class %s]", ixa_abc_class_name(c));
  return buffer;
}

static bool remember(ixa_abc_class *c) {
  ixa_abc_script_registry *registry = ixa_abc_registry(true);
  if (!registry) return false;
  // The array grows by a fixed step. Its pointer and capacity change once the new memory is there,
  // so a failed growth leaves the registry's fields as they were.
  if (registry->class_count == registry->class_capacity) {
    int32_t wanted = registry->class_capacity + IXA_SCRIPT_REGISTRY_STEP;
    void *grown = ixa_realloc(registry->classes, (int32_t)(wanted * sizeof(void *)));
    if (!grown) return false;
    registry->classes = (ixa_abc_class **)grown;
    registry->class_capacity = wanted;
  }
  registry->classes[registry->class_count++] = c;
  return true;
}

static char *copy_text(const char *text) {
  size_t n = strlen(text) + 1;
  auto *copy = (char *)ixa_alloc((int32_t)n);
  if (copy) memcpy(copy, text, n);
  return copy;
}

static ixa_abc_class *class_new(ixa_abc_script *script, const ixa_abc_trait_record *trait, const ixa_abc_trait *t) {
  auto *c = (ixa_abc_class *)ixa_alloc(sizeof(ixa_abc_class));
  if (!c) return nullptr;
  // Clearing the object matters beyond tidiness: super, builtin_super, linked and link_resolved
  // are all tested later as unset.
  memset(c, 0, sizeof *c);
  c->header.type = IXA_TYPE_CLASS;
  c->header.object_flags = IXA_OBJ_DYNAMIC;
  c->script = script;
  c->block = script->block;
  c->data = script->data;
  c->multiname = trait->multiname;
  c->name = trait->name;
  // The class owns this copy. If copying fails the class is still created, and its name then comes
  // from c->name.
  c->qualified = trait->qualified ? copy_text(trait->qualified) : nullptr;
  c->slot_id = t->slot;
  c->class_index = t->class_index;
  // Registering is the last step that can fail, so freeing here leaves no pointer to the class in
  // the registry.
  if (!remember(c)) {
    ixa_free(c->qualified);
    ixa_free(c);
    return nullptr;
  }
  return c;
}

int32_t ixa_abc_class_create(ixa_abc_script *script, ixa_abc_trait_record *trait, ixa_variant *result) {
  // A trait that names a built-in class gets no class object: the result is a null pointer whose
  // type is the built-in's id, and the trait's own class info is not used.
  if (int32_t builtin = ixa_abc_multiname_builtin_class(script->block, trait->multiname)) {
    ixa_variant_set_pointer(result, nullptr, builtin);
    return 0;
  }
  ixa_abc_trait t;
  ixa_abc_trait_read(trait->trait, &t);
  int32_t count = (int32_t)ixa_abc_u16(script->block->info + kClassCount);
  if (t.class_index >= count)
    ixa_abandon(kModule, "ixa_abc_script_init_core class no error(%d/%d)", t.class_index, count);
  ixa_abc_class *c = class_new(script, trait, &t);
  if (!c) return -4;
  // The result is set before the super and the initialiser are dealt with, so anything that reads
  // this variant while the initialiser runs already finds the class. The super comes before the
  // initialiser so that the code runs on a class with its links in place.
  ixa_abc_class_to_variant(result, c);
  ixa_abc_class_resolve_super(c);
  ixa_abc_class_init(c);
  return 0;
}

int32_t ixa_abc_newclass(const ixa_variant *owner, int32_t class_index, ixa_variant *result) {
  bool script = (owner->tag == IXA_TAG_POINTER || owner->tag == IXA_TAG_OBJECT) && owner->sub == IXA_TYPE_SCRIPT;
  if (!script) ixa_abandon(kModule, "newclass owner is not script(%s).", ixa_variant_get_debug_string(owner));
  auto *s = (ixa_abc_script *)owner->v.p;
  for (int32_t i = 0; i < s->trait_count; i++) {
    ixa_abc_trait t;
    ixa_abc_trait_read(s->traits[i].trait, &t);
    // The kind must be tested along with the index: ixa_abc_trait_read leaves class_index at 0 for
    // other kinds, so a method trait would otherwise match class 0.
    if (t.kind == IXA_TRAIT_CLASS && t.class_index == class_index) return ixa_abc_class_create(s, &s->traits[i], result);
  }
  ixa_log_error(kModule, "newclass index %d not found.", class_index);
  variant_object_free(result);
  return -4;
}

void ixa_abc_class_resolve_super(ixa_abc_class *c) {
  const uint8_t *info = instance_info(c);
  // Interfaces return with both super and builtin_super unset, which is how
  // ixa_abc_class_get_super comes to answer -4 for them.
  if (!info || (info[1] & kInterface)) return;
  int32_t super_name = (int32_t)ixa_abc_u16(info + 6);
  // Built-in classes are tried first, so a script class is looked up just when the name belongs to
  // no built-in. A name found in neither place gives the script up.
  c->builtin_super = ixa_abc_multiname_builtin_class(c->block, super_name);
  if (c->builtin_super) return;
  c->super = ixa_abc_find_class_by_multiname(c->block, super_name);
  // A class named as its own super would make every walk endless.
  if (c->super == c) c->super = nullptr;
  if (!c->super)
    ixa_abandon(kModule, "abc class(%d) can not get super(%s).", c->class_index,
                ixa_abc_get_string_text(c->block, ixa_abc_multiname_name_index(c->block, super_name)));
}

static bool static_init_needed(ixa_abc_class *c, uint8_t *class_info) {
  if (class_info[0] & kNoStaticInit) return false;
  const uint8_t *body = ixa_abc_method_body(c->block, (int32_t)ixa_abc_u16(class_info + 2));
  if (body && (body[0] & IXA_ABC_BODY_ONLY_RETURNS)) {
    // The answer is kept in the block's own class info, so later calls return at the flag test
    // without finding the body again. That write is why the caller casts const away.
    class_info[0] |= kNoStaticInit;
    return false;
  }
  return true;
}

void ixa_abc_class_init(ixa_abc_class *c) {
  if (ixa_abc_class_is_interface(c)) return;
  auto *class_info = const_cast<uint8_t *>(ixa_abc_class_info(c->block, c->class_index));
  if (!class_info) return;
  const uint8_t *traits = nullptr;
  int32_t count = ixa_abc_class_traits(c->block, class_info, &traits);
  // Static traits are set up before the initialiser runs, so its code works on slots that already
  // exist.
  if (count > 0) ixa_abc_init_instance_traits(&c->header, c->block, count, traits);
  if (!static_init_needed(c, class_info)) return;
  ixa_variant receiver = {};
  ixa_abc_class_to_variant(&receiver, c);
  // The closure is bound to the class object itself, which is also the receiver, and is released
  // once the call returns.
  ixa_closure *closure = ixa_abc_closure_new((int32_t)ixa_abc_u16(class_info + 2), c->block, &c->header, nullptr);
  if (!closure) return;
  ixa_abc_method_call(&receiver, closure, c, -1, IXA_CALL_KIND_STATIC_INIT, &c->name);
  ixa_closure_release(closure);
}

int32_t ixa_abc_class_get_super(const ixa_abc_class *c, ixa_variant *out) {
  if (c->super) {
    ixa_abc_class_to_variant(out, c->super);
    return 0;
  }
  if (!c->builtin_super) return -4;
  // A built-in super has no class object, so it is given as a null pointer carrying the class id
  // as its type, in the same form ixa_abc_class_create uses.
  ixa_variant_set_pointer(out, nullptr, c->builtin_super);
  return 0;
}

int32_t ixa_abc_class_builtin_base(const ixa_abc_class *c) {
  // The last class of the chain holds the answer: if C extends B and B extends a built-in, C's
  // walk stops at B and returns B's builtin_super. The step limit ends chains that loop through
  // several classes, which the self-super test in ixa_abc_class_resolve_super doesn't catch, and
  // these give 0.
  for (int32_t depth = 0; c && depth < 64; depth++, c = c->super)
    if (!c->super) return c->builtin_super;
  return 0;
}

int32_t ixa_abc_class_declares_method(const ixa_abc_class *c, const ixa_abc_block *block, int32_t method) {
  // Method indices count within one block, so the same number in another block is a different
  // method.
  if (c->block != block) return -4;
  const uint8_t *info = instance_info(c);
  if (!info) return -4;
  // The constructor is named in the instance header and not by a trait, so it is compared
  // separately.
  if ((int32_t)ixa_abc_u16(info + 10) == method) return 0;
  const uint8_t *traits = nullptr;
  int32_t count = ixa_abc_instance_traits(block, info, &traits);
  for (int32_t i = 0; i < count; i++) {
    const uint8_t *trait = traits + i * IXA_TRAIT_SIZE;
    ixa_abc_trait t;
    ixa_abc_trait_read(trait, &t);
    uint32_t word = ixa_abc_u16(trait);
    // The entire first word is compared here, not just its kind bits: 0 to 3, 0x100 and 0x106 are
    // accepted, and other words are logged and passed over.
    bool known = word <= IXA_TRAIT_SETTER || word == IXA_TRAIT_HAS_VALUE || word == (IXA_TRAIT_HAS_VALUE | IXA_TRAIT_CONST);
    if (!known) {
      ixa_log_error(kModule, "unknown trait type(%#x) to check instance method.", word);
      continue;
    }
    bool callable = t.kind == IXA_TRAIT_METHOD || t.kind == IXA_TRAIT_GETTER || t.kind == IXA_TRAIT_SETTER;
    if (callable && t.method == method) return 0;
  }
  return -4;
}

ixa_abc_class *ixa_abc_get_class_from_method_id(ixa_object *instance, const ixa_abc_block *block, int32_t method) {
  ixa_abc_class *c = instance ? ixa_object_script_class(instance) : nullptr;
  if (!c) {
    char a[64];
    ixa_log_error(kModule, "%s(%s, %s) object has not custom class.", "ixa_abc_get_class_from_method_id",
                  instance ? ixa_object_debug_string(instance, 0, -1, a, sizeof a) : "null", "method");
    return nullptr;
  }
  // The walk starts at the instance's own class and stops at the first one declaring the method.
  // That may be a super of the instance's class, which is the point of asking by method.
  for (int32_t depth = 0; c && depth < 64; depth++, c = c->super)
    if (ixa_abc_class_declares_method(c, block, method) == 0) return c;
  return nullptr;
}

// The interfaces a class lists: count and first multiname.
static int32_t interfaces_of(const ixa_abc_class *c, const uint8_t **first) {
  // Without an info nothing is written to first, so callers set their pointer beforehand.
  const uint8_t *info = instance_info(c);
  if (!info) return 0;
  *first = info + 12 + ((info[0] & kWideCount) ? 2 : 0);
  return info[2];
}

int32_t ixa_abc_class_implements(const ixa_abc_class *c, const ixa_abc_class *interface_class) {
  // Interfaces a super class lists count as well, hence the walk upwards.
  for (int32_t depth = 0; c && depth < 64; depth++, c = c->super) {
    const uint8_t *names = nullptr;
    int32_t n = interfaces_of(c, &names);
    for (int32_t i = 0; i < n; i++) {
      // Names are resolved in the block of the class that lists them. Those that lead to no script
      // class are skipped.
      ixa_abc_class *listed = ixa_abc_find_class_by_multiname(c->block, (int32_t)ixa_abc_u16(names + 2 * i));
      if (!listed) continue;
      // An interface can list further interfaces, so the search goes into each one: if C lists I2
      // and I2 lists I1, asking C for I1 succeeds through I2. The comparison with c keeps an
      // interface that lists itself from recursing without end.
      if (listed == interface_class || (listed != c && ixa_abc_class_implements(listed, interface_class) == 0))
        return 0;
    }
  }
  return -4;
}

const ixa_tag *ixa_abc_class_linked_character(ixa_abc_class *c) {
  if (!c->link_resolved) {
    // The flag is set before searching, so a class without a linked character isn't looked up
    // again on the next call.
    c->link_resolved = true;
    int32_t id = ixa_symbol_class_find_id(c->data, ixa_abc_class_name(c));
    // The qualified name has been tried by now; the plain name is the fallback for symbol tables
    // that leave the package out.
    if (id < 0 && c->name.text) id = ixa_symbol_class_find_id(c->data, c->name.text);
    if (id >= 0 && c->data) c->linked = ixa_data_find_character(&c->data->index, (uint32_t)id);
  }
  // A character inherited from a super class is returned but not stored in c; each class keeps
  // just its own link.
  if (c->linked || !c->super) return c->linked;
  return c->super == c ? nullptr : ixa_abc_class_linked_character(c->super);
}

static void set_pair(ixa_variant *result, ixa_closure *closure, bool getter) {
  auto *pair = (ixa_accessor_pair *)ixa_accessor_pair_new();
  // The closure belongs to this function until a pair takes it over, so it is released when no
  // pair can be made, and the result then keeps its old value.
  if (!pair) return ixa_closure_release(closure);
  pair->getter = getter ? closure : nullptr;
  pair->setter = getter ? nullptr : closure;
  variant_object_free(result);
  result->tag = IXA_TAG_OBJECT;
  result->sub = kAccessorPair;
  result->v.p = pair;
}

int32_t ixa_abc_class_find_trait_member(const ixa_variant *receiver, const ixa_abc_class *c,
                                        const ixa_name_ref *name, ixa_variant *result) {
  const uint8_t *info = instance_info(c);
  const uint8_t *traits = nullptr;
  int32_t count = info ? ixa_abc_instance_traits(c->block, info, &traits) : 0;
  bool object = receiver->tag == IXA_TAG_POINTER || receiver->tag == IXA_TAG_OBJECT;
  // The closure is bound to the receiver, not to the class the trait comes from, so a method found
  // in a super class still runs on the original object. A receiver that is not an object gives a
  // null owner.
  auto *owner = object ? (ixa_object *)receiver->v.p : nullptr;
  for (int32_t i = 0; i < count; i++) {
    ixa_abc_trait t;
    ixa_abc_trait_read(traits + i * IXA_TRAIT_SIZE, &t);
    ixa_name_ref trait_name;
    // The first trait with a matching name decides the outcome, even when its kind can't be used
    // and the answer is -4.
    if (!ixa_abc_multiname_name(c->block, t.name, &trait_name) || !ixa_abc_name_equal(&trait_name, name)) continue;
    switch (t.kind) {
      case IXA_TRAIT_METHOD:
        ixa_abc_closure_to_variant(result, ixa_abc_closure_new(t.method, c->block, owner, nullptr));
        return 0;
      case IXA_TRAIT_GETTER:
      case IXA_TRAIT_SETTER:
        set_pair(result, ixa_abc_closure_new(t.method, c->block, owner, nullptr), t.kind == IXA_TRAIT_GETTER);
        return 0;
      default:
        ixa_log_error(kModule, "unknown trait type(%s:%#x) to get super.", ixa_abc_class_name(c), t.kind);
        return -4;
    }
  }
  return -4;
}

int32_t ixa_abc_class_find_super_member(const ixa_variant *receiver, const ixa_abc_class *c,
                                        const ixa_name_ref *name, ixa_variant *result) {
  if (ixa_abc_class_is_interface(c)) return -4;
  // The class is advanced before its first use, so c's own traits are passed over and the search
  // begins at its direct super.
  for (int32_t depth = 0; (c = c->super) != nullptr && depth < 64; depth++)
    if (ixa_abc_class_find_trait_member(receiver, c, name, result) == 0) return 0;
  return -4;
}

static bool read_own_static(ixa_abc_class *c, const ixa_name_ref *name, ixa_variant *result) {
  ixa_name_key given = {name->text, name->id, 0};
  ixa_name_key key = ixa_name_key_canonical(&given);
  return ixa_object_read_value(&c->header, &key, result, nullptr);
}

int32_t ixa_abc_class_get_static(ixa_abc_class *c, const ixa_name_ref *name, ixa_variant *result) {
  // A name may come as text or as a built-in id; looking the id up lets the test below catch both
  // forms.
  const char *text = name->text ? name->text : ixa_builtin_name_get(name->id);
  if (text && strcmp(text, "prototype") == 0) {
    ixa_log_error(kModule, "prototype is unsupported at AS3.");
    return -4;
  }
  // The class's own statics hide those of its supers. The built-in base is asked last, after the
  // whole chain.
  for (ixa_abc_class *k = c; k; k = k->super == k ? nullptr : k->super)
    if (read_own_static(k, name, result)) return 0;
  int32_t base = ixa_abc_class_builtin_base(c);
  // The native lookup goes by name id, so a name that has no built-in id can't be found there.
  if (!base || name->id < IXA_NAME_FIRST) return -4;
  ixa_native_call call = {};
  call.name_id = name->id;
  call.result = result;
  return ixa_abc_method_getproperty_builtin_class(&call, base);
}

bool ixa_abc_value_is_instance(const ixa_variant *value, const ixa_abc_class *c) {
  // Object works and display objects start with the object header.
  bool object = (value->tag == IXA_TAG_POINTER || value->tag == IXA_TAG_OBJECT) && value->v.p &&
                value->sub >= IXA_TYPE_OBJECT && value->sub <= kLastObjectType;
  // The cast holds just for types that begin with the object header, so the type range and the
  // null test must come first.
  ixa_abc_class *k = object ? ixa_object_script_class((ixa_object *)value->v.p) : nullptr;
  for (int32_t depth = 0; k && depth < 64; depth++, k = k->super)
    if (k == c || ixa_abc_class_implements(k, c) == 0) return true;
  return false;
}

int32_t ixa_abc_cast_to_class(const ixa_variant *value, const ixa_abc_class *c, ixa_variant *result) {
  // Undefined and null pointers become null without a log entry; a real value of the wrong class
  // also gives null but is logged. The status is 0 in every case, so callers have to look at the
  // result.
  bool null = value->tag == IXA_TAG_UNDEFINED ||
              ((value->tag == IXA_TAG_POINTER || value->tag == IXA_TAG_OBJECT) && !value->v.p);
  if (!null && ixa_abc_value_is_instance(value, c)) {
    // The value is copied into a local before the result is written, so it has been read in full
    // even if both arguments are the same variant.
    ixa_variant copy = {};
    ixa_variant_copy(&copy, const_cast<ixa_variant *>(value), IXA_COPY_SHARE);
    ixa_variant_move(result, &copy);
    return 0;
  }
  if (!null)
    ixa_log_error(kModule, "[%s] can not cast to [%s].", ixa_variant_get_debug_string(value), ixa_abc_class_name(c));
  ixa_variant_set_null(result);
  return 0;
}
