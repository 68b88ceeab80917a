// 1,000 2D components stepping their trigger machine once a frame, beside
// the same machine written with Boost.MSM. Each component cycles through
// a skippable wait of 3 steps, a label trigger on a layer it does not have
// (met at once) and an unskippable wait of 2, its Setup arming the next
// trigger each time one is met. Steps a second of both and the ratio of
// our rate to MSM's are printed at the end.
#include <benchmark/benchmark.h>

#include <boost/msm/back/state_machine.hpp>
#include <boost/msm/front/functor_row.hpp>
#include <boost/msm/front/state_machine_def.hpp>
#include <cstdio>
#include <memory>
#include <vector>

#include "app-2d-component.h"
#include "bench-ratio.h"
#include "device-input.h"

namespace {

constexpr int kComponents = 1000;
constexpr int32_t kLongWait = 3, kShortWait = 2;

class CCyclingComponent : public C2DComponent {
 public:
  void Setup() override {
    int32_t step = GetStep();
    SetStep(step + 1);
    switch (step % 3) {
      case 0:
        StartWait(kLongWait, true);
        break;
      case 1:
        SetLabelTrigger("none", "in");
        break;
      default:
        StartWait(kShortWait, false);
        break;
    }
  }
};

void BM_ComponentTriggers(benchmark::State &state) {
  std::vector<std::unique_ptr<CCyclingComponent>> components;
  for (int i = 0; i < kComponents; i++) {
    components.push_back(std::make_unique<CCyclingComponent>());
    components.back()->Restart();
  }
  for (auto _ : state)
    for (auto &component : components) component->Update();
  int64_t setups = 0;
  for (auto &component : components) setups += component->GetStep();
  benchmark::DoNotOptimize(setups);
  state.SetItemsProcessed(state.iterations() * kComponents);
}

// ---- the same machine in Boost.MSM ----

namespace msm = boost::msm;
namespace msmf = boost::msm::front;

struct StepEvent {};

struct TriggerMachine : msmf::state_machine_def<TriggerMachine> {
  struct LongWait : msmf::state<> {};
  struct LabelWait : msmf::state<> {};
  struct ShortWait : msmf::state<> {};
  using initial_state = LongWait;

  int32_t count = kLongWait;
  int32_t step = 1;
  bool skippable = true;
  bool hasLayer = false;

  // A wait step: met at 0 or on a skip, else one count down.
  struct WaitMet {
    template <class Event, class Machine, class Source, class Target>
    bool operator()(const Event &, Machine &m, Source &, Target &) const {
      if (m.count == 0 || (m.skippable && IsStartPressed())) return true;
      return m.count > 0 && --m.count == 0;
    }
  };
  // A label on a layer the component does not have is met at once.
  struct LabelMet {
    template <class Event, class Machine, class Source, class Target>
    bool operator()(const Event &, Machine &m, Source &, Target &) const {
      return !m.hasLayer;
    }
  };
  struct ArmLabel {
    template <class Event, class Machine, class Source, class Target>
    void operator()(const Event &, Machine &m, Source &, Target &) const {
      m.step++;
      m.skippable = false;
    }
  };
  struct ArmShortWait {
    template <class Event, class Machine, class Source, class Target>
    void operator()(const Event &, Machine &m, Source &, Target &) const {
      m.step++;
      m.count = kShortWait;
      m.skippable = false;
    }
  };
  struct ArmLongWait {
    template <class Event, class Machine, class Source, class Target>
    void operator()(const Event &, Machine &m, Source &, Target &) const {
      m.step++;
      m.count = kLongWait;
      m.skippable = true;
    }
  };

  struct transition_table
      : boost::mpl::vector<msmf::Row<LongWait, StepEvent, LabelWait, ArmLabel, WaitMet>,
                           msmf::Row<LabelWait, StepEvent, ShortWait, ArmShortWait, LabelMet>,
                           msmf::Row<ShortWait, StepEvent, LongWait, ArmLongWait, WaitMet>> {};

  template <class Machine, class Event>
  void no_transition(const Event &, Machine &, int) {}
};

using TriggerBackEnd = msm::back::state_machine<TriggerMachine>;

void BM_MsmTriggers(benchmark::State &state) {
  std::vector<std::unique_ptr<TriggerBackEnd>> machines;
  for (int i = 0; i < kComponents; i++) {
    machines.push_back(std::make_unique<TriggerBackEnd>());
    machines.back()->start();
  }
  for (auto _ : state)
    for (auto &machine : machines) machine->process_event(StepEvent());
  int64_t setups = 0;
  for (auto &machine : machines) setups += machine->step;
  benchmark::DoNotOptimize(setups);
  state.SetItemsProcessed(state.iterations() * kComponents);
}

BENCHMARK(BM_ComponentTriggers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MsmTriggers)->Unit(benchmark::kMicrosecond);

void print_ratio(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_ComponentTriggers");
  double msm = bench_ratio_reporter::time_of(times, "BM_MsmTriggers");
  if (ours <= 0 || msm <= 0) return;
  // The times are in the benchmarks' unit, microseconds a frame.
  std::printf("component triggers: %.3g steps/s; Boost.MSM: %.3g steps/s; ours / MSM: %.2f (rate ratio)\n",
              kComponents / ours * 1e6, kComponents / msm * 1e6, msm / ours);
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_ratio_reporter reporter(print_ratio);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
