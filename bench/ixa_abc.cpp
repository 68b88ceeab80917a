// The bytecode interpreter running loops of 10,000 rounds as one method run
// on a state, beside Lua 5.4 and Duktape 2.7 running the same programs: an
// arithmetic loop (s = s + i * 2, 11 instructions a round, also under a
// plain switch interpreter over the same converted opcodes), a member read
// and store on a script object (o.x = o.x + 1), a script function call
// (s = f(s)) and Array push (a.push(i)).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

extern "C" {
#include <duktape.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "ixa-abc-vm.h"
#include "ixa-abc.h"
#include "ixa-allocator.h"
#include "ixa-bench-boot.h"
#include "ixa-script.h"
#include "ixa-writer-code.h"

namespace {

constexpr int kRounds = 10000;
constexpr int kPerRound = 11;

enum {
  kIfLt = 16,
  kPushNull = 26,
  kNewFunction = 42,
  kCall = 43,
  kCallPropVoid = 53,
  kNewArray = 56,
  kSetProperty = 64,
  kGetProperty = 69,
  kIncrement = 87,
  kGetLocal0 = 115,
  kGetLocal3 = 118,
  kSetLocal3 = 122,
  kPushShort = 30,
  kPushByte = 29,
  kReturnValue = 48,
  kMultiply = 94,
  kAdd = 92,
  kIncLocalI = 113,
  kGetLocal1 = 116,
  kGetLocal2 = 117,
  kSetLocal1 = 120,
  kSetLocal2 = 121,
  kPushZero = 137
};

void boot() {
  static bool booted = [] {
    static ixa_render_params params = {};
    ixa_bench_boot_heap(&params);
    ixa_allocator_system_init();
    ixa_script_init();
    return true;
  }();
  (void)booted;
}

// Adds the loop's test: i += 1, then back to `start` while i < kRounds.
void loop_back(ixaw::Code &c, int32_t start) {
  c.op(kIncLocalI).u30(2).op(kGetLocal2).op(kPushShort).u30(kRounds);
  int32_t at = c.size();
  c.op(kIfLt).s24(start - (at + 4));
}

// r1 = s, r2 = i; the loop body starts at 4 and ends with iflt back to it.
ixaw::Code loop_code() {
  ixaw::Code c;
  c.op(kPushZero).op(kSetLocal1).op(kPushZero).op(kSetLocal2);
  c.op(kGetLocal1).op(kGetLocal2).op(kPushByte).byte(2).op(kMultiply).op(kAdd).op(kSetLocal1);
  loop_back(c, 4);
  c.op(kGetLocal1).op(kReturnValue);
  return c;
}

// A block of converted bodies whose names are the built-in names given
// (multiname i + 1 names names[i]).
std::vector<uint8_t> block_of(const std::vector<ixaw::Code> &bodies, const std::vector<const char *> &names = {},
                              uint8_t params_of_second = 0) {
  ixaw::CodeBlock b;
  b.strings = {0};
  b.multinames = {0};
  for (const char *name : names) {
    b.strings.push_back((uint16_t)ixa_script_name_id(name));
    b.multinames.push_back(1u << 28 | (uint32_t)(b.strings.size() - 1));
  }
  b.local_strings = (uint16_t)b.strings.size();
  for (const ixaw::Code &code : bodies) {
    ixaw::MethodInfo info;
    if (b.method_count == 1) info.params = params_of_second;
    b.method_infos.push_back(info.bytes());
    ixaw::Body body;
    body.method = b.method_count++;
    body.flags = 0x08;
    body.max_stack = 5;
    body.locals = 4;
    body.code = code;
    b.bodies.push_back(body);
  }
  return b.bytes();
}

std::vector<uint8_t> loop_block() { return block_of({loop_code()}); }

// o.x = 0, then o.x = o.x + 1 on the receiver, an Object.
std::vector<uint8_t> member_block() {
  enum { kX = 1 };
  ixaw::Code c;
  c.op(kGetLocal0).op(kPushZero).op(kSetProperty).u30(kX).op(kPushZero).op(kSetLocal2);
  int32_t start = c.size();
  c.op(kGetLocal0).op(kGetLocal0).op(kGetProperty).u30(kX).op(kIncrement).op(kSetProperty).u30(kX);
  loop_back(c, start);
  c.op(kGetLocal0).op(kGetProperty).u30(kX).op(kReturnValue);
  return block_of({c}, {"x"});
}

// s = f(s) with f(a) = a + 1, a function made by the method.
std::vector<uint8_t> call_block() {
  ixaw::Code c;
  c.op(kNewFunction).u30(1).op(kSetLocal1).op(kPushZero).op(kSetLocal2).op(kPushZero).op(kSetLocal3);
  int32_t start = c.size();
  c.op(kGetLocal1).op(kPushNull).op(kGetLocal3).op(kCall).u30(1).op(kSetLocal3);
  loop_back(c, start);
  c.op(kGetLocal3).op(kReturnValue);
  ixaw::Code f;
  f.op(kGetLocal1).op(kIncrement).op(kReturnValue);
  return block_of({c, f}, {}, 1);
}

// a.push(i) on a new Array; its length at the end.
std::vector<uint8_t> push_block() {
  enum { kPush = 1, kLength = 2 };
  ixaw::Code c;
  c.op(kNewArray).u30(0).op(kSetLocal1).op(kPushZero).op(kSetLocal2);
  int32_t start = c.size();
  c.op(kGetLocal1).op(kGetLocal2).op(kCallPropVoid).u30(kPush).u30(1);
  loop_back(c, start);
  c.op(kGetLocal1).op(kGetProperty).u30(kLength).op(kReturnValue);
  return block_of({c}, {"push", "length"});
}

// Runs method 0 of the block on the receiver (none: no `this`) once per
// iteration; `per_round` instructions a round. The first run must answer
// `first`, so a program that stopped working is not timed.
void run_interpreter(benchmark::State &state, std::vector<uint8_t> bytes, ixa_object *receiver_object,
                     int per_round, double first) {
  ixa_abc_block block;
  if (ixa_abc_block_prepare(&block, nullptr, bytes.data(), (int32_t)bytes.size()) != 0)
    return state.SkipWithError("block refused");
  ixa_variant receiver = {};
  if (receiver_object) ixa_variant_set_pointer(&receiver, receiver_object, receiver_object->type);
  ixa_closure *closure = ixa_abc_closure_new(0, &block, receiver_object, nullptr);
  ixa_exec_state *s = ixa_function_object_new();
  ixa_set_abc_method_body_data(s, receiver_object ? &receiver : nullptr, closure, 0, 0);
  ixa_abc_method_bind_arguments(s, closure, nullptr);
  double sum = 0;
  for (auto _ : state) {
    ixa_variant result = {};
    if (ixa_abc_state_run(&result, s) != 0) return state.SkipWithError("method failed");
    if (sum == 0 && ixa_variant_get_dv(&result) != first) return state.SkipWithError("wrong answer");
    sum += ixa_variant_get_dv(&result);
    variant_object_free(&result);
  }
  benchmark::DoNotOptimize(sum);
  ixa_object_delete(&s->header);
  ixa_closure_release(closure);
  state.SetItemsProcessed(state.iterations() * kRounds * per_round);
}

void InterpreterArithmeticLoop(benchmark::State &state) {
  boot();
  run_interpreter(state, loop_block(), nullptr, kPerRound, 99990000.0);
}
BENCHMARK(InterpreterArithmeticLoop);

void InterpreterMemberReadAndStore(benchmark::State &state) {
  boot();
  ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
  run_interpreter(state, member_block(), o, 9, kRounds);
  ixa_object_delete(o);
}
BENCHMARK(InterpreterMemberReadAndStore);

void InterpreterFunctionCalls(benchmark::State &state) {
  boot();
  ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
  run_interpreter(state, call_block(), o, 10 + 3, kRounds);
  ixa_object_delete(o);
}
BENCHMARK(InterpreterFunctionCalls);

void InterpreterArrayPush(benchmark::State &state) {
  boot();
  run_interpreter(state, push_block(), nullptr, 7, kRounds);
}
BENCHMARK(InterpreterArrayPush);

// Lua and Duktape: `run` defined by the source, called once per iteration.
void run_lua(benchmark::State &state, const char *source, int per_round) {
  lua_State *L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_dostring(L, source) != LUA_OK) return state.SkipWithError("lua source refused");
  for (auto _ : state) {
    lua_getglobal(L, "run");
    lua_call(L, 0, 1);
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
  state.SetItemsProcessed(state.iterations() * kRounds * per_round);
}

void run_duktape(benchmark::State &state, const char *source, int per_round) {
  duk_context *ctx = duk_create_heap_default();
  duk_eval_string_noresult(ctx, source);
  for (auto _ : state) {
    duk_get_global_string(ctx, "run");
    duk_call(ctx, 0);
    benchmark::DoNotOptimize(duk_get_number(ctx, -1));
    duk_pop(ctx);
  }
  duk_destroy_heap(ctx);
  state.SetItemsProcessed(state.iterations() * kRounds * per_round);
}

void Lua54MemberReadAndStore(benchmark::State &state) {
  run_lua(state, "o = {x = 0} function run() for i = 0, 9999 do o.x = o.x + 1 end return o.x end", 9);
}
BENCHMARK(Lua54MemberReadAndStore);

void Duktape27MemberReadAndStore(benchmark::State &state) {
  run_duktape(state, "var o = {x: 0}; function run() { for (var i = 0; i < 10000; i++) o.x = o.x + 1; return o.x; }",
              9);
}
BENCHMARK(Duktape27MemberReadAndStore);

void Lua54FunctionCalls(benchmark::State &state) {
  run_lua(state,
          "local function f(a) return a + 1 end "
          "function run() local s = 0 for i = 0, 9999 do s = f(s) end return s end",
          13);
}
BENCHMARK(Lua54FunctionCalls);

void Duktape27FunctionCalls(benchmark::State &state) {
  run_duktape(state,
              "function f(a) { return a + 1; } "
              "function run() { var s = 0; for (var i = 0; i < 10000; i++) s = f(s); return s; }",
              13);
}
BENCHMARK(Duktape27FunctionCalls);

void Lua54ArrayPush(benchmark::State &state) {
  run_lua(state, "function run() local t = {} for i = 0, 9999 do t[#t + 1] = i end return #t end", 7);
}
BENCHMARK(Lua54ArrayPush);

void Duktape27ArrayPush(benchmark::State &state) {
  run_duktape(state, "function run() { var a = []; for (var i = 0; i < 10000; i++) a.push(i); return a.length; }", 7);
}
BENCHMARK(Duktape27ArrayPush);

void Lua54SameLoop(benchmark::State &state) {
  run_lua(state, "function run() local s = 0 for i = 0, 9999 do s = s + i * 2 end return s end", kPerRound);
}
BENCHMARK(Lua54SameLoop);

void Duktape27SameLoop(benchmark::State &state) {
  run_duktape(state, "function run() { var s = 0; for (var i = 0; i < 10000; i++) s = s + i * 2; return s; }",
              kPerRound);
}
BENCHMARK(Duktape27SameLoop);

int32_t u30_at(const uint8_t *code, size_t *pc) {
  uint32_t v = 0;
  for (int shift = 0;; shift += 7) {
    uint8_t b = code[(*pc)++];
    v |= (uint32_t)(b & 0x7F) << shift;
    if (!(b & 0x80)) return (int32_t)v;
  }
}

// The same converted opcodes on plain integers: the floor of any
// interpreter over this code.
void PlainSwitchOverTheOpcodes(benchmark::State &state) {
  ixaw::Code c = loop_code();
  const std::vector<uint8_t> &code = c.bytes();
  for (auto _ : state) {
    int64_t stack[4], regs[3] = {0, 0, 0}, result = 0;
    int sp = 0;
    size_t pc = 0;
    for (bool done = false; !done;) {
      switch (code[pc++]) {
        case kPushZero: stack[sp++] = 0; break;
        case kPushByte: stack[sp++] = (int8_t)code[pc++]; break;
        case kPushShort: stack[sp++] = u30_at(code.data(), &pc); break;
        case kGetLocal1: stack[sp++] = regs[1]; break;
        case kGetLocal2: stack[sp++] = regs[2]; break;
        case kSetLocal1: regs[1] = stack[--sp]; break;
        case kSetLocal2: regs[2] = stack[--sp]; break;
        case kMultiply: sp--; stack[sp - 1] *= stack[sp]; break;
        case kAdd: sp--; stack[sp - 1] += stack[sp]; break;
        case kIncLocalI: regs[u30_at(code.data(), &pc)]++; break;
        case kIfLt: {
          int32_t offset = code[pc] | code[pc + 1] << 8 | (int8_t)code[pc + 2] << 16;
          pc += 3;
          sp -= 2;
          if (stack[sp] < stack[sp + 1]) pc += offset;
          break;
        }
        default: result = stack[--sp]; done = true; break;
      }
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * kRounds * kPerRound);
}
BENCHMARK(PlainSwitchOverTheOpcodes);

}  // namespace

BENCHMARK_MAIN();
