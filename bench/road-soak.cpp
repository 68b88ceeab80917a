// The road of one play walked again and again in one process, headless,
// as the booted road runs walk it: the module drawn with GL on Mesa's
// software rasteriser (two threads) for the cabinet's 1080 x 1920, the
// partner board simulated and the loopback game server keeping the
// records. A frame moves the silent music by a 60 Hz frame's time, so a
// road takes as long as its frames do. Two kinds of walk, by the argument
// (the render scale in percent):
// - the frame-time walks, at full size (100) and at render scale 0.5 (50):
//   KZM_ROAD_SOAK_TIMED_ROADS roads (20), every frame drawn, each scene's
//   frame time p50 and p99 (the time the frame worked; the frame cap is
//   off) and the slowest frame about each scene change;
// - the memory walk at render scale 0.25 (25), no frame drawn (the device
//   still makes, uploads and copies what the frames ask of it):
//   KZM_ROAD_SOAK_ROADS roads (100), for the resident memory, the
//   descriptors and threads, whose course the fill does not change.
// Every walk prints its resident memory, descriptors and threads after
// each road and the graphics objects alive at exit, and reports them as
// counters: the resident memory's growth from the 10th road (the middle
// one of a shorter walk) to the last, the descriptors' and threads' from
// the first to the last. The frame-time figures are the worst scene's p99
// and the slowest frame at a scene change. A frame counts for the scene
// the flows chose last when the road was looked at (every 8 frames), so a
// few frames of a change count for the scene before.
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

constexpr int kMemoryRoads = 100, kTimedRoads = 20, kEarlyRoad = 10;
constexpr int64_t kMemoryWalkScale = 25;
constexpr int32_t kMemoryWalkFps = 500;
constexpr int kBootFramesBetweenLooks = 100;
// The p99 of a scene drawn for fewer frames is its slowest frame, a load:
// the goal's figure leaves such scenes out (they are printed).
constexpr size_t kFramesForTheGoal = 100;
// The frames after the look that saw a scene change that still count for
// the change: the new scene's loads come as it attaches.
constexpr int kFramesAfterAChange = 16;

// The road the resident memory's growth is measured from: the 10th, or
// the middle one of a shorter walk.
int EarlyRoad(int roads) { return std::min(kEarlyRoad, (roads + 1) / 2); }

int RoadCount(int64_t scale_percent) {
  const bool memory = scale_percent == kMemoryWalkScale;
  const char *text = std::getenv(memory ? "KZM_ROAD_SOAK_ROADS" : "KZM_ROAD_SOAK_TIMED_ROADS");
  const int fallback = memory ? kMemoryRoads : kTimedRoads;
  const int roads = text ? std::atoi(text) : fallback;
  return roads > 0 ? roads : fallback;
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

// The slowest frame about each scene change, by the scenes before and
// after it: the frames since the last look that saw the scene before and
// those up to kFramesAfterAChange after the look that saw the new one.
class ChangeFrames {
 public:
  void Add(double ms) {
    since_look_ = std::max(since_look_, ms);
    if (after_ == 0) return;
    --after_;
    Count(ms);
  }
  void Look(int before, int now) {
    if (before >= 0 && now != before) {
      change_ = {before, now};
      Count(since_look_);
      after_ = kFramesAfterAChange;
    }
    since_look_ = 0;
  }
  double Slowest() const {
    double slowest = 0;
    for (const auto &[change, ms] : slowest_) slowest = std::max(slowest, ms);
    return slowest;
  }
  const std::map<std::pair<int, int>, double> &ByChange() const { return slowest_; }

 private:
  void Count(double ms) {
    double &slowest = slowest_[change_];
    slowest = std::max(slowest, ms);
  }

  std::map<std::pair<int, int>, double> slowest_;
  std::pair<int, int> change_;
  double since_look_ = 0;
  int after_ = 0;
};

struct SoakFigures {
  int roads = 0, walked = 0;
  std::optional<Sample> first, early, last;
  long alive_at_exit = -1;
  std::map<int, FrameTimes> frame_ms;  // by scene
  ChangeFrames changes;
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
  // The frame-time walks time the frames as the cabinet draws them: every
  // one. The memory walk's device leaves every frame's draws out but
  // makes, uploads and copies as ever, so what the roads hold is held.
  walker.Config().draw_pictured_only = state.range(0) == kMemoryWalkScale;
  // A frame moves the music by a 60 Hz frame's time, as on the cabinet,
  // rather than by what the clock says: a road takes its frames, not the
  // minutes of its music.
  walker.Config().sound.nullClock = "manual";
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
  // their frames allow. The memory walk's undrawn frames would outrun the
  // loader and server threads, which work on the clock: they are held to
  // kMemoryWalkFps.
  walker.Config().max_fps = state.range(0) == kMemoryWalkScale ? kMemoryWalkFps : 0;
  const double msPerTick = 1000.0 / static_cast<double>(GetPerformanceFrequency());
  int scene = -1;
  auto timeFrame = [&] {
    const double ms = static_cast<double>(GetFrameTimer().GetFrame().last) * msPerTick;
    soak.changes.Add(ms);
    if (scene >= 0) soak.frame_ms[scene].Add(ms);
  };
  app_test::Road road;
  road.watch = [&](const std::string &log) {
    const int now = CurrentScene(log);
    soak.changes.Look(scene, now);
    scene = now;
  };
  for (int walk = 1; walk <= soak.roads; ++walk) {
    std::string log;
    if (!walker.Walk(road, &log, timeFrame)) {
      state.SkipWithError(("road " + std::to_string(walk) + " did not come back to the attract loop").c_str());
      break;
    }
    soak.walked = walk;
    const Sample now = Take();
    if (walk == 1) soak.first = now;
    if (walk == EarlyRoad(soak.roads)) soak.early = now;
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

// The soak's figures besides the frame time, for their goal rows
// (scripts/bench): the resident memory's growth in percent from the 10th
// road (the middle one of a shorter walk) to the last, the descriptors'
// and threads' growth from the first road to the last, and the graphics
// objects alive at exit (none when the module did not say).
void CountCourse(benchmark::State &state, const SoakFigures &soak) {
  if (soak.early && soak.last && soak.early->resident_kib > 0)
    state.counters["resident_growth_pct"] = 100.0 *
                                            static_cast<double>(soak.last->resident_kib - soak.early->resident_kib) /
                                            static_cast<double>(soak.early->resident_kib);
  if (soak.first && soak.last) {
    state.counters["descriptor_growth"] = static_cast<double>(soak.last->descriptors - soak.first->descriptors);
    state.counters["thread_growth"] = static_cast<double>(soak.last->threads - soak.first->threads);
  }
  if (soak.alive_at_exit >= 0) state.counters["alive_at_exit"] = static_cast<double>(soak.alive_at_exit);
}

void BM_RoadSoak(benchmark::State &state) {
  SoakFigures &soak = g_soaks[state.range(0)];
  soak.roads = RoadCount(state.range(0));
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
  CountCourse(state, soak);
  double worst = 0;
  for (const auto &[scene, times] : soak.frame_ms)
    if (times.size() >= kFramesForTheGoal) worst = std::max(worst, times.Percentile(0.99));
  // The frame-time goals' figures (scripts/bench).
  state.counters["p99_us"] = worst * 1000;
  state.counters["change_max_ms"] = soak.changes.Slowest();
  state.counters["roads"] = soak.walked;
}

BENCHMARK(BM_RoadSoak)->Arg(100)->Arg(50)->Arg(kMemoryWalkScale)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void PrintFigures(int64_t scale_percent, const SoakFigures &soak) {
  std::printf("render scale %.2f: roads walked: %d of %d\n", scale_percent / 100.0, soak.walked, soak.roads);
  if (soak.first) std::printf("resident memory: %ld KiB after road 1\n", soak.first->resident_kib);
  if (soak.early && soak.last && soak.early->resident_kib > 0)
    std::printf("resident memory: %ld KiB after road %d, %ld KiB after road %d (%+.1f %%)\n",
                soak.early->resident_kib, EarlyRoad(soak.roads), soak.last->resident_kib, soak.walked,
                100.0 * (soak.last->resident_kib - soak.early->resident_kib) / soak.early->resident_kib);
  if (soak.first && soak.last)
    std::printf("open descriptors: %ld after road 1, %ld after road %d; threads: %ld, %ld\n",
                soak.first->descriptors, soak.last->descriptors, soak.walked, soak.first->threads,
                soak.last->threads);
  std::printf("graphics objects alive at exit: %ld\n", soak.alive_at_exit);
  for (const auto &[scene, times] : soak.frame_ms)
    std::printf("process %d: %zu frames, p50 %.2f ms, p99 %.2f ms, slowest %.2f ms\n", scene, times.size(),
                times.Percentile(0.5), times.Percentile(0.99), times.Percentile(1));
  for (const auto &[change, ms] : soak.changes.ByChange())
    std::printf("process %d -> %d: slowest frame %.2f ms\n", change.first, change.second, ms);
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
