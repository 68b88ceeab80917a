// The appeal-card select's lists of 2048 owned cards (and 256 the player
// does not own) for every filter of the narrow-down, sorted by sort number
// and id, with the narrow-down's counts per sub-folder, beside SQLite in
// memory holding the same cards in a table indexed on ownership, sort
// number and id, listing each filter with ORDER BY and counting the
// sub-folders in one query. Both sides' lists and counts are compared once
// before timing. Prints microseconds per round and the ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "gamedata-appeal-card.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "kzm-property.h"
#include "scene-appeal-cards.h"

namespace {

constexpr size_t kHeapSize = 64u << 20;
constexpr int kOwnedCards = 2048, kOtherCards = 256;
constexpr int kFilters = kAppealFilterRecent + 1;

// Ids over the five series, sort numbers in a few runs so ties fall back
// on the id; every seventh card a favourite, every eleventh recently used.
int CardId(int n) { return 1000 * (n % 5) + 1 + n / 5; }
int SortNo(int n) { return (n * 37) % 97; }
int Genre(int n) { return n % 4; }

void FillCards() {
  CreateAllGameData();
  std::string x = "<appeal_card_data>";
  for (int n = 0; n < kOwnedCards + kOtherCards; ++n)
    x += "<card id=\"" + std::to_string(CardId(n)) + "\"><info><distribution_date __type=\"u32\">20000101" +
         "</distribution_date><genre __type=\"u8\">" + std::to_string(Genre(n)) + "</genre><sort_no __type=\"u16\">" +
         std::to_string(SortNo(n)) + "</sort_no></info></card>";
  x += "</appeal_card_data>";
  std::vector<uint64_t> memory(8u << 20);
  property doc = property_mem_read(x.data(), static_cast<uint32_t>(x.size()),
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                   memory.data(), static_cast<uint32_t>(memory.size() * 8));
  GetAppealCardInfoGameData()->ReadAppealCardDocument(doc);
  property_destroy(doc);
  CPlayerItemGameData *items = GetPlayerItemGameData();
  items->Initialize();
  for (int n = 0; n < kOwnedCards; ++n) {
    PlayerItemData *item = items->FindItem(kItemTypeAppealCard, CardId(n));
    if (item == nullptr) continue;
    item->state = kItemStateOwned;
    item->param = 1;
    if (n % 7 == 0) ToggleFavoriteAppealCard(CardId(n));
    if (n % 11 == 0) PushRecentAppealCard(CardId(n));
  }
}

// Every filter's ids in order, then the folders' counts.
std::vector<int32_t> OurRound() {
  std::vector<int32_t> out;
  for (int32_t filter = 0; filter < kFilters; ++filter) {
    for (const AppealCardInfo *card : BuildAppealCardList(filter)) out.push_back(card->card_id);
    out.push_back(-1);
  }
  int32_t current = 0;
  std::vector<AppealCardFolder> folders = BuildAppealCardFolders(kAppealFilterAll, &current);
  CountAppealCardFolders(&folders);
  for (const AppealCardFolder &folder : folders) out.insert(out.end(), folder.counts.begin(), folder.counts.end());
  return out;
}

sqlite3 *OpenSqlite() {
  sqlite3 *db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE cards(id INTEGER PRIMARY KEY, sort_no INTEGER, genre INTEGER, series INTEGER, "
               "owned INTEGER, favourite INTEGER, recent INTEGER);"
               "CREATE INDEX cards_listed ON cards(owned, sort_no, id);",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO cards VALUES(?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
  for (int n = 0; n < kOwnedCards + kOtherCards; ++n) {
    const int id = CardId(n);
    const int values[7] = {id, SortNo(n), Genre(n), id / 1000 % 10, IsAppealCardOwned(id, true),
                           IsFavoriteAppealCard(id), IsRecentAppealCard(id)};
    for (int column = 0; column < 7; ++column) sqlite3_bind_int(insert, column + 1, values[column]);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return db;
}

const char *const kFilterConditions[kFilters] = {
    "1", "genre & 1", "genre & 2", "series = 0", "series = 1", "series = 2", "series = 3", "series = 4",
    "favourite", "recent"};
// The offered sub-folders in folder order; favourites are not counted.
const char kCountsQuery[] =
    "SELECT COUNT(*), SUM(genre & 1 <> 0), SUM(genre & 2 <> 0), SUM(series = 0), SUM(series = 1), "
    "SUM(series = 2), SUM(series = 3), SUM(series = 4), SUM(recent) FROM cards WHERE owned";

std::vector<sqlite3_stmt *> g_lists;
sqlite3_stmt *g_counts = nullptr;

std::vector<int32_t> SqliteRound() {
  std::vector<int32_t> out;
  for (sqlite3_stmt *list : g_lists) {
    while (sqlite3_step(list) == SQLITE_ROW) out.push_back(sqlite3_column_int(list, 0));
    sqlite3_reset(list);
    out.push_back(-1);
  }
  if (sqlite3_step(g_counts) == SQLITE_ROW)
    for (int column = 0; column < sqlite3_column_count(g_counts); ++column)
      out.push_back(sqlite3_column_int(g_counts, column));
  sqlite3_reset(g_counts);
  return out;
}

bool g_same = false;

void BM_AppealCardLists(benchmark::State &state) {
  if (!g_same) return state.SkipWithError("the two rounds differ");
  for (auto _ : state) benchmark::DoNotOptimize(OurRound());
}
BENCHMARK(BM_AppealCardLists)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SqliteAppealCardLists(benchmark::State &state) {
  if (!g_same) return state.SkipWithError("the two rounds differ");
  for (auto _ : state) benchmark::DoNotOptimize(SqliteRound());
}
BENCHMARK(BM_SqliteAppealCardLists)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(kHeapSize, nullptr);
  FillCards();
  sqlite3 *db = OpenSqlite();
  for (const char *condition : kFilterConditions) {
    const std::string query = std::string("SELECT id FROM cards WHERE owned AND (") + condition +
                              ") ORDER BY sort_no, id";
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(db, query.c_str(), -1, &list, nullptr);
    g_lists.push_back(list);
  }
  sqlite3_prepare_v2(db, kCountsQuery, -1, &g_counts, nullptr);
  const std::vector<int32_t> ours = OurRound(), theirs = SqliteRound();
  g_same = ours == theirs;
  if (!g_same) std::printf("the rounds differ: ours %zu values, SQLite %zu\n", ours.size(), theirs.size());
  const int status = bench_run_with_ratios(argc, argv, [](const bench_ratio_reporter::times &t) {
    double a = bench_ratio_reporter::time_of(t, "BM_AppealCardLists/real_time");
    double b = bench_ratio_reporter::time_of(t, "BM_SqliteAppealCardLists/real_time");
    if (a > 0 && b > 0) std::printf("appeal-card lists: ours %.1f us, SQLite %.1f us, ratio %.2f\n", a, b, b / a);
  });
  for (sqlite3_stmt *list : g_lists) sqlite3_finalize(list);
  sqlite3_finalize(g_counts);
  sqlite3_close(db);
  DestroyAllGameData();
  bench_shutdown_mini();
  return status;
}
