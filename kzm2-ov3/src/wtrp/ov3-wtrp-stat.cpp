// Per-address call statistics: the last four outcomes of every address and
// scheme the calls went to, logged after each call.
#include <cstring>
#include <vector>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "wtrp.h"

namespace {

struct stat_entry {
  uint32_t address;
  uint8_t https;
  int8_t history[4];
};

int32_t g_mutex = 0;
std::vector<stat_entry> *g_table = nullptr;

}  // namespace

void wtrp_stat_create() {
  g_mutex = kzm_mutex_create();
  g_table = new std::vector<stat_entry>();
}

void wtrp_stat_destroy() {
  delete g_table;
  g_table = nullptr;
  if (g_mutex > 0) kzm_mutex_destroy(g_mutex);
  g_mutex = 0;
}

void wtrp_stat_record(uint32_t address, uint8_t https, bool success) {
  if (!g_table || !address) return;
  kzm_mutex_lock(g_mutex);
  stat_entry *entry = nullptr;
  for (stat_entry &e : *g_table)
    if (e.address == address && e.https == https) entry = &e;
  if (!entry) {
    g_table->push_back({address, https, {-1, -1, -1, -1}});
    entry = &g_table->back();
  }
  std::memmove(entry->history + 1, entry->history, 3);
  entry->history[0] = success ? 1 : 0;
  kzm_mutex_unlock(g_mutex);
}

void wtrp_stat_dump(const char *module, const char *method) {
  if (!g_table) return;
  kzm_mutex_lock(g_mutex);
  log_misc("wtrp", "stat: %s.%s", module, method);
  for (const stat_entry &e : *g_table)
    log_misc("wtrp", "stat: %{ip4}+%d: %d %d %d %d.", e.address, (int)e.https, e.history[0],
             e.history[1], e.history[2], e.history[3]);
  kzm_mutex_unlock(g_mutex);
}

bool wtrp_stat_get(uint32_t address, uint8_t https, int8_t history[4]) {
  if (!g_table) return false;
  kzm_mutex_lock(g_mutex);
  bool found = false;
  for (const stat_entry &e : *g_table)
    if (e.address == address && e.https == https) {
      std::memcpy(history, e.history, 4);
      found = true;
    }
  kzm_mutex_unlock(g_mutex);
  return found;
}
