// Execution states as script objects: records of the "function" pool,
// their copies and the release of the parts they own.
#include <string.h>

#include "ixa-allocator.h"
#include "ixa-exec-state.h"
#include "ixa-heap.h"
#include "ixa-str32.h"
#include "ixa-system.h"

// Creates, copies and destroys execution-state records. Three small tests on the flags say which
// parts a record owns, and release and copy both rely on them, so a flag changed after a part is
// set also changes who frees that part. Copying starts from a byte copy and then replaces or
// shares each owned part, because two records would otherwise release the same one. Deletion
// releases the parts, then the member table, and the pool block last.
static_assert(sizeof(ixa_exec_state) <= 224, "execution states fit the 224-byte blocks of the function pool");

enum {
  kStateType = 45,
  kStateClass = 181,
  kClosureHolder = 0x1000,
  kNamePartOwned = 0x20000000
};

ixa_exec_state *ixa_function_object_new(void) {
  auto *state = (ixa_exec_state *)ixa_allocator_alloc(&ixa_allocators[IXA_POOL_FUNCTION]);
  if (!state) return nullptr;
  // Null parts and zero counts let a record that was never filled in go through release like any
  // other.
  memset(state, 0, sizeof *state);
  state->header.stamp = (uint32_t)ixa_get_current_layer();
  state->header.object_flags = IXA_OBJ_DYNAMIC;
  state->header.type = kStateType;
  state->header.class_index = kStateClass;
  return state;
}

void ixa_function_object_free(ixa_exec_state *state) {
  ixa_allocator_free(&ixa_allocators[IXA_POOL_FUNCTION], state);
}

// Closures made inside a state may point back at it without a share; the
// lists that hold them belong to the newer dialect's interpreter, so a
// state marked as holding such closures is kept until it can scan them.
bool ixa_function_object_can_free(const ixa_exec_state *state) {
  return !(state->header.object_flags & kClosureHolder);
}

static bool scope_owned(uint32_t flags) { return !(flags & (IXA_EXEC_AS3 | IXA_EXEC_SCOPE_NOT_OWNED)); }
static bool text_owned(uint32_t flags) { return !(flags & IXA_EXEC_EVENT_NAME); }
// Bit 29 has two readings: with IXA_EXEC_AS3 it is IXA_EXEC_CONSTRUCT, so flags 0x20000400 do not
// make the name owned, while 0x20000000 alone does.
static bool name_owned(uint32_t flags) { return (flags & kNamePartOwned) && !(flags & IXA_EXEC_AS3); }

static void release_abc_call(ixa_abc_call *call) {
  for (int32_t i = 0; i < call->argc; i++) variant_object_free(&call->argv[i]);
  ixa_free(call->argv);
  variant_object_free(&call->arguments);
  if (call->defining) ixa_object_delete(&call->defining->header);
  // With argc back at 0 and the pointers null, a second release finds nothing to give back.
  memset(call, 0, sizeof *call);
}

void ixa_function_object_release_parts(ixa_exec_state *state) {
  // Ownership is judged by the flags at the time of release, not by those in force when the parts
  // were set.
  uint32_t flags = state->flags;
  if (name_owned(flags)) ixa_free(state->name_part);
  if (scope_owned(flags)) ixa_object_delete(state->scope);
  for (int32_t i = 0; i < state->slot_count; i++) {
    if (state->slot_names) ixa_free(state->slot_names[i].name);
    if (state->slot_values) variant_object_free(&state->slot_values[i]);
  }
  ixa_free(state->slot_names);
  ixa_free(state->slot_values);
  ixa_object_delete(state->held_object);
  variant_object_free(&state->this_value);
  if (text_owned(flags)) ixa_free(state->text_part);
  release_abc_call(&state->abc);
  // Clearing the pointers and the count keeps a later release from freeing the parts twice;
  // unowned parts are merely forgotten.
  state->name_part = state->text_part = nullptr;
  state->scope = state->held_object = nullptr;
  state->slot_names = nullptr;
  state->slot_values = nullptr;
  state->slot_count = 0;
}

// An owned text is copied (word-padded); one that is not stays shared.
static char *copy_text(const char *text, bool owned) {
  // The unowned pointer itself is returned, so the copy must keep the flags that mark it as not
  // owned.
  if (!text || !owned) return const_cast<char *>(text);
  int32_t length = (int32_t)strlen(text), size = ixa_str32_padded(length);
  char *copy = (char *)ixa_alloc(size);
  if (!copy) return nullptr;
  // The memcpy below leaves out the terminator; it comes from this zero fill.
  memset(copy, 0, (size_t)size);
  memcpy(copy, text, (size_t)length);
  return copy;
}

static void copy_slots(ixa_exec_state *to, const ixa_exec_state *from) {
  int32_t n = from->slot_count;
  // After the byte copy these pointers still belong to the source, so they are dropped without
  // being freed.
  to->slot_names = nullptr;
  to->slot_values = nullptr;
  to->slot_count = 0;
  if (!n) return;
  to->slot_names = (ixa_exec_slot_name *)ixa_alloc(n * (int32_t)sizeof(ixa_exec_slot_name));
  to->slot_values = (ixa_variant *)ixa_alloc(n * (int32_t)sizeof(ixa_variant));
  // If either array cannot be had, both go and the copy has no slots, with its count still 0.
  if (!to->slot_names || !to->slot_values) {
    ixa_free(to->slot_names);
    ixa_free(to->slot_values);
    to->slot_names = nullptr;
    to->slot_values = nullptr;
    return;
  }
  memset(to->slot_values, 0, n * sizeof(ixa_variant));
  for (int32_t i = 0; i < n; i++) {
    to->slot_names[i].name = from->slot_names ? copy_text(from->slot_names[i].name, true) : nullptr;
    to->slot_names[i].value = from->slot_names ? from->slot_names[i].value : 0;
    if (from->slot_values) ixa_variant_copy(&to->slot_values[i], &from->slot_values[i], IXA_COPY_SHARE);
  }
  // Set last, so the count never covers entries that are not filled in.
  to->slot_count = (uint8_t)n;
}

static void share(ixa_object *o) {
  if (o) ixa_object_object_share(o, o->type);
}

// The copy binds the same arguments with values of its own.
static void copy_abc_call(ixa_abc_call *to, const ixa_abc_call *from) {
  to->argv = nullptr;
  to->argc = 0;
  // Reset rather than freed: the bytes came from the source, which still owns that value.
  to->arguments = {};
  ixa_variant_copy(&to->arguments, const_cast<ixa_variant *>(&from->arguments), IXA_COPY_SHARE);
  // The pointer arrived with the byte copy, and release_abc_call gives back one share for it, so
  // one is taken here, ahead of the early returns.
  if (to->defining) share(&to->defining->header);
  if (from->argc <= 0 || !from->argv) return;
  to->argv = (ixa_variant *)ixa_alloc(from->argc * (int32_t)sizeof(ixa_variant));
  // Without memory the copy is left with argc 0 and no arguments bound.
  if (!to->argv) return;
  memset(to->argv, 0, from->argc * sizeof(ixa_variant));
  for (int32_t i = 0; i < from->argc; i++) ixa_variant_copy(&to->argv[i], &from->argv[i], IXA_COPY_SHARE);
  to->argc = from->argc;
}

ixa_exec_state *ixa_function_object_copy(ixa_exec_state *target, const ixa_exec_state *source,
                                         ixa_object *scope) {
  ixa_exec_state *to = target ? target : ixa_function_object_new();
  if (!to) return nullptr;
  if (target) {
    // The target's old parts must go before the memcpy overwrites the only pointers to them. It
    // also means the target must not be the source itself, whose parts would be lost.
    ixa_function_object_release_parts(target);
    ixa_member_table_release(&target->header);
  }
  memcpy(to, source, sizeof *to);
  // Shares and members belong to the source record: the copy starts with none of either.
  to->header.share_count = 0;
  to->header.member_count = 0;
  to->header.members = nullptr;
  to->this_value = {};
  ixa_variant_copy(&to->this_value, const_cast<ixa_variant *>(&source->this_value), IXA_COPY_SHARE);
  // A scope given here also gets a share of its own below if the copy owns it, so the caller keeps
  // the share it had.
  if (scope) {
    to->scope = scope;
    to->flags &= ~(uint32_t)IXA_EXEC_SCOPE_NOT_OWNED;
  }
  // A newer-dialect state never owns its scope, so only an owned one is
  // shared.
  if (scope_owned(to->flags)) share(to->scope);
  to->name_part = copy_text(source->name_part, name_owned(source->flags));
  to->text_part = copy_text(source->text_part, text_owned(source->flags));
  // Shared whatever the flags say, because release gives this object back without testing them.
  share(to->held_object);
  copy_slots(to, source);
  copy_abc_call(&to->abc, &source->abc);
  return to;
}

bool ixa_function_object_delete(ixa_object *o) {
  auto *state = (ixa_exec_state *)o;
  // On false nothing has been released, and the state stays whole.
  if (!ixa_function_object_can_free(state)) return false;
  ixa_function_object_release_parts(state);
  ixa_member_table_release(o);
  ixa_function_object_free(state);
  return true;
}
