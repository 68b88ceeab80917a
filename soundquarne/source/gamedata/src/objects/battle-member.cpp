// Battle members. The character array is one allocation with its count;
// when that allocation fails the object keeps no array and a count of 0.
#include <new>

#include "gamedata-battle.h"

CBattleMemberGameData::CBattleMemberGameData() : table_(std::make_unique<BattleTable>()) {}

void CBattleMemberGameData::Reset() {
  characters_.reset();
  characterCount_ = 0;
  units_.reset();
  unitCount_ = 0;
  player_ = enemy_ = boss_ = BattleUnit{};
  *table_ = BattleTable();
}

bool CBattleMemberGameData::AllocateCharacters(int32_t count) {
  characters_.reset();
  characterCount_ = 0;
  if (count <= 0) return false;
  characters_.reset(new (std::nothrow) CharacterParam[(size_t)count]);
  if (!characters_) return false;
  characterCount_ = count;
  return true;
}

CharacterParam *CBattleMemberGameData::GetCharacter(int32_t index) {
  return index >= 0 && index < characterCount_ ? &characters_[(size_t)index] : nullptr;
}

bool CBattleMemberGameData::AllocateUnits(int32_t count) {
  units_.reset();
  unitCount_ = 0;
  if (count <= 0) return false;
  units_.reset(new (std::nothrow) BattleUnit[(size_t)count]);
  if (!units_) return false;
  unitCount_ = count;
  return true;
}
