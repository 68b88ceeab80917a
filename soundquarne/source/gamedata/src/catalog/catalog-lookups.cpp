// Lookups over the table's catalog: by kind and id, and by the charts the
// entries sell. Every lookup is a linear scan of the used rows.
#include "gamedata-catalog.h"
#include "gamedata-manager.h"

namespace {

// Scans walk row numbers upward until GetCatalogEntry returns null, so its range check also ends
// the loops, and without a catalog the lookups find nothing. Searches by chart go through kinds 0,
// 2 and 3 in that order, so the earlier kind wins when several entries match.
const int32_t kChartKinds[3] = {0, 2, 3};

}  // namespace

CatalogEntry *GetCatalogEntry(int32_t kind, int32_t row) {
  CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
  if (!catalog || row < 0 || row >= catalog->GetCount(kind)) return nullptr;
  return catalog->GetEntry(kind, row);
}

int32_t FindCatalogRow(int32_t kind, int32_t id) {
  for (int32_t row = 0; CatalogEntry *entry = GetCatalogEntry(kind, row); ++row)
    if (entry->id == id) return row;
  return -1;
}

CatalogEntry *FindCatalogEntry(int32_t kind, int32_t id) {
  // An unknown id gives row -1, which GetCatalogEntry turns into null.
  return GetCatalogEntry(kind, FindCatalogRow(kind, id));
}

CatalogEntry *FindCatalogEntryWithChart(int32_t music_id, int32_t difficulty) {
  for (int32_t kind : kChartKinds)
    for (int32_t row = 0; CatalogEntry *entry = GetCatalogEntry(kind, row); ++row)
      if (entry->HasChart(music_id, difficulty, false)) return entry;
  return nullptr;
}

CatalogEntry *FindCatalogEntryByTopDifficulty(int32_t music_id, int32_t from_difficulty) {
  // Difficulty is the outer loop, so it outranks kind: from 2, an entry of kind 3 topping out at 3
  // beats one of kind 0 topping out at 4.
  for (int32_t d = from_difficulty; d <= 4; ++d)
    for (int32_t kind : kChartKinds)
      for (int32_t row = 0; CatalogEntry *entry = GetCatalogEntry(kind, row); ++row)
        if (!entry->items.empty() && entry->items[0].musicId == music_id &&
            entry->GetTopDifficulty() == d)
          return entry;
  return nullptr;
}

int32_t GetCatalogPriceUpTo(int32_t music_id, int32_t difficulty) {
  const CatalogEntry *entry = FindCatalogEntryWithChart(music_id, difficulty);
  int32_t sum = 0;
  for (int32_t i = 0; entry && i < entry->GetItemCount(); ++i) {
    const CatalogItem &item = entry->items[(size_t)i];
    // Items at difficulties 0, 1 and 2 priced 10, 20 and 40 give 30 for difficulty 1.
    if (item.difficulty <= difficulty && item.ownership != 2) sum += item.price;
  }
  return sum;
}
