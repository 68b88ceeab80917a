// One bookkeeping rewrite: the prepared gather writes of the three stored
// files (coin, service, times) on a host-folder mount, beside SQLite (WAL,
// synchronous=FULL) updating the same 344 values in one transaction, both
// in one folder on the same disk (KZM_BENCH_DIR, else /tmp). The ratio of
// the two rates closes the run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bookkeeping.h"
#include "kzm-boot.h"
#include "kzm-vfs.h"
#include "bench-boot.h"

namespace {

constexpr size_t kHeapSize = 64u << 20;
// Per counter set: enable, 8 + 8 day words, 53 + 53 week words, 7 weekdays,
// 24 hours; the time file: 4 times and 32 variables.
constexpr int kValues = 2 * (1 + 16 + 106 + 7 + 24) + 36;

std::string g_root;
bool g_ready = false;
double g_rate[2] = {0, 0};

void boot_kzm() {
  g_root = bench_boot_in_temp_root("bookkeeping", kHeapSize);
  kzm_fs_mkdir("/nvram", 0755);
  int32_t rc = kzm_fs_mount("/dev/nvram", "/nvram", "fs", "posix=1");
  g_ready = rc > 0;
  if (!g_ready) std::fprintf(stderr, "bench-ov3-bookkeeping: mount failed (%08x)\n", (unsigned)rc);
}

void shutdown_kzm() {
  if (g_ready) kzm_fs_umount("/dev/nvram");
  bench_shutdown_temp_root(g_root);
}

struct rate_meter {
  explicit rate_meter(double *out) : out(out), start(std::chrono::steady_clock::now()) {}
  void stop(int64_t rounds) {
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (seconds.count() > 0) *out = (double)rounds / seconds.count();
  }
  double *out;
  std::chrono::steady_clock::time_point start;
};

void BM_BookkeepingRewrite(benchmark::State &state) {
  if (!g_ready) return state.SkipWithError("nvram not mounted");
  static mapper files[3];
  bool ready = mapper_initialize(&files[0], "/dev/nvram/bookkeep0.xml", kCounterTable, BK_COUNTER_DATA) &&
               mapper_initialize(&files[1], "/dev/nvram/bookkeep1.xml", kCounterTable, BK_COUNTER_DATA) &&
               mapper_initialize(&files[2], "/dev/nvram/bookkeep2.xml", kTimeTable, BK_TIME_DATA);
  if (!ready) return state.SkipWithError("mapper_initialize failed");
  income_data coin{}, service{};
  extra_info extra{};
  income_clear(&coin);
  income_clear(&service);
  coin.enable = service.enable = 1;
  uint32_t hour = 1200000;
  rate_meter meter(&g_rate[0]);
  for (auto _ : state) {
    ++hour;
    income_add(&coin, hour, 3);
    income_add(&service, hour, 1);
    extra.total_active = hour;
    mapper_store_income(&files[0], &coin);
    mapper_store_income(&files[1], &service);
    mapper_store_extra(&files[2], &extra);
    for (mapper &file : files) mapper_write(&file);
  }
  meter.stop((int64_t)state.iterations());
  state.SetItemsProcessed((int64_t)state.iterations());
}
BENCHMARK(BM_BookkeepingRewrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SqliteWalFullSameValues(benchmark::State &state) {
  sqlite3 *db = nullptr;
  std::string path = g_root + "/bookkeeping.db";
  sqlite3_stmt *update = nullptr;
  bool ready = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
               sqlite3_exec(db,
                            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                            "CREATE TABLE IF NOT EXISTS book(id INTEGER PRIMARY KEY, value INTEGER);",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
  for (int i = 0; ready && i < kValues; ++i)
    ready = sqlite3_exec(db, ("INSERT OR REPLACE INTO book VALUES(" + std::to_string(i) + ", -1)").c_str(),
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  ready = ready && sqlite3_prepare_v2(db, "UPDATE book SET value = ?2 WHERE id = ?1", -1, &update, nullptr) == SQLITE_OK;
  int64_t round = 0;
  rate_meter meter(&g_rate[1]);
  for (auto _ : state) {
    if (!ready) break;
    ++round;
    ready = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 0; ready && i < kValues; ++i) {
      sqlite3_bind_int(update, 1, i);
      sqlite3_bind_int64(update, 2, round * kValues + i);
      ready = sqlite3_step(update) == SQLITE_DONE && sqlite3_reset(update) == SQLITE_OK;
    }
    ready = ready && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  meter.stop((int64_t)state.iterations());
  if (!ready) state.SkipWithError(sqlite3_errmsg(db));
  state.SetItemsProcessed((int64_t)state.iterations());
  sqlite3_finalize(update);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteWalFullSameValues)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  boot_kzm();
  benchmark::RunSpecifiedBenchmarks();
  if (g_rate[0] > 0 && g_rate[1] > 0)
    std::printf("rewrites per second: bookkeeping %.0f, SQLite %.0f, ratio %.2f\n", g_rate[0], g_rate[1],
                g_rate[0] / g_rate[1]);
  std::fflush(stdout);
  shutdown_kzm();
  benchmark::Shutdown();
  return 0;
}
