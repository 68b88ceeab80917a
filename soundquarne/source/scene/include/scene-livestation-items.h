// The live station's shop items: the festival catalog turned into items
// with a category, what the player can still buy and for how much live
// energy, the list of rows grouped under category headers with the back
// row on top, the cursor's moves over that list, and a purchase. Over the
// game data of the player (items, parameter lists, live energy); without
// it nothing is available and nothing can be bought. Main thread only.
#ifndef SCENE_LIVESTATION_ITEMS_H
#define SCENE_LIVESTATION_ITEMS_H

#include <cstdint>
#include <vector>

#include "gamedata-festival.h"

enum LiveStationCategory : int32_t {
  kStationUnlisted = 0,  // headers, footers and entries of any other kind
  kStationBack = 1,
  kStationCrew = 2,
  kStationDisc = 3,
  kStationSpDisc = 4,
  kStationSlot = 5,
};
constexpr int32_t kStationFirstCategory = kStationCrew, kStationLastCategory = kStationSlot;

enum LiveStationRowKind : int32_t { kStationItemRow = 0, kStationHeaderRow = 1, kStationFooterRow = 2 };

struct LiveStationItem {
  int32_t catalog_id = 0, catalog_type = 0, price = 0, item_type = 0, item_id = 0, param = 0, num = 0;
  int32_t category = kStationUnlisted;
  bool marked = false;
  bool available = false;
  // Rows only: a header or footer frames the category `group`.
  int32_t kind = kStationItemRow;
  int32_t group = kStationUnlisted;
};

int32_t GetLiveStationCategory(const FestivalCatalogEntry &entry);
// One item per catalog entry, in the festival's order; empty without one.
std::vector<LiveStationItem> LoadLiveStationCatalog(const CQrnFesInfoGameData *festival);
// An item the player can no longer buy costs nothing; an entry whose
// player item does not exist cannot be bought.
void RefreshLiveStationAvailability(LiveStationItem *item);
// A MIX slot's price grows with the expansions already bought.
void UpdateLiveStationSlotPrice(LiveStationItem *item);
// True at the first catalog item still available.
bool HasBuyableLiveStationItem(std::vector<LiveStationItem> *catalog);

// Refreshes and orders the catalog (available first, then by category and
// catalog id), then lays out the rows: the back row, then per category
// run a header, its items and a footer.
std::vector<LiveStationItem> BuildLiveStationRows(std::vector<LiveStationItem> *catalog);

// The cursor over the rows: it never rests on a header or footer and does
// not wrap. MoveCursor takes |delta| steps and answers the new row; a step
// that would run past either end is not taken and ends the move, which
// *ranOut then tells (such a move is silent). JumpCategory answers the
// first row of the next category in the direction, or the old row;
// PlaceCursor the first selectable row at or after the index, else from
// the top.
int32_t MoveLiveStationCursor(const std::vector<LiveStationItem> &rows, int32_t cursor, int32_t delta,
                              bool *ranOut);
int32_t JumpLiveStationCategory(const std::vector<LiveStationItem> &rows, int32_t cursor, int32_t direction);
int32_t PlaceLiveStationCursor(const std::vector<LiveStationItem> &rows, int32_t index);

bool IsAnyLiveStationRowMarked(const std::vector<LiveStationItem> &rows);
// The marked rows' prices with multi-select, else the cursor row's.
int32_t GetLiveStationTotalPrice(const std::vector<LiveStationItem> &rows, int32_t cursor, bool multi);
// Takes the total from the player's live energy and, only when that
// succeeded, grants every marked row (or the cursor row) at once. False,
// with nothing taken or granted, when the balance is short.
bool BuyLiveStationRows(const std::vector<LiveStationItem> &rows, int32_t cursor, bool multi);

#endif
