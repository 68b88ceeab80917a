// Durable update of a 4 KB settings file: write and close through the
// stored-settings file system (two mirror devices, enciphered) beside a
// SQLite row update with WAL and synchronous=FULL, both in one folder on the
// same disk (KZM_BENCH_DIR, else /tmp). Counters per update: bytes the
// process handed to write calls, and bytes it sent towards the disk
// (/proc/self/io; 0 on a memory file system); for the store also the host
// syncs (files and folders) it asked for.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-vfs.h"
#include "vfs/drivers/sysdep-fs.h"
#include "bench-boot.h"

namespace {

constexpr size_t kHeapSize = 64u << 20;
constexpr uint32_t kSettingsSize = 4096;
constexpr char kSettingsPath[] = "/dev/nvram/settings.bin";

std::string g_root;
bool g_store_ready = false;

struct io_bytes {
  uint64_t handed = 0;   // wchar
  uint64_t to_disk = 0;  // write_bytes
};

io_bytes read_io_bytes() {
  io_bytes io;
  std::ifstream in("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (in >> key >> value) {
    if (key == "wchar:") io.handed = value;
    if (key == "write_bytes:") io.to_disk = value;
  }
  return io;
}

void set_io_counters(benchmark::State &state, const io_bytes &before) {
  io_bytes after = read_io_bytes();
  double updates = (double)state.iterations();
  if (updates == 0) return;
  state.counters["updates/s"] = benchmark::Counter(updates, benchmark::Counter::kIsRate);
  state.counters["written/update"] = (double)(after.handed - before.handed) / updates;
  state.counters["disk/update"] = (double)(after.to_disk - before.to_disk) / updates;
}

// Different contents for every update, so no layer can skip one.
void fill_settings(std::vector<uint8_t> *settings, uint64_t round) {
  std::memcpy(settings->data(), &round, sizeof round);
  for (size_t i = sizeof round; i < settings->size(); ++i)
    (*settings)[i] = (uint8_t)(round * 31 + i);
}

void boot_kzm() {
  g_root = bench_boot_in_temp_root("nvram", kHeapSize);
  // The minimal boot registers the host file system only; the store's
  // stack is added here and mounted as the launcher's configuration does.
  kzm_fs_addfs(kzm_fs_mirrorfs_driver());
  kzm_fs_addfs(kzm_fs_cryptfs_driver());
  kzm_fs_addfs(kzm_fs_nvram2fs_driver());
  kzm_fs_mkdir("/nvram", 0755);
  kzm_fs_mkdir("/nvram/a", 0755);
  kzm_fs_mkdir("/nvram/b", 0755);
  int32_t rc = kzm_fs_mount("/dev/nvram", "/nvram/a", "nvram2", "mirror_device=/nvram/b");
  g_store_ready = rc > 0;
  if (!g_store_ready) std::fprintf(stderr, "bench-nvram: mount failed (%08x)\n", (unsigned)rc);
}

void shutdown_kzm() {
  if (g_store_ready) kzm_fs_umount("/dev/nvram");
  bench_shutdown_temp_root(g_root);
}

void BM_Nvram2WriteClose4K(benchmark::State &state) {
  if (!g_store_ready) return state.SkipWithError("store not mounted");
  std::vector<uint8_t> settings(kSettingsSize);
  uint64_t round = 0;
  io_bytes before = read_io_bytes();
  uint64_t syncs_before = sysdep_fs_host_syncs();
  for (auto _ : state) {
    fill_settings(&settings, ++round);
    int32_t fd = kzm_fs_open(kSettingsPath, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
    bool written = fd > 0 && kzm_fs_write(fd, settings.data(), kSettingsSize) == (int32_t)kSettingsSize;
    if (fd <= 0 || kzm_fs_close(fd) < 0 || !written) return state.SkipWithError("update failed");
  }
  set_io_counters(state, before);
  if (state.iterations() > 0)
    state.counters["syncs/update"] =
        (double)(sysdep_fs_host_syncs() - syncs_before) / (double)state.iterations();
}
BENCHMARK(BM_Nvram2WriteClose4K)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SqliteWalFullUpdate4K(benchmark::State &state) {
  sqlite3 *db = nullptr;
  std::string path = g_root + "/settings.db";
  sqlite3_stmt *update = nullptr;
  bool ready = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
               sqlite3_exec(db,
                            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                            "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, data BLOB);",
                            nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES('settings', ?1)", -1,
                                  &update, nullptr) == SQLITE_OK;
  std::vector<uint8_t> settings(kSettingsSize);
  uint64_t round = 0;
  io_bytes before = read_io_bytes();
  for (auto _ : state) {
    if (!ready) break;
    fill_settings(&settings, ++round);
    sqlite3_bind_blob(update, 1, settings.data(), (int)kSettingsSize, SQLITE_STATIC);
    ready = sqlite3_step(update) == SQLITE_DONE && sqlite3_reset(update) == SQLITE_OK;
  }
  if (ready) set_io_counters(state, before);
  else state.SkipWithError(sqlite3_errmsg(db));
  sqlite3_finalize(update);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteWalFullUpdate4K)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  boot_kzm();
  benchmark::RunSpecifiedBenchmarks();
  shutdown_kzm();
  benchmark::Shutdown();
  return 0;
}
