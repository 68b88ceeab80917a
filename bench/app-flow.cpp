// The flows' choice of the next process against the same table run by a
// Boost.MSM state machine: 10,000 plays (attract, card entry, caution,
// music select, play, result, total result, card out, game over, back to
// the attract loop), ours on the dispatcher with the main flow, the attract
// and total-result flows and one-frame stub scenes, MSM as one flat
// machine whose events are the processes' returns. Process changes a
// second of each, and the ratio ours / MSM, are printed at the end.
#define BOOST_MPL_CFG_NO_PREPROCESSED_HEADERS
#define BOOST_MPL_LIMIT_VECTOR_SIZE 40
#define BOOST_MPL_LIMIT_MAP_SIZE 40
#include <benchmark/benchmark.h>

#include <boost/msm/back/state_machine.hpp>
#include <boost/msm/front/functor_row.hpp>
#include <boost/msm/front/state_machine_def.hpp>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app-dispatcher.h"
#include "app-flow.h"
#include "app-main.h"
#include "bench-boot.h"
#include "bench-ratio.h"
#include "stub-scene.h"

namespace {

constexpr int kPlays = 10000;
// The changes of one run of each side.
int64_t g_our_changes = 0, g_msm_changes = 0;

// ---- ours: the dispatcher, the flows and one-frame stubs ----

// Every process made: per play 4, 42, 13, 21, 8, 17, 18, 15, 5, 16, 33, 9.
int64_t g_changes = 0;
int64_t g_card_entries = 0;
// A flow that never comes round to the card entry ends the run here, twice
// a play's changes over.
constexpr int64_t kChangesBound = 24LL * (kPlays + 1);

template <ProcessFactory Make>
CProcess *MakeCounted() {
  ++g_changes;
  return Make();
}

CProcess *MakeCountedCardEntry() {
  ++g_card_entries;
  return MakeCounted<MakeStubScene>();
}

const int32_t kNoIds[] = {kProcessTableEnd};
constexpr CProcessTable Stub(int32_t id) { return {id, 4, MakeCounted<MakeStubScene>, "STUB", kNoIds, kNoIds}; }

// Hands over to the main flow, as the boot does once the cabinet is up.
class BootHandOver : public CSequence {
 public:
  bool OnAttach(intptr_t) override { return ChangeProcess(kMainFlowId, 0); }
};
CProcess *MakeBootHandOver() { return new BootHandOver; }

const CProcessTable kFlowTable[] = {
    {0, 4, MakeBootHandOver, "BOOT", kNoIds, kNoIds},
    {kMainFlowId, kFlowProcessList, CreateAppMainFlow, "MAIN_FLOW", kNoIds, kNoIds},
    {kTitleDemoFlowId, kFlowProcessList, MakeCounted<CreateTitleDemoFlow>, "TITLEDEMO_FLOW", kNoIds, kNoIds},
    {kTotalResultFlowId, kFlowProcessList, MakeCounted<CreateTotalResultFlow>, "TOTALRESULT_FLOW", kNoIds,
     kNoIds},
    Stub(1), Stub(8), Stub(9), Stub(11), Stub(13), Stub(15), Stub(16), Stub(17), Stub(18),
    {21, 4, MakeCountedCardEntry, "STUB", kNoIds, kNoIds},
    Stub(33), Stub(42),
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

// Every stub returns in its first main frame; the card entry leaves play
// mode 0 and the play one stage that ends the play.
const std::vector<StubSceneRow> kOneFrameScript = {
    {1, 0, 0}, {8, 0, 0}, {9, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {15, 0, 0}, {16, 0, 0},
    {17, 0, 0}, {18, 0, 0, -1, 1}, {21, 0, 0, 0, -1}, {33, 0, 0}, {42, 0, 0}};

CApp *g_app = nullptr;

// The move pass and the frame's mails only: the stubs' text is drawn in
// the render pass, which has no counterpart in the rival.
void MoveFrame(CDispatcher *dispatcher) {
  dispatcher->Move();
  dispatcher->EndFrame();
}

void BM_FlowsOnTheDispatcher(benchmark::State &state) {
  CDispatcher *dispatcher = g_app->GetDispatcher();
  for (auto _ : state) {
    // The start-up (overlays, game data) is not a play: count from the
    // first card entry on.
    int64_t first = g_changes;
    while (g_card_entries == 0 && g_changes - first < kChangesBound) MoveFrame(dispatcher);
    g_card_entries = 0;
    first = g_changes;
    while (g_card_entries <= kPlays && g_changes - first < kChangesBound) MoveFrame(dispatcher);
    g_our_changes = g_changes - first;
  }
  if (g_card_entries <= kPlays) return state.SkipWithError("the flows do not come round to the card entry");
  state.SetItemsProcessed(g_our_changes);
}

// ---- the rival: the same table in Boost.MSM ----

namespace msm = boost::msm;
namespace mpl = boost::mpl;
using msm::front::Row;
using msm::front::none;

struct Returned {
  intptr_t result;
};

// What the main flow's guards read.
struct PlayContext {
  int32_t play_mode = 0;
  bool tutorial = false, movie = false, next_stage = false, game_end_saved = false;
};

struct FlowMachineDef : msm::front::state_machine_def<FlowMachineDef> {
  struct Process : msm::front::state<> {};
  struct Attract42 : Process {};
  struct Warning13 : Process {};
  struct Title12 : Process {};
  struct CardEntry21 : Process {};
  struct Caution8 : Process {};
  struct Tutorial36 : Process {};
  struct Movie14 : Process {};
  struct MusicSelect17 : Process {};
  struct SkillSelect35 : Process {};
  struct Game18 : Process {};
  struct Result15 : Process {};
  struct TotalResult16 : Process {};
  struct CardOut33 : Process {};
  struct GameOver9 : Process {};
  using initial_state = Attract42;

  PlayContext context;
  int64_t changes = 0;

  struct Count {
    template <class Event, class Fsm, class From, class To>
    void operator()(const Event &, Fsm &fsm, From &, To &) {
      ++fsm.changes;
    }
  };
  struct Ended {
    template <class Event, class Fsm, class From, class To>
    bool operator()(const Event &event, Fsm &, From &, To &) {
      return event.result == INT_MAX;
    }
  };
  struct NoPlayMode {
    template <class Event, class Fsm, class From, class To>
    bool operator()(const Event &, Fsm &fsm, From &, To &) {
      return fsm.context.play_mode == 7;
    }
  };
  struct TutorialAsked {
    template <class Event, class Fsm, class From, class To>
    bool operator()(const Event &, Fsm &fsm, From &, To &) {
      return fsm.context.tutorial;
    }
  };
  struct MovieDue {
    template <class Event, class Fsm, class From, class To>
    bool operator()(const Event &, Fsm &fsm, From &, To &) {
      return fsm.context.movie;
    }
  };
  struct SkillMode {
    template <class Event, class Fsm, class From, class To>
    bool operator()(const Event &, Fsm &fsm, From &, To &) {
      return fsm.context.play_mode == 3;
    }
  };
  struct Finished {
    template <class Event, class Fsm, class From, class To>
    bool operator()(const Event &event, Fsm &, From &, To &) {
      return event.result == 0;
    }
  };
  struct Interrupted {
    template <class Event, class Fsm, class From, class To>
    bool operator()(const Event &event, Fsm &, From &, To &) {
      return event.result == 17;
    }
  };
  struct NextStage {
    template <class Event, class Fsm, class From, class To>
    bool operator()(const Event &, Fsm &fsm, From &, To &) {
      return fsm.context.next_stage;
    }
  };
  struct Continued {
    template <class Event, class Fsm, class From, class To>
    bool operator()(const Event &, Fsm &fsm, From &, To &) {
      return fsm.context.game_end_saved;
    }
  };

  // Of the rows for one state, the later ones are tried first: each
  // state's fallback row comes before its guarded ones.
  struct transition_table
      : mpl::vector<
            Row<Attract42, Returned, Warning13, Count, none>,
            Row<Warning13, Returned, Attract42, Count, none>,
            Row<Warning13, Returned, CardEntry21, Count, Ended>,
            Row<Title12, Returned, Attract42, Count, none>,
            Row<Title12, Returned, CardEntry21, Count, Ended>,
            Row<CardEntry21, Returned, Caution8, Count, none>,
            Row<CardEntry21, Returned, GameOver9, Count, NoPlayMode>,
            Row<Caution8, Returned, MusicSelect17, Count, none>,
            Row<Caution8, Returned, SkillSelect35, Count, SkillMode>,
            Row<Caution8, Returned, Movie14, Count, MovieDue>,
            Row<Caution8, Returned, Tutorial36, Count, TutorialAsked>,
            Row<Tutorial36, Returned, MusicSelect17, Count, none>,
            Row<Tutorial36, Returned, SkillSelect35, Count, SkillMode>,
            Row<Tutorial36, Returned, Movie14, Count, MovieDue>,
            Row<Movie14, Returned, MusicSelect17, Count, none>,
            Row<Movie14, Returned, SkillSelect35, Count, SkillMode>,
            Row<MusicSelect17, Returned, Game18, Count, none>,
            Row<SkillSelect35, Returned, Game18, Count, none>,
            Row<Game18, Returned, Attract42, Count, none>,
            Row<Game18, Returned, MusicSelect17, Count, Interrupted>,
            Row<Game18, Returned, Result15, Count, Finished>,
            Row<Result15, Returned, TotalResult16, Count, none>,
            Row<Result15, Returned, MusicSelect17, Count, NextStage>,
            Row<TotalResult16, Returned, CardOut33, Count, none>,
            Row<CardOut33, Returned, GameOver9, Count, none>,
            Row<CardOut33, Returned, CardEntry21, Count, Continued>,
            Row<GameOver9, Returned, Attract42, Count, none>> {};

  template <class Fsm, class Event>
  void no_transition(const Event &, Fsm &, int) {}
};

using FlowMachine = msm::back::state_machine<FlowMachineDef>;

// One play's returns, from the attract loop's network check on.
const intptr_t kPlayReturns[] = {0, INT_MAX, 0, 0, 0, 0, 0, 0, 0, 0};

void BM_SameTableInBoostMsm(benchmark::State &state) {
  for (auto _ : state) {
    FlowMachine machine;
    machine.start();
    for (int play = 0; play < kPlays; ++play)
      for (intptr_t result : kPlayReturns) machine.process_event(Returned{result});
    benchmark::DoNotOptimize(machine.changes);
    g_msm_changes = machine.changes;
  }
  state.SetItemsProcessed(state.iterations() * g_msm_changes);
}

BENCHMARK(BM_FlowsOnTheDispatcher)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameTableInBoostMsm)->Unit(benchmark::kMillisecond);

void PrintRatio(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_FlowsOnTheDispatcher/iterations:1");
  double msm = bench_ratio_reporter::time_of(times, "BM_SameTableInBoostMsm");
  if (ours <= 0 || msm <= 0 || g_msm_changes <= 0) return;
  // The times are in milliseconds; MSM has no processes for the two flows,
  // so its plays make 10 changes to our 12.
  double our_rate = (double)g_our_changes / (ours / 1e3), msm_rate = (double)g_msm_changes / (msm / 1e3);
  std::printf("process changes a second: flows %.0f, Boost.MSM %.0f, ratio %.5f\n", our_rate, msm_rate,
              our_rate / msm_rate);
}

const char kGameConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <mirt_soft_version><major __type="s32">1</major><minor __type="s32">0</minor></mirt_soft_version>
  <sound><backend __type="str">null</backend></sound>
  <device><executor __type="str">recording</executor></device>
  <mounttable>
    <vfs name="game" fstype="fs" dst="/data" src="data" opt="posix=1"/>
    <vfs name="game" fstype="fs" dst="/prop" src="prop" opt="posix=1"/>
    <vfs name="game" fstype="fs" dst="/mnt/g_drive" src="g_drive" opt="posix=1"/>
  </mounttable>
</config>
)";

// The application headless (the main flow's start-up needs its 2D engine
// and fonts) over the benchmark's table.
int RunBenchmarks(int argc, char **argv) {
  GameConfig config;
  if (!ReadGameConfig("game.xml", &config)) return 1;
  config.headless = true;
  CApp app(&config);
  SetApp(&app);
  app.SetProcessTable(kFlowTable);
  app.SetPacing(false);
  if (!app.Start()) {
    std::fprintf(stderr, "bench-app-flow: the application does not start\n");
    return 1;
  }
  // The script alone, not the stub scenes' table: that table puts the plain
  // stub in place of every scripted row, which would drop the counting
  // factories of this one, and the card entries would never be seen.
  SetStubSceneScript(kOneFrameScript);
  g_app = &app;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_ratio_reporter reporter(PrintRatio);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  app.Term();
  SetApp(nullptr);
  g_app = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  std::string root = bench_boot_in_temp_root("app-flow", 64u << 20);
  std::filesystem::current_path(root);
  for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
  std::ofstream("game.xml") << kGameConfig;
  int rc = RunBenchmarks(argc, argv);
  bench_shutdown_temp_root(root);
  return rc;
}
