// Durable update of a 4 KB settings file: write and close through the
// stored-settings file system (two mirror devices, enciphered) beside a
// SQLite row update with WAL and synchronous=FULL, both in one folder on the
// same disk (KZM_BENCH_DIR, else /tmp). Counters per update: bytes the
// process handed to write calls, and bytes it sent towards the disk
// (/proc/self/io; 0 on a memory file system).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"
#include "kzm-vfs.h"

namespace {

constexpr size_t kHeapSize = 64u << 20;
constexpr uint32_t kSettingsSize = 4096;
constexpr uint32_t kBuildFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;
constexpr char kSettingsPath[] = "/dev/nvram/settings.bin";

std::unique_ptr<char[]> g_memory;
std::vector<uint64_t> g_config(512);
std::string g_root;
bool g_store_ready = false;

void quiet_writer(const void *, uint32_t, void *) {}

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
  const char *base = getenv("KZM_BENCH_DIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-nvram-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("bench-nvram: mkdtemp");
    std::exit(1);
  }
  g_root = pattern;
  property config = property_create(kBuildFlags, g_config.data(), (uint32_t)(g_config.size() * 8));
  property_node top = property_node_create(config, nullptr, PROP_TYPE_VOID, "config");
  property_node_create(config, top, PROP_TYPE_BOOL, "log/file/enable", 0);
  property_node_create(config, top, PROP_TYPE_STR, "fs/root/device", g_root.c_str());
  g_memory.reset(new char[kHeapSize + 16]);
  char *block =
      reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(g_memory.get()) + 15) & ~uintptr_t{15});
  kzm_boot_mini(top, block, (int32_t)kHeapSize, nullptr, quiet_writer, nullptr);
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
  kzm_shutdown();
  std::string command = "rm -rf '" + g_root + "'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", g_root.c_str());
}

void BM_Nvram2WriteClose4K(benchmark::State &state) {
  if (!g_store_ready) return state.SkipWithError("store not mounted");
  std::vector<uint8_t> settings(kSettingsSize);
  uint64_t round = 0;
  io_bytes before = read_io_bytes();
  for (auto _ : state) {
    fill_settings(&settings, ++round);
    int32_t fd = kzm_fs_open(kSettingsPath, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
    bool written = fd > 0 && kzm_fs_write(fd, settings.data(), kSettingsSize) == (int32_t)kSettingsSize;
    if (fd <= 0 || kzm_fs_close(fd) < 0 || !written) return state.SkipWithError("update failed");
  }
  set_io_counters(state, before);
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
