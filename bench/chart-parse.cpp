// Parsing the dense demo chart (every lane busy, lasers with slams on both
// sides, FX holds) through the chart dispatch, beside libcsv splitting the same
// text at tabs into the same fields and converting each with strtol or
// strtof: MB/s of both, and the ratio at the end. The chart reader also
// finds sections, stores the entries and times them; the rival only splits
// and converts.
#include <benchmark/benchmark.h>
#include <csv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bench-rate.h"
#include "chart-qel.h"

namespace {

// kzm-chartgen's dense chart, written by the content build.
std::string ReadDenseChart() {
  std::ifstream in(KZM_DENSE_CHART, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) std::fprintf(stderr, "bench-chart-parse: %s: missing or empty\n", KZM_DENSE_CHART);
  return text;
}

const std::string &Text() {
  static const std::string text = ReadDenseChart();
  return text;
}

double g_rates[2] = {0, 0};

void BM_ChartParseDense(benchmark::State &state) {
  bench_rate_meter meter{&g_rates[0], Text().size()};
  for (auto _ : state) {
    ChartData data;
    bool ok = ParseQelData(&data, Text().data(), Text().size(), 0);
    if (!ok) state.SkipWithError("dense chart not read");
    benchmark::DoNotOptimize(data.slots[2].notes.data());
  }
  meter.stop(state.iterations());
  state.SetBytesProcessed((int64_t)(state.iterations() * Text().size()));
}

struct CsvSums {
  long integers = 0;
  double floats = 0;
};

// The position field holds three comma-separated integers; tempo and
// control values are floats; the rest are integers.
void OnField(void *field, size_t size, void *context) {
  CsvSums *sums = static_cast<CsvSums *>(context);
  std::string text(static_cast<const char *>(field), size);
  const char *p = text.c_str();
  if (text.find('.') != std::string::npos) {
    sums->floats += std::strtof(p, nullptr);
    return;
  }
  char *end = nullptr;
  for (;;) {
    sums->integers += std::strtol(p, &end, 10);
    if (*end != ',') break;
    p = end + 1;
  }
}

void OnRow(int, void *) {}

void BM_LibcsvSplitDense(benchmark::State &state) {
  bench_rate_meter meter{&g_rates[1], Text().size()};
  for (auto _ : state) {
    csv_parser parser;
    CsvSums sums;
    csv_init(&parser, 0);
    csv_set_delim(&parser, '\t');
    csv_parse(&parser, Text().data(), Text().size(), OnField, OnRow, &sums);
    csv_fini(&parser, OnField, OnRow, &sums);
    csv_free(&parser);
    benchmark::DoNotOptimize(sums.integers);
  }
  meter.stop(state.iterations());
  state.SetBytesProcessed((int64_t)(state.iterations() * Text().size()));
}

BENCHMARK(BM_ChartParseDense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibcsvSplitDense)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("dense chart of %zu bytes: chart readers %.1f MB/s, libcsv split %.1f MB/s, ratio %.2f\n",
              Text().size(), g_rates[0] / 1e6, g_rates[1] / 1e6,
              g_rates[1] > 0 ? g_rates[0] / g_rates[1] : 0.0);
  return 0;
}
