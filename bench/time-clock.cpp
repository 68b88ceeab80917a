// Cost of one clock read, next to the standard library's monotonic clock and
// the host call it competes with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "kzm-log.h"
#include "kzm-time.h"
#include "time/time-boot.h"

namespace {

void boot_clocks() {
  static bool booted = [] {
    log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE);
    // A forced invariant counter keeps every clock 64 bits wide, so no alarm
    // service is needed here.
    kzm_time_cpu_detect(1);
    kzm_time_source_boot(1);
    kzm_time_boot(KZM_TIME_DEFAULT_CONFIG_FILE, 0x7fffffff, 0, 0);
    return true;
  }();
  (void)booted;
}

void BM_kzm_time_get_nsec(benchmark::State &state) {
  boot_clocks();
  for (auto _ : state) benchmark::DoNotOptimize(kzm_time_get_nsec());
}
BENCHMARK(BM_kzm_time_get_nsec);

void BM_kzm_time_get_msec(benchmark::State &state) {
  boot_clocks();
  for (auto _ : state) benchmark::DoNotOptimize(kzm_time_get_msec());
}
BENCHMARK(BM_kzm_time_get_msec);

void BM_kzm_time_clock_get(benchmark::State &state) {
  boot_clocks();
  for (auto _ : state) benchmark::DoNotOptimize(kzm_time_clock_get(0));
}
BENCHMARK(BM_kzm_time_clock_get);

void BM_std_steady_clock_now(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}
BENCHMARK(BM_std_steady_clock_now);

void BM_clock_gettime_monotonic(benchmark::State &state) {
  struct timespec ts;
  for (auto _ : state) {
    clock_gettime(CLOCK_MONOTONIC, &ts);
    benchmark::DoNotOptimize(ts);
  }
}
BENCHMARK(BM_clock_gettime_monotonic);

}  // namespace

BENCHMARK_MAIN();
