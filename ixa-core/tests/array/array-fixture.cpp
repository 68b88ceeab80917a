/*
 * Builds script values and lists for the list tests and sends method calls and member reads or
 * writes to the Array or Vector entry point that the list's type selects. Answers land in the
 * shared `result`, which the next call reuses, so a test reads it before calling again. Lists
 * given to `keep` live until TearDown.
 */
#include "array-fixture.h"

#include "ixa-closure.h"
#include "ixa-heap.h"
#include "ixa-str32.h"

ixa_variant integer_value(int32_t i) {
  ixa_variant v = {};
  ixa_variant_set_integer(&v, i);
  return v;
}

ixa_variant double_value(double d) {
  ixa_variant v = {};
  ixa_variant_set_double(&v, d);
  return v;
}

ixa_variant text_value(const char *text) {
  ixa_variant v = {};
  ixa_variant_set_text(&v, text);
  return v;
}

// Takes no reference. The tag is written after the pointer setter, so that the value reads as an
// object and not as a bare pointer.
ixa_variant object_value(ixa_object *o) {
  ixa_variant v = {};
  ixa_variant_set_pointer(&v, o, o->type);
  v.tag = IXA_TAG_OBJECT;
  return v;
}

ixa_variant shared_value(ixa_object *o) {
  ixa_object_object_share(o, o->type);
  return object_value(o);
}

// The result may refer to a kept list, so it is released before the lists are deleted. Script
// functions follow, since their values are not counted and must outlive the lists.
void ArrayTest::TearDown() {
  variant_object_free(&result);
  for (ixa_object *list : kept) ixa_object_delete(list);
  scripts.release();
  IxaPlayerTest::TearDown();
}

ixa_variant ArrayTest::function() {
  ixaw::MethodInfo rest;
  rest.flags = IXA_ABC_METHOD_NEEDS_REST;
  return scripts.make(ixaw::Code().op(vmtest::kReturnVoid), rest);
}

ixa_object *ArrayTest::keep(ixa_object *list) {
  kept.push_back(list);
  return list;
}

ixa_object *ArrayTest::ints(std::initializer_list<int32_t> values) {
  ixa_object *list = keep(ixa_array_new(0));
  for (int32_t v : values) {
    ixa_variant value = integer_value(v);
    ixa_array_set_element(list, ixa_array_length(list), &value);
  }
  return list;
}

ixa_object *ArrayTest::texts(std::initializer_list<const char *> values) {
  ixa_object *list = keep(ixa_array_new(0));
  for (const char *t : values) {
    ixa_variant value = text_value(t);
    ixa_array_set_element(list, ixa_array_length(list), &value);
    variant_object_free(&value);
  }
  return list;
}

int32_t ArrayTest::call(ixa_object *list, uint16_t name_id, std::vector<ixa_variant> args) {
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, (int32_t)args.size());
  ixa_value_stack_push(&stack, (int32_t)args.size());
  // Copied bit for bit with no new reference: the stack now owns the arguments, and its release
  // drops them.
  for (size_t i = 0; i < args.size(); i++) stack.items[i] = args[i];
  ixa_native_call record = {};
  record.name_id = name_id;
  record.result = &result;
  record.stack = &stack;
  record.argc = (int32_t)args.size();
  record.in_order = 1;
  int32_t status = list->type == IXA_TYPE_VECTOR ? ixa_vector_method(list, &record)
                                                 : ixa_array_method(list, &record);
  ixa_value_stack_release(&stack);
  return status;
}

int32_t ArrayTest::get(ixa_object *list, uint16_t name_id, const char *name) {
  // Has to outlive the member call, because the record only points into its buffer.
  Str32 text(name ? name : "");
  ixa_native_call record = {};
  record.name = name ? text.c_str() : nullptr;
  record.name_id = name_id;
  record.result = &result;
  return list->type == IXA_TYPE_VECTOR ? ixa_vector_get_member(list, &record)
                                       : ixa_array_get_member(list, &record);
}

int32_t ArrayTest::set(ixa_object *list, ixa_variant value, uint16_t name_id, const char *name) {
  Str32 text(name ? name : "");
  ixa_native_call record = {};
  record.name = name ? text.c_str() : nullptr;
  record.name_id = name_id;
  // For a store, the result field carries the value in. The value is freed below, so callers hand
  // over their reference.
  record.result = &value;
  int32_t status = list->type == IXA_TYPE_VECTOR ? ixa_vector_set_member(list, &record)
                                                 : ixa_array_set_member(list, &record);
  variant_object_free(&value);
  return status;
}

std::string text_of(const ixa_variant *v) {
  // With no buffer given, the text comes back allocated and is freed here.
  char *text = ixa_variant_get_string_core(v, nullptr, 0, 1);
  std::string s = text;
  ixa_free(text);
  return s;
}

std::string elements(ixa_object *list) {
  std::string s;
  for (int32_t i = 0; i < ixa_array_length(list); i++) {
    if (i) s += "|";
    s += text_of(ixa_array_slot(list, i));
  }
  return s;
}

ixa_object *list_of(const ixa_variant *v) {
  ixa_object *list = ixa_array_of_value(v);
  return list ? list : ixa_vector_of_value(v);
}
