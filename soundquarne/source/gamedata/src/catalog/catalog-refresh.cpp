// Entries that sell no chart on this cabinet (their musics are missing or
// closed) are taken off the offer, once the catalog is built and again
// before a scene brings the unlock states up to date, so no pass raises
// them and no notice names them.
#include "gamedata-catalog.h"

void RefreshCatalogEntries() {
  for (int32_t kind : {0, 2, 3})
    for (int32_t row = 0; CatalogEntry *entry = GetCatalogEntry(kind, row); ++row)
      if (entry->IsActive() && entry->items.empty()) entry->SetState(0, true);
}
