// The live station's items and rows over the player's game data.
#include <algorithm>
#include <climits>

#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamedata-player-params.h"
#include "gamehelper-player.h"
#include "scene-livestation-items.h"

namespace {

constexpr int32_t kStationItemCatalog = 1, kStationCounterCatalog = 2;
constexpr int32_t kStationCrewItemType = 11, kStationDiscItemType = 15;
constexpr int32_t kStationDiscParam = 1, kStationSpDiscParam = 2;
constexpr int32_t kStationSlotFloor = 5, kStationSlotBasePrice = 1000, kStationSlotStep = 100;

// Values outside the 32-bit range stop at its ends instead of wrapping, so a huge total can't turn
// into a small or negative price.
int32_t ClampToInt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Null means either that the item data isn't there or that the item has no record in it. Callers
// must test for it.
PlayerItemData *StationPlayerItem(const LiveStationItem &item) {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  return items != nullptr ? items->FindItem(item.item_type, item.item_id) : nullptr;
}

// A missing list reads as 0, the same as a counter that has never been raised.
int32_t StationCounterValue(const LiveStationItem &item) {
  const CPlayerParamGameData *params = GetPlayerParamGameData();
  const PlayerParamData *list = params != nullptr ? params->FindList(item.item_type, item.item_id) : nullptr;
  return list != nullptr ? list->GetValue(item.param) : 0;
}

bool IsStationRowSelectable(const LiveStationItem &row) { return row.category != kStationUnlisted; }

// The category a header or footer stands for goes into group. Its own category keeps the default,
// and that field is what the cursor functions test.
LiveStationItem StationFrameRow(int32_t kind, int32_t group) {
  LiveStationItem row;
  row.kind = kind;
  row.group = group;
  return row;
}

// An item purchase sets flags on the player's existing record, and without a record it does
// nothing. A counter purchase adds exactly 1, whatever the entry's num, which serves as the upper
// limit.
void GrantStationRow(const LiveStationItem &row) {
  if (row.catalog_type == kStationItemCatalog) {
    if (PlayerItemData *owned = StationPlayerItem(row)) {
      owned->MarkObtained();
      owned->SetParam(row.param, true);
    }
  } else if (row.catalog_type == kStationCounterCatalog) {
    if (CPlayerParamGameData *params = GetPlayerParamGameData())
      params->GetList(row.item_type, row.item_id)->AddToValue(row.param, 1);
  }
}

}  // namespace

int32_t GetLiveStationCategory(const FestivalCatalogEntry &entry) {
  // A counter entry is a slot whatever its item type. For item entries, type 11 is a crew, and
  // type 15 is a disc with param 1 or an SP disc with param 2; other combinations stay unlisted.
  if (entry.catalog_type == kStationCounterCatalog) return kStationSlot;
  if (entry.catalog_type != kStationItemCatalog) return kStationUnlisted;
  if (entry.item_type == kStationCrewItemType) return kStationCrew;
  if (entry.item_type != kStationDiscItemType) return kStationUnlisted;
  return entry.param == kStationDiscParam ? kStationDisc : entry.param == kStationSpDiscParam ? kStationSpDisc
                                                                                             : kStationUnlisted;
}

// Unlisted entries are kept here and dropped when the rows are built. No festival data gives an
// empty catalog.
std::vector<LiveStationItem> LoadLiveStationCatalog(const CQrnFesInfoGameData *festival) {
  std::vector<LiveStationItem> catalog;
  if (festival == nullptr) return catalog;
  for (const FestivalCatalogEntry &entry : festival->catalog) {
    LiveStationItem item;
    item.catalog_id = entry.catalog_id;
    item.catalog_type = entry.catalog_type;
    item.price = entry.price;
    item.item_type = entry.item_type;
    item.item_id = entry.item_id;
    item.param = entry.param;
    item.num = entry.num;
    item.category = GetLiveStationCategory(entry);
    catalog.push_back(item);
  }
  return catalog;
}

void RefreshLiveStationAvailability(LiveStationItem *item) {
  item->available = true;
  if (item->catalog_type == kStationItemCatalog) {
    const PlayerItemData *owned = StationPlayerItem(*item);
    item->available = owned != nullptr && !owned->IsHeld(false);
  } else if (item->catalog_type == kStationCounterCatalog) {
    // A counter below 5 is treated as 5, so with a num of 5 nothing is on sale even at a counter
    // of 0, while a num of 6 leaves one to buy.
    item->available = std::max(StationCounterValue(*item), kStationSlotFloor) < item->num;
  }
  if (!item->available) item->price = 0;
}

void UpdateLiveStationSlotPrice(LiveStationItem *item) {
  // A counter of 0 to 4 costs 1000. At 5 the formula gives (5 + 5) * 100 = 1000 as well, so the
  // price doesn't jump there; 6 costs 1100 and 12 costs 1700.
  const int32_t bought = StationCounterValue(*item);
  item->price = bought < kStationSlotFloor ? kStationSlotBasePrice
                                           : ClampToInt((static_cast<int64_t>(bought) + 5) * kStationSlotStep);
}

// Stops at the first available item, so the items after it aren't refreshed. Don't rely on this
// call to bring the whole catalog up to date.
bool HasBuyableLiveStationItem(std::vector<LiveStationItem> *catalog) {
  for (LiveStationItem &item : *catalog) {
    RefreshLiveStationAvailability(&item);
    if (item.available) return true;
  }
  return false;
}

std::vector<LiveStationItem> BuildLiveStationRows(std::vector<LiveStationItem> *catalog) {
  for (LiveStationItem &item : *catalog) RefreshLiveStationAvailability(&item);
  // Items on sale come first, then they are ordered by category and catalog id. This puts equal
  // groups side by side, which the header and footer logic below depends on.
  std::stable_sort(catalog->begin(), catalog->end(), [](const LiveStationItem &a, const LiveStationItem &b) {
    if (a.available != b.available) return a.available;
    if (a.category != b.category) return a.category < b.category;
    return a.catalog_id < b.catalog_id;
  });
  std::vector<LiveStationItem> rows;
  LiveStationItem back;
  // The back row is added in any case, so the list is never empty and the player can leave even
  // when nothing is for sale.
  back.category = kStationBack;
  rows.push_back(back);
  const LiveStationItem *previous = nullptr;
  for (LiveStationItem &item : *catalog) {
    if (item.category == kStationUnlisted) continue;
    if (item.category == kStationSlot) UpdateLiveStationSlotPrice(&item);
    // A change of availability also starts a new group, so a category with both kinds appears
    // twice, each time with its own header and footer.
    if (previous == nullptr || previous->category != item.category || previous->available != item.available) {
      if (previous != nullptr) rows.push_back(StationFrameRow(kStationFooterRow, previous->category));
      rows.push_back(StationFrameRow(kStationHeaderRow, item.category));
    }
    LiveStationItem row = item;
    row.marked = false;
    rows.push_back(row);
    // Points into the catalog, not into rows, whose storage can move as it grows. The catalog
    // keeps its size during the loop.
    previous = &item;
  }
  if (previous != nullptr) rows.push_back(StationFrameRow(kStationFooterRow, previous->category));
  return rows;
}

// Takes one selectable row per unit of delta and stops where it runs out. With back, header, A, B,
// footer and unlisted frame rows, 2 from the top reaches B at index 3; 3 also ends there, with
// ranOut set. The rows mustn't be empty, as the clamp needs a valid range.
int32_t MoveLiveStationCursor(const std::vector<LiveStationItem> &rows, int32_t cursor, int32_t delta,
                              bool *ranOut) {
  const int32_t count = static_cast<int32_t>(rows.size());
  const int32_t step = delta < 0 ? -1 : 1;
  *ranOut = false;
  for (int32_t n = 0; n < std::abs(delta); ++n) {
    int32_t next = std::clamp(cursor + step, 0, count - 1);
    while (next >= 0 && next < count && !IsStationRowSelectable(rows[next])) next += step;
    *ranOut = next < 0 || next >= count || next == cursor;
    if (*ranOut) return cursor;
    cursor = next;
  }
  return cursor;
}

int32_t JumpLiveStationCategory(const std::vector<LiveStationItem> &rows, int32_t cursor, int32_t direction) {
  const int32_t count = static_cast<int32_t>(rows.size());
  if (cursor < 0 || cursor >= count) return cursor;
  // Uses only the sign of direction. Going up, the first row met is the last one of the category
  // above, not its first. With no other category that way the cursor stays put.
  const int32_t step = direction < 0 ? -1 : 1, from = rows[cursor].category;
  for (int32_t row = cursor + step; row >= 0 && row < count; row += step)
    if (rows[row].category != kStationUnlisted && rows[row].category != from) return row;
  return cursor;
}

int32_t PlaceLiveStationCursor(const std::vector<LiveStationItem> &rows, int32_t index) {
  const int32_t count = static_cast<int32_t>(rows.size());
  if (count == 0) return 0;
  // Searches from the wanted index downward, then from the top, so the cursor settles on a row
  // below its old place if there is one. The 0 at the end covers a list with nothing selectable.
  for (int32_t row = std::clamp(index, 0, count - 1); row < count; ++row)
    if (IsStationRowSelectable(rows[row])) return row;
  for (int32_t row = 0; row < count; ++row)
    if (IsStationRowSelectable(rows[row])) return row;
  return 0;
}

bool IsAnyLiveStationRowMarked(const std::vector<LiveStationItem> &rows) {
  return std::any_of(rows.begin(), rows.end(), [](const LiveStationItem &row) { return row.marked; });
}

// Without marks the price is the cursor row's, or 0 when the cursor is out of range. With marks
// the cursor is ignored and the sum runs in 64 bits before it is clamped.
int32_t GetLiveStationTotalPrice(const std::vector<LiveStationItem> &rows, int32_t cursor, bool multi) {
  if (!multi) return cursor >= 0 && cursor < static_cast<int32_t>(rows.size()) ? rows[cursor].price : 0;
  int64_t total = 0;
  for (const LiveStationItem &row : rows)
    if (row.marked) total += row.price;
  return ClampToInt(total);
}

bool BuyLiveStationRows(const std::vector<LiveStationItem> &rows, int32_t cursor, bool multi) {
  // The payment comes first, and a refusal returns before anything is granted. The total and the
  // loop below pick rows by the same rule, so what is paid for is what is handed out.
  if (!SpendLiveEnergy(GetLiveStationTotalPrice(rows, cursor, multi))) return false;
  for (int32_t row = 0; row < static_cast<int32_t>(rows.size()); ++row)
    if (multi ? rows[row].marked : row == cursor) GrantStationRow(rows[row]);
  return true;
}
