// The tween engine's frame pass over 500 running tweens (one number
// property each, eased in and out) beside Lua 5.4 advancing the same 500
// tweens kept in tables, as a script-side tween library does. Time per
// iteration is the time of one frame.
#include <benchmark/benchmark.h>

#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "ixa-allocator.h"
#include "ixa-bench-boot.h"
#include "ixa-native-call.h"
#include "ixa-object.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-tween.h"

namespace {

// The Lua script below spells out the same 500, so the two must change together.
constexpr int kTweens = 500;
// Long enough that no tween finishes while the benchmark runs.
constexpr float kSeconds = 1.0e9f;

// A clock moved by hand: the benchmark adds one frame's time per iteration, so progress does not
// depend on how fast the machine runs.
float g_clock;
float bench_clock(void) { return g_clock; }

void boot() {
  // The static's initializer runs on the first call only, which lets the benchmark function be
  // entered repeatedly without booting again.
  static bool booted = [] {
    ixa_render_params params = {};
    ixa_bench_boot_heap(&params);
    ixa_allocator_system_init();
    ixa_script_init();
    ixa_tween_set_clock(bench_clock);
    return true;
  }();
  (void)booted;
}

ixa_name_key key_of(const char *name) { return ixa_builtin_name_key(name); }

// Stores the bare pointer and takes no reference, so the variant does not own the object.
ixa_variant object_value(ixa_object *o) {
  ixa_variant v = {};
  v.tag = IXA_TAG_OBJECT;
  v.sub = o->type;
  v.v.p = o;
  return v;
}

// addAween(target, {x: 100 + i, time: kSeconds, transition: "easeInOutQuad"}).
void add_tween(ixa_object *target, int i) {
  ixa_object *params = ixa_object_new(IXA_TYPE_OBJECT);
  ixa_name_key x = key_of("x"), time = key_of("time"), transition = key_of("transition");
  // End values differ from tween to tween: the first runs to 100, the last to 599.
  ixa_object_set_float(params, &x, 100.0f + (float)i);
  ixa_object_set_float(params, &time, kSeconds);
  ixa_name_key curve = key_of("easeInOutQuad");
  ixa_object_set_const_string(params, &transition, &curve);
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 0);
  ixa_value_stack_push(&stack, 2);
  stack.items[0] = object_value(target);
  stack.items[1] = object_value(params);
  ixa_variant result = {};
  ixa_native_call call = {};
  call.name_id = key_of("addAween").id;
  call.result = &result;
  call.stack = &stack;
  call.argc = 2;
  call.in_order = 1;
  ixa_tween_static(&call);
  // At count zero the release finds no items to act on, which leaves the target and params alive
  // for the code that still uses them.
  stack.count = 0;  // the values were borrowed
  ixa_value_stack_release(&stack);
  ixa_object_delete(params);
}

void IxaTweenFrame500(benchmark::State &state) {
  boot();
  std::vector<ixa_object *> targets;
  ixa_name_key x = key_of("x");
  for (int i = 0; i < kTweens; i++) {
    ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
    ixa_object_set_float(o, &x, 0.0f);
    targets.push_back(o);
    add_tween(o, i);
  }
  g_clock = 0.0f;
  for (auto _ : state) {
    g_clock += 1.0f / 60.0f;
    ixa_tween_advance_all();
  }
  // Keeps the last target's result observable, so the work on it cannot be dropped as unused.
  benchmark::DoNotOptimize(targets[kTweens - 1]->members);
  state.SetItemsProcessed(state.iterations() * kTweens);
  // The tweens go before the targets they animate, so that none is left pointing at a deleted
  // object.
  ixa_tween_list_free();
  for (ixa_object *o : targets) ixa_object_delete(o);
}
BENCHMARK(IxaTweenFrame500)->Unit(benchmark::kMicrosecond);

const char kLuaTweens[] = R"(
local tweens = {}
for i = 1, 500 do
  tweens[i] = {target = {x = 0}, from = 0, to = 100 + i, start = 0, time = 1.0e9}
end
local function ease(t)
  if t < 0.5 then return 2 * t * t end
  return (4 - 2 * t) * t - 1
end
function frame(now)
  for i = 1, #tweens do
    local tw = tweens[i]
    local elapsed = now - tw.start
    if elapsed > tw.time then elapsed = tw.time end
    local h = ease(elapsed / tw.time)
    tw.target.x = tw.from + (tw.to - tw.from) * h
  end
end
)";

void Lua54TweenFrame500(benchmark::State &state) {
  lua_State *L = luaL_newstate();
  luaL_openlibs(L);
  // Running the chunk builds the tables and defines frame, all before timing starts.
  luaL_dostring(L, kLuaTweens);
  double now = 0.0;
  for (auto _ : state) {
    now += 1.0 / 60.0;
    lua_getglobal(L, "frame");
    lua_pushnumber(L, now);
    // The call pops the function and its argument and asks for no results, so the Lua stack is
    // level after each iteration.
    lua_call(L, 1, 0);
  }
  lua_close(L);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(Lua54TweenFrame500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
