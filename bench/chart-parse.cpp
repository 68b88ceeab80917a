// Parsing a dense chart (every lane busy, lasers with slams on both sides,
// controls) through the chart dispatch, beside libcsv splitting the same
// text at tabs into the same fields and converting each with strtol or
// strtof: MB/s of both, and the ratio at the end. The chart reader also
// finds sections, stores the entries and times them; the rival only splits
// and converts.
#include <benchmark/benchmark.h>
#include <csv.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench-rate.h"
#include "chart-qel.h"

namespace {

constexpr int kMeasures = 400;

void Line(std::string *out, int measure, int beat, int tick, const std::string &rest) {
  char head[32];
  std::snprintf(head, sizeof head, "%03d,%02d,%02d\t", measure, beat, tick);
  *out += head;
  *out += rest;
  *out += '\n';
}

// Sixteenth chips on the buttons, held FX notes, and lasers that sweep and
// slam every beat.
std::string DenseChart() {
  std::string t = "#FORMAT VERSION\n11\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n"
                  "#BPM INFO\n001,01,00\t180.0000\t4\n#END\n";
  for (int track = 1; track <= 8; ++track) {
    t += "#TRACK" + std::to_string(track) + "\n";
    for (int m = 1; m <= kMeasures; ++m) {
      for (int b = 1; b <= 4; ++b) {
        if (track == 1 || track == 8) {
          int base = track == 1 ? 0 : 127;
          Line(&t, m, b, 0, std::to_string(base) + "\t1\t0\t0\t0\t0\t0");
          Line(&t, m, b, 24, std::to_string(127 - base) + "\t0\t1\t1\t0\t0\t0");
          Line(&t, m, b, 25, std::to_string(base) + "\t2\t0\t0\t0\t0\t0");
        } else if (track == 2 || track == 7) {
          Line(&t, m, b, 0, "24\t" + std::to_string(2 + b));
        } else {
          for (int s = 0; s < 4; ++s) Line(&t, m, b, s * 12, "0\t0");
        }
      }
    }
    t += "#END\n";
  }
  t += "#SPCONTROLER\n";
  for (int m = 1; m <= kMeasures; ++m) Line(&t, m, 1, 0, "CAM_RotX\t1\t192\t0.25\t0.75\t0\t0");
  return t + "#END\n";
}

const std::string &Text() {
  static const std::string text = DenseChart();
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
