// Bytes per second, or milliseconds per iteration, over a benchmark's
// whole run, kept for the ratio of two benchmarks a program prints at its
// end.
#ifndef KZM_BENCH_RATE_H
#define KZM_BENCH_RATE_H

#include <chrono>
#include <cstddef>
#include <cstdint>

struct bench_rate_meter {
  double *out;
  size_t bytes_per_iteration;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  void stop(int64_t iterations) {
    std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
    if (s.count() > 0) *out = (double)iterations * (double)bytes_per_iteration / s.count();
  }
};

struct bench_ms_clock {
  double *out;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  void stop(int64_t iterations) {
    std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
    if (iterations > 0) *out = ms.count() / (double)iterations;
  }
};

#endif
