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

#include "app-reading.h"
#include "bench-boot.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "musicselect-folders.h"
#include "musicselect-sort.h"

namespace {

constexpr size_t kHeapSize = 128u << 20;
constexpr int32_t kMusics = 1500;
constexpr int32_t kColumn = 2;

double g_ms[2];

struct RateClock {
  double *out;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  void stop(int64_t iterations) {
    std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
    if (iterations > 0) *out = ms.count() / (double)iterations;
  }
};

void fill_database() {
  InstallGameHelperRules();
  CreateAllGameData();
  CMusicInfoGameData *db = GetMusicInfo();
  for (int32_t i = 0; i < kMusics; ++i) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = i;
    r.version = i % 5;
    r.inf_ver = 4;
    r.genre = 1 << (i % 7);
    r.distribution_date = 20100101 + (i % 9) * 10000 + (i % 12) * 100 + i % 28;
    // Readings of two to four half-width kana.
    for (int32_t c = 0; c < 2 + i % 3; ++c) r.title_yomigana[c] = (char)(0xB1 + (i * 7 + c * 13) % 45);
    for (int32_t c = 0; c < 3; ++c) r.artist_yomigana[c] = (char)(0xB1 + (i * 3 + c * 5) % 45);
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      r.level[d] = d == 3 && i % 2 ? -1 : std::min(19, (i + d * 4) % 20);
      r.limited[d] = r.level[d] >= 0 ? 3 : 0;
    }
    db->AddMusic(r);
  }
  CMusicRecordGameData *records = GetMusicRecordGameData();
  records->Reset();
  for (int32_t i = 0; i < kMusics; ++i)
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      MusicRecordData *r = records->GetRecord(i, d);
      r->clear_mark = (i + d) % 6;
      r->grade = (i * 3 + d) % 11;
      r->score = 8000000 + (uint32_t)((i * 7919 + d * 104729) % 2000000);
    }
}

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
  RateClock clock{&g_ms[0]};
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

// Every key of an order read once per entry.
struct KeyedEntry {
  const char *title, *artist;
  int32_t kind, level, date, clear_rate, clear_mark, grade;
  uint32_t score;
};

KeyedEntry read_keys(const MusicSelection &s) {
  const MusicInfoData *m = FindMusicInfo(s.music_id);
  const MusicRecordData *r = GetMusicRecordGameData()->GetRecord(s.music_id, s.difficulty);
  const MusicHiscoreData *h = GetMusicHiscoreRecord(s.music_id, s.difficulty);
  return {m->GetTitleYomigana(), m->GetArtistYomigana(), m->GetDifficultyKind(s.difficulty),
          m->GetLevel(s.difficulty), (int32_t)m->GetDistributionDate(), h ? GetMusicHiscoreCr(h) : 0,
          r->GetClearMark(2), r->GetGrade(2), r->GetScore(2)};
}

bool title_before(const KeyedEntry &a, const KeyedEntry &b) {
  int32_t c = CompareReading(a.title, b.title);
  return c ? c < 0 : a.kind < b.kind;
}

bool keyed_before(int32_t order, const KeyedEntry &a, const KeyedEntry &b) {
  switch (order) {
    case 1: {
      int32_t c = CompareReading(a.artist, b.artist);
      return c ? c < 0 : title_before(a, b);
    }
    case 2:
      if (std::tie(a.level, a.kind) != std::tie(b.level, b.kind))
        return std::tie(a.level, a.kind) < std::tie(b.level, b.kind);
      if (a.clear_rate != b.clear_rate) return a.clear_rate > b.clear_rate;
      return title_before(a, b);
    case 3: return a.date != b.date ? a.date < b.date : title_before(a, b);
    case 4:
      if (std::tie(a.clear_mark, a.grade, a.score, a.level) != std::tie(b.clear_mark, b.grade, b.score, b.level))
        return std::tie(a.clear_mark, a.grade, a.score, a.level) > std::tie(b.clear_mark, b.grade, b.score, b.level);
      if (a.kind != b.kind) return a.kind < b.kind;
      return a.date != b.date ? a.date < b.date : title_before(a, b);
    case 5:
      if (std::tie(a.grade, a.score, a.clear_mark, a.level, a.kind) !=
          std::tie(b.grade, b.score, b.clear_mark, b.level, b.kind))
        return std::tie(a.grade, a.score, a.clear_mark, a.level, a.kind) >
               std::tie(b.grade, b.score, b.clear_mark, b.level, b.kind);
      return a.date != b.date ? a.date < b.date : title_before(a, b);
    default: return title_before(a, b);
  }
}

void BM_StdSortReadKeys(benchmark::State &state) {
  std::vector<std::vector<KeyedEntry>> lists;
  for (int32_t folder : top_folder_ids()) {
    std::vector<KeyedEntry> keyed;
    for (const MusicSelection &s : CollectFolderSelections(folder, kColumn, false, {}))
      keyed.push_back(read_keys(s));
    lists.push_back(keyed);
  }
  size_t listed = 0;
  RateClock clock{&g_ms[1]};
  for (auto _ : state) {
    listed = 0;
    for (int32_t order = 0; order < kSortOrderCount; ++order)
      for (const std::vector<KeyedEntry> &list : lists) {
        std::vector<KeyedEntry> copy = list;
        std::sort(copy.begin(), copy.end(),
                  [order](const KeyedEntry &a, const KeyedEntry &b) { return keyed_before(order, a, b); });
        listed += copy.size();
      }
    benchmark::DoNotOptimize(listed);
  }
  clock.stop(state.iterations());
  state.counters["entries"] = (double)listed;
}
BENCHMARK(BM_StdSortReadKeys)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  bench_boot_mini(kHeapSize, nullptr);
  fill_database();
  benchmark::RunSpecifiedBenchmarks();
  DestroyAllGameData();
  benchmark::Shutdown();
  if (g_ms[0] > 0 && g_ms[1] > 0)
    std::printf("music select rebuild of six orders: %.2f ms, std::sort with keys read %.2f ms, ratio %.2f\n",
                g_ms[0], g_ms[1], g_ms[0] / g_ms[1]);
  return 0;
}
