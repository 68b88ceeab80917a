// Music select's whole rebuild of an open, expanded folder ("ALL" over
// 1,500 musics with a record for every chart): the folder counts, the walk
// of the folder tree with the groups and charts of the open folder, and
// the cursor restore, in each of the six sort orders; beside a plain
// std::sort of the same selections by the same keys read beforehand.
// Prints milliseconds per rebuild and its share of the 16.7 ms frame for
// each order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench-boot.h"
#include "gamehelper-player.h"
#include "musicselect-data.h"
#include "musicselect-list.h"
#include "musicselect-sort.h"
#include "tl2d-texture-loader.h"

namespace {

using namespace musicselect_bench;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int32_t kAllFolder = 0;

double g_rebuild_ms[kSortOrderCount], g_sort_ms[kSortOrderCount];

void BM_ListRebuild(benchmark::State &state) {
  int32_t order = (int32_t)state.range(0);
  SetLastMusic(700, 2);
  CMusicList list;
  list.Setup(kAllFolder, order, true);
  list.Open(order);
  list.Update();
  bench_ms_clock clock{&g_rebuild_ms[order]};
  for (auto _ : state) {
    list.BuildFolderCounts();
    list.RebuildEntries();
    benchmark::DoNotOptimize(list.GetCursorIndex());
  }
  clock.stop(state.iterations());
  state.counters["panels"] = (double)list.GetEntries().size();
}
BENCHMARK(BM_ListRebuild)->DenseRange(0, kSortOrderCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_StdSortReadKeys(benchmark::State &state) {
  int32_t order = (int32_t)state.range(0);
  std::vector<KeyedEntry> keyed;
  for (const MusicSelection &s : CollectFolderSelections(kAllFolder, kColumn, false, {})) keyed.push_back(read_keys(s));
  bench_ms_clock clock{&g_sort_ms[order]};
  for (auto _ : state) {
    benchmark::DoNotOptimize(sorted_by_order(keyed, order).data());
  }
  clock.stop(state.iterations());
  state.counters["entries"] = (double)keyed.size();
}
BENCHMARK(BM_StdSortReadKeys)->DenseRange(0, kSortOrderCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
  run_over_database(&argc, argv);
  for (int32_t order = 0; order < kSortOrderCount; ++order) {
    if (g_rebuild_ms[order] <= 0 || g_sort_ms[order] <= 0) continue;
    std::printf("music select rebuild, order %d: %.2f ms (%.0f%% of the frame), std::sort %.3f ms, ratio %.1f\n",
                (int)order, g_rebuild_ms[order], 100.0 * g_rebuild_ms[order] / kFrameMs, g_sort_ms[order],
                g_rebuild_ms[order] / g_sort_ms[order]);
  }
  return 0;
}
