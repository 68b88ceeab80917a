// The I/O layer's output trace during a lamp pattern (seven LED groups of
// three channels changing every frame, a frame's lines written out at its
// end) beside spdlog's basic file sink writing the same lines and flushed
// once a frame. Trace lines a second, and the ratio at the end.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pwio-host.h"
#include "pwio.h"

namespace {

const int kLinesPerFrame = 21;
double g_rate[2];

std::string bench_path(const char *name) {
  const char *root = std::getenv("KZM_BENCH_DIR");
  return std::string(root ? root : "/tmp") + "/" + name;
}

template <typename Frame>
void run_frames(benchmark::State &state, double *rate, Frame &&frame) {
  uint32_t number = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame(number++);
  std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
  *rate = (double)state.iterations() * kLinesPerFrame / s.count();
  state.SetItemsProcessed(state.iterations() * kLinesPerFrame);
}

// The channel's value in a frame: every frame differs from the last.
int channel_value(uint32_t frame, int channel) { return (int)((frame * 7 + (uint32_t)channel) & 0xff); }

void BM_PwioTrace(benchmark::State &state) {
  std::string path = bench_path("bench-pwio-trace.txt");
  pwio_host_config config = {};
  config.backend = PWIO_BACKEND_SCRIPT;
  std::string script = bench_path("bench-pwio-script.txt");
  std::fclose(std::fopen(script.c_str(), "w"));
  config.script_path = script.c_str();
  config.trace_path = path.c_str();
  config.begin_statuses[0] = PW_IO_STATUS_FINISHED_OK;
  config.begin_status_count = 1;
  int status;
  if (pwio_host_configure(&config) != PWIO_OK || !pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0) ||
      !pw_io_is_active2(1, &status, 0)) {
    state.SkipWithError("pwio does not start");
    return;
  }
  run_frames(state, &g_rate[0], [](uint32_t frame) {
    for (int channel = 0; channel < kLinesPerFrame; ++channel) {
      pw_io_jrma_control_led_bright(1u << channel, channel_value(frame, channel));
    }
    pw_io_update(0);
  });
  pw_io_end(0);
}
BENCHMARK(BM_PwioTrace)->UseRealTime()->MinTime(2.0);

void BM_SpdlogBasicFileTrace(benchmark::State &state) {
  auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(bench_path("bench-spdlog-trace.txt"), true);
  spdlog::logger logger("trace", sink);
  logger.set_pattern("%v");
  run_frames(state, &g_rate[1], [&](uint32_t frame) {
    for (int channel = 0; channel < kLinesPerFrame; ++channel) {
      logger.info("{} jrma_control_led_bright 0x{:x} {}", frame, 1u << channel, channel_value(frame, channel));
    }
    logger.flush();
  });
}
BENCHMARK(BM_SpdlogBasicFileTrace)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_rate[0] > 0 && g_rate[1] > 0) {
    std::printf("trace lines a second: pwio %.0f, spdlog basic file sink %.0f, ratio %.2f\n", g_rate[0],
                g_rate[1], g_rate[0] / g_rate[1]);
  }
  return 0;
}
