// Battle members: the character parameters (one array element per "param"
// node, allocated in one request with its count), the battle units and the
// 1024-entry battle table, allocated on its own.
#ifndef GAMEDATA_BATTLE_H
#define GAMEDATA_BATTLE_H

#include <cstdint>
#include <memory>

#include "gamedata-base.h"

struct CharacterParam {
  int32_t chara_id = 0;
  int32_t attack = 0;
  int32_t defence = 0;
  int32_t hit_points = 0;
  int32_t skill = 0;
};

struct BattleUnit {
  int32_t chara_id = 0;
  int32_t level = 0;
  int32_t hit_points = 0;
  int32_t attack = 0;
};

struct BattleTableEntry {
  int32_t music_id = 0;
  int32_t difficulty = 0;
  int32_t enemy_id = 0;
  int32_t value = 0;
};

enum { kBattleTableEntries = 1024 };

struct BattleTable {
  int32_t leading = 0;
  BattleTableEntry entries[kBattleTableEntries];
  int32_t trailing = 0;
  void SetTrailing(int32_t value) { trailing = value; }
};

class CBattleMemberGameData : public CBaseGameData {
 public:
  CBattleMemberGameData();
  void Initialize() override { Reset(); }
  void Finalize() override { Reset(); }
  void Reset() override;
  bool IsValid() override { return true; }

  // Replaces the character array with count fresh elements; a failed
  // allocation leaves count 0 and no array. True when it was allocated.
  bool AllocateCharacters(int32_t count);
  int32_t CharacterCount() const { return characterCount_; }
  CharacterParam *GetCharacter(int32_t index);
  bool AllocateUnits(int32_t count);
  BattleTable *GetBattleTable() { return table_.get(); }

 private:
  int32_t characterCount_ = 0;
  std::unique_ptr<CharacterParam[]> characters_;
  BattleUnit player_{};
  BattleUnit enemy_{};
  BattleUnit boss_{};
  int32_t unitCount_ = 0;
  std::unique_ptr<BattleUnit[]> units_;
  std::unique_ptr<BattleTable> table_;
};

#endif
