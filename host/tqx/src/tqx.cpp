// The check library's stand-in: the game module's own list reader and file
// check, over the platform's file system, a few files per call.
#include "tqx.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "app-data-list.h"

namespace {

const char kRoot[] = "/data";
const size_t kFilesPerCall = 4;

std::mutex g_lock;
bool g_started = false;
std::vector<DataListEntry> g_entries;
size_t g_next = 0;
int32_t g_broken = 0;
std::atomic<uint64_t> g_checked{0};
std::string g_last_name;

}  // namespace

extern "C" int32_t bt_fcheck_init(int32_t, int32_t) {
  std::lock_guard<std::mutex> guard(g_lock);
  std::string error;
  g_started = ReadDataList(kRoot, &g_entries, &error);
  g_next = 0;
  g_broken = 0;
  g_checked = 0;
  g_last_name.clear();
  return g_started ? BT_FCHECK_DONE : BT_FCHECK_NO_LIST;
}

extern "C" int32_t bt_fcheck_main(bt_fcheck_progress *progress) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_started) return BT_FCHECK_NOT_INIT;
  std::atomic<bool> never{false};
  for (size_t n = 0; n < kFilesPerCall && g_next < g_entries.size() && !g_broken; ++n, ++g_next) {
    const DataListEntry &entry = g_entries[g_next];
    g_last_name = entry.path;
    if (CheckDataFile(kRoot, entry, &g_checked, &never) != kDataFileGood) ++g_broken;
  }
  uint64_t total = 0;
  for (const DataListEntry &entry : g_entries) total += entry.size;
  progress->total_size = total;
  progress->checked_size = g_checked.load();
  progress->total_files = (int32_t)g_entries.size();
  progress->checked_files = (int32_t)g_next;
  progress->broken_files = g_broken;
  std::snprintf(progress->file_name, sizeof progress->file_name, "%s", g_last_name.c_str());
  if (g_broken) return BT_FCHECK_BROKEN;
  return g_next < g_entries.size() ? BT_FCHECK_RUNNING : BT_FCHECK_DONE;
}

extern "C" void bt_fcheck_finish(void) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_started = false;
  g_entries.clear();
}
