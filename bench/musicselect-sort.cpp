// Music select's rebuild: over 1,500 musics with a record for every chart,
// the selections of every top-level folder built and sorted under each of
// the six orders (BuildFolderSelections, whose predicates read the music
// database and the records at each comparison), beside a plain std::sort
// of the same selections whose keys were read beforehand. Prints
// milliseconds per rebuild of all six orders and the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

#include "bench-boot.h"
#include "musicselect-data.h"
#include "musicselect-folders.h"
#include "musicselect-sort.h"

namespace {

using namespace musicselect_bench;

double g_ms[2];

std::vector<int32_t> top_folder_ids() {
  std::vector<int32_t> ids;
  for (const MusicFolder &top : GetFolderTree()) {
    if (top.children.empty()) ids.push_back(top.folderId);
    for (const MusicFolder &child : top.children) ids.push_back(child.folderId);
  }
  return ids;
}

void BM_MusicSelectRebuild(benchmark::State &state) {
  std::vector<int32_t> folders = top_folder_ids();
  size_t listed = 0;
  bench_ms_clock clock{&g_ms[0]};
  for (auto _ : state) {
    listed = 0;
    for (int32_t order = 0; order < kSortOrderCount; ++order)
      for (int32_t folder : folders) listed += BuildFolderSelections(folder, order, kColumn, false, {}).size();
    benchmark::DoNotOptimize(listed);
  }
  clock.stop(state.iterations());
  state.counters["entries"] = (double)listed;
}
BENCHMARK(BM_MusicSelectRebuild)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_StdSortReadKeys(benchmark::State &state) {
  std::vector<std::vector<KeyedEntry>> lists;
  for (int32_t folder : top_folder_ids()) {
    std::vector<KeyedEntry> keyed;
    for (const MusicSelection &s : CollectFolderSelections(folder, kColumn, false, {}))
      keyed.push_back(read_keys(s));
    lists.push_back(keyed);
  }
  size_t listed = 0;
  bench_ms_clock clock{&g_ms[1]};
  for (auto _ : state) {
    listed = 0;
    for (int32_t order = 0; order < kSortOrderCount; ++order)
      for (const std::vector<KeyedEntry> &list : lists) {
        listed += sorted_by_order(list, order).size();
      }
    benchmark::DoNotOptimize(listed);
  }
  clock.stop(state.iterations());
  state.counters["entries"] = (double)listed;
}
BENCHMARK(BM_StdSortReadKeys)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  run_over_database(&argc, argv);
  if (g_ms[0] > 0 && g_ms[1] > 0)
    std::printf("music select rebuild of six orders: %.2f ms, std::sort with keys read %.2f ms, ratio %.2f\n",
                g_ms[0], g_ms[1], g_ms[0] / g_ms[1]);
  return 0;
}
