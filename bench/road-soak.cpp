// The road of one play walked again and again in one process, headless,
// as the booted road runs walk it: the module drawn with GL on Mesa's
// software rasteriser (two threads) for the cabinet's 1080 x 1920, at full
// size (argument 100) or at render scale 0.5 (50), the partner board
// simulated and the loopback game server keeping the records. Printed:
// resident memory after the first, the 10th and the last road (the goal's
// growth is the 10th's to the last's), open descriptors and threads after
// the first and the last road, graphics objects alive at exit, and every
// scene's frame time p50 and p99, the time the frame worked (the frame
// cap is off). KZM_ROAD_SOAK_ROADS sets the number of
// roads (100). The frame-time goal's figure is the worst scene's p99. A
// frame counts for the scene the flows chose last when the road was looked
// at (every 8 frames), so a few frames of a change count for the scene
// before.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app-frame-timer.h"
#include "app-frame-timing.h"
#include "kzm-test-core.h"
#include "kzm-test-folder.h"
#include "kzm-vfs.h"
#include "support/road-walk.h"

namespace {

constexpr int kDefaultRoads = 100, kEarlyRoad = 10;
constexpr int kBootFramesBetweenLooks = 100;
// The p99 of a scene drawn for fewer frames is its slowest frame, a load:
// the goal's figure leaves such scenes out (they are printed).
constexpr size_t kFramesForTheGoal = 100;
constexpr long kResidentGrowthPercent = 5;

int RoadCount() {
  const char *text = std::getenv("KZM_ROAD_SOAK_ROADS");
  const int roads = text ? std::atoi(text) : kDefaultRoads;
  return roads > 0 ? roads : kDefaultRoads;
}

long ResidentKiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long Entries(const char *folder) {
  long count = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) count += entry.exists() ? 1 : 0;
  return count;
}

// What the allocator has handed out and not had back, beside what the
// process holds: growth of the one is a leak or a cache, of the other alone
// the allocator's fragmentation.
long AllocatedKiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

struct Sample {
  long resident_kib, allocated_kib, descriptors, threads;
};

Sample Take() {
  return {ResidentKiB(), AllocatedKiB(), Entries("/proc/self/fd"), Entries("/proc/self/task")};
}

// The process the flows chose last: the scene that draws now.
int CurrentScene(const std::string &log) {
  const size_t at = log.rfind("-> ");
  return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + 3);
}

// A scene's frame times, in 10 us steps up to 100 ms and as they are
// above: a list of every frame would grow the memory the soak measures.
class FrameTimes {
 public:
  void Add(double ms) {
    ++count_;
    if (ms < kStepped) ++steps_[static_cast<size_t>(ms / kStep)];
    else slow_.push_back(ms);
  }
  size_t size() const { return count_; }
  double Percentile(double share) const {
    if (count_ == 0) return 0;
    size_t rank = std::min(count_ - 1, static_cast<size_t>(static_cast<double>(count_) * share));
    for (size_t step = 0; step < steps_.size(); ++step) {
      if (rank < steps_[step]) return static_cast<double>(step) * kStep;
      rank -= steps_[step];
    }
    std::vector<double> slow = slow_;
    std::sort(slow.begin(), slow.end());
    return slow[rank];
  }

 private:
  static constexpr double kStep = 0.01, kStepped = 100;
  std::vector<size_t> steps_ = std::vector<size_t>(static_cast<size_t>(kStepped / kStep));
  std::vector<double> slow_;
  size_t count_ = 0;
};

struct SoakFigures {
  int roads = 0, walked = 0;
  std::optional<Sample> first, early, last;
  long alive_at_exit = -1;
  std::map<int, FrameTimes> frame_ms;  // by scene
};
// By render scale in percent.
std::map<int64_t, SoakFigures> g_soaks;

// The module's shutdown line names the graphics objects still alive.
long AliveAtExit(const std::string &log) {
  std::smatch match;
  static const std::regex kAlive("shutdown: graphics objects alive: ([0-9]+)");
  return std::regex_search(log, match, kAlive) ? std::stol(match[1]) : -1;
}

void WalkRoads(benchmark::State &state, const std::string &root, kzm_test::booted_core &core, SoakFigures &soak) {
  app_test::RoadWalker walker(root, KZM_DEMO_ANSWERS);
  walker.Config().render_scale = static_cast<float>(state.range(0)) / 100;
  // The soak times the frames as the cabinet draws them: every one.
  walker.Config().draw_pictured_only = false;
  std::string error;
  if (!walker.PeersStarted() || !walker.Boot(true, {[&] { return core.logged(); }, [&] { core.reset_logged(); }},
                                             &error)) {
    state.SkipWithError(("the road's peers or module do not start: " + error).c_str());
    return;
  }
  // The boot's waits go by the clock while its frames draw nothing and
  // pass in microseconds: the roads begin once the main flow runs.
  const auto bootLimit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (core.logged().find("Flow: 2: -1 returned") == std::string::npos) {
    if (std::chrono::steady_clock::now() > bootLimit) {
      state.SkipWithError("the module's boot does not reach the main flow");
      return;
    }
    for (int frame = 0; frame < kBootFramesBetweenLooks; ++frame) walker.App().RunFrame();
  }
  // A frame's time is what it worked, as the frame timer counts it; the
  // cap's wait is none of it, and without the cap the roads run as fast as
  // their frames allow (a road held to 60 frames a second takes half as
  // long again).
  walker.Config().max_fps = 0;
  const double msPerTick = 1000.0 / static_cast<double>(GetPerformanceFrequency());
  int scene = -1;
  auto timeFrame = [&] {
    if (scene >= 0) soak.frame_ms[scene].Add(static_cast<double>(GetFrameTimer().GetFrame().last) * msPerTick);
  };
  app_test::Road road;
  road.watch = [&](const std::string &log) { scene = CurrentScene(log); };
  for (int walk = 1; walk <= soak.roads; ++walk) {
    std::string log;
    if (!walker.Walk(road, &log, timeFrame)) {
      state.SkipWithError(("road " + std::to_string(walk) + " did not come back to the attract loop").c_str());
      break;
    }
    soak.walked = walk;
    const Sample now = Take();
    if (walk == 1) soak.first = now;
    if (walk == kEarlyRoad) soak.early = now;
    // A soak of hours that is stopped early still shows its course.
    std::printf("road %d: resident memory %ld KiB (allocated %ld KiB), descriptors %ld, threads %ld\n", walk,
                now.resident_kib, now.allocated_kib, now.descriptors, now.threads);
    std::fflush(stdout);
  }
  soak.last = Take();
  core.reset_logged();
  walker.ShutDown();
  soak.alive_at_exit = AliveAtExit(core.logged());
}

// The soak's goals besides the frame time: resident memory grows less
// than 5 % from the 10th road to the last, descriptors and threads not at
// all from the first, and no graphics object outlives the module.
std::string MissedGoals(const SoakFigures &soak) {
  std::string missed;
  if (soak.early && soak.last &&
      soak.last->resident_kib * 100 >= soak.early->resident_kib * (100 + kResidentGrowthPercent))
    missed += "resident memory grew 5 % or more; ";
  if (soak.first && soak.last && soak.last->descriptors > soak.first->descriptors)
    missed += "descriptors grew; ";
  if (soak.first && soak.last && soak.last->threads > soak.first->threads) missed += "threads grew; ";
  if (soak.alive_at_exit != 0) missed += "graphics objects alive at exit; ";
  return missed;
}

void BM_RoadSoak(benchmark::State &state) {
  SoakFigures &soak = g_soaks[state.range(0)];
  soak.roads = RoadCount();
  for (auto _ : state) {
    kzm_test::booted_core core;
    kzm_fs_addfs(kzm_fs_ramfs_driver());
    kzm_test::host_folder folder("bench-road-soak");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    kzm_fs_mount("/t", folder.path().c_str(), "fs", nullptr);
    WalkRoads(state, folder.path(), core, soak);
    kzm_fs_umount("/t");
    kzm_fs_delfs("ramfs");
    core.shutdown();
    std::filesystem::current_path(previous);
  }
  const std::string missed = MissedGoals(soak);
  if (!missed.empty() && !state.error_occurred()) state.SkipWithError(missed.c_str());
  double worst = 0;
  for (const auto &[scene, times] : soak.frame_ms)
    if (times.size() >= kFramesForTheGoal) worst = std::max(worst, times.Percentile(0.99));
  // The frame-time goal's figure (scripts/bench).
  state.counters["p99_us"] = worst * 1000;
  state.counters["roads"] = soak.walked;
}

BENCHMARK(BM_RoadSoak)->Arg(100)->Arg(50)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void PrintFigures(int64_t scale_percent, const SoakFigures &soak) {
  std::printf("render scale %.2f: roads walked: %d of %d\n", scale_percent / 100.0, soak.walked, soak.roads);
  if (soak.first) std::printf("resident memory: %ld KiB after road 1\n", soak.first->resident_kib);
  if (soak.early && soak.last && soak.early->resident_kib > 0)
    std::printf("resident memory: %ld KiB after road %d, %ld KiB after road %d (%+.1f %%)\n",
                soak.early->resident_kib, kEarlyRoad, soak.last->resident_kib, soak.walked,
                100.0 * (soak.last->resident_kib - soak.early->resident_kib) / soak.early->resident_kib);
  if (soak.first && soak.last)
    std::printf("open descriptors: %ld after road 1, %ld after road %d; threads: %ld, %ld\n",
                soak.first->descriptors, soak.last->descriptors, soak.walked, soak.first->threads,
                soak.last->threads);
  std::printf("graphics objects alive at exit: %ld\n", soak.alive_at_exit);
  for (const auto &[scene, times] : soak.frame_ms)
    std::printf("process %d: %zu frames, p50 %.2f ms, p99 %.2f ms, slowest %.2f ms\n", scene, times.size(),
                times.Percentile(0.5), times.Percentile(0.99), times.Percentile(1));
}

}  // namespace

int main(int argc, char **argv) {
  // The GL device on SDL's offscreen driver; Mesa's rasteriser on two
  // threads, as the cabinet's budget allows.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto &[scale, soak] : g_soaks) PrintFigures(scale, soak);
  return 0;
}
