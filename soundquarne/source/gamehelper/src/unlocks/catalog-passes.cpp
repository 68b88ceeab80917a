// The catalog passes: ownership, the standard unlock and the changed
// entries for the announcement.
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-events.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-unlocks.h"

namespace {

// Walks the catalog entries of kinds 0, 2 and 3 through one shared visitor to settle their states,
// open their charts or report their changes. Ownership is read from the player's records, the
// standard unlock acts on entries in state 3, and changed entries in state 2 or 3 become notices.
// Without a catalog nothing is visited, and the passes still return true or 0.
constexpr int32_t kCatalogAllOwned = 5;

template <typename Visit>
void for_each_chart_entry(Visit visit) {
  CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
  if (!catalog) return;
  for (int32_t kind = 0; kind < kCatalogKinds; ++kind) {
    if (!IsChartCatalogKind(kind)) continue;
    for (int32_t row = 0; row < catalog->GetCount(kind); ++row) visit(catalog->GetEntry(kind, row));
  }
}

void take_ownership(CatalogEntry *entry, bool silent) {
  bool all_owned = true;
  // The loop runs to its end even after an item fails, because it also stores each item's
  // ownership. Record values 2, 2, 1 leave all_owned false, so the entry is recomputed.
  for (CatalogItem &item : entry->items) {
    item.ownership = GetMusicRecordValue(item.musicId, item.difficulty);
    if (item.ownership != 2) all_owned = false;
  }
  if (all_owned) entry->SetState(kCatalogAllOwned, silent);
  else entry->Recompute();
}

CatalogChangeNotice change_notice(const CatalogEntry &entry) {
  CatalogChangeNotice notice = {};
  notice.music_id = entry.GetFirstMusic(true);
  bool any = false;
  for (int32_t d = 0; d < kDifficultyCount; ++d) {
    // The record is looked up only for a chart the entry has; a chart with record value 2 is not
    // flagged.
    notice.difficulties[d] = entry.HasChart(notice.music_id, d, true) &&
                             GetMusicRecordValue(notice.music_id, d) != 2;
    any = any || notice.difficulties[d];
  }
  notice.valid = any && notice.music_id >= 1 && notice.music_id < kMusicIdCount;
  notice.state = entry.state;
  return notice;
}

}  // namespace

bool IsChartCatalogKind(int32_t kind) { return kind == 0 || kind == 2 || kind == 3; }

bool ApplyCatalogOwnership(bool silent) {
  for_each_chart_entry([silent](CatalogEntry *entry) {
    // An entry at 5 is skipped, so this pass never takes that state back.
    if (entry->id == -1 || entry->state == kCatalogAllOwned) return;
    if (entry->items.empty()) entry->SetState(kCatalogAllOwned, silent);
    else take_ownership(entry, silent);
  });
  return true;
}

int32_t ApplyStandardUnlocks() {
  if (!IsEventActive("STANDARD_UNLOCK_ENABLE") || GetPlayStyle() != 1) return 0;
  int32_t handled = 0;
  for_each_chart_entry([&handled](CatalogEntry *entry) {
    if (!entry->IsActive() || entry->state != 3) return;
    for (const CatalogItem &item : entry->items) OpenChart(item.musicId, item.difficulty, false);
    // Counts entries, not charts: an entry with three items adds 1.
    ++handled;
  });
  return handled;
}

bool CollectChangedCatalogEntries(std::vector<CatalogChangeNotice> *out) {
  for_each_chart_entry([out](CatalogEntry *entry) {
    if (!entry->IsActive() || !entry->StateChanged()) return;
    if (entry->state != 2 && entry->state != 3) return;
    // A notice is added even when its valid flag is false, so the reader has to check the flag.
    out->push_back(change_notice(*entry));
    entry->SetState(entry->state, true);
  });
  return true;
}
