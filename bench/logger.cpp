// Lines per second through the buffered appender into a log file, on one
// and four threads, beside spdlog's asynchronous file logger. Both measure
// what a logging thread pays; the files are written behind it.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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

namespace {

constexpr size_t kHeapSize = 32u << 20;

std::unique_ptr<char[]> g_memory;
log_logger_s g_logger;
std::shared_ptr<spdlog::logger> g_spdlog;

void quiet_writer(const void *, uint32_t, void *) {}

void boot_kzm() {
  g_memory.reset(new char[kHeapSize + 16]);
  char *block =
      reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(g_memory.get()) + 15) & ~uintptr_t{15});
  kzm_boot_mini(nullptr, block, (int32_t)kHeapSize, nullptr, quiet_writer, nullptr);
  mkdir("./bench-logger", 0755);
  logger_set_prefix("/bench-logger/");
  log_file_keys keys{1, 0, 0, 0, 0};
  int32_t error = 0;
  log_appender *file = logger_file_open(&keys, "bench", 0, &error);
  log_appender *buffered = logger_buffered_create(logger_multi_create(&file, 1), 65536, 10);
  g_logger = log_logger_s{logger_name_pack("bench"), logger_header_timed,
                          logger_root_create(logger_multi_create(&buffered, 1)), nullptr, nullptr};
}

void shutdown_kzm() {
  logger_appender_release(g_logger.appender);
  kzm_shutdown();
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
  g_spdlog = spdlog::basic_logger_mt<spdlog::async_factory>("bench", "./bench-logger/spdlog.log",
                                                            true);
  benchmark::RunSpecifiedBenchmarks();
  g_spdlog.reset();
  spdlog::shutdown();
  shutdown_kzm();
  benchmark::Shutdown();
  return 0;
}
