// The usable source musics of each wave-information version, made on
// demand from the version's file and the playable musics, and dropped at
// every refresh (every arrival of the common game data).
#include <atomic>
#include <map>
#include <mutex>

#include "gamehelper-charts.h"
#include "genmusic-registry.h"

namespace {

constexpr int32_t kRegistryVersion = 8;
constexpr size_t kFewestSources = 4;

struct AutomationSourceRegistry {
  std::atomic<bool> available{false};
  std::map<int32_t, WaveInfoTable> tables;
  std::map<int32_t, std::vector<int32_t>> usable;
  std::mutex mutex;
};

AutomationSourceRegistry &Registry() {
  static AutomationSourceRegistry registry;
  return registry;
}

const std::vector<int32_t> &UsableLocked(AutomationSourceRegistry &r, int32_t version) {
  auto found = r.usable.find(version);
  if (found != r.usable.end()) return found->second;
  auto table = r.tables.find(version);
  if (table == r.tables.end()) {
    table = r.tables.emplace(version, WaveInfoTable()).first;
    if (version > 0) LoadWaveInfo(&table->second, (uint32_t)version);
  }
  std::vector<int32_t> &list = r.usable[version];
  for (const auto &[id, info] : table->second)
    if (IsAnyDifficultyPlayable(id)) list.push_back(id);
  return list;
}

}  // namespace

void RefreshAutomationSources() {
  AutomationSourceRegistry &r = Registry();
  std::lock_guard<std::mutex> hold(r.mutex);
  r.tables.clear();
  r.usable.clear();
  r.available = UsableLocked(r, kRegistryVersion).size() >= kFewestSources;
}

const std::vector<int32_t> &GetUsableSourceMusics(int32_t version) {
  AutomationSourceRegistry &r = Registry();
  std::lock_guard<std::mutex> hold(r.mutex);
  return UsableLocked(r, version);
}

bool IsVavodovevoZizeruzuAvailable() { return Registry().available; }
