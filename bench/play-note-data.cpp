// Loading kzm-chartgen's dense demo chart into note data, beside the chart
// reader's parse of the same file (what bench-chart-parse measures) and
// the chart reader's load of it (file read and parse). No packaged library
// turns charts into play ticks, so the figure printed at the end is the
// conversion's share: (note data load - chart file load) / chart parse.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "chart-qel.h"
#include "kzm-vfs.h"
#include "play-note-data.h"

namespace {

constexpr const char *kDenseChart = "/data/music/0104_dense/0104_dense_3e.qel";

std::string ReadDenseChart() {
  std::string path = std::string(KZM_CONTENT_DATA) + "/music/0104_dense/0104_dense_3e.qel";
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) std::fprintf(stderr, "bench-play-note-data: %s: missing or empty\n", path.c_str());
  return text;
}

const std::string &Text() {
  static const std::string text = ReadDenseChart();
  return text;
}

void BM_ChartParseDense(benchmark::State &state) {
  for (auto _ : state) {
    ChartData data;
    if (!ParseQelData(&data, Text().data(), Text().size(), 0)) state.SkipWithError("dense chart not read");
    benchmark::DoNotOptimize(data.slots[2].notes.data());
  }
}

void BM_ChartFileLoadDense(benchmark::State &state) {
  for (auto _ : state) {
    CQelFile chart;
    if (!chart.Load(kDenseChart)) state.SkipWithError("dense chart not loaded");
    benchmark::DoNotOptimize(chart.GetData().slots[2].notes.data());
  }
}

void BM_NoteDataLoadDense(benchmark::State &state) {
  for (auto _ : state) {
    cNoteData nd;
    if (!nd.Load(kDenseChart, false, false)) state.SkipWithError("dense chart not converted");
    benchmark::DoNotOptimize(nd.bt[0].data());
  }
}

BENCHMARK(BM_ChartParseDense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFileLoadDense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteDataLoadDense)->Unit(benchmark::kMillisecond);

// Reporter times are in the benchmarks' unit, milliseconds.
void PrintRatio(const bench_ratio_reporter::times &times) {
  double parse = bench_ratio_reporter::time_of(times, "BM_ChartParseDense");
  double file = bench_ratio_reporter::time_of(times, "BM_ChartFileLoadDense");
  double load = bench_ratio_reporter::time_of(times, "BM_NoteDataLoadDense");
  if (parse <= 0 || file <= 0 || load <= 0) return;
  std::printf(
      "dense chart of %zu bytes: note data load %.3f ms (chart file load %.3f ms, conversion %.3f ms), "
      "chart parse %.3f ms; ratio conversion / parse %.2f\n",
      Text().size(), load, file, load - file, parse, (load - file) / parse);
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(64u << 20, nullptr);
  if (kzm_fs_mount("/data", KZM_CONTENT_DATA, "fs", nullptr) <= 0) {
    std::fprintf(stderr, "bench-play-note-data: cannot mount %s\n", KZM_CONTENT_DATA);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_ratio_reporter reporter(PrintRatio);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The core and its threads stop before the block it runs in is freed.
  kzm_shutdown();
  return 0;
}
