// Music select's load over 1,500 musics with a record for every chart:
// the load step's data work (catalog entries and unlocks, the blaster
// gates and the 7,680 lock words recomputed for the player's level cap)
// beside SQLite in memory recomputing the same lock words with one UPDATE;
// and the loaded step's grid (the list set up on its stored folder and
// sort, opened and built) beside SQLite listing the same charts in title
// order. Prints each step in milliseconds and in frames of 16.67 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench-boot.h"
#include "gamehelper-player.h"
#include "musicselect-data.h"
#include "musicselect-list.h"
#include "musicselect-scene.h"
#include "tl2d-texture-loader.h"

namespace {

using namespace musicselect_bench;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int32_t kAllFolder = 0, kTitleOrder = 0;

double g_load_ms = 0, g_loaded_ms = 0;

// The same musics and charts as the game data, one row a chart.
struct ChartTable {
  sqlite3 *db = nullptr;
  ChartTable() {
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE TABLE charts(music INTEGER, difficulty INTEGER, reading TEXT, level INTEGER,"
                 " limited INTEGER, status INTEGER, PRIMARY KEY(music, difficulty));"
                 "CREATE INDEX by_reading ON charts(reading, difficulty);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO charts VALUES(?1, ?2, ?3, ?4, ?5, 0)", -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int32_t id = 0; id < kMusics; ++id) {
      const MusicInfoData *music = FindMusicInfo(id);
      for (int32_t d = 0; music && d < kDifficultyCount; ++d) {
        sqlite3_bind_int(insert, 1, id);
        sqlite3_bind_int(insert, 2, d);
        sqlite3_bind_text(insert, 3, music->GetTitleYomigana(), -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 4, music->GetLevel(d));
        sqlite3_bind_int(insert, 5, music->GetLimited(d));
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
  }
  ~ChartTable() { sqlite3_close(db); }
};

void BM_LoadStep(benchmark::State &state) {
  SetLastMusic(700, 2);
  bench_ms_clock clock{&g_load_ms};
  for (auto _ : state) RefreshMusicSelectData();
  clock.stop(state.iterations());
  ForgetMusicSelectLevelCap();
}
BENCHMARK(BM_LoadStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The statement once an iteration over a fresh table, its one parameter
// bound to the value and every row it gives read.
void RunEachIteration(benchmark::State &state, const char *sql, int32_t value) {
  ChartTable table;
  sqlite3_stmt *statement = nullptr;
  if (sqlite3_prepare_v2(table.db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(table.db));
    return;
  }
  for (auto _ : state) {
    sqlite3_bind_int(statement, 1, value);
    int64_t rows = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) rows += sqlite3_column_int(statement, 0) >= 0;
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(rows);
    if (rc != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(table.db));
      break;
    }
  }
  sqlite3_finalize(statement);
}

// The lock words of the level cap 12.
void BM_SqliteLockWords(benchmark::State &state) {
  RunEachIteration(state,
                   "UPDATE charts SET status = CASE WHEN limited = 0 OR level < 0 THEN 2147483648"
                   " WHEN level > ?1 THEN 1 ELSE 0 END",
                   12);
}
BENCHMARK(BM_SqliteLockWords)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_LoadedList(benchmark::State &state) {
  SetLastMusic(700, 2);
  bench_ms_clock clock{&g_loaded_ms};
  for (auto _ : state) {
    CMusicList list;
    list.Setup(kAllFolder, kTitleOrder, true);
    list.Open(kTitleOrder);
    list.Update();
    benchmark::DoNotOptimize(list.GetEntries().size());
  }
  clock.stop(state.iterations());
}
BENCHMARK(BM_LoadedList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_SqliteOrderedList(benchmark::State &state) {
  RunEachIteration(state,
                   "SELECT music, difficulty FROM charts WHERE difficulty = ?1 AND status = 0"
                   " ORDER BY reading, music",
                   kColumn);
}
BENCHMARK(BM_SqliteOrderedList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
  run_over_database(&argc, argv);
  if (g_load_ms > 0)
    std::printf("music select load step: %.2f ms (%.2f frames)\n", g_load_ms, g_load_ms / kFrameMs);
  if (g_loaded_ms > 0)
    std::printf("music select loaded step's grid: %.2f ms (%.2f frames)\n", g_loaded_ms, g_loaded_ms / kFrameMs);
  return 0;
}
