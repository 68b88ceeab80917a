// Stored settings records: SaveCabinetBlob then LoadCabinetBlob of the
// 6224-byte "book" record on the mirrored nvram store, beside SQLite (WAL,
// synchronous=FULL) writing and reading the same blob in one row, both in
// one folder on the same disk (KZM_BENCH_DIR, else /tmp). Prints the ratio
// of round trips per second at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "gamedata-cabinet-blob.h"
#include "kzm-vfs.h"

namespace {

constexpr size_t kHeapSize = 64u << 20;
constexpr uint32_t kRecordSize = 6224;

std::string g_root;
bool g_store_ready = false;
double g_rate[2];  // round trips per second: store, SQLite

void fill_record(std::vector<uint8_t> *record, uint64_t round) {
  std::memcpy(record->data(), &round, sizeof round);
  for (size_t i = sizeof round; i < record->size(); ++i) (*record)[i] = (uint8_t)(round * 31 + i);
}

void boot_kzm() {
  g_root = bench_boot_in_temp_root("gamedata-records", kHeapSize);
  kzm_fs_addfs(kzm_fs_old_nvramfs_driver());
  kzm_fs_addfs(kzm_fs_mirrorfs_driver());
  kzm_fs_addfs(kzm_fs_cryptfs_driver());
  kzm_fs_addfs(kzm_fs_nvram2fs_driver());
  kzm_fs_mkdir("/nvram", 0755);
  kzm_fs_mkdir("/nvram/a", 0755);
  kzm_fs_mkdir("/nvram/b", 0755);
  g_store_ready = kzm_fs_mount("/dev/nvram", "/nvram/a", "nvram2", "mirror_device=/nvram/b") > 0;
}

struct RateClock {
  double *out;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  void stop(int64_t iterations) {
    std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
    if (s.count() > 0) *out = (double)iterations / s.count();
  }
};

void BM_CabinetBlobSaveLoad(benchmark::State &state) {
  if (!g_store_ready) return state.SkipWithError("store not mounted");
  std::vector<uint8_t> record(kRecordSize), loaded(kRecordSize);
  uint64_t round = 0;
  RateClock clock{&g_rate[0]};
  for (auto _ : state) {
    fill_record(&record, ++round);
    if (!SaveCabinetBlob("book", record.data(), kRecordSize) ||
        !LoadCabinetBlob("book", loaded.data(), kRecordSize) || loaded != record)
      return state.SkipWithError("round trip failed");
  }
  clock.stop(state.iterations());
}
BENCHMARK(BM_CabinetBlobSaveLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SqliteWalFullSaveLoad(benchmark::State &state) {
  sqlite3 *db = nullptr;
  std::string path = g_root + "/records.db";
  sqlite3_stmt *save = nullptr, *load = nullptr;
  bool ready = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
               sqlite3_exec(db,
                            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                            "CREATE TABLE IF NOT EXISTS records(name TEXT PRIMARY KEY, data BLOB);",
                            nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO records VALUES('book', ?1)", -1,
                                  &save, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "SELECT data FROM records WHERE name = 'book'", -1, &load,
                                  nullptr) == SQLITE_OK;
  std::vector<uint8_t> record(kRecordSize), loaded(kRecordSize);
  uint64_t round = 0;
  RateClock clock{&g_rate[1]};
  for (auto _ : state) {
    if (!ready) break;
    fill_record(&record, ++round);
    sqlite3_bind_blob(save, 1, record.data(), (int)kRecordSize, SQLITE_STATIC);
    ready = sqlite3_step(save) == SQLITE_DONE && sqlite3_reset(save) == SQLITE_OK &&
            sqlite3_step(load) == SQLITE_ROW && sqlite3_column_bytes(load, 0) == (int)kRecordSize;
    if (ready) std::memcpy(loaded.data(), sqlite3_column_blob(load, 0), kRecordSize);
    ready = ready && sqlite3_reset(load) == SQLITE_OK && loaded == record;
  }
  if (ready) clock.stop(state.iterations());
  else state.SkipWithError(sqlite3_errmsg(db));
  sqlite3_finalize(save);
  sqlite3_finalize(load);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteWalFullSaveLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  boot_kzm();
  benchmark::RunSpecifiedBenchmarks();
  if (g_store_ready) kzm_fs_umount("/dev/nvram");
  bench_shutdown_temp_root(g_root);
  benchmark::Shutdown();
  if (g_rate[0] > 0 && g_rate[1] > 0)
    std::printf("round trips per second: nvram store %.1f, SQLite WAL FULL %.1f, ratio %.2f\n",
                g_rate[0], g_rate[1], g_rate[0] / g_rate[1]);
  return 0;
}
