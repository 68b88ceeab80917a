// The live station's list of a festival catalog of 256 entries (crews, MIX
// and SP discs, MIX slot expansions and entries of other kinds) over a
// player who owns some of them: availability, prices and the rows grouped
// by availability and category under their headers, beside SQLite in
// memory holding the same catalog, items and counters in three tables and
// deciding the same availability and prices in one joined query ordered
// the same way, with the groups from a grouped count. Both sides' rows are
// compared once before timing. Prints microseconds per list and the ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamedata-player-params.h"
#include "scene-livestation-items.h"

namespace {

// Builds one fixed catalog and player in the game-data store, mirrors them in SQLite and times two
// ways of turning them into the same rows. FillStore has to run first, because OpenSqlite and
// LoadLiveStationCatalog both read what it stored. The two queries are prepared once and stepped
// again for each SQLite list, while the station side rebuilds its rows from one loaded catalog.
// Describe turns both results into text, and a difference there makes both benchmarks report an
// error instead of a time.
constexpr size_t kHeapSize = 64u << 20;
constexpr int kEntries = 256;
constexpr int kSlotType = 2, kSlotId = 7;

// The remainder of n by 8 picks the kind, so 256 entries give 64 of item type 11, 96 of type 15
// with param 1, 32 of type 15 with param 2, 32 slot expansions and 32 of item type 3, which the
// SQL view puts in category 0 and both queries leave out.
FestivalCatalogEntry EntryOf(int n) {
  switch (n % 8) {
    case 0:
    case 1:
      return {n, 1, 100 + n, 11, n % 104, 1, 1};
    case 2:
    case 3:
    case 4:
      return {n, 1, 50 + n, 15, 200 + n, 1, 1};
    case 5:
      return {n, 1, 70 + n, 15, 600 + n, 2, 1};
    case 6:
      return {n, 2, 0, kSlotType, kSlotId, n % 16, 9 + n % 3};
    default:
      return {n, 1, 10, 3, n, 0, 1};
  }
}

void FillStore() {
  CreateAllGameData();
  CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  festival->is_shop = true;
  for (int n = 0; n < kEntries; ++n) festival->catalog.push_back(EntryOf(n));
  CPlayerItemGameData *items = GetPlayerItemGameData();
  // Items of type 11 repeat their ids: entries 0, 104 and 208 all name item 0, so marking one of
  // them marks the others too.
  for (int n = 0; n < kEntries; n += 3) {
    const FestivalCatalogEntry e = EntryOf(n);
    if (e.catalog_type == 1) items->MarkItemObtained(e.item_type, e.item_id);
  }
  PlayerParamData *slots = GetPlayerParamGameData()->GetList(kSlotType, kSlotId);
  // The values wrap at 12. Slot entries use only indexes 6 and 14, which hold 6 and 2, one on each
  // side of the price step at 5.
  for (int index = 0; index < 16; ++index) slots->SetValue(index, index % 12);
}

// "H<category>", "F<category>", "B" or "<catalog id>:<price>" (sold out
// with an "x").
std::string Describe(const std::vector<LiveStationItem> &rows) {
  std::string out;
  for (const LiveStationItem &row : rows) {
    // SqliteRows sets only kind and group on frame rows, so the kind is tested before the category
    // is looked at.
    if (row.kind == kStationHeaderRow) out += "H" + std::to_string(row.group);
    else if (row.kind == kStationFooterRow) out += "F" + std::to_string(row.group);
    else if (row.category == kStationBack) out += "B";
    else out += std::to_string(row.catalog_id) + ":" + std::to_string(row.price) + (row.available ? "" : "x");
    out += ' ';
  }
  return out;
}

sqlite3 *OpenSqlite() {
  sqlite3 *db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE catalog(catalog_id INTEGER, catalog_type INTEGER, price INTEGER, item_type INTEGER, "
               "item_id INTEGER, param INTEGER, num INTEGER);"
               "CREATE TABLE items(type INTEGER, id INTEGER, state INTEGER, PRIMARY KEY(type, id));"
               "CREATE TABLE params(type INTEGER, id INTEGER, idx INTEGER, value INTEGER, PRIMARY KEY(type, id, idx));",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO catalog VALUES(?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
  for (const FestivalCatalogEntry &e : GetQrnFesInfoGameData()->catalog) {
    const int values[7] = {e.catalog_id, e.catalog_type, e.price, e.item_type, e.item_id, e.param, e.num};
    for (int column = 0; column < 7; ++column) sqlite3_bind_int(insert, column + 1, values[column]);
    sqlite3_step(insert);
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // Entries that share an item, such as 0 and 104, would break the primary key on the second
  // insert without OR REPLACE.
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO items VALUES(?, ?, ?)", -1, &insert, nullptr);
  for (const FestivalCatalogEntry &e : GetQrnFesInfoGameData()->catalog) {
    const PlayerItemData *item = GetPlayerItemGameData()->FindItem(e.item_type, e.item_id);
    // An entry without a row here gets a NULL state from the left join, which the view counts as
    // not available.
    if (e.catalog_type != 1 || item == nullptr) continue;
    sqlite3_bind_int(insert, 1, e.item_type);
    sqlite3_bind_int(insert, 2, e.item_id);
    sqlite3_bind_int(insert, 3, item->state);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_prepare_v2(db, "INSERT INTO params VALUES(?, ?, ?, ?)", -1, &insert, nullptr);
  const PlayerParamData *slots = GetPlayerParamGameData()->FindList(kSlotType, kSlotId);
  for (int index = 0; index < 16; ++index) {
    const int values[4] = {kSlotType, kSlotId, index, slots->GetValue(index)};
    for (int column = 0; column < 4; ++column) sqlite3_bind_int(insert, column + 1, values[column]);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return db;
}

// The primary keys of items and params let a catalog entry match at most one row of either, so the
// joins cannot multiply entries. Entry 6 has num 9 and slot value 6: MAX(6, 5) is below 9, so it
// is available. Entry 14 has num 11 and slot value 2, which counts as 5 in that test.
const char kShopView[] =
    "WITH shop AS (SELECT c.catalog_id AS id, "
    "CASE WHEN c.catalog_type = 2 THEN 5 WHEN c.catalog_type <> 1 THEN 0 WHEN c.item_type = 11 THEN 2 "
    "WHEN c.item_type <> 15 THEN 0 WHEN c.param = 1 THEN 3 WHEN c.param = 2 THEN 4 ELSE 0 END AS category, "
    "CASE WHEN c.catalog_type = 1 THEN i.state IS NOT NULL AND i.state NOT IN (1, 2) "
    "WHEN c.catalog_type = 2 THEN MAX(COALESCE(p.value, 0), 5) < c.num ELSE 1 END AS available, "
    "c.price AS price, COALESCE(p.value, 0) AS bought "
    "FROM catalog c LEFT JOIN items i ON c.catalog_type = 1 AND i.type = c.item_type AND i.id = c.item_id "
    "LEFT JOIN params p ON c.catalog_type = 2 AND p.type = c.item_type AND p.id = c.item_id AND p.idx = c.param) ";
// A slot expansion keeps its price even when it is not available, while other entries drop to 0.
// Entry 6, with 6 bought, costs (6 + 5) * 100 = 1100, and entry 14, with 2 bought, costs 1000.
const std::string kRowsQuery = std::string(kShopView) +
                               "SELECT id, category, available, CASE WHEN category = 5 THEN "
                               "(CASE WHEN bought < 5 THEN 1000 ELSE (bought + 5) * 100 END) "
                               "WHEN available THEN price ELSE 0 END FROM shop WHERE category <> 0 "
                               "ORDER BY available DESC, category, id";
// The order must match the first two sort keys of kRowsQuery, because SqliteRows hands rows to a
// group by count alone.
const std::string kGroupsQuery = std::string(kShopView) +
                                 "SELECT available, category, COUNT(*) FROM shop WHERE category <> 0 "
                                 "GROUP BY available, category ORDER BY available DESC, category";

sqlite3_stmt *g_rows = nullptr, *g_groups = nullptr;

// The same rows from the two queries: per group a header, its items in
// order and a footer, after the back row.
std::vector<LiveStationItem> SqliteRows() {
  std::vector<LiveStationItem> rows(1);
  rows[0].category = kStationBack;
  while (sqlite3_step(g_groups) == SQLITE_ROW) {
    const int32_t category = sqlite3_column_int(g_groups, 1);
    LiveStationItem frame;
    frame.kind = kStationHeaderRow;
    frame.group = category;
    rows.push_back(frame);
    // The count is tested before the step, so the first row of the next group stays unread until
    // its own header is out.
    for (int count = sqlite3_column_int(g_groups, 2); count > 0 && sqlite3_step(g_rows) == SQLITE_ROW; --count) {
      LiveStationItem row;
      row.catalog_id = sqlite3_column_int(g_rows, 0);
      row.category = sqlite3_column_int(g_rows, 1);
      row.available = sqlite3_column_int(g_rows, 2) != 0;
      row.price = sqlite3_column_int(g_rows, 3);
      rows.push_back(row);
    }
    frame.kind = kStationFooterRow;
    rows.push_back(frame);
  }
  // Both statements are rewound so that the next call can build the whole list again.
  sqlite3_reset(g_groups);
  sqlite3_reset(g_rows);
  return rows;
}

std::vector<LiveStationItem> g_catalog;
bool g_same = false;

void BM_StationList(benchmark::State &state) {
  if (!g_same) return state.SkipWithError("the two lists differ");
  for (auto _ : state) benchmark::DoNotOptimize(BuildLiveStationRows(&g_catalog));
}
BENCHMARK(BM_StationList)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SqliteStationList(benchmark::State &state) {
  if (!g_same) return state.SkipWithError("the two lists differ");
  for (auto _ : state) benchmark::DoNotOptimize(SqliteRows());
}
BENCHMARK(BM_SqliteStationList)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  bench_boot_mini(kHeapSize, nullptr);
  FillStore();
  sqlite3 *db = OpenSqlite();
  sqlite3_prepare_v2(db, kRowsQuery.c_str(), -1, &g_rows, nullptr);
  sqlite3_prepare_v2(db, kGroupsQuery.c_str(), -1, &g_groups, nullptr);
  g_catalog = LoadLiveStationCatalog(GetQrnFesInfoGameData());
  const std::string ours = Describe(BuildLiveStationRows(&g_catalog)), theirs = Describe(SqliteRows());
  g_same = ours == theirs;
  if (!g_same) std::printf("the lists differ:\n  station %s\n  SQLite  %s\n", ours.c_str(), theirs.c_str());
  bench_ratio_reporter reporter([](const bench_ratio_reporter::times &t) {
    // UseRealTime adds the /real_time suffix, so the looked-up name has to carry it.
    double a = bench_ratio_reporter::time_of(t, "BM_StationList/real_time");
    double b = bench_ratio_reporter::time_of(t, "BM_SqliteStationList/real_time");
    if (a > 0 && b > 0) std::printf("station list: ours %.1f us, SQLite %.1f us, ratio %.2f\n", a, b, b / a);
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The statements go first, since sqlite3_close refuses a connection that still has prepared
  // statements.
  sqlite3_finalize(g_rows);
  sqlite3_finalize(g_groups);
  sqlite3_close(db);
  DestroyAllGameData();
  benchmark::Shutdown();
  bench_shutdown_mini();
  return 0;
}
