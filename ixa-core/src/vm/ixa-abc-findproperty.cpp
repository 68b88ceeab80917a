// Name lookup through the scopes: findproperty and findpropstrict (the
// object that has the name, else the global object), getlex (the value
// itself), and the deleteproperty and in opcodes.
#include <stddef.h>
#include <string.h>

#include "ixa-abc-member.h"
#include "ixa-abc-names.h"
#include "ixa-array.h"
#include "ixa-abc-ops.h"
#include "ixa-class-table.h"
#include "ixa-member-access.h"
#include "ixa-str32.h"

// Lookup kinds of findproperty and getlex: 0 by scope, 1 and 2 built-in
// classes by name alone (1 then script definitions), 3 script definitions.
enum { kByScope = 0, kClassesThenScripts = 1, kClassesOnly = 2, kScriptsOnly = 3 };

// A set bit in scope_mask hides the scope entry of that index: a mask of 5 hides entries 0 and 2.
// Entries from 32 on have no bit and are always searched, and testing that first also avoids a
// shift by the full width of the mask.
static bool searched(const ixa_abc_frame *f, int32_t i) { return i >= 32 || !(f->scope_mask & 1u << i); }

// The newest scope entry that has the member, else the receiver when it
// has it; null when none.
static ixa_variant *scope_holding(ixa_abc_frame *f, ixa_native_call *call) {
  for (int32_t i = f->scopes.count - 1; i >= 0; i--) {
    ixa_variant *entry = &f->scopes.items[i];
    if (searched(f, i) && ixa_abc_value_has_member(entry, call)) return entry;
  }
  if (f->receiver && ixa_abc_value_has_member(f->receiver, call)) return f->receiver;
  return nullptr;
}

static int32_t builtin_class(const ixa_native_call *call) { return ixa_abc_builtin_class_of_name(call); }

static void set_class_base(ixa_variant *v, int32_t number) {
  variant_object_free(v);
  v->tag = IXA_TAG_CLASS_BASE;
  v->v.i = number;
}

// The object findproperty answers into `result`.
static int32_t find_holder(ixa_abc_frame *f, int32_t multiname, int32_t kind, ixa_native_call *call) {
  if (kind == kByScope) {
    if (ixa_variant *holder = scope_holding(f, call)) {
      ixa_abc_copy(call->result, holder);
      return 0;
    }
  }
  // This name is settled before the class and script lookups, whatever the kind.
  if (ixa_native_call_named(call, "undefined")) {
    ixa_abc_set_global_object(call->result);
    return 0;
  }
  if (kind != kScriptsOnly) {
    if (int32_t number = builtin_class(call)) {
      set_class_base(call->result, number);
      return 0;
    }
  }
  if (kind != kClassesOnly && ixa_abc_find_defining_script(f->block, call, multiname) == 0) return 0;
  // A name found nowhere still gets the global object, so the status is 0 on every path.
  ixa_abc_set_global_object(call->result);
  return 0;
}

int32_t ixa_abc_findproperty(ixa_abc_frame *f, int32_t multiname, int32_t kind, bool) {
  ixa_abc_name name;
  ixa_abc_name_resolve(f, multiname, 0, &name);
  // Checks that the deepest name part is really on the stack: two parts need entry 1. A name
  // without run-time parts needs nothing there.
  if (name.parts && !ixa_abc_top(f, name.parts - 1)) return ixa_abc_name_release(&name), 0;
  ixa_variant result = {};
  ixa_native_call call;
  ixa_abc_name_call(&name, f, &result, &call);
  int32_t status = find_holder(f, multiname, kind, &call);
  ixa_abc_pop(f, name.parts);
  if (ixa_variant *slot = ixa_abc_push(f)) ixa_variant_move(slot, &result);
  // When no slot could be pushed the result was not moved, and this releases it.
  variant_object_free(&result);
  ixa_abc_name_release(&name);
  return status;
}

static bool named_constant(ixa_native_call *call) {
  if (ixa_native_call_named(call, "NaN")) return ixa_variant_set_nan(call->result), true;
  if (ixa_native_call_named(call, "Infinity")) return ixa_variant_set_infinity(call->result, 1), true;
  // For undefined the result is left as the empty variant, which already is that value.
  return ixa_native_call_named(call, "undefined");
}

static bool find_value(ixa_abc_frame *f, int32_t multiname, int32_t kind, ixa_native_call *call) {
  if (kind == kByScope) {
    ixa_variant *holder = scope_holding(f, call);
    // A holder whose read fails does not end the search; the constants, global functions, classes
    // and scripts below are still tried.
    if (holder && ixa_abc_getproperty_on(call, holder, multiname) == 0) return true;
    // The constants come after the scopes, so a scope member called NaN wins over the number.
    if (named_constant(call) || ixa_abc_global_function_value(call) == 0) return true;
  }
  if (kind != kScriptsOnly) {
    if (int32_t number = builtin_class(call)) {
      ixa_variant_set_class_value(call->result, number);
      return true;
    }
  }
  if (kind == kClassesOnly) return false;
  return ixa_abc_get_definition_by_multiname(f->block, multiname, call) == 0;
}

int32_t ixa_abc_getlex(ixa_abc_frame *f, int32_t multiname, int32_t kind) {
  ixa_abc_name name;
  ixa_abc_name_resolve(f, multiname, 0, &name);
  ixa_variant result = {};
  ixa_native_call call;
  ixa_abc_name_call(&name, f, &result, &call);
  // A failed lookup is no error for the script: an empty value is pushed, which keeps the stack
  // depth as expected, and only a pending warning is left.
  if (!find_value(f, multiname, kind, &call)) {
    variant_object_free(&result);
    ixa_abc_set_pending_warning("ABC getlex [%#x:%s] failed", name.ref.id, ixa_abc_name_text(&name));
  }
  if (ixa_variant *slot = ixa_abc_push(f)) ixa_variant_move(slot, &result);
  variant_object_free(&result);
  ixa_abc_name_release(&name);
  return 0;
}

// Finds a class without touching the operand stack, and writes the result only when it returns
// true. A built-in class wins over a script class of the same name.
bool ixa_abc_find_class_value(ixa_abc_frame *f, int32_t multiname, int32_t kind, ixa_variant *result) {
  ixa_name_ref name = {};
  ixa_abc_multiname_name(f->block, multiname, &name);
  ixa_native_call call = {};
  call.name = name.text;
  call.name_id = name.id;
  int32_t number = 0;
  // Lookup by scope judges the whole multiname, while the other kinds that allow built-in classes
  // go by the name alone.
  if (kind == kByScope) number = ixa_abc_multiname_builtin_class(f->block, multiname);
  else if (kind != kScriptsOnly) number = builtin_class(&call);
  if (number) {
    ixa_variant_set_class_value(result, number);
    return true;
  }
  // Script classes are searched for every kind but kClassesOnly.
  ixa_abc_class *c = kind == kClassesOnly ? nullptr : ixa_abc_find_class_by_multiname(f->block, multiname);
  if (c) ixa_abc_class_to_variant(result, c);
  return c != nullptr;
}

// The name as a value for the player's member deletion.
static void name_value(const ixa_abc_name *name, ixa_variant *v) {
  if (name->value) ixa_variant_copy(v, const_cast<ixa_variant *>(name->value), IXA_COPY_SHARE);
  else ixa_variant_set_name_ref(v, &name->ref);
}

int32_t ixa_abc_delete_property(ixa_abc_frame *f, int32_t multiname) {
  ixa_abc_name name;
  ixa_abc_name_resolve(f, multiname, 0, &name);
  // The object lies below the name parts. With one part it is entry 1; after the pop it is entry
  // 0, where the boolean replaces it.
  ixa_variant *object = ixa_abc_top(f, name.parts);
  if (!object) return ixa_abc_name_release(&name), 0;
  ixa_variant key = {};
  name_value(&name, &key);
  // A failed deletion shows only as false on the stack; the opcode itself still reports 0.
  bool deleted = ixa_action_delete_property(object, &key) == 0;
  variant_object_free(&key);
  ixa_abc_pop(f, name.parts);
  ixa_variant_set_boolean(ixa_value_stack_at(&f->operands, 0), deleted);
  ixa_abc_name_release(&name);
  return 0;
}

void ixa_abcop_findproperty(ixa_abc_frame *f) {
  bool strict = f->pc[-1] == 61;
  int32_t multiname = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_findproperty(f, multiname, kByScope, strict));
}

void ixa_abcop_findpropstrict2(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  // The byte after the multiname selects the lookup kind, and it must be read after the multiname,
  // in the order of the code stream.
  int32_t kind = ixa_abc_read_u8(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_findproperty(f, multiname, kind, true));
}

void ixa_abcop_getlex(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_getlex(f, multiname, kByScope));
}

void ixa_abcop_getlex2(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  int32_t kind = ixa_abc_read_u8(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_getlex(f, multiname, kind));
}

void ixa_abcop_deleteproperty(ixa_abc_frame *f) {
  int32_t multiname = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_delete_property(f, multiname));
}

// in: whether the object (top) has the member the value below it names.
static bool has_named(ixa_abc_frame *f, const ixa_variant *object, ixa_abc_name *name) {
  int32_t index;
  // An index is decided by the length alone: a list of length 3 has 0 to 2, while 3 and -1 give
  // false without a member lookup.
  if (ixa_abc_element_index(name, object, &index))
    return index >= 0 && index < ixa_array_length((const ixa_object *)object->v.p);
  // The record needs a result slot, although ixa_abc_value_has_member puts its own in place while
  // it looks.
  ixa_variant scratch = {};
  ixa_native_call call;
  ixa_abc_name_call(name, f, &scratch, &call);
  bool found = ixa_abc_value_has_member(object, &call);
  variant_object_free(&scratch);
  return found;
}

void ixa_abcop_in(ixa_abc_frame *f) {
  // Entry 1 is tested first, so nothing is done unless both operands are present.
  ixa_variant *object = ixa_abc_top(f, 1) ? ixa_abc_top(f, 0) : nullptr;
  if (!object) return;
  ixa_abc_name name;
  // Only the fields in front of buffer are cleared; the contents of buffer stay unset.
  memset(&name, 0, offsetof(ixa_abc_name, buffer));
  ixa_abc_name_of_value(ixa_value_stack_at(&f->operands, 1), &name);
  bool found = has_named(f, object, &name);
  // The name was made from the value that the boolean is about to overwrite, so it is released
  // before the stack changes.
  ixa_abc_name_release(&name);
  ixa_abc_pop(f, 1);
  ixa_variant_set_boolean(ixa_value_stack_at(&f->operands, 0), found);
}
