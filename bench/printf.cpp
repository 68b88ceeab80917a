// The library's formatter next to the C library's snprintf on the same
// mix of formats: integers, texts, fixed and exponential floats, and a
// typical log line.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "kzm-log.h"
#include "kzm-printf.h"

namespace {

struct bench_case {
  const char *name;
  const char *format;
};

// The same loop serves both formatters, which differ only in the function passed in. The counter
// goes up before each call, so the arguments change every time and start from 1.
template <typename F>
void run_mix(benchmark::State &state, F print) {
  log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE);
  char buffer[256];
  int i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(print(buffer, (int)sizeof buffer, i));
    // Makes the compiler assume the buffer is read here, so the formatted text counts as needed.
    benchmark::ClobberMemory();
  }
}

// For i = 1 the text is "1     7 00000001 1048576|". The shifted value already has seven digits
// there, so the width of 6 adds no padding to it.
int ints_ours(char *b, int n, int i) { return std_snprintf(b, n, "%d %5u %08x %-6ld|", i, i * 7, i, (long)i << 20); }
int ints_host(char *b, int n, int i) { return std::snprintf(b, n, "%d %5u %08x %-6ld|", i, i * 7, i, (long)i << 20); }

// Covers padding and cutting: "name.txt" gets four trailing spaces, "extension" is cut to "exte",
// and the last character cycles from a to p.
int texts_ours(char *b, int n, int i) { return std_snprintf(b, n, "%s/%-12s/%.4s %c", "path", "name.txt", "extension", 'a' + (i & 15)); }
int texts_host(char *b, int n, int i) { return std::snprintf(b, n, "%s/%-12s/%.4s %c", "path", "name.txt", "extension", 'a' + (i & 15)); }

// For i = 1 the values print as 0.370000, 0.33, 1.500000e+07 and 0.001, one for each style of
// rounding.
int floats_ours(char *b, int n, int i) { return std_snprintf(b, n, "%f %.2f %e %g", i * 0.37, i / 3.0, i * 1.5e7, i * 1e-3); }
int floats_host(char *b, int n, int i) { return std::snprintf(b, n, "%f %.2f %e %g", i * 0.37, i / 3.0, i * 1.5e7, i * 1e-3); }

// The mask keeps the count within 0 to 63, so it stays below the 64 printed after it.
int line_ours(char *b, int n, int i) { return std_snprintf(b, n, "%s: tid %08x != %s (%d of %d)", "mutex_lock", i, "KZM_DTYPE_MUTEX", i & 63, 64); }
int line_host(char *b, int n, int i) { return std::snprintf(b, n, "%s: tid %08x != %s (%d of %d)", "mutex_lock", i, "KZM_DTYPE_MUTEX", i & 63, 64); }

void BM_integers_std_snprintf(benchmark::State &s) { run_mix(s, ints_ours); }
void BM_integers_libc_snprintf(benchmark::State &s) { run_mix(s, ints_host); }
void BM_texts_std_snprintf(benchmark::State &s) { run_mix(s, texts_ours); }
void BM_texts_libc_snprintf(benchmark::State &s) { run_mix(s, texts_host); }
void BM_floats_std_snprintf(benchmark::State &s) { run_mix(s, floats_ours); }
void BM_floats_libc_snprintf(benchmark::State &s) { run_mix(s, floats_host); }
void BM_logline_std_snprintf(benchmark::State &s) { run_mix(s, line_ours); }
void BM_logline_libc_snprintf(benchmark::State &s) { run_mix(s, line_host); }

BENCHMARK(BM_integers_std_snprintf);
BENCHMARK(BM_integers_libc_snprintf);
BENCHMARK(BM_texts_std_snprintf);
BENCHMARK(BM_texts_libc_snprintf);
BENCHMARK(BM_floats_std_snprintf);
BENCHMARK(BM_floats_libc_snprintf);
BENCHMARK(BM_logline_std_snprintf);
BENCHMARK(BM_logline_libc_snprintf);

// Named conversions have no C library rival; measured alone.
void BM_named_std_snprintf(benchmark::State &state) {
  static const unsigned char digest[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  char buffer[256];
  for (auto _ : state) {
    // The 13 belongs to the md5 conversion and takes no argument: four conversions match the four
    // arguments in order. These stay the same on each pass, unlike those in run_mix.
    benchmark::DoNotOptimize(std_snprintf(buffer, sizeof buffer, "%{errstr} %{ip4} %13{md5} %{size}",
                                          (int)0x80070002, 0x0100007fu, digest, 123456789));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_named_std_snprintf);

}  // namespace

BENCHMARK_MAIN();
