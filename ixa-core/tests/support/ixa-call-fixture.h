// A native call record over a stack of argument values, the way the
// interpreter hands a member call to a class handler.
#ifndef IXA_CALL_FIXTURE_H
#define IXA_CALL_FIXTURE_H

#include <string.h>

#include <string>
#include <vector>

#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-native-call.h"
#include "ixa-object.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"

// Argument values (the call takes over what they own).
inline ixa_variant IntArg(int32_t i) {
  ixa_variant v = {};
  ixa_variant_set_integer(&v, i);
  return v;
}
inline ixa_variant DoubleArg(double d) {
  ixa_variant v = {};
  ixa_variant_set_double(&v, d);
  return v;
}
inline ixa_variant BoolArg(bool b) {
  ixa_variant v = {};
  ixa_variant_set_boolean(&v, b);
  return v;
}
inline ixa_variant TextArg(const char *text) {
  ixa_variant v = {};
  ixa_variant_set_text(&v, text);
  return v;
}
// A constant string of a built-in name.
inline ixa_variant NameArg(const char *name) {
  ixa_variant v = {};
  ixa_variant_set_const_string(&v, ixa_script_name_id(name));
  return v;
}

// Stores a value under a name, by its built-in id when it has one (the
// object takes a share of the value).
inline void StoreNamed(ixa_object *o, const char *name, ixa_variant value) {
  alignas(4) char padded[64];
  ixa_str32_from_text(padded, name, sizeof padded);
  int32_t id = ixa_script_name_id(name);
  ixa_name_key key = {id ? nullptr : padded, (uint16_t)(id ? id : 1), 0};
  ixa_object_store_member(o, &key, &value, IXA_COPY_SHARE, true, 0, 0);
}

inline ixa_variant PointArg(float x, float y) {
  ixa_object *p = ixa_point_new();
  const float xy[2] = {x, y};
  ixa_point_set(p, xy);
  ixa_variant v = {};
  ixa_geom_set_result(&v, p);
  return v;
}

class NativeCall {
 public:
  // `member` is a built-in name; a name that is none is passed as text.
  NativeCall(const char *member, std::vector<ixa_variant> args = {}) : name_(member) {
    ixa_value_stack_init(&stack_, 0);
    ixa_value_stack_push(&stack_, (int32_t)args.size());
    for (size_t i = 0; i < args.size(); i++) stack_.items[i] = args[i];
    int32_t id = ixa_script_name_id(member);
    call.name = id ? nullptr : name_.c_str();
    call.name_id = (uint16_t)(id ? id : 1);
    call.result = &result;
    call.stack = &stack_;
    call.argc = (int32_t)args.size();
    call.in_order = 1;
  }
  ~NativeCall() {
    ixa_value_stack_pop(&stack_, stack_.count);
    ixa_value_stack_release(&stack_);
    variant_object_free(&result);
  }
  NativeCall(const NativeCall &) = delete;
  NativeCall &operator=(const NativeCall &) = delete;

  // Text form of the result ("" for values without one).
  std::string text() const {
    char buffer[256];
    ixa_variant_get_string_core(&result, buffer, sizeof buffer, 0);
    return buffer;
  }

  ixa_native_call call = {};
  ixa_variant result = {};

 private:
  std::string name_;
  ixa_value_stack stack_;
};

#endif
