// The player's Array sort (numeric and default text order, through the
// script method as the interpreter calls it) beside std::sort over the same
// values; time only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ixa-allocator.h"
#include "ixa-array.h"
#include "ixa-bench-boot.h"

namespace {

// sort_list puts this number in the call's name_id, and ixa_array_method gets no other sign of
// which script method to run.
constexpr uint16_t kSortName = 1240;
// Passed as the script call's single argument to get number order, as a script would write
// sort(16). The text run passes no argument.
constexpr int32_t kNumeric = 16;

// Both player benchmarks come through here, and the library may enter a benchmark function several
// times while it settles the iteration count. The function-local static makes the set-up run once,
// and params is static too because the player keeps using it.
void boot() {
  static bool booted = [] {
    static ixa_render_params params = {};
    ixa_bench_boot_heap(&params);
    ixa_allocator_system_init();
    return true;
  }();
  (void)booted;
}

// The fixed seed gives the same values for the same n, so the player and std::sort get equal
// input. Values run from 0 to 999999 and may repeat.
std::vector<int32_t> random_values(int64_t n) {
  std::mt19937 random(7);
  std::vector<int32_t> values(static_cast<size_t>(n));
  for (int32_t &v : values) v = static_cast<int32_t>(random() % 1000000);
  return values;
}

// Fills the list with the values (integers, or their texts).
void fill(ixa_object *list, const std::vector<int32_t> &values, bool as_text) {
  // Writing from index 0 upwards lets the first call grow the empty list and later calls overwrite
  // the order the last sort left.
  for (size_t i = 0; i < values.size(); i++) {
    ixa_variant v = {};
    if (as_text) ixa_variant_set_text(&v, std::to_string(values[i]).c_str());
    else ixa_variant_set_integer(&v, values[i]);
    ixa_array_set_element(list, static_cast<int32_t>(i), &v);
    variant_object_free(&v);
  }
}

void sort_list(benchmark::State &state, bool as_text) {
  boot();
  std::vector<int32_t> values = random_values(state.range(0));
  ixa_object *list = ixa_array_new(0);
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 1);
  // Makes room for the one argument, which the next line fills in as items[0]. With no arguments,
  // argc stays 0 and the stack is empty.
  ixa_value_stack_push(&stack, as_text ? 0 : 1);
  if (!as_text) ixa_variant_set_integer(&stack.items[0], kNumeric);
  ixa_variant result = {};
  ixa_native_call call = {};
  call.name_id = kSortName;
  call.result = &result;
  call.stack = &stack;
  call.argc = as_text ? 0 : 1;
  call.in_order = 1;
  for (auto _ : state) {
    // The sort works in place, so without a refill later iterations would time an already sorted
    // list. The refill is kept off the clock.
    state.PauseTiming();
    fill(list, values, as_text);
    state.ResumeTiming();
    ixa_array_method(list, &call);
    benchmark::DoNotOptimize(ixa_array_slot(list, 0));
  }
  variant_object_free(&result);
  ixa_value_stack_release(&stack);
  ixa_object_delete(list);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void IxaArraySortNumeric(benchmark::State &state) { sort_list(state, false); }
void IxaArraySortText(benchmark::State &state) { sort_list(state, true); }

void StdSortInt(benchmark::State &state) {
  std::vector<int32_t> values = random_values(state.range(0));
  std::vector<int32_t> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = values;
    state.ResumeTiming();
    std::sort(work.begin(), work.end());
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void StdSortString(benchmark::State &state) {
  std::vector<int32_t> values = random_values(state.range(0));
  std::vector<std::string> texts, work;
  // The texts are made once, outside the loop. Digits compare character by character, so "100"
  // comes before "20" and "20" before "3", unlike the number order.
  for (int32_t v : values) texts.push_back(std::to_string(v));
  for (auto _ : state) {
    state.PauseTiming();
    work = texts;
    state.ResumeTiming();
    std::sort(work.begin(), work.end());
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Each player sort is registered next to its std::sort counterpart with the same sizes, so the
// report lists them together.
BENCHMARK(IxaArraySortNumeric)->Arg(1000)->Arg(100000);
BENCHMARK(StdSortInt)->Arg(1000)->Arg(100000);
BENCHMARK(IxaArraySortText)->Arg(1000)->Arg(100000);
BENCHMARK(StdSortString)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();
