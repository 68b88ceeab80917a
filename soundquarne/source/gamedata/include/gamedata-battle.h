// Battle members of the story mode: the character parameters of
// "/data/others/character_param.xml", one member per crew and per printed
// card, the party of five and its opponent, the bonuses of a credit and the
// steps of the last simulated battle.
//
// Members are plain records. A member built from a character parameter
// points back to it (its source) for its base values; the parameter array
// lives until the next file read, and every member pointing into it is
// cleared before the array goes.
#ifndef GAMEDATA_BATTLE_H
#define GAMEDATA_BATTLE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

enum {
  kBattleMaxLevel = 20,
  kBattleMaxExperience = 4250,
  kBattleWeakIds = 32,
  kBattleHpPhases = 4,
  kBattlePartySlots = 5,
  kBattleCrewCount = 104,
  kBattleSkillCount = 65,
  kBattleMaxSteps = 1024,
};

// Member types.
enum {
  kBattleTypeCrew = 1,
  kBattleTypeSupportCrew = 2,
  kBattleTypeOpponent = 3,
  kBattleTypeCard = 4,
  kBattleTypeSkillEffect = 5,
  kBattleTypeWeaknessEffect = 6,
};

extern const char kCharacterParamPath[];

struct CharacterParam;

struct BattleMember {
  int32_t id;
  int32_t type;
  int32_t level;
  int32_t awakening;
  int32_t experience;
  int32_t hp, max_hp, atk, spd, crt;
  int32_t weak_attr, atk_attr;
  int32_t weak_ids[kBattleWeakIds];  // 0: empty
  int32_t skill;                     // index into the skill table, 0 none
  int32_t card_id;                   // -1: none
  int32_t hp_phases[kBattleHpPhases];
  const CharacterParam *source;
  uint8_t reached_max_level;

  void Clear();
  void Init(int32_t id, int32_t type, int32_t awakening, int32_t hp, int32_t atk, int32_t spd,
            int32_t crt, const CharacterParam *source);
  void SetAwakening(int32_t n);
  void SetExperience(int32_t e);
  // Sets the reached flag when the gain takes the level to 20.
  void AddExperience(int32_t gain);
  void RecomputeStats();
  void AddStats(const BattleMember &other);
  bool HasWeakness(int32_t id) const;
  int32_t GetMaxLevel() const;
  bool IsMaxExperience() const;
  int32_t GetProgressPercent() const;
  int32_t GetHpPhase(int32_t i) const;
  int32_t CountHpPhases() const;
  // The texts of the source; "" without one.
  const char *GetSkillName() const;
  const char *GetSkillText() const;
  const char *GetSkillResultText() const;
};

struct CharacterParam : BattleMember {
  std::string skill_name, skill_text, skill_result_text;  // empty: absent
};

int32_t GetExperienceForLevel(int32_t level);
int32_t GetLevelForExperience(int32_t experience);
int32_t GetLevelProgressPercent(int32_t experience);

struct BattleStep {
  int32_t attacker_side;  // 0 player, 1 opponent
  int32_t attacker_slot;
  int32_t time;
  BattleMember *attacker;
  int32_t target_side;
  int32_t target_slot;
  int32_t damage;
  uint8_t critical;
  uint8_t weakness;
};

class CBattleMemberGameData;

struct BattleSteps {
  int32_t count;  // 0..1024
  int32_t cursor;
  CBattleMemberGameData *owner;
  BattleStep steps[kBattleMaxSteps];
};

struct BattleExperienceSummary {
  int32_t total_gain;
  int32_t base_gain;
  int32_t card_gain;
  int32_t stage_bonus[4];
};

class CBattleMemberGameData : public CBaseGameData {
 public:
  CBattleMemberGameData();
  void Initialize() override;
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // Reads kCharacterParamPath; false when the file or its root is missing.
  bool ReadCharacterParams();
  // The same over a document already read.
  bool ReadCharacterParamDocument(property doc);
  // Replaces the parameter array with count cleared records; a failed
  // allocation leaves count 0 and no array. True when it was allocated.
  bool AllocateCharacters(int32_t count);
  int32_t CharacterCount() const { return characterCount_; }
  CharacterParam *GetCharacter(int32_t index);
  const CharacterParam *GetCharacter(int32_t index) const;

  // After the load answer: the card and crew members from the player's items.
  bool ReadAnswer(property_node answer);

  bool SetPartySlot(int32_t row, int32_t slot, int32_t id, int32_t level);
  BattleMember *GetMember(int32_t row, int32_t slot);
  BattleMember *Find(int32_t id);
  BattleMember *FindMemberByCardId(int32_t card_id);
  bool AwakenByCardId(int32_t card_id);
  const CharacterParam *FindParam(int32_t id, int32_t type) const;
  int32_t CountInParty(int32_t id) const;
  int32_t GetOpponentHp(int32_t id, int32_t level) const;
  bool IsPartyMaxed() const;
  // The opponent's weakness to the crew: its attacks count double.
  bool HasSpecialAttack(int32_t crew) const { return hasOpponent_ && opponent_.HasWeakness(crew); }
  // The member stands at its own highest level (10 before its story
  // opens, else 20); false without a member.
  static bool IsMaxLevel(const BattleMember *member);
  const BattleMember *GetWeaknessEffect(int32_t slot) const;
  const BattleMember *GetSkillEffect(int32_t slot) const;
  BattleMember *GetCrewMember(int32_t crew);
  BattleMember *GetCardMember(int32_t card_id);
  int32_t GetCardMemberCount() const { return (int32_t)cards_.size(); }
  const BattleMember &GetSupportTotal() const { return supportTotal_; }
  const BattleMember &GetCardTotal() const { return cardTotal_; }
  const BattleMember &GetSkillTotal() const { return skillTotal_; }
  const BattleMember &GetWeaknessTotal() const { return weaknessTotal_; }
  const BattleExperienceSummary &GetSummary() const { return summary_; }

  void SaveCrewProgress();
  int32_t ComputeCreditBonus();
  void ComputeSkillEffect(int32_t slot);

  void SimulateBattle();
  int32_t PlayNextStep();
  const BattleStep *GetStep(int32_t i) const;
  int32_t GetStepCount() const { return steps_->count; }
  BattleSteps *GetBattleSteps() { return steps_.get(); }

 private:
  void ClearMembers();
  BattleMember *party_[kBattlePartySlots] = {};
  int32_t characterCount_ = 0;
  std::unique_ptr<CharacterParam[]> characters_;
  BattleMember opponent_{};
  bool hasOpponent_ = false;
  BattleMember crews_[kBattleCrewCount] = {};
  std::vector<BattleMember> cards_;
  BattleMember supportTotal_{}, cardTotal_{};
  BattleMember skillEffects_[kBattlePartySlots] = {};
  bool hasSkillEffect_[kBattlePartySlots] = {};
  BattleMember skillTotal_{};
  BattleMember weaknessEffects_[kBattlePartySlots] = {};
  bool hasWeaknessEffect_[kBattlePartySlots] = {};
  BattleMember weaknessTotal_{};
  BattleExperienceSummary summary_{};
  std::unique_ptr<BattleSteps> steps_;
};

// The way from the member's level to the next, 0..100; 100 at its highest
// level and 0 without a member.
float GetExpPercent(const BattleMember *member);

// Per mille, 500..1000; rate and ratio 0..1, score 0..10000000.
int32_t GetBattleRate(float rate, float ratio, int32_t score);

#endif
