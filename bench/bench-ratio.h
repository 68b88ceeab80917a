// A console reporter that keeps each benchmark's time by name and, once all
// have run, hands them to the program's summary, which prints the ratios
// against the rival libraries.
#ifndef KZM_BENCH_RATIO_H
#define KZM_BENCH_RATIO_H

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class bench_ratio_reporter : public benchmark::ConsoleReporter {
 public:
  using times = std::map<std::string, double>;
  enum class clock { real, cpu };

  explicit bench_ratio_reporter(std::function<void(const times &)> summary, clock kind = clock::real)
      : summary_(std::move(summary)), kind_(kind) {}

  // The time of one benchmark, 0 when it did not run or failed.
  static double time_of(const times &all, const std::string &name) {
    auto found = all.find(name);
    return found == all.end() ? 0 : found->second;
  }

  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.benchmark_name()] =
            kind_ == clock::cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    summary_(times_);
  }

 private:
  std::function<void(const times &)> summary_;
  clock kind_;
  times times_;
};

// Runs the program's benchmarks, the summary printing their ratios at the
// end; the program's exit status (1 for an argument the library does not
// know).
inline int bench_run_with_ratios(int argc, char **argv,
                                 std::function<void(const bench_ratio_reporter::times &)> summary) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_ratio_reporter reporter(std::move(summary));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

#endif
