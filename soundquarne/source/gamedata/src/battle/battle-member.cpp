// One battle member: its level from experience, its stats from its source's
// base values, its awakening and its weaknesses.
#include <cmath>
#include <cstring>

#include "battle/battle-tables.h"
#include "gamedata-battle.h"
#include "gamedata-story-rules.h"

namespace {

// Level 1..20 reached with e, never above max_level.
int32_t level_for(int32_t e, int32_t max_level) {
  // Entry level of the table is where level + 1 begins, so with max_level 20 the last entry read
  // is 19.
  int32_t level = 1;
  while (level < max_level && e >= kBattleExperienceTable[level]) ++level;
  return level;
}

// The progress towards the next level, with the level clamped to lo..19.
int32_t progress_percent(int32_t e, int32_t level, int32_t lo) {
  level = ClampBattleInt(level, lo, kBattleMaxLevel - 1);
  // The span runs from the start of this level to the start of the next. It is kept at 1 or more
  // to avoid a division by zero.
  int32_t span = kBattleExperienceTable[level] - kBattleExperienceTable[level - 1];
  return ClampBattleInt((e - kBattleExperienceTable[level - 1]) * 100 / (span < 1 ? 1 : span), 0, 100);
}

int32_t scaled(int32_t base, double factor) { return SaturateInt32(base * factor); }

}  // namespace

int32_t GetExperienceForLevel(int32_t level) {
  return kBattleExperienceTable[ClampBattleInt(level, 1, kBattleMaxLevel) - 1];
}

int32_t GetLevelForExperience(int32_t experience) {
  return level_for(ClampBattleInt(experience, 0, kBattleMaxExperience), kBattleMaxLevel);
}

int32_t GetLevelProgressPercent(int32_t experience) {
  return progress_percent(experience, GetLevelForExperience(experience), 1);
}

void BattleMember::Clear() {
  std::memset(this, 0, sizeof *this);
  // FindMemberByCardId takes -1 as no card, whereas 0 would pass as an id.
  card_id = -1;
}

void BattleMember::Init(int32_t new_id, int32_t new_type, int32_t new_awakening, int32_t new_hp,
                        int32_t new_atk, int32_t new_spd, int32_t new_crt,
                        const CharacterParam *new_source) {
  Clear();
  id = new_id;
  type = new_type;
  hp = max_hp = new_hp;
  atk = new_atk;
  spd = new_spd;
  crt = new_crt;
  source = new_source;
  skill = type == kBattleTypeSkillEffect ? id : 0;
  card_id = type == kBattleTypeCard ? id : -1;
  // Both calls end in RecomputeStats, which reads type, source and card_id, so these must be set
  // by now. A card's stats are then replaced by its catalogue values; the effect types keep what
  // was passed in.
  SetAwakening(new_awakening);
  SetExperience(0);
}

void BattleMember::SetAwakening(int32_t n) {
  awakening = ClampBattleInt(n, 0, 10);
  RecomputeStats();
}

int32_t BattleMember::GetMaxLevel() const {
  bool crew = type == kBattleTypeCrew || type == kBattleTypeSupportCrew;
  // A crew whose story is not unlocked stops at level 10.
  return crew && !StoryRules()->crew_story_unlocked(id) ? 10 : kBattleMaxLevel;
}

void BattleMember::SetExperience(int32_t e) {
  int32_t max_level = GetMaxLevel();
  // Experience stops at the start of the highest level allowed, and any surplus is lost rather
  // than kept for a later unlock.
  experience = ClampBattleInt(e, 0, kBattleExperienceTable[max_level - 1]);
  level = level_for(experience, max_level);
  RecomputeStats();
}

void BattleMember::AddExperience(int32_t gain) {
  int32_t before = level;
  SetExperience(experience + gain);
  // Marks only the step to the top level, not the lower cap of a locked crew. SaveCrewProgress
  // reads the mark.
  if (before < kBattleMaxLevel && level == kBattleMaxLevel) reached_max_level = 1;
}

void BattleMember::RecomputeStats() {
  if (type == kBattleTypeCard) {
    BattleCardRecord card{};
    if (!StoryRules()->card_record(card_id, &card)) return;
    // The factor in tenths: awakening 1 gives the plain values, 5 gives 14 tenths, so 200 hp
    // become 280, and 10 gives 19 tenths. Awakening 0 makes all stats 0.
    int32_t m = awakening > 0 ? awakening + 9 : 0;
    hp = max_hp = SaturateInt32((int64_t)card.hp * m / 10);
    atk = SaturateInt32((int64_t)card.atk * m / 10);
    spd = SaturateInt32((int64_t)card.spd * m / 10);
    crt = SaturateInt32((int64_t)card.crt * m / 10);
    return;
  }
  // Without a source there are no base values to scale.
  if (!source) return;
  // Each level adds a tenth, so level 11 doubles the base and level 19 gives 2.8; the top level
  // jumps to 3.
  double f = level == kBattleMaxLevel ? 3.0 : (level - 1) * 0.1 + 1;
  if (type == kBattleTypeCrew || type == kBattleTypeSupportCrew) {
    // A crew without awakening has no stats below the top level. The root flattens a crew's
    // growth, so level 20 gives about 1.73 times the base where an opponent gets 3.
    if (level != kBattleMaxLevel && awakening <= 0) f = 0;
    f = std::sqrt(f);
  } else if (type == kBattleTypeOpponent) {
    for (int32_t i = 0; i < kBattleHpPhases; ++i) hp_phases[i] = scaled(source->hp_phases[i], f);
  } else {
    return;
  }
  // Stats are scaled from the source and not from the member's own values, so repeated calls don't
  // build up. The hit points are refilled too, which undoes damage taken in PlayNextStep.
  hp = max_hp = scaled(source->hp, f);
  atk = scaled(source->atk, f);
  spd = scaled(source->spd, f);
  crt = scaled(source->crt, f);
}

void BattleMember::AddStats(const BattleMember &other) {
  hp = SaturateInt32((int64_t)hp + other.hp);
  atk = SaturateInt32((int64_t)atk + other.atk);
  spd = SaturateInt32((int64_t)spd + other.spd);
  crt = SaturateInt32((int64_t)crt + other.crt);
}

bool BattleMember::HasWeakness(int32_t weak_id) const {
  // Clear leaves 0 in the weakness entries, so an id of 0 would match an unused one.
  if (weak_id == 0) return false;
  for (int32_t w : weak_ids)
    if (w == weak_id) return true;
  return false;
}

bool BattleMember::IsMaxExperience() const {
  // Measured against the member's own cap, so a locked crew counts as full at level 10.
  return experience >= kBattleExperienceTable[GetMaxLevel() - 1];
}

// With the lower bound of 2, a level 1 member is measured from the start of level 2 and shows 0,
// unlike GetLevelProgressPercent, which starts at level 1.
int32_t BattleMember::GetProgressPercent() const { return progress_percent(experience, level, 2); }

bool CBattleMemberGameData::IsMaxLevel(const BattleMember *member) {
  return member != nullptr && member->level >= member->GetMaxLevel();
}

float GetExpPercent(const BattleMember *member) {
  if (member == nullptr) return 0.0f;
  if (CBattleMemberGameData::IsMaxLevel(member)) return 100.0f;
  return static_cast<float>(GetLevelProgressPercent(member->experience));
}

int32_t BattleMember::GetHpPhase(int32_t i) const {
  return i >= 0 && i < kBattleHpPhases ? hp_phases[i] : 0;
}

int32_t BattleMember::CountHpPhases() const {
  int32_t n = 0;
  for (int32_t phase : hp_phases) n += phase > 0;
  return n;
}

const char *BattleMember::GetSkillName() const { return source ? source->skill_name.c_str() : ""; }
const char *BattleMember::GetSkillText() const { return source ? source->skill_text.c_str() : ""; }
const char *BattleMember::GetSkillResultText() const {
  return source ? source->skill_result_text.c_str() : "";
}
