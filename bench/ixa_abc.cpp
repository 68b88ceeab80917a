// The bytecode interpreter running an arithmetic loop (s = s + i * 2 for
// 10,000 values of i: 11 instructions a round) as one method run on a
// state, beside Lua 5.4 and Duktape 2.7 running the same loop and a plain
// switch interpreter over the same converted opcodes.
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

// r1 = s, r2 = i; the loop body starts at 4 and ends with iflt back to it.
ixaw::Code loop_code() {
  ixaw::Code c;
  c.op(kPushZero).op(kSetLocal1).op(kPushZero).op(kSetLocal2);
  c.op(kGetLocal1).op(kGetLocal2).op(kPushByte).byte(2).op(kMultiply).op(kAdd).op(kSetLocal1);
  c.op(kIncLocalI).u30(2).op(kGetLocal2).op(kPushShort).u30(kRounds);
  int32_t at = c.size();
  c.op(kIfLt).s24(4 - (at + 4));
  c.op(kGetLocal1).op(kReturnValue);
  return c;
}

std::vector<uint8_t> loop_block() {
  ixaw::CodeBlock b;
  b.method_count = 1;
  b.method_infos = {ixaw::MethodInfo().bytes()};
  ixaw::Body body;
  body.flags = 0x08;
  body.max_stack = 3;
  body.locals = 3;
  body.code = loop_code();
  b.bodies.push_back(body);
  return b.bytes();
}

void InterpreterArithmeticLoop(benchmark::State &state) {
  boot();
  std::vector<uint8_t> bytes = loop_block();
  ixa_abc_block block;
  if (ixa_abc_block_prepare(&block, nullptr, bytes.data(), (int32_t)bytes.size()) != 0)
    return state.SkipWithError("block refused");
  ixa_closure *closure = ixa_abc_closure_new(0, &block, nullptr, nullptr);
  ixa_exec_state *s = ixa_function_object_new();
  ixa_set_abc_method_body_data(s, nullptr, closure, 0, 0);
  ixa_abc_method_bind_arguments(s, closure, nullptr);
  double sum = 0;
  for (auto _ : state) {
    ixa_variant result = {};
    if (ixa_abc_state_run(&result, s) != 0) return state.SkipWithError("method failed");
    sum += ixa_variant_get_dv(&result);
    variant_object_free(&result);
  }
  benchmark::DoNotOptimize(sum);
  ixa_object_delete(&s->header);
  ixa_closure_release(closure);
  state.SetItemsProcessed(state.iterations() * kRounds * kPerRound);
}
BENCHMARK(InterpreterArithmeticLoop);

void Lua54SameLoop(benchmark::State &state) {
  lua_State *L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, "function run() local s = 0 for i = 0, 9999 do s = s + i * 2 end return s end");
  for (auto _ : state) {
    lua_getglobal(L, "run");
    lua_call(L, 0, 1);
    benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
  state.SetItemsProcessed(state.iterations() * kRounds * kPerRound);
}
BENCHMARK(Lua54SameLoop);

void Duktape27SameLoop(benchmark::State &state) {
  duk_context *ctx = duk_create_heap_default();
  duk_eval_string_noresult(ctx, "function run() { var s = 0; for (var i = 0; i < 10000; i++) s = s + i * 2; return s; }");
  for (auto _ : state) {
    duk_get_global_string(ctx, "run");
    duk_call(ctx, 0);
    benchmark::DoNotOptimize(duk_get_number(ctx, -1));
    duk_pop(ctx);
  }
  duk_destroy_heap(ctx);
  state.SetItemsProcessed(state.iterations() * kRounds * kPerRound);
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
