// Coin and status cycles of the credit library, each coin on disk before
// the call returns, beside SQLite (WAL, synchronous=FULL) making the same
// update and read of one credits row; both in one folder on the same disk
// (KZM_BENCH_DIR, else /tmp). Cycles a second, and the ratio at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "wbq-host.h"
#include "wbq.h"

namespace {

// Both benchmarks start from an emptied folder, set up their store and hand one coin-and-read
// cycle to run_cycles, which times it and leaves cycles per second here. Slot 0 belongs to the
// credit library and slot 1 to SQLite. main compares the two once all runs are over.
double g_rate[2];

// Deletes whatever the named folder held, so every call starts without state from an earlier run.
// With KZM_BENCH_DIR unset, "bench-wbq" becomes /tmp/bench-wbq.
std::string bench_folder(const char *name) {
  const char *root = std::getenv("KZM_BENCH_DIR");
  std::string folder = std::string(root ? root : "/tmp") + "/" + name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

template <typename Cycle>
void run_cycles(benchmark::State &state, double *rate, Cycle &&cycle) {
  // The benchmark library may call a benchmark several times while it settles the iteration count;
  // each completed call overwrites the rate, so the last one stands. A failed cycle returns before
  // the rate is written.
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!cycle()) {
      state.SkipWithError("cycle failed");
      return;
    }
  }
  std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
  *rate = (double)state.iterations() / s.count();
  state.SetItemsProcessed(state.iterations());
}

void BM_WbqCoinStatus(benchmark::State &state) {
  std::string folder = bench_folder("bench-wbq");
  wbq_host_config config = {};
  // The config holds a pointer into folder, which stays alive until after wbq_term.
  config.folder = folder.c_str();
  config.init_answers[0] = WBQ_INIT_READY;
  config.init_answer_count = 1;
  if (wbq_host_configure(&config) != WBQ_OK || wbq_init(0) != WBQ_OK ||
      wbq_init_wait(nullptr) != WBQ_INIT_READY) {
    state.SkipWithError("wbq does not start");
    return;
  }
  run_cycles(state, &g_rate[0], [] {
    wbq_credit_status status;
    return wbq_credit_coin_throw(1, 1) == WBQ_OK && wbq_credit_get_status(1, &status) == WBQ_OK;
  });
  wbq_term();
}
BENCHMARK(BM_WbqCoinStatus)->UseRealTime()->MinTime(2.0);

void BM_SqliteWalCoinStatus(benchmark::State &state) {
  std::string path = bench_folder("bench-wbq-sqlite") + "/credit.db";
  sqlite3 *db = nullptr;
  sqlite3_stmt *update = nullptr, *select = nullptr;
  // The && chain stops at the first failing step, so sqlite3_errmsg below describes that step.
  bool ready = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
               sqlite3_exec(db,
                            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                            "CREATE TABLE credit(id INTEGER PRIMARY KEY, credits INTEGER,"
                            " coins INTEGER, coin_total INTEGER);"
                            "INSERT INTO credit VALUES(1, 0, 0, 0);",
                            nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db,
                                  "UPDATE credit SET credits = credits + 1,"
                                  " coin_total = coin_total + 1 WHERE id = 1",
                                  -1, &update, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "SELECT credits, coins, coin_total FROM credit WHERE id = 1",
                                  -1, &select, nullptr) == SQLITE_OK;
  if (!ready) {
    state.SkipWithError(sqlite3_errmsg(db));
  } else {
    run_cycles(state, &g_rate[1], [&] {
      // Outside a transaction each UPDATE commits by itself, so every cycle pays for its own sync.
      // After the first cycle the row reads credits 1, coins 0, coin_total 1.
      bool ok = sqlite3_step(update) == SQLITE_DONE && sqlite3_reset(update) == SQLITE_OK &&
                sqlite3_step(select) == SQLITE_ROW;
      // Runs even after a failure. Without it the next step would move past the single row and
      // return SQLITE_DONE instead of SQLITE_ROW.
      sqlite3_reset(select);
      return ok;
    });
  }
  // Finalizing a null statement does nothing, so this also serves a failed setup. Statements go
  // first because sqlite3_close refuses while any remain.
  sqlite3_finalize(update);
  sqlite3_finalize(select);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteWalCoinStatus)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A rate stays 0 when its benchmark failed or was filtered out, and then no ratio is printed.
  if (g_rate[0] > 0 && g_rate[1] > 0) {
    std::printf("coin and status cycles a second: wbq %.0f, SQLite WAL %.0f, ratio %.2f\n",
                g_rate[0], g_rate[1], g_rate[0] / g_rate[1]);
  }
  return 0;
}
