// The older-dialect action interpreter running 10,000 actions (push, get
// variable, set member, call method; 2,500 rounds) through the queue, beside
// Lua 5.4 running the same rounds and a plain switch loop decoding the same
// bytes; and code-block preparation (check and conversion) in bytes per
// second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "ixa-abc.h"
#include "ixa-action-run.h"
#include "ixa-allocator.h"
#include "ixa-data.h"
#include "ixa-exec-state.h"
#include "ixa-bench-boot.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-writer-code.h"

namespace {

constexpr int kRounds = 2500;  // four actions each


int owner_marker;
int64_t member_sum;

bool never_removed(const ixa_play_work *) { return false; }
int32_t frame_zero(const ixa_play_work *) { return 0; }
bool no_render() { return false; }
const ixa_exec_owner_ops kOwner = {never_removed, frame_zero, no_render};

// The engine side: a variable is the integer 7, a member set adds the value
// to a sum, a method call pops its object and name.
int32_t get_variable(ixa_action_run *, const ixa_name_ref *, ixa_variant *result) {
  ixa_variant_set_integer(result, 7);
  return 0;
}
int32_t set_member(ixa_action_run *run) {
  member_sum += ixa_value_stack_at(&run->stack, 0)->v.i;
  ixa_value_stack_pop(&run->stack, 3);
  return 0;
}
int32_t call_method(ixa_action_run *run) {
  ixa_value_stack_pop(&run->stack, 3);
  return 0;
}
int32_t unused(ixa_action_run *) { return 0; }
int32_t no_goto(ixa_action_run *, int32_t, int32_t) { return 0; }
bool never(ixa_action_run *) { return false; }
void no_quit() {}
const ixa_action_engine kEngine = {get_variable, unused, call_method, set_member, no_goto, never,
                                   no_quit};

void boot() {
  static bool booted = [] {
    ixa_render_params params = {};
    ixa_bench_boot_heap(&params);
    ixa_allocator_system_init();
    ixa_script_init();
    ixa_exec_set_owner_ops(&kOwner);
    ixa_action_set_engine(&kEngine);
    return true;
  }();
  (void)booted;
}

// Each round: PUSH object, member name, 3 / GET_VARIABLE / SET_MEMBER is
// three actions with the variable read; then PUSH 0 args, object, method
// name / CALL_METHOD.
std::vector<uint8_t> rounds_block() {
  ixaw::Actions a;
  for (int i = 0; i < kRounds; i++) {
    a.push({ixaw::Actions::small(1), ixaw::Actions::name(300), ixaw::Actions::name(301)});
    a.action(14).action(47);
    a.push({ixaw::Actions::small(0), ixaw::Actions::small(1), ixaw::Actions::name(302)});
    a.action(50);
  }
  return a.end().bytes();
}

void ActionDispatcherThroughQueue(benchmark::State &state) {
  boot();
  std::vector<uint8_t> code = rounds_block();
  uint8_t header[0x40] = {};
  ixa_data data = {};
  data.header = header;
  ixa_exec_queue queue;
  ixa_exec_queue_init(&queue);
  ixa_exec_set_current_queue(&queue);
  for (auto _ : state) {
    ixa_exec_state *s = ixa_exec_state_create(reinterpret_cast<ixa_play_work *>(&owner_marker),
                                              code.data(), &data, 7, IXA_EXEC_KIND_FRAME);
    s->code_size = (int32_t)code.size();
    ixa_exec_queue_run(&queue);
  }
  ixa_exec_set_current_queue(nullptr);
  benchmark::DoNotOptimize(member_sum);
  state.SetItemsProcessed(state.iterations() * kRounds * 4);
}
BENCHMARK(ActionDispatcherThroughQueue);

void Lua54SameRounds(benchmark::State &state) {
  lua_State *L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L,
                "x = 7 obj = {a = 0} function obj:m() end "
                "function run() for i = 1, 2500 do local v = x obj.a = obj.a + v obj:m() end end");
  for (auto _ : state) {
    lua_getglobal(L, "run");
    lua_call(L, 0, 0);
  }
  lua_close(L);
  state.SetItemsProcessed(state.iterations() * kRounds * 4);
}
BENCHMARK(Lua54SameRounds);

// Decoding the same bytes with a bare switch: the floor of any dispatcher.
void PlainSwitchOverTheBytes(benchmark::State &state) {
  std::vector<uint8_t> code = rounds_block();
  for (auto _ : state) {
    int64_t sum = 0;
    size_t pc = 2;
    for (bool done = false; !done;) {
      switch (code[pc++]) {
        case 0: done = true; break;
        case 67: {
          int n = code[pc++];
          for (int i = 0; i < n; i++) {
            sum += code[pc + 1];
            pc += 2;
          }
          break;
        }
        default: sum++; break;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRounds * 4);
}
BENCHMARK(PlainSwitchOverTheBytes);

// A block of 200 bodies of about 250 bytes each in standard opcodes.
std::vector<uint8_t> code_block() {
  ixaw::CodeBlock b;
  b.method_count = 200;
  for (uint16_t m = 0; m < 200; m++) {
    ixaw::Body body;
    body.method = m;
    body.code.op(0xD0).op(0x30);
    for (int i = 0; i < 40; i++) body.code.op(0x60).u30(300 + i).op(0x24).byte(5).op(0xA0).op(0x68).u30(7);
    body.code.op(0x10);
    body.code.s24(-body.code.size() - 3).op(0x47);  // jump back to the start
    b.bodies.push_back(body);
  }
  return b.bytes();
}

void CodeBlockPrepare(benchmark::State &state) {
  boot();
  std::vector<uint8_t> source = code_block();
  std::vector<uint8_t> block(source.size());
  for (auto _ : state) {
    std::memcpy(block.data(), source.data(), source.size());
    ixa_abc_block record;
    if (ixa_abc_block_prepare(&record, nullptr, block.data(), (int32_t)block.size()) != 0)
      state.SkipWithError("block refused");
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)source.size());
}
BENCHMARK(CodeBlockPrepare);

}  // namespace

BENCHMARK_MAIN();
