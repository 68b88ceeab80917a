// Small counters and values the scenes keep in player items of the types
// 4 to 7.
#include "gamehelper-player.h"
#include "player/player-access.h"

namespace {

constexpr int32_t kType5IdsByIndex[] = {5, 6, 7, 8, 9, 11, 12, 13, 14, 15};
constexpr int32_t kType5Indexes = sizeof kType5IdsByIndex / sizeof kType5IdsByIndex[0];

// The item when the player holds it (reserved or owned, not blocked).
const PlayerItemData *held_item(int32_t type, int32_t id) {
  const PlayerItemData *item = find_item(type, id);
  return item && item->IsAvailable(false) ? item : nullptr;
}

int32_t held_count(int32_t type, int32_t id) {
  const PlayerItemData *item = id >= 0 ? held_item(type, id) : nullptr;
  return item ? item->param : 0;
}

// Owned with the value as both current and pending value; not a change
// the save request sends.
bool store_owned_value(int32_t type, int32_t id, int32_t value) {
  PlayerItemData *item = find_item(type, id);
  if (!item) return false;
  if (item->state < kItemStateOwned) item->state = kItemStateOwned;
  item->param = value;
  item->cloud_param = value;
  return true;
}

}  // namespace

int32_t GetPlayerItemType4Count(int32_t id) { return held_count(4, id); }

int32_t SetPlayerItemType5Value(int32_t id, int32_t value) {
  PlayerItemData *item = find_item(5, id);
  if (!item) return 0;
  item->MarkObtained();
  item->SetParam(value, true);
  return 1;
}

int32_t GetPlayerItemType5Value(int32_t id) {
  int32_t value = held_count(5, id);
  return id == 0 && value < 0 ? 0 : value;
}

int32_t SetPlayerItemType5ByIndex(int32_t value, int32_t index) {
  if (index < 0 || index >= kType5Indexes) return 0;
  return SetPlayerItemType5Value(kType5IdsByIndex[index], value);
}

int32_t GetPlayerItemType5ByIndex(int32_t index) {
  if (index < 0 || index >= kType5Indexes) return 0;
  return GetPlayerItemType5Value(kType5IdsByIndex[index]);
}

int32_t GetPlayerItemType6Count(int32_t id) { return id == 0 ? 0 : held_count(6, id); }

int32_t GetPlayerItemType7Value(int32_t id) {
  const PlayerItemData *item = find_item(7, id);
  return item ? item->param : 0;
}

bool SetPlayerItemType6(int32_t id, int32_t value) { return id != 0 && store_owned_value(6, id, value); }
void SetPlayerItemType7(int32_t id, int32_t value) { store_owned_value(7, id, value); }
