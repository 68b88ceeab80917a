// Global heap against glibc malloc/free: batches of mixed sizes allocated and
// freed again, on one and four threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kzm-desc.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "boot/desc-boot.h"
#include "heap/heap-boot.h"
#include "thread/thread-boot.h"
#include "bench-boot.h"

namespace {

constexpr size_t kHeapSize = 256u << 20;
constexpr int kBatch = 64;
// Mostly small, some medium, a few page-sized requests.
constexpr uint32_t kSizes[] = {8,  16, 24, 32,  48,  64,   100,  128,  200, 256,   16,
                               40, 72, 96, 500, 800, 1500, 3000, 5000, 24,  12000, 64};
constexpr size_t kNrSizes = sizeof kSizes / sizeof kSizes[0];

std::vector<char> g_memory;

void boot_platform() {
  log_boot_early(bench_quiet_writer, nullptr, LOG_LEVEL_WARNING);
  g_memory.assign(kHeapSize, 0);
  char *end = g_memory.data() + g_memory.size();
  char *cursor = bench_align16(static_cast<char *>(kzm_desc_boot(bench_align16(g_memory.data()), 256)));
  kzm_thread_config thread_config;
  kzm_thread_config_default(&thread_config);
  cursor =
      bench_align16(static_cast<char *>(kzm_thread_boot(cursor, (size_t)(end - cursor), &thread_config)));
  kzm_desc_start();
  kzm_thread_start(thread_config.priority);
  kzm_heap_config heap_config = kzm_heap_plain_config(1, thread_config.nr_thread);
  heap_config.alloc_clean = 1;
  heap_config.enable_stat = 1;
  kzm_heap_boot(&heap_config, cursor, (uint32_t)(end - cursor));
}

void shutdown_platform() {
  kzm_heap_shutdown();
  kzm_desc_shutdown();
  kzm_thread_shutdown();
}

// Benchmark threads other than the main one need a heap slot.
struct Registration {
  int32_t tid = 0;
  Registration() {
    if (kzm_thread_caller_id() == KZM_THREAD_ID_FOREIGN) tid = kzm_thread_attach();
  }
  ~Registration() {
    if (tid > 0) kzm_thread_destroy(tid);
  }
};

template <typename Alloc, typename Free>
void run_batches(benchmark::State &state, Alloc alloc, Free release) {
  void *blocks[kBatch];
  size_t turn = (size_t)state.thread_index() * 7;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      blocks[i] = alloc(kSizes[(turn + (size_t)i) % kNrSizes]);
      benchmark::DoNotOptimize(blocks[i]);
    }
    for (int i = 0; i < kBatch; i += 2) release(blocks[i]);
    for (int i = 1; i < kBatch; i += 2) release(blocks[i]);
    turn += 3;
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_KzmHeapMixed(benchmark::State &state) {
  Registration registration;
  run_batches(
      state, [](uint32_t size) { return kzm_heap_alloc(nullptr, size, 0); },
      [](void *p) { kzm_heap_free(p); });
}

// malloc does not clear; calloc matches the zero-filled global heap.
void BM_GlibcCallocMixed(benchmark::State &state) {
  run_batches(
      state, [](uint32_t size) { return std::calloc(1, size); }, [](void *p) { std::free(p); });
}

void BM_GlibcMallocMixed(benchmark::State &state) {
  run_batches(
      state, [](uint32_t size) { return std::malloc(size); }, [](void *p) { std::free(p); });
}

BENCHMARK(BM_KzmHeapMixed)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_GlibcCallocMixed)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_GlibcMallocMixed)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  boot_platform();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shutdown_platform();
  return 0;
}
