// The shell's background worker pool against boost::asio::thread_pool:
// 100,000 empty jobs posted from one thread and run to the end, with 1 and
// 4 workers, the pool made and ended in each run. The ratio of our time to
// asio's is printed at the end.
#include <benchmark/benchmark.h>

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstdio>
#include <string>
#include <thread>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "kzm-boot.h"
#include "kzmx-worker-pool.h"

namespace {

const int kJobs = 100000;

void BM_KzmWorkerPool(benchmark::State &state) {
  for (auto _ : state) {
    KzmX::KzmBackgroundWorkerThreadPool pool((int32_t)state.range(0));
    for (int i = 0; i < kJobs; ++i) pool.Post([] {});
    while (!pool.IsIdle()) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * kJobs);
}

void BM_AsioThreadPool(benchmark::State &state) {
  for (auto _ : state) {
    boost::asio::thread_pool pool((size_t)state.range(0));
    for (int i = 0; i < kJobs; ++i) boost::asio::post(pool, [] {});
    pool.join();
  }
  state.SetItemsProcessed(state.iterations() * kJobs);
}

BENCHMARK(BM_KzmWorkerPool)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsioThreadPool)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

void print_ratios(const bench_ratio_reporter::times &times) {
  for (const char *workers : {"1", "4"}) {
    double ours = bench_ratio_reporter::time_of(times, std::string("BM_KzmWorkerPool/") + workers + "/real_time");
    double asio = bench_ratio_reporter::time_of(times, std::string("BM_AsioThreadPool/") + workers + "/real_time");
    if (ours > 0 && asio > 0)
      std::printf("worker pool / asio thread_pool, %s worker(s): %.2f (time ratio)\n", workers,
                  ours / asio);
  }
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(32u << 20, nullptr);
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
