// Drives an Array or Vector through the script methods and member writes
// with the indexes, lengths, counts and options a script may pass (each
// byte pair an operation and its small signed arguments). After every step
// the slots between the length and the capacity must be empty, and the
// list must release cleanly at the end.
#include <cstdio>
#include <cstring>

#include "ixa-array.h"
#include "ixa-closure.h"
#include "ixa-fuzz-support.h"
#include "ixa-str32.h"

namespace {

void quiet(const char *, const char *) {}

const uint16_t kMethods[] = {1235, 1236, 1243, 1244, 1238, 1237, 1192, 1272, 1152, 2375, 1187,
                             1188, 1239, 1240, 1277, 2499, 2500, 2389, 2390, 2391, 2392, 2393};
enum : uint16_t { kLength = 476, kFixed = 1825 };

struct reader {
  const uint8_t *data;
  size_t size, at;
  int32_t next() { return at < size ? static_cast<int8_t>(data[at++]) : 0; }
};

ixa_object *new_list(int32_t kind) {
  switch (kind & 3) {
    case 0: return ixa_array_new(0);
    case 1: return ixa_vector_new(303, 0, false);
    case 2: return ixa_vector_new(178, 2, false);
    default: return ixa_vector_new(180, 3, true);
  }
}

// An argument: a small integer, a text, the list itself (an Array only: a
// Vector would store its own text, tripling it with every push) or a
// function.
void argument(ixa_variant *v, int32_t code, ixa_object *list, ixa_closure *function) {
  switch (code & 7) {
    case 5: ixa_variant_set_text(v, code & 8 ? "x" : "10"); break;
    case 6:
      if (list->type == IXA_TYPE_ARRAY) ixa_variant_set_pointer(v, list, list->type);
      else ixa_variant_set_null(v);
      break;
    case 7: ixa_variant_set_pointer(v, function, IXA_TYPE_FUNCTION); break;
    default: ixa_variant_set_integer(v, code >> 3);
  }
}

void call_method(ixa_object *list, reader *in, ixa_closure *function) {
  uint16_t id = kMethods[static_cast<uint8_t>(in->next()) % (sizeof kMethods / sizeof kMethods[0])];
  int32_t argc = static_cast<uint8_t>(in->next()) % 5;
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, argc);
  ixa_value_stack_push(&stack, argc);
  for (int32_t i = 0; i < argc; i++) argument(&stack.items[i], in->next(), list, function);
  ixa_variant result = {};
  ixa_native_call call = {};
  call.name_id = id;
  call.result = &result;
  call.stack = &stack;
  call.argc = argc;
  call.in_order = 1;
  if (list->type == IXA_TYPE_VECTOR) ixa_vector_method(list, &call);
  else ixa_array_method(list, &call);
  variant_object_free(&result);
  ixa_value_stack_release(&stack);
}

void write_member(ixa_object *list, reader *in, ixa_closure *function) {
  int32_t which = in->next();
  ixa_variant value = {};
  argument(&value, in->next(), list, function);
  alignas(4) char name[16];
  ixa_native_call call = {};
  call.result = &value;
  call.name_id = 1;
  if ((which & 3) == 0) call.name_id = kLength;
  else if ((which & 3) == 1) call.name_id = kFixed;
  else {
    ixa_str32_copy(name, (which & 3) == 2 ? "-1" : "7", sizeof name, nullptr);
    if (which & 4) std::snprintf(name, sizeof name, "%d", which >> 3);
    call.name = name;
  }
  if (list->type == IXA_TYPE_VECTOR) ixa_vector_set_member(list, &call);
  else ixa_array_set_member(list, &call);
  variant_object_free(&value);
}

void check_vacated_slots(ixa_object *list) {
  const auto *a = reinterpret_cast<const ixa_array *>(list);
  check(a->length >= 0 && a->length <= a->capacity && a->capacity % IXA_ARRAY_PAGE == 0);
  for (int32_t i = a->length; i < a->capacity; i++) check(ixa_array_slot(list, i)->tag == IXA_TAG_UNDEFINED);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = [] {
    boot_player_heap();
    for (int32_t level = 1; level <= 4; level++) ixa_log_set_hook(level, quiet);
    ixa_variant_init();
    return true;
  }();
  check(ready);
  reader in = {data, size, 0};
  ixa_closure *function = ixa_closure_new(0, nullptr, nullptr, 0);
  ixa_object *list = new_list(in.next());
  for (int32_t step = 0; step < 64 && in.at < in.size; step++) {
    if (in.next() & 1) write_member(list, &in, function);
    else call_method(list, &in, function);
    check_vacated_slots(list);
    char *text = ixa_array_to_string(list);
    check(text != nullptr);
    ixa_free(text);
  }
  ixa_object_delete(list);
  ixa_closure_release(function);
  return 0;
}
