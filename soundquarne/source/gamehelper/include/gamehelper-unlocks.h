// The unlock passes over the catalog of unlockable items: owned entries
// closed, locked entries whose built-in rule holds raised to "condition
// met", condition-met charts opened where the standard unlock is on, and
// the entries that changed collected for the announcement. The passes
// walk the chart kinds 0, 2 and 3. A silent pass acknowledges the states
// it sets, so they are not announced.
#ifndef GAMEHELPER_UNLOCKS_H
#define GAMEHELPER_UNLOCKS_H

#include <cstdint>
#include <vector>

#include "gamedata-music-info.h"

// One changed entry: the music it names, which of its charts are new to
// the player, and its state (2 or 3).
struct CatalogChangeNotice {
  bool valid;  // some chart flag set and a music id 1..1535
  int32_t music_id;
  bool difficulties[kDifficultyCount];
  int32_t state;
};

bool IsChartCatalogKind(int32_t kind);

// Entries whose charts the player all owns (or that hold none) go to
// state 5; the others take the ownership of their charts and recompute
// their prices. True.
bool ApplyCatalogOwnership(bool silent);
// The count, reach and play rules in that order, each in row order; an
// entry raised by an earlier rule is not raised again. True.
bool ApplyUnlockRules(bool silent);
// With "STANDARD_UNLOCK_ENABLE" in play style 1: opens every chart of
// each active entry in state 3. The number of entries; 0 otherwise.
int32_t ApplyStandardUnlocks();
// Appends a notice for every active entry whose state changed to 2 or 3
// and acknowledges it. True.
bool CollectChangedCatalogEntries(std::vector<CatalogChangeNotice> *out);

#endif
