// Music select's cursor move over the ALL folder of 1,500 musics with a
// record for every chart: the cursor one entry on, the information panel
// refilled for the chart under it and the visible cells refreshed, as one
// frame of browsing does. No library does this work, so the cost of a move
// is reported against the 16.67 ms frame: the median and the 99th
// percentile of the moves, in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench-boot.h"
#include "gamehelper-player.h"
#include "musicselect-data.h"
#include "musicselect-list.h"
#include "musicselect-music-info.h"
#include "tl2d-texture-loader.h"

namespace {

using namespace musicselect_bench;

constexpr double kFrameBudgetUs = 1e6 / 60.0;
constexpr int32_t kAllFolder = 0, kTitleOrder = 0;

double nearest_rank(const std::vector<double> &sorted, double p) {
  if (sorted.empty()) return 0.0;
  size_t i = (size_t)(p * (double)(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

void BM_CursorMove(benchmark::State &state) {
  SetLastMusic(700, 2);
  CMusicList list;
  list.Setup(kAllFolder, kTitleOrder, true);
  list.Open(kTitleOrder);
  list.Update();
  MusicSelectComponent::CMusicInfo info;
  info.Setup({});
  std::vector<double> moves;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!list.MoveCursor(1, false, false)) list.MoveCursor(-(int32_t)list.GetEntries().size(), false, true);
    info.SetMusic(list.GetCurrentEntry().selection, false);
    list.RefreshPanels();
    list.Update();
    auto end = std::chrono::steady_clock::now();
    moves.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(moves.begin(), moves.end());
  double p99 = nearest_rank(moves, 0.99);
  state.counters["p50_us"] = nearest_rank(moves, 0.50);
  state.counters["p99_us"] = p99;
  state.counters["p99_budget"] = p99 / kFrameBudgetUs;
  std::printf("music select cursor move: p50 %.1f us, p99 %.1f us (%.2f%% of the frame)\n", nearest_rank(moves, 0.5),
              p99, 100.0 * p99 / kFrameBudgetUs);
}
BENCHMARK(BM_CursorMove)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
  run_over_database(&argc, argv);
  return 0;
}
