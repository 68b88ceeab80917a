// Lines per second through the buffered appender into a log file, on one
// and four threads, beside spdlog's asynchronous file logger. Both measure
// what a logging thread pays; the files are written behind it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "logger/logger.h"
#include "thread/thread-boot.h"
#include "bench-boot.h"

namespace {

constexpr size_t kHeapSize = 32u << 20;

std::string g_root;
log_logger_s g_logger;
std::shared_ptr<spdlog::logger> g_spdlog;

// Both log files go to one fresh folder on the disk under test.
void boot_kzm() {
  g_root = bench_boot_in_temp_root("logger", kHeapSize);
  logger_set_prefix("/");
  log_file_keys keys{1, 0, 0, 0, 0};
  int32_t error = 0;
  log_appender *file = logger_file_open(&keys, "bench", 0, &error);
  if (!file) {
    std::fprintf(stderr, "bench-logger: cannot open the log file in %s (%d)\n", g_root.c_str(),
                 (int)error);
    std::exit(1);
  }
  log_appender *buffered = logger_buffered_create(logger_multi_create(&file, 1), 65536, 10);
  g_logger = log_logger_s{logger_name_pack("bench"), logger_header_timed,
                          logger_root_create(logger_multi_create(&buffered, 1)), nullptr, nullptr};
}

void shutdown_kzm() {
  logger_appender_release(g_logger.appender);
  bench_shutdown_temp_root(g_root);
}

void BM_KzmBufferedFile(benchmark::State &state) {
  // Benchmark threads are native: attach them so their lines are not dropped.
  if (kzm_thread_get_slot() < 0) kzm_thread_attach();
  int64_t i = 0;
  for (auto _ : state)
    log_logger_print(&g_logger, LOG_LEVEL_INFO, "bench", "line %lld of thread %d", (long long)++i,
                     state.thread_index());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KzmBufferedFile)->Threads(1)->Threads(4)->UseRealTime();

void BM_SpdlogAsyncFile(benchmark::State &state) {
  int64_t i = 0;
  for (auto _ : state) g_spdlog->info("line {} of thread {}", ++i, state.thread_index());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpdlogAsyncFile)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  boot_kzm();
  spdlog::init_thread_pool(8192, 1);
  g_spdlog = spdlog::basic_logger_mt<spdlog::async_factory>("bench", g_root + "/spdlog.log", true);
  benchmark::RunSpecifiedBenchmarks();
  g_spdlog.reset();
  spdlog::shutdown();
  shutdown_kzm();
  benchmark::Shutdown();
  return 0;
}
