// Slots by number: the slot array of an activation (kept on its state) or
// of a catch scope (the frame's spare slots), and the slot traits of a
// script instance's class.
#include <string.h>

#include "ixa-abc-member.h"
#include "ixa-abc-ops.h"
#include "ixa-heap.h"
#include "ixa-log.h"

static const char kModule[] = "ixa-abc";

// Slot counts of a state are 8-bit; catch scopes keep to the same bound
// so that a slot number from the code cannot ask for any amount of memory.
enum { kMaxStateSlots = 255 };

static const char *debug(const ixa_variant *v) { return ixa_variant_get_debug_string(v); }

// Grows the activation's slot array to `count` entries; false when it
// cannot hold that many.
static bool grow_state_slots(ixa_exec_state *state, int32_t count) {
  if (count <= state->slot_count) return true;
  if (count > kMaxStateSlots) return false;
  auto *values = (ixa_variant *)ixa_alloc(count * (int32_t)sizeof(ixa_variant));
  if (!values) return false;
  memset(values, 0, (size_t)count * sizeof(ixa_variant));
  if (state->slot_values) memcpy(values, state->slot_values, (size_t)state->slot_count * sizeof(ixa_variant));
  if (state->slot_names) {
    auto *names = (ixa_exec_slot_name *)ixa_alloc(count * (int32_t)sizeof(ixa_exec_slot_name));
    if (!names) return ixa_free(values), false;
    memset(names, 0, (size_t)count * sizeof(ixa_exec_slot_name));
    memcpy(names, state->slot_names, (size_t)state->slot_count * sizeof(ixa_exec_slot_name));
    ixa_free(state->slot_names);
    state->slot_names = names;
  }
  ixa_free(state->slot_values);
  state->slot_values = values;
  state->slot_count = (uint8_t)count;
  return true;
}

// The slot array of a scope value: its entries and count.
static ixa_variant *slot_array(ixa_abc_frame *f, const ixa_variant *scope, int32_t *count) {
  if (scope->tag == IXA_TAG_ACTIVATION) {
    auto *state = (ixa_exec_state *)scope->v.p;
    *count = state ? state->slot_count : 0;
    return state ? state->slot_values : nullptr;
  }
  *count = f->spare.count;
  return f->spare.items;
}

int32_t ixa_abc_getslot(ixa_abc_frame *f, int32_t index) {
  ixa_variant *object = ixa_abc_top(f, 0);
  if (!object) return 0;
  ixa_variant result = {};
  if (object->tag == IXA_TAG_ACTIVATION || object->tag == IXA_TAG_CATCH) {
    int32_t count;
    ixa_variant *slots = slot_array(f, object, &count);
    if (index >= 0 && index < count) ixa_variant_copy(&result, &slots[index], IXA_COPY_SHARE);
    else ixa_log_error(kModule, "getslot data not exist(%d/%d).", index, count);
  } else if (ixa_abc_is_object_value(object) && object->v.p) {
    if (ixa_abc_find_class_slot(object, &result, index) != 0)
      ixa_abandon(kModule, "getslot unknown slotindex(%d)", index);
  } else {
    ixa_abandon(kModule, "getslot unknown obj type(%s)", debug(object));
  }
  ixa_variant_move(object, &result);
  return 0;
}

static bool store_in_scope(ixa_abc_frame *f, const ixa_variant *scope, int32_t index, ixa_variant *value) {
  if (index < 0 || index >= kMaxStateSlots) return false;
  if (scope->tag == IXA_TAG_ACTIVATION) {
    auto *state = (ixa_exec_state *)scope->v.p;
    if (!state || !grow_state_slots(state, index + 1)) return false;
    ixa_variant_move(&state->slot_values[index], value);
    return true;
  }
  if (f->spare.count <= index) ixa_value_stack_push(&f->spare, index + 1 - f->spare.count);
  if (f->spare.count <= index) return false;
  ixa_variant_move(&f->spare.items[index], value);
  return true;
}

int32_t ixa_abc_setslot(ixa_abc_frame *f, int32_t index) {
  ixa_variant *object = ixa_abc_top(f, 1);
  if (!object) return 0;
  ixa_variant value = {};
  ixa_abc_copy(&value, ixa_value_stack_at(&f->operands, 0));
  bool scope = object->tag == IXA_TAG_ACTIVATION || object->tag == IXA_TAG_CATCH;
  if (!scope) ixa_log_error(kModule, "setslot unknown obj type(%s)", debug(object));
  const ixa_variant spare = {IXA_TAG_CATCH, 0, {}};
  if (!store_in_scope(f, scope ? object : &spare, index, &value))
    ixa_log_error(kModule, "setslot slot out of range(%d)", index);
  variant_object_free(&value);
  ixa_abc_pop(f, 2);
  return 0;
}

void ixa_abcop_getslot(ixa_abc_frame *f) {
  int32_t index = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_getslot(f, index));
}

void ixa_abcop_setslot(ixa_abc_frame *f) {
  int32_t index = ixa_abc_read_u30(f);
  if (!f->done) ixa_abc_check_status(f, ixa_abc_setslot(f, index));
}
