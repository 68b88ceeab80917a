// Network-log writes per second on one and four threads while its sender
// uploads queued history to the scripted peer, beside spdlog's
// asynchronous logger over its ring-buffer sink. Both keep recent lines in
// memory behind the writing thread; both get the same ready line, so
// neither formats on the writer's side. Every 256th line is at the trigger
// level, which queues the history for the sender. The ratios of the rates
// close the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <spdlog/async.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "kzm-log.h"
#include "net-boot.h"
#include "netlog.h"
#include "ov3-core.h"
#include "servurl.h"
#include "test-peer.h"
#include "wtrp.h"

namespace {

constexpr uint32_t kHistoryBytes = 2048;
constexpr uint16_t kHistoryBlocks = 4;
constexpr size_t kRingLines = 64;  // about what one history block keeps
constexpr int64_t kTriggerEvery = 256;

std::unique_ptr<ov3test::TestPeer> g_peer;
netlog_channel *g_channel = nullptr;
std::shared_ptr<spdlog::logger> g_spdlog;

void start_netlog() {
  kzm_net_config net{};
  bench_boot_network<(64u << 20), 32>(net);
  ov3_option_set(OV3_OPT_SERVICE, 1);
  wtrp_module_boot(nullptr);
  wtrp_init("127.0.0.1", 0, 0, 1, 0, "BENCHTAG", 0, 5704, 1);
  g_peer = std::make_unique<ov3test::TestPeer>();
  servurl_boot(g_peer->Url("/service/services/services/").c_str(), 8);
  netlog_module_add();
  servurl_reset_back();
  servurl_set("netlog", g_peer->Url("/svc/").c_str());
  servurl_swap();
  wtrp_context *ctx =
      wtrp_new(16384, "UTF-8", "0123456789ABCDEF", "QKS:J:A:A:2024010100", nullptr, 0, 0);
  if (!ctx || netlog_start(ctx, 0, 0) < 0) {
    std::fprintf(stderr, "the network log did not start\n");
    std::exit(1);
  }
  // Keep clear: a full pool reuses the oldest queued block, as a cabinet
  // that logs faster than it uploads does.
  g_channel = netlog_channel_create("bench", kHistoryBytes, kHistoryBlocks, LOG_LEVEL_FATAL, 0);
  if (!g_channel || netlog_channel_add(g_channel) < 0) {
    std::fprintf(stderr, "no network log channel\n");
    std::exit(1);
  }
}

void start_spdlog() {
  spdlog::init_thread_pool(8192, 1);
  auto ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kRingLines);
  // Overrun the oldest queued line rather than block the writer: the
  // network log too reuses its oldest history instead of waiting.
  g_spdlog = std::make_shared<spdlog::async_logger>("bench", ring, spdlog::thread_pool(),
                                                    spdlog::async_overflow_policy::overrun_oldest);
}

std::string line_of(int thread) {
  return "coin: slot " + std::to_string(thread) + " accepted 100, credit 3, service 0, total 4711";
}

void BM_NetlogWrite(benchmark::State &state) {
  // Benchmark threads are native: attach them like any thread that logs.
  if (kzm_thread_get_slot() < 0) kzm_thread_attach();
  const std::string line = line_of(state.thread_index());
  int64_t i = 0;
  for (auto _ : state) {
    uint32_t level = ++i % kTriggerEvery ? LOG_LEVEL_INFO : LOG_LEVEL_FATAL;
    benchmark::DoNotOptimize(
        netlog_write(g_channel, (uint32_t)i, level, line.data(), (uint32_t)line.size()));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NetlogWrite)->Threads(1)->Threads(4)->UseRealTime();

void BM_SpdlogAsyncRingbuffer(benchmark::State &state) {
  const std::string line = line_of(state.thread_index());
  const spdlog::string_view_t text(line.data(), line.size());
  int64_t i = 0;
  for (auto _ : state)
    g_spdlog->log(++i % kTriggerEvery ? spdlog::level::info : spdlog::level::critical, text);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpdlogAsyncRingbuffer)->Threads(1)->Threads(4)->UseRealTime();

// Keeps each run's items per second for the closing ratios.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      auto it = run.counters.find("items_per_second");
      if (!run.error_occurred && it != run.counters.end())
        rates[{run.run_name.function_name, run.threads}] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::pair<std::string, int64_t>, double> rates;
};

void print_ratios(const RateReporter &reporter) {
  for (int64_t threads : {1, 4}) {
    auto ours = reporter.rates.find({"BM_NetlogWrite", threads});
    auto rival = reporter.rates.find({"BM_SpdlogAsyncRingbuffer", threads});
    if (ours == reporter.rates.end() || rival == reporter.rates.end() || rival->second <= 0) continue;
    std::printf("writes per second, %lld thread(s): network log %.0f, spdlog async %.0f, ratio %.2f\n",
                (long long)threads, ours->second, rival->second, ours->second / rival->second);
  }
  std::printf("uploads during the run: %zu\n", g_peer->Requests().size());
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  start_netlog();
  start_spdlog();
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter);
  std::fflush(stdout);
  benchmark::Shutdown();
  g_spdlog.reset();
  spdlog::shutdown();
  // The platform stays up until the process ends: nothing is torn down.
  std::_Exit(0);
}
