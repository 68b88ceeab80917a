// A credit's achievements: UpdateAchievementStatistics then
// UnlockAchievements with every achievement still open, on the data tool's
// synthetic player over all 1536 musics (7680 chart records), beside SQLite
// in memory holding the same records in one table and computing the same
// counts with grouped queries before the same 704 conditions are decided.
// Both sides' counts are compared once before timing. Prints milliseconds
// per credit and the ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench-rate.h"
#include "achievement-demo.h"
#include "bench-boot.h"
#include "gamedata-manager.h"
#include "gamehelper-achievements.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "ovm-serv.h"

namespace {

constexpr size_t kHeapSize = 128u << 20;
constexpr int kMusics = 1536;
constexpr uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

double g_ms[2];
std::vector<PlayerItemData *> g_items;

bool read_answer(const std::string &xml, bool (*handler)(property_node)) {
  std::vector<uint64_t> memory(xml.size() * 4 / 8 + (1u << 16));
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(), kFlags, memory.data(),
                                   (uint32_t)(memory.size() * 8));
  if (!doc) return false;
  bool ok = handler(property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST));
  property_destroy(doc);
  return ok;
}

bool load_player(const std::string &root) {
  std::filesystem::create_directories(root + "/data/others");
  std::ofstream(root + "/data/others/music_db.xml", std::ios::binary) << achievement_music_db_demo(kMusics);
  InstallGameHelperRules();
  CreateAllGameData();
  if (!GetMusicInfo()->LoadMusicDb()) return false;
  GetMusicRecordGameData()->Reset();
  if (!read_answer(achievement_music_record_demo(kMusics), OvmServ::OnLoadMusicAnswer) ||
      !read_answer(achievement_player_load_demo(), OvmServ::OnLoadAnswer))
    return false;
  for (const AchievementDemoStage &demo : achievement_stages_demo()) {
    StageResultData s;
    ClearStageResult(&s);
    s.player.clear_mark = demo.clear_mark;
    s.player.score_grade = demo.score_grade;
    s.partner_count = demo.partner_count;
    s.generated_music = demo.generated;
    GetStageResultGameData()->AddStage(s);
  }
  for (int32_t id = 0; id < GetAchievementCount(); ++id)
    g_items.push_back(GetPlayerItemGameData()->FindItem(kItemTypeAchievement, id));
  return true;
}

// Every achievement open again, as for a player who has won none.
void reopen_achievements() {
  for (PlayerItemData *item : g_items)
    if (item) item->state = kItemStateNone;
}

// --- SQLite's side -----------------------------------------------------

struct SqlCounts {
  int32_t clears[6] = {};   // clear mark 2..5 at index 2..5
  int32_t grades[11] = {};  // grade 4, 6, 8, 10
  int32_t levels[20] = {};
  int32_t tag_cleared[33] = {};
  int32_t tag_songs[33] = {};
};

const char *const kSchema =
    "CREATE TABLE charts(music_id INTEGER, difficulty INTEGER, level INTEGER, clear_mark INTEGER,"
    " grade INTEGER, playable INTEGER, PRIMARY KEY(music_id, difficulty));"
    "CREATE TABLE musics(music_id INTEGER PRIMARY KEY, playable INTEGER);"
    "CREATE TABLE tags(music_id INTEGER, tag INTEGER);";

// The store's records as rows: best of the loaded and this credit's values.
bool fill_sqlite(sqlite3 *db) {
  sqlite3_stmt *chart = nullptr, *music = nullptr, *tag = nullptr;
  bool ok = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "INSERT INTO charts VALUES(?1, ?2, ?3, ?4, ?5, ?6)", -1, &chart,
                               nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "INSERT INTO musics VALUES(?1, ?2)", -1, &music, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "INSERT INTO tags VALUES(?1, ?2)", -1, &tag, nullptr) == SQLITE_OK;
  for (int32_t id = 0; ok && id < kMusicIdCount; ++id) {
    const MusicInfoData *m = FindMusicInfo(id);
    if (!m || id == 1259 || id == 1438) continue;
    bool playable = IsAnyDifficultyPlayableInfo(m);
    sqlite3_bind_int(music, 1, id);
    sqlite3_bind_int(music, 2, playable);
    ok = sqlite3_step(music) == SQLITE_DONE && sqlite3_reset(music) == SQLITE_OK;
    for (int32_t i = 0; ok && i < m->tag_count && i < 8; ++i) {
      sqlite3_bind_int(tag, 1, id);
      sqlite3_bind_int(tag, 2, m->tag[i]);
      ok = sqlite3_step(tag) == SQLITE_DONE && sqlite3_reset(tag) == SQLITE_OK;
    }
    for (int32_t d = 0; ok && d < kDifficultyCount; ++d) {
      const MusicRecordData *r = GetMusicRecordGameData()->GetRecord(id, d);
      int values[6] = {id, d, m->GetLevel(d), r->GetClearMark(2), r->GetGrade(2),
                       playable && IsMusicDifficultyPlayableById(id, d)};
      for (int k = 0; k < 6; ++k) sqlite3_bind_int(chart, k + 1, values[k]);
      ok = sqlite3_step(chart) == SQLITE_DONE && sqlite3_reset(chart) == SQLITE_OK;
    }
  }
  sqlite3_finalize(chart);
  sqlite3_finalize(music);
  sqlite3_finalize(tag);
  return ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct SqlQueries {
  sqlite3_stmt *totals = nullptr, *levels = nullptr, *cleared = nullptr, *songs = nullptr;
  bool Prepare(sqlite3 *db) {
    return sqlite3_prepare_v2(db,
                              "SELECT SUM(clear_mark >= 2), SUM(clear_mark >= 3), SUM(clear_mark >= 4),"
                              " SUM(clear_mark >= 5), SUM(grade >= 4), SUM(grade >= 6), SUM(grade >= 8),"
                              " SUM(grade >= 10) FROM charts WHERE playable",
                              -1, &totals, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db,
                              "SELECT level, COUNT(*) FROM charts WHERE playable AND clear_mark >= 2"
                              " GROUP BY level",
                              -1, &levels, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db,
                              "SELECT t.tag, COUNT(DISTINCT c.music_id) FROM charts c JOIN tags t"
                              " ON t.music_id = c.music_id WHERE c.playable AND c.clear_mark >= 2"
                              " GROUP BY t.tag",
                              -1, &cleared, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db,
                              "SELECT t.tag, COUNT(*) FROM tags t JOIN musics m ON m.music_id ="
                              " t.music_id WHERE m.playable GROUP BY t.tag",
                              -1, &songs, nullptr) == SQLITE_OK;
  }
  ~SqlQueries() {
    for (sqlite3_stmt *s : {totals, levels, cleared, songs}) sqlite3_finalize(s);
  }
};

void grouped(sqlite3_stmt *s, int32_t *out, int32_t size) {
  while (sqlite3_step(s) == SQLITE_ROW) {
    int key = sqlite3_column_int(s, 0);
    if (key >= 0 && key < size) out[key] = sqlite3_column_int(s, 1);
  }
  sqlite3_reset(s);
}

SqlCounts count_with_sqlite(SqlQueries &q) {
  SqlCounts c;
  if (sqlite3_step(q.totals) == SQLITE_ROW) {
    for (int k = 0; k < 4; ++k) c.clears[2 + k] = sqlite3_column_int(q.totals, k);
    const int grades[4] = {4, 6, 8, 10};
    for (int k = 0; k < 4; ++k) c.grades[grades[k]] = sqlite3_column_int(q.totals, 4 + k);
  }
  sqlite3_reset(q.totals);
  grouped(q.levels, c.levels, 20);
  grouped(q.cleared, c.tag_cleared, 33);
  grouped(q.songs, c.tag_songs, 33);
  return c;
}

// The counting kinds from the grouped counts; the others as the game
// decides them, which both sides share.
bool met_with_counts(const AchievementCondition &cond, const SqlCounts &c) {
  const int32_t *a = cond.args;
  auto in = [](int32_t v, int32_t size) { return v >= 0 && v < size; };
  switch (cond.kind) {
    case kAchievementClearCount: return in(a[0], 6) && c.clears[a[0]] >= a[1];
    case kAchievementGradeCount: return in(a[0], 11) && c.grades[a[0]] >= a[1];
    case kAchievementLevelClearCount: return in(a[0], 20) && c.levels[a[0]] >= a[1];
    case kAchievementTagAllCleared:
      return in(a[0], 33) && c.tag_cleared[a[0]] >= std::max(c.tag_songs[a[0]], a[1]);
    default: return IsAchievementConditionMet(cond);
  }
}

size_t unlock_with_counts(const SqlCounts &c) {
  size_t won = 0;
  for (int32_t i = 0; i < GetAchievementCount(); ++i) {
    const AchievementRecord *record = GetAchievementRecord(i);
    PlayerItemData *item = g_items[(size_t)i];
    if (item && item->IsHeld(false)) continue;
    if (!met_with_counts(record->condition, c)) continue;
    if (item) {
      item->MarkObtained();
      item->SetParam(1, true);
    }
    ++won;
  }
  return won;
}

bool same_counts(const SqlCounts &c) {
  UpdateAchievementStatistics();
  for (int k = 2; k <= 5; ++k)
    if (c.clears[k] != GetPlayerParamType5(16 + k)) return false;
  const int grades[4] = {4, 6, 8, 10};
  for (int k = 0; k < 4; ++k)
    if (c.grades[grades[k]] != GetPlayerParamType5(22 + k)) return false;
  for (int level = 0; level < 20; ++level)
    if (c.levels[level] != GetPlayerParamType5(26 + level)) return false;
  for (int tag = 1; tag <= 32; ++tag)
    if (c.tag_cleared[tag] != GetPlayerParamType5(tag <= 26 ? 45 + tag : 52 + tag)) return false;
  return true;
}

bool g_ready = false;

void BM_StoreAchievementCredit(benchmark::State &state) {
  if (!g_ready) return state.SkipWithError("synthetic player not loaded");
  size_t won = 0;
  bench_ms_clock clock{&g_ms[0]};
  for (auto _ : state) {
    reopen_achievements();
    UpdateAchievementStatistics();
    won = UnlockAchievements().size();
    benchmark::DoNotOptimize(won);
  }
  clock.stop(state.iterations());
  state.counters["won"] = (double)won;
}
BENCHMARK(BM_StoreAchievementCredit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SqliteAchievementCredit(benchmark::State &state) {
  if (!g_ready) return state.SkipWithError("synthetic player not loaded");
  sqlite3 *db = nullptr;
  SqlQueries queries;
  bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK && fill_sqlite(db) && queries.Prepare(db);
  if (ok && !same_counts(count_with_sqlite(queries))) {
    sqlite3_close(db);
    return state.SkipWithError("SQLite's counts differ from the statistics");
  }
  size_t won = 0;
  bench_ms_clock clock{&g_ms[1]};
  for (auto _ : state) {
    if (!ok) break;
    reopen_achievements();
    won = unlock_with_counts(count_with_sqlite(queries));
    benchmark::DoNotOptimize(won);
  }
  if (ok) {
    clock.stop(state.iterations());
    state.counters["won"] = (double)won;
  } else {
    state.SkipWithError(sqlite3_errmsg(db));
  }
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteAchievementCredit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  std::string root = bench_boot_in_temp_root("gamehelper-achievements", kHeapSize);
  g_ready = load_player(root);
  benchmark::RunSpecifiedBenchmarks();
  DestroyAllGameData();
  bench_shutdown_temp_root(root);
  benchmark::Shutdown();
  if (g_ms[0] > 0 && g_ms[1] > 0)
    std::printf("achievements per credit: store %.2f ms, SQLite in memory %.2f ms, ratio %.2f\n",
                g_ms[0], g_ms[1], g_ms[0] / g_ms[1]);
  return 0;
}
