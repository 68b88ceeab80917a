// Runs methods of assembled code blocks through the interpreter as a
// caller would: a closure, a state prepared for it, the arguments bound
// from a native call record, then the step loop inside a script guard.
#ifndef ABC_VM_FIXTURE_H
#define ABC_VM_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ixa-abc-vm.h"
#include "ixa-script-status.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"
#include "ixa-writer-code.h"

namespace vmtest {

enum {
  kQName = 1u << 28,
  kMultinameL = 9u << 28,
  // Converted opcodes the tests write.
  kThrow = 1, kJump = 11, kIfTrue = 12, kIfFalse = 13, kIfEq = 14, kLookupSwitch = 22,
  kPopScope = 24, kPushNull = 26, kPushUndefined = 27, kPushByte = 29, kPushShort = 30,
  kPushTrue = 31, kPushFalse = 32, kPushNan = 33, kPop = 34, kDup = 35, kSwap = 36,
  kPushString = 37, kCall = 43, kPushInt = 38, kPushDouble = 39, kPushScope = 40, kNewFunction = 42,
  kCallProperty = 46, kReturnVoid = 47, kReturnValue = 48, kNewActivation = 57, kNewCatch = 60,
  kGetLex = 63, kGetLocal = 65, kSetLocal = 66, kGetGlobalScope = 67, kGetScopeObject = 68,
  kGetProperty = 69, kConvertS = 74, kConvertI = 77, kConvertU = 78, kConvertD = 79,
  kConvertB = 80, kCoerce = 82, kCoerceA = 83, kCoerceS = 84, kNegate = 86, kIncrement = 87,
  kTypeof = 89, kNot = 90, kBitNot = 91, kAdd = 92, kSubtract = 93, kMultiply = 94,
  kDivide = 95, kModulo = 96, kLshift = 97, kRshift = 98, kUrshift = 99, kBitAnd = 100,
  kBitXor = 102, kEquals = 103, kStrictEquals = 104, kLessThan = 105, kIncLocalI = 113,
  kDecLocalI = 114, kGetLocal0 = 115, kGetLocal1 = 116, kGetLocal2 = 117, kGetLocal3 = 118,
  kSetLocal0 = 119, kSetLocal1 = 120, kSetLocal2 = 121, kDebugLine = 124, kPushZero = 137,
  kInitLocal = 141, kConvertSetLocal = 143, kCoerceSetLocal = 144, kLocal2Local = 148,
  kCoerceDupLocal = 147
};

inline int32_t name_id(const char *text) { return ixa_builtin_name_find(Str32(text)); }

// A code block whose bodies are written in converted opcodes; strings are
// built-in names (index 1..), multinames QNames of those strings.
struct Block {
  ixaw::CodeBlock b;
  std::vector<uint8_t> bytes;
  ixa_abc_block record = {};

  Block() {
    b.strings = {0};
    b.multinames = {0};
    b.integers = {0};
    b.doubles = {0.0};
  }
  // The multiname index of a built-in name (added once per call).
  uint16_t name(const char *text) {
    b.strings.push_back((uint16_t)name_id(text));
    b.local_strings = (uint16_t)b.strings.size();
    b.multinames.push_back(kQName | (uint32_t)(b.strings.size() - 1));
    return (uint16_t)(b.multinames.size() - 1);
  }
  // A multiname whose name is taken off the operand stack.
  uint16_t runtime_name() {
    b.multinames.push_back(kMultinameL);
    return (uint16_t)(b.multinames.size() - 1);
  }
  uint16_t string(const char *text) {
    b.strings.push_back((uint16_t)name_id(text));
    b.local_strings = (uint16_t)b.strings.size();
    return (uint16_t)(b.strings.size() - 1);
  }
  uint16_t integer(int32_t v) {
    b.integers.push_back(v);
    return (uint16_t)(b.integers.size() - 1);
  }
  uint16_t number(double v) {
    b.doubles.push_back(v);
    return (uint16_t)(b.doubles.size() - 1);
  }
  // Adds a method with its info and body; its index.
  int32_t method(const ixaw::Code &code, const ixaw::MethodInfo &info = {}, uint8_t max_stack = 4,
                 uint8_t locals = 1, std::vector<ixaw::Exception> exceptions = {}) {
    int32_t m = b.method_count++;
    b.method_infos.push_back(info.bytes());
    ixaw::Body body;
    body.method = (uint16_t)m;
    body.flags = 0x08;
    body.max_stack = max_stack;
    body.locals = locals;
    body.code = code;
    body.exceptions = std::move(exceptions);
    b.bodies.push_back(body);
    return m;
  }
  int32_t prepare() {
    bytes = b.bytes();
    return ixa_abc_block_prepare(&record, nullptr, bytes.data(), (int32_t)bytes.size());
  }
};

struct Outcome {
  int32_t status = 0;
  ixa_variant result = {};  // released; tag, sub and payload bits kept
  int16_t tag = 0, sub = 0;
  std::string text;  // the result's text form
};

// Calls method `m` with the arguments (moved in) on a receiver object;
// `inspect` sees the result before it is released with the state.
inline Outcome call(Block &block, int32_t m, std::vector<ixa_variant> args = {},
                    const std::function<void(ixa_variant *)> &inspect = nullptr) {
  Outcome out;
  ixa_object *receiver_object = ixa_object_new(31);
  ixa_variant receiver = {};
  ixa_variant_set_pointer(&receiver, receiver_object, 31);
  ixa_closure *closure = ixa_abc_closure_new(m, &block.record, receiver_object, nullptr);
  ixa_exec_state *state = ixa_function_object_new();
  ixa_set_abc_method_body_data(state, &receiver, closure, 0, 0);
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 0);
  for (ixa_variant &a : args) {
    ixa_value_stack_push(&stack, 1);
    ixa_variant_move(ixa_value_stack_at(&stack, 0), &a);
  }
  ixa_native_call native = {};
  native.stack = &stack;
  native.argc = (int32_t)args.size();
  native.in_order = 1;
  out.status = ixa_script_guarded([&] {
    int32_t status = ixa_abc_method_bind_arguments(state, closure, &native);
    if (status != 0) return status;
    return ixa_abc_state_run(&out.result, state);
  });
  char buffer[256];
  out.text = ixa_variant_get_string_core(&out.result, buffer, sizeof buffer, 0);
  out.tag = out.result.tag;
  out.sub = out.result.sub;
  if (inspect) inspect(&out.result);
  variant_object_free(&out.result);
  ixa_value_stack_release(&stack);
  ixa_object_delete(&state->header);
  ixa_closure_release(closure);
  ixa_object_delete(receiver_object);
  return out;
}

inline ixa_variant integer(int32_t i) {
  ixa_variant v = {};
  ixa_variant_set_integer(&v, i);
  return v;
}

}  // namespace vmtest

#endif
