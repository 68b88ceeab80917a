// Descriptor lookup beside a hash-map handle table under a reader lock.
#include <benchmark/benchmark.h>

#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "boot/desc-boot.h"

namespace {

// Times two ways of turning a 32-bit id into a pointer, run by one to four threads. Both loops
// walk 824 prepared ids in a ring, and their tables sit in function-level statics, so a single
// thread builds each table and the others wait for it.
constexpr uint32_t kCount = 824;

// Built once; the benchmark threads share it.
const std::vector<uint32_t> &desc_ids() {
  static std::vector<uint32_t> ids = [] {
    // Static, because the descriptor table stays in this buffer after the initialiser returns.
    static std::vector<unsigned char> memory(kzm_desc_memsize(kCount) + 16);
    log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE);
    kzm_desc_boot(memory.data(), kCount);
    std::vector<uint32_t> made;
    for (uint32_t i = 0; i < kCount; ++i) made.push_back(kzm_desc_alloc(KZM_DTYPE_FS, nullptr, &memory));
    return made;
  }();
  return ids;
}

struct HandleMap {
  std::unordered_map<uint32_t, void *> table;
  std::shared_mutex lock;
  std::vector<uint32_t> ids;
  HandleMap() {
    for (uint32_t k = 0; k < kCount; ++k) {
      // The odd multiplier keeps the keys distinct modulo 2^32 while scattering them: k = 2 gives
      // 1013904226. So the unchecked find always hits.
      ids.push_back(k * 2654435761u);
      table[ids.back()] = this;
    }
  }
};

void BM_KzmDescLookup(benchmark::State &state) {
  const std::vector<uint32_t> &ids = desc_ids();
  size_t i = 0;
  for (auto _ : state) {
    void *object;
    benchmark::DoNotOptimize(kzm_desc_lookup(ids[i++ % kCount], &object));
    benchmark::DoNotOptimize(object);
  }
}

void BM_SharedMutexMapLookup(benchmark::State &state) {
  static HandleMap map;
  size_t i = 0;
  for (auto _ : state) {
    std::shared_lock<std::shared_mutex> guard(map.lock);
    auto found = map.table.find(map.ids[i++ % kCount]);
    benchmark::DoNotOptimize(found->second);
  }
}

}  // namespace

BENCHMARK(BM_KzmDescLookup)->ThreadRange(1, 4);
BENCHMARK(BM_SharedMutexMapLookup)->ThreadRange(1, 4);
BENCHMARK_MAIN();
