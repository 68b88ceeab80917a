// The player's items: per item type a fixed array of records that exists
// before any player is known. The player-load answer marks what the player
// owns, play changes values, and the save request sends back what changed.
// The arrays never grow or shrink after Initialize, so item pointers stay
// valid until the next Initialize.
#ifndef GAMEDATA_PLAYER_ITEMS_H
#define GAMEDATA_PLAYER_ITEMS_H

#include <cstdint>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

constexpr int32_t kItemTypeCount = 16;
constexpr int32_t kItemTypeChart = 0;
constexpr int32_t kItemTypeAppealCard = 1;
constexpr int32_t kItemTypeAchievement = 10;
// The achievement table's entry count; an achievement's id is its index.
constexpr int32_t kAchievementCount = 704;

constexpr int32_t kItemStateNone = 0;
constexpr int32_t kItemStateReserved = 1;
constexpr int32_t kItemStateOwned = 2;

// How a type's values change: replaced, ORed in as bits, or replaced with
// the difference to the loaded value sent as well.
enum ItemRule : int32_t { kItemRuleReplace = 0, kItemRuleBits = 1, kItemRuleDifference = 2 };

// The type's array capacity, 0 outside 0..15.
int32_t GetItemTypeCapacity(int32_t type);
// The type's rule; -1 outside 0..15.
int32_t GetItemTypeRule(int32_t type);

struct PlayerItemData {
  int32_t type;  // an empty record: type 0, id 0
  int32_t id;
  int32_t param;         // current value
  int32_t loaded_param;  // as loaded: the base of the difference
  int32_t cloud_param;   // pending from the cloud list
  int32_t state;         // kItemState*
  int32_t cloud_state;   // 2 when the cloud list holds the item
  uint8_t changed;       // sent in the save request
  uint8_t blocked;       // reads as not available

  // With pending: the cloud value joined in (ORed for types 0 and 11,
  // added for type 1).
  int32_t GetParam(bool with_pending) const;
  // True for every rule, also when nothing changed.
  bool SetParam(int32_t value, bool mark);
  // Rules 0 and 2 only; Increment always marks.
  bool Increment();
  bool Decrement(bool mark);
  // False when already owned.
  bool MarkObtained();
  // False unless not owned.
  bool Reserve();
  // False when not owned.
  bool Release();
  // Rule 1 only: the value (with pending) shares a bit with the mask.
  bool HasBits(int32_t mask, bool with_pending) const;
  bool IsOwned(bool with_cloud) const;
  bool IsHeld(bool with_cloud) const;
  bool IsAvailable(bool with_cloud) const { return !blocked && IsHeld(with_cloud); }
};

class CPlayerItemGameData : public CBaseGameData {
 public:
  CPlayerItemGameData() { Initialize(); }
  // Builds the arrays: appeal-card items follow the appeal-card list's
  // order, achievement items the achievement table's.
  void Initialize() override;
  void Finalize() override;
  // Every record keeps its type and id and loses its values and states.
  void Reset() override;
  bool IsValid() override { return true; }

  bool ReadResponse(property_node answer);
  bool WriteRequest(property doc, property_node request) const;

  // The first record of the type with the id; null for a type outside
  // 0..15 or no such record.
  PlayerItemData *FindItem(int32_t type, int32_t id);
  const PlayerItemData *FindItem(int32_t type, int32_t id) const;
  // Records of the type reserved or owned.
  int32_t CountAvailable(int32_t type) const;
  // Every record of the type, held or not; empty for a type outside 0..15.
  const std::vector<PlayerItemData> &GetItems(int32_t type) const;
  const PlayerItemData *GetPresent(int32_t index) const;
  int32_t GetPresentCount() const { return (int32_t)presents_.size(); }

  // By (type, id): false or 0 when the item does not exist.
  bool ReserveItem(int32_t type, int32_t id);
  bool ReleaseItem(int32_t type, int32_t id);
  bool MarkItemObtained(int32_t type, int32_t id);
  bool SetItemParam(int32_t type, int32_t id, int32_t value, bool mark);
  bool ItemHasBits(int32_t type, int32_t id, int32_t mask, bool with_pending) const;
  bool IsItemOwned(int32_t type, int32_t id, bool with_cloud) const;
  bool IsItemAvailable(int32_t type, int32_t id, bool with_cloud) const;
  int32_t GetType3Param(int32_t id) const;
  bool IsAchievementHeld(int32_t id) const;
  // Counts every default appeal card the player cannot use yet into the
  // player's appeal-card items. It follows the appeal-card availability
  // rule of the game helpers and is built with them.
  void GrantDefaultAppealCards();

 private:
  std::vector<PlayerItemData> items_[kItemTypeCount];
  std::vector<PlayerItemData> presents_;
};

#endif
