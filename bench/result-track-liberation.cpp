// The track liberation's candidates of one filter over a catalog of 1,536
// offered musics (five charts each, the first owned), beside SQLite in
// memory holding the same charts and entries and answering the same
// filter (musics, difficulties, levels, editions, date) in one grouped
// query; the editions list has room for five, so "V:0-5" reads 0 to 4. Both sides' candidates are compared once before timing. Prints
// microseconds per filter and the ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "gamedata-catalog.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "gamehelper-charts.h"
#include "result-track-liberation.h"

namespace {

// The game-data store is filled with generated musics and catalog entries, and the SQLite tables
// are then copied out of that store, so both sides answer from the same data. main runs each side
// once into a map from music to difficulty mask and keeps the verdict in g_liberationSame, which
// both benchmarks read before they time anything. One prepared query serves the check and its
// benchmark, so each reader resets it when done. Boot, fill, copy, compare and run must stay in
// this order, as each step uses what an earlier one made.
constexpr size_t kLiberationHeap = 64u << 20;
constexpr int kLiberationMusics = 1536, kLiberationCharts = 5;
const char kLiberationFilter[] = "M:100-1200 E:2,3,4 L:12-20 V:0-5 D:20200101";
// The filter's levels are one above the stored ones, so "L:12-20" becomes 11 to 19 here. SUM
// builds a bit mask only while a music and difficulty pair joins to a single row: difficulties 2,
// 3 and 4 give 4 + 8 + 16 = 28, but a duplicate would carry into another bit.
const char kLiberationQuery[] =
    "SELECT i.music, SUM(1 << i.diff) FROM items i JOIN charts c ON c.music = i.music AND c.diff = i.diff "
    "JOIN entries e ON e.id = i.entry WHERE e.state = 3 AND e.open = 1 AND i.owned = 0 AND c.level >= 0 "
    "AND i.music BETWEEN 100 AND 1200 AND i.diff IN (2, 3, 4) AND c.level BETWEEN 11 AND 19 "
    "AND c.version BETWEEN 0 AND 4 AND c.date <= 20200101 GROUP BY i.music ORDER BY MIN(e.id)";

// Stored levels run from 0 to 19. Music 100 gets 10, 15 and 0 for difficulties 2, 3 and 4, so only
// difficulty 3 passes the filter and its mask is 8.
int32_t LevelOf(int m, int d) { return (m * 3 + d * 5) % 20; }

void FillLiberationStore() {
  CreateAllGameData();
  InstallGameHelperRules();
  for (int m = 0; m < kLiberationMusics; ++m) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = m;
    // Editions run from 0 to 6, so musics with 5 or 6 fall outside the filter.
    r.version = m % 7;
    // The years run from 2012 to 2021: a music number ending in 8 gets 20200101 and just passes
    // the date limit, one ending in 9 gets 20210101 and fails.
    r.distribution_date = 20120101 + (uint32_t)(m % 10) * 10000;
    for (int d = 0; d < kLiberationCharts; ++d) r.level[d] = LevelOf(m, d), r.limited[d] = 1;
    GetMusicInfo()->AddMusic(r);
    CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(m % 2 ? 2 : 0);
    // A music without an entry keeps its charts but can't be a candidate in SQLite, since the
    // query joins through the entries.
    if (!entry) continue;
    entry->kind = m % 2 ? 2 : 0;
    entry->id = m;
    entry->state = 3;
    entry->SetConditionText(kCatalogTextJapanese, kCatalogNoCondition);
    for (int d = 0; d < kLiberationCharts; ++d) entry->items.push_back({m, d, 100, d == 0 ? 2 : 0});
  }
}

sqlite3 *OpenLiberationSqlite() {
  sqlite3 *db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE charts(music INTEGER, diff INTEGER, level INTEGER, version INTEGER, date INTEGER);"
               "CREATE TABLE entries(id INTEGER PRIMARY KEY, state INTEGER, open INTEGER);"
               "CREATE TABLE items(entry INTEGER, music INTEGER, diff INTEGER, owned INTEGER);"
               "CREATE INDEX charts_key ON charts(music, diff);",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *chart = nullptr, *entry = nullptr, *item = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO charts VALUES(?, ?, ?, ?, ?)", -1, &chart, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO entries VALUES(?, ?, ?)", -1, &entry, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO items VALUES(?, ?, ?, ?)", -1, &item, nullptr);
  int id = 0;
  // The id runs on across the kinds, as it is the primary key and must not repeat. It is the
  // entry's place in the catalog, not its own id field, and the query sorts by it.
  for (int kind = 0; kind < kCatalogKinds; ++kind)
    for (int row = 0; row < GetCatalogInfoGameData()->GetCount(kind); ++row, ++id) {
      const CatalogEntry *e = GetCatalogInfoGameData()->GetEntry(kind, row);
      sqlite3_bind_int(entry, 1, id);
      sqlite3_bind_int(entry, 2, e->state);
      sqlite3_bind_int(entry, 3, e->HasConditionText() ? 0 : 1);
      sqlite3_step(entry);
      sqlite3_reset(entry);
      for (const CatalogItem &i : e->items) {
        int values[4] = {id, i.musicId, i.difficulty, i.ownership == 2 ? 1 : 0};
        for (int k = 0; k < 4; ++k) sqlite3_bind_int(item, k + 1, values[k]);
        sqlite3_step(item);
        sqlite3_reset(item);
      }
    }
  for (int m = 0; m < kLiberationMusics; ++m) {
    // The result is used without a null check, which relies on FillLiberationStore having added
    // every number below kLiberationMusics.
    const MusicInfoData *music = GetMusicInfo()->FindMusic(m);
    for (int d = 0; d < kLiberationCharts; ++d) {
      int values[5] = {m, d, music->GetLevel(d), music->GetVersion(d), (int)music->GetDistributionDate()};
      for (int k = 0; k < 5; ++k) sqlite3_bind_int(chart, k + 1, values[k]);
      sqlite3_step(chart);
      sqlite3_reset(chart);
    }
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  for (sqlite3_stmt *s : {chart, entry, item}) sqlite3_finalize(s);
  return db;
}

// The map drops the order of the candidates, so the comparison covers the musics and their masks
// but not the sequence.
std::map<int, int> OurCandidates(TrackLiberationComponent::CTrackLiberationComponent *window) {
  window->ParseFilter(kLiberationFilter);
  window->CollectCandidates();
  std::map<int, int> out;
  for (const LiberationCandidate &c : window->GetCandidates()) out[c.musicId] = c.difficulties;
  return out;
}

std::map<int, int> SqliteCandidates(sqlite3_stmt *query) {
  std::map<int, int> out;
  while (sqlite3_step(query) == SQLITE_ROW) out[sqlite3_column_int(query, 0)] = sqlite3_column_int(query, 1);
  sqlite3_reset(query);
  return out;
}

sqlite3 *g_liberationDb = nullptr;
sqlite3_stmt *g_liberationQuery = nullptr;
// Stays false until main has compared both sides; a benchmark that finds it false reports an error
// instead of a time.
bool g_liberationSame = false;

void BM_LiberationCandidates(benchmark::State &state) {
  if (!g_liberationSame) return state.SkipWithError("the two candidate lists differ");
  TrackLiberationComponent::CTrackLiberationComponent window;
  for (auto _ : state) {
    // The filter text is parsed again in every iteration and counts towards this time, while the
    // SQLite statement is prepared once, outside its loop.
    window.ParseFilter(kLiberationFilter);
    benchmark::DoNotOptimize(window.CollectCandidates());
  }
}
BENCHMARK(BM_LiberationCandidates)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SqliteLiberationCandidates(benchmark::State &state) {
  if (!g_liberationSame) return state.SkipWithError("the two candidate lists differ");
  for (auto _ : state) {
    int rows = 0;
    while (sqlite3_step(g_liberationQuery) == SQLITE_ROW) ++rows;
    sqlite3_reset(g_liberationQuery);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_SqliteLiberationCandidates)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  bench_boot_mini(kLiberationHeap, nullptr);
  FillLiberationStore();
  g_liberationDb = OpenLiberationSqlite();
  sqlite3_prepare_v2(g_liberationDb, kLiberationQuery, -1, &g_liberationQuery, nullptr);
  {
    TrackLiberationComponent::CTrackLiberationComponent window;
    std::map<int, int> ours = OurCandidates(&window), theirs = SqliteCandidates(g_liberationQuery);
    // Two empty maps would be equal too, so an empty result counts as a failed comparison.
    g_liberationSame = !ours.empty() && ours == theirs;
    std::printf("candidates: ours %zu, SQLite %zu\n", ours.size(), theirs.size());
  }
  bench_ratio_reporter reporter([](const bench_ratio_reporter::times &t) {
    // UseRealTime() appends "/real_time" to the reported names, so the lookups must carry it.
    double a = bench_ratio_reporter::time_of(t, "BM_LiberationCandidates/real_time");
    double b = bench_ratio_reporter::time_of(t, "BM_SqliteLiberationCandidates/real_time");
    // The ratio is SQLite's time over ours: 50 us against 200 us prints 4.00, and a value above 1
    // means ours is faster.
    if (a > 0 && b > 0) std::printf("liberation candidates: ours %.1f us, SQLite %.1f us, ratio %.2f\n", a, b, b / a);
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The statement goes before the connection, because sqlite3_close refuses to close while one is
  // still open.
  sqlite3_finalize(g_liberationQuery);
  sqlite3_close(g_liberationDb);
  DestroyAllGameData();
  benchmark::Shutdown();
  bench_shutdown_mini();
  return 0;
}
