// The item arrays: built once per Initialize with every record's type and
// id, reset between players without moving a record.
#include <utility>

#include "gamedata-manager.h"
#include "gamedata-player-items.h"

namespace {

struct ItemType {
  int32_t capacity;
  int32_t rule;
};

constexpr ItemType kItemTypes[kItemTypeCount] = {
    {1536, kItemRuleBits}, {1536, kItemRuleReplace}, {1024, kItemRuleReplace},
    {1024, kItemRuleReplace}, {2048, kItemRuleReplace}, {16, kItemRuleReplace},
    {1024, kItemRuleDifference}, {256, kItemRuleDifference}, {104, kItemRuleReplace},
    {104, kItemRuleReplace}, {1024, kItemRuleReplace}, {104, kItemRuleBits},
    {256, kItemRuleReplace}, {256, kItemRuleReplace}, {1024, kItemRuleReplace},
    {1536, kItemRuleReplace}};

bool known_type(int32_t type) { return type >= 0 && type < kItemTypeCount; }

// The ids of the type's records in array order; the rest stay empty.
std::vector<int32_t> item_ids(int32_t type) {
  std::vector<int32_t> ids;
  int32_t capacity = kItemTypes[type].capacity;
  if (type == kItemTypeAppealCard) {
    const CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
    for (int32_t i = 0; cards && i < cards->GetCount() && i < capacity; ++i)
      ids.push_back(cards->GetByIndex(i)->card_id);
    return ids;
  }
  int32_t count = type == kItemTypeAchievement ? kAchievementCount : capacity;
  for (int32_t j = 0; j < count; ++j) ids.push_back(j);
  return ids;
}

void clear_values(PlayerItemData *item) {
  int32_t type = item->type, id = item->id;
  *item = PlayerItemData{};
  item->type = type;
  item->id = id;
}

}  // namespace

int32_t GetItemTypeCapacity(int32_t type) { return known_type(type) ? kItemTypes[type].capacity : 0; }

int32_t GetItemTypeRule(int32_t type) { return known_type(type) ? kItemTypes[type].rule : -1; }

void CPlayerItemGameData::Initialize() {
  Finalize();
  for (int32_t type = 0; type < kItemTypeCount; ++type) {
    items_[type].assign((size_t)kItemTypes[type].capacity, PlayerItemData{});
    std::vector<int32_t> ids = item_ids(type);
    for (size_t j = 0; j < ids.size(); ++j) {
      items_[type][j].type = type;
      items_[type][j].id = ids[j];
    }
  }
}

void CPlayerItemGameData::Finalize() {
  for (auto &items : items_) std::vector<PlayerItemData>().swap(items);
  presents_.clear();
}

void CPlayerItemGameData::Reset() {
  for (auto &items : items_)
    for (PlayerItemData &item : items) clear_values(&item);
  presents_.clear();
}

const PlayerItemData *CPlayerItemGameData::FindItem(int32_t type, int32_t id) const {
  if (!known_type(type)) return nullptr;
  for (const PlayerItemData &item : items_[type])
    if (item.id == id) return &item;
  return nullptr;
}

PlayerItemData *CPlayerItemGameData::FindItem(int32_t type, int32_t id) {
  return const_cast<PlayerItemData *>(std::as_const(*this).FindItem(type, id));
}

const std::vector<PlayerItemData> &CPlayerItemGameData::GetItems(int32_t type) const {
  static const std::vector<PlayerItemData> kNoItems;
  return known_type(type) ? items_[type] : kNoItems;
}

int32_t CPlayerItemGameData::CountAvailable(int32_t type) const {
  if (!known_type(type)) return 0;
  int32_t count = 0;
  for (const PlayerItemData &item : items_[type])
    if (item.state == kItemStateReserved || item.state == kItemStateOwned) ++count;
  return count;
}

const PlayerItemData *CPlayerItemGameData::GetPresent(int32_t index) const {
  return index < 0 || (size_t)index >= presents_.size() ? nullptr : &presents_[(size_t)index];
}

bool CPlayerItemGameData::ReserveItem(int32_t type, int32_t id) {
  PlayerItemData *item = FindItem(type, id);
  return item && item->Reserve();
}

bool CPlayerItemGameData::ReleaseItem(int32_t type, int32_t id) {
  PlayerItemData *item = FindItem(type, id);
  return item && item->Release();
}

bool CPlayerItemGameData::MarkItemObtained(int32_t type, int32_t id) {
  PlayerItemData *item = FindItem(type, id);
  return item && item->MarkObtained();
}

bool CPlayerItemGameData::SetItemParam(int32_t type, int32_t id, int32_t value, bool mark) {
  PlayerItemData *item = FindItem(type, id);
  return item && item->SetParam(value, mark);
}

bool CPlayerItemGameData::ItemHasBits(int32_t type, int32_t id, int32_t mask,
                                      bool with_pending) const {
  const PlayerItemData *item = FindItem(type, id);
  return item && item->HasBits(mask, with_pending);
}

bool CPlayerItemGameData::IsItemOwned(int32_t type, int32_t id, bool with_cloud) const {
  const PlayerItemData *item = FindItem(type, id);
  return item && item->IsOwned(with_cloud);
}

bool CPlayerItemGameData::IsItemAvailable(int32_t type, int32_t id, bool with_cloud) const {
  const PlayerItemData *item = FindItem(type, id);
  return item && item->IsAvailable(with_cloud);
}

int32_t CPlayerItemGameData::GetType3Param(int32_t id) const {
  const PlayerItemData *item = FindItem(3, id);
  return item ? item->param : 0;
}

bool CPlayerItemGameData::IsAchievementHeld(int32_t id) const {
  const PlayerItemData *item = FindItem(kItemTypeAchievement, id);
  return item && item->IsHeld(false);
}
