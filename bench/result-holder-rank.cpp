// The score-holder rank of one player code over 1,536 musics with five
// high scores each (7,680 charts, 64 holders and charts nobody holds),
// beside SQLite in memory holding the same holders in one table and
// counting and ordering them per tier in one grouped query, from which the
// same rank rule is read. Both sides' ranks are compared once before
// timing. Prints microseconds per rank and the ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-records.h"
#include "ui-holder-stars.h"

namespace {

constexpr size_t kHeapSize = 64u << 20;
constexpr int kMusics = 1536, kDifficulties = 5, kHolders = 64;
const char kProbe[] = "C000000000000017";

// Gives "C" and fifteen zero-padded digits, 16 characters and a terminator. kProbe is written in
// the same form and stands for holder 17.
std::string HolderCode(int n) {
  char code[18];
  std::snprintf(code, sizeof code, "C%015d", n);
  return code;
}

// Holder of a chart: spread unevenly, every seventh chart held by no one.
int HolderOf(int music, int difficulty) {
  // There are 73 remainders, and the nine from 64 up mean no holder. Music 10 at difficulty 3
  // gives 111 % 73 = 38, so holder 38; music 9 at difficulty 0 gives 64, so -1.
  int n = (music * 7 + difficulty * 13 + music / 5) % (kHolders + 9);
  return n < kHolders ? n : -1;
}

void FillStore() {
  CreateAllGameData();
  for (int m = 0; m < kMusics; ++m) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = m;
    for (int d = 0; d < kDifficulties; ++d) r.level[d] = (m + d) % 20;
    GetMusicInfo()->AddMusic(r);
    for (int d = 0; d < kDifficulties; ++d) {
      MusicHiscoreData *h = GetMusicHiscoreRecord(m, d);
      int holder = HolderOf(m, d);
      // The temporary string from HolderCode lives until the end of this statement, so its c_str()
      // is valid throughout the copy.
      std::strncpy(h->area_code, holder < 0 ? "NOCARD" : HolderCode(holder).c_str(), sizeof h->area_code - 1);
    }
  }
}

sqlite3 *OpenSqlite() {
  sqlite3 *db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE hs(code TEXT, tier INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_stmt *insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO hs VALUES(?, ?)", -1, &insert, nullptr);
  // One transaction around all the inserts; otherwise SQLite would open and commit one for each
  // row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int m = 0; m < kMusics; ++m)
    for (int d = 0; d < kDifficulties; ++d) {
      // FillStore writes a code for all five difficulties, but a chart the music lacks gets no row
      // here.
      if (!GetMusicInfo()->FindMusic(m)->HasDifficulty(d)) continue;
      int holder = HolderOf(m, d);
      std::string code = holder < 0 ? "NOCARD" : HolderCode(holder);
      // SQLITE_TRANSIENT makes SQLite take its own copy, as code is destroyed at the end of each
      // pass.
      sqlite3_bind_text(insert, 1, code.c_str(), -1, SQLITE_TRANSIENT);
      // Difficulties 0 and 1 are tiers of their own; 2, 3 and 4 share tier 2.
      sqlite3_bind_int(insert, 2, d < 2 ? d : 2);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  return db;
}

// A comparison yields 0 or 1, so each SUM counts the charts of a tier. The first three sort keys
// treat counts below three as equal: with c2 = 2, c1 = 5 against c2 = 0, c1 = 6, both have 0 for
// tier 2, then 3 against 4 puts the second holder first. The plain counts break the remaining
// ties.
const char kRankQuery[] =
    "SELECT code, SUM(tier = 0) AS c0, SUM(tier = 1) AS c1, SUM(tier = 2) AS c2 FROM hs "
    "WHERE code <> 'NOCARD' AND code <> '' GROUP BY code "
    "ORDER BY MAX(c2 - 2, 0) DESC, MAX(c1 - 2, 0) DESC, MAX(c0 - 2, 0) DESC, c2 DESC, c1 DESC, c0 DESC";

// The same rule as the store's, over the query's ordered rows.
int SqliteRank(sqlite3_stmt *query, const char *code) {
  // The rows are copied out because a column's text pointer is not valid after the next step. The
  // reset below lets the next call run the same statement again.
  std::vector<std::pair<std::string, std::array<int, 3>>> rows;
  while (sqlite3_step(query) == SQLITE_ROW)
    rows.push_back({(const char *)sqlite3_column_text(query, 0),
                    {sqlite3_column_int(query, 1), sqlite3_column_int(query, 2), sqlite3_column_int(query, 3)}});
  sqlite3_reset(query);
  auto own = std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r.first == code; });
  if (own == rows.end()) return 0;
  // The highest tier with at least three charts decides the rank: tier 2 gives 1 to 3, tier 1
  // gives 4 to 6 and tier 0 gives 7 to 9. A code with no row, or below three in every tier, gets
  // 0.
  for (int tier = 2, top = 3; tier >= 0; --tier, top += 3) {
    if (own->second[tier] < 3) continue;
    // The first row whose deciding tier is this one. The search cannot fail, since the player's
    // own row meets the condition.
    auto leader = std::find_if(rows.begin(), rows.end(), [&](const auto &r) {
      for (int t = 2; t > tier; --t)
        if (r.second[t] >= 3) return false;
      return r.second[tier] >= 3;
    });
    // Counts of 9, 7, 7 and 5 in tier 2 give ranks 3, 2, 2 and 1. With 9, 9 and 7 the second count
    // is also 9, so both leaders get 3 and the 7 gets 1.
    int second = leader + 1 != rows.end() ? (leader + 1)->second[tier] : 0;
    if (own->second[tier] == leader->second[tier]) return top;
    return own->second[tier] >= second ? top - 1 : top - 2;
  }
  return 0;
}

sqlite3 *g_db = nullptr;
sqlite3_stmt *g_query = nullptr;
// Set in main before the benchmarks run. While it is false both of them skip with an error, as
// times for different answers would not compare.
bool g_same = false;

void BM_StoreHolderRank(benchmark::State &state) {
  if (!g_same) return state.SkipWithError("the two ranks differ");
  for (auto _ : state) benchmark::DoNotOptimize(HolderRank(kProbe));
}
BENCHMARK(BM_StoreHolderRank)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SqliteHolderRank(benchmark::State &state) {
  if (!g_same) return state.SkipWithError("the two ranks differ");
  for (auto _ : state) benchmark::DoNotOptimize(SqliteRank(g_query, kProbe));
}
BENCHMARK(BM_SqliteHolderRank)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  bench_boot_mini(kHeapSize, nullptr);
  FillStore();
  g_db = OpenSqlite();
  sqlite3_prepare_v2(g_db, kRankQuery, -1, &g_query, nullptr);
  int ours = HolderRank(kProbe), theirs = SqliteRank(g_query, kProbe);
  g_same = ours == theirs;
  std::printf("rank of the probe: store %d, SQLite %d\n", ours, theirs);
  bench_ratio_reporter reporter([](const bench_ratio_reporter::times &t) {
    // UseRealTime() appends "/real_time" to the reported name, so these names must change along
    // with the registrations.
    double a = bench_ratio_reporter::time_of(t, "BM_StoreHolderRank/real_time");
    double b = bench_ratio_reporter::time_of(t, "BM_SqliteHolderRank/real_time");
    if (a > 0 && b > 0) std::printf("holder rank: store %.1f us, SQLite %.1f us, ratio %.2f\n", a, b, b / a);
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The statement goes first: sqlite3_close refuses to close a connection that still has an
  // unfinalized one.
  sqlite3_finalize(g_query);
  sqlite3_close(g_db);
  DestroyAllGameData();
  benchmark::Shutdown();
  bench_shutdown_mini();
  return 0;
}
