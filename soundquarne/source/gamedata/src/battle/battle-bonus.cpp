// The bonuses of a credit on the story screen: the experience the party
// gains, the supporting crews and printed cards, each member's skill
// effect and the weakness effects against the opponent.
#include "battle/battle-tables.h"
#include "gamedata-battle.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-story-rules.h"
#include "kzm-log.h"
#include "app-numbers.h"

namespace {

// Turns the stages of a credit into experience and battle bonuses. ComputeCreditBonus clears the
// earlier totals, raises the party by the base and card gain, gathers the support, card, skill and
// weakness totals, and then puts the old experience back. For each slot ComputeSkillEffect takes a
// count from count_for_kind, which reads the stages, the profile or the story rules, and limits it
// by the member's awakening. SimulateBattle adds the attack of the support, card and skill totals
// to the player's damage, so the bonus has to be computed before it.
int32_t base_gain_for_style(int32_t style) {
  switch (style) {
    case 0: return 30;
    case 1: return 36;
    case 2: return 60;
    default: return 0;
  }
}

// The tables are indexed by values clamped to their bounds, so a change of a table's length needs
// the matching clamp changed as well.
const int32_t kStageBonusByGrade[11] = {0, 0, 1, 2, 3, 3, 4, 4, 5, 5, 5};
const int32_t kGradeFactor[11] = {0, 0, 50, 100, 150, 150, 200, 200, 300, 300, 300};
const int32_t kGaugeFactor[13] = {100, 102, 110, 104, 106, 108, 110, 112, 114, 116, 118, 120, 128};
const int32_t kClearFactor[6] = {0, 0, 7, 8, 10, 15};

// Adds up per_stage over the stages of the credit; without stage results the sum is 0.
template <typename F>
int32_t sum_stages(F per_stage) {
  CStageResultGameData *stages = GetStageResultGameData();
  int32_t u = 0;
  for (int32_t i = 0; stages && i < stages->GetStageCount(); ++i) u += per_stage(*stages->GetStage(i));
  return u;
}

int32_t chart_level(const StageResultData &stage) {
  CMusicInfoGameData *musics = GetMusicInfoGameData();
  const MusicInfoData *music = musics ? musics->FindMusic((int32_t)stage.music_id) : nullptr;
  return music ? music->GetLevel(stage.player.difficulty) : 0;
}

bool is_new_music(const StageResultData &stage) {
  CMusicInfoGameData *musics = GetMusicInfoGameData();
  const MusicInfoData *music = musics ? musics->FindMusic((int32_t)stage.music_id) : nullptr;
  return music && music->IsNewMusic();
}

int32_t owned_flagged_cards() {
  const StoryRuleHooks *rules = StoryRules();
  int32_t n = 0;
  for (int32_t card = 1; card < rules->card_count(); ++card) {
    BattleCardRecord record{};
    if (rules->card_record(card, &record) && (record.flags & 2) && rules->card_holding(card) > 0) ++n;
  }
  return n;
}

int32_t higher_partners(const StageResultData &stage) {
  int32_t n = 0;
  for (int32_t i = 0; i < stage.partner_count && i < kStagePartners; ++i)
    n += stage.partners[i].score > stage.player.score;
  return n;
}

// The skill kinds that count judgements: their counters of the stages'
// tally blocks, groups and columns from..to (kind 17 sums three ranges).
struct TallyRange {
  int32_t kind, first_group, last_group, first_column, last_column;
};
const TallyRange kTallyRanges[] = {
    {3, 4, 7, 0, 8},   {4, 8, 11, 0, 8},  {5, 0, 3, 0, 1},   {6, 0, 3, 1, 1},   {7, 0, 3, 0, 0},
    {8, 1, 1, 3, 8},   {9, 0, 0, 3, 8},   {10, 3, 3, 0, 8},  {17, 1, 1, 3, 6},  {17, 2, 2, 1, 1},
    {17, 3, 3, 1, 1},  {18, 8, 11, 1, 1}, {19, 8, 11, 0, 0}, {20, 1, 1, 7, 8},  {21, 11, 11, 0, 8},
    {23, 8, 8, 3, 8},  {24, 9, 9, 3, 8},  {26, 0, 3, 3, 6},
};

// A kind listed in the table is counted there and does not reach the switch of count_for_kind.
bool counts_tallies(int32_t kind) {
  for (const TallyRange &r : kTallyRanges)
    if (r.kind == kind) return true;
  return false;
}

int32_t count_tallies(int32_t kind) {
  return sum_stages([kind](const StageResultData &s) {
    int32_t n = 0;
    // The scan goes on after a match because a kind may have several rows: kind 17 adds columns 3
    // to 6 of group 1 and column 1 of groups 2 and 3, six counters per stage.
    for (const TallyRange &r : kTallyRanges) {
      if (r.kind != kind) continue;
      for (int32_t g = r.first_group; g <= r.last_group; ++g)
        for (int32_t c = r.first_column; c <= r.last_column; ++c) n += s.player.tallies.counters[g][c];
    }
    return n;
  });
}

// The count u of a skill kind over the credit; t and l from the awakening.
int32_t count_for_kind(int32_t kind, int32_t t, int32_t l) {
  if (counts_tallies(kind)) return count_tallies(kind);
  switch (kind) {
    case 0: return t;
    case 1: {
      CPlayerInfoGameData *profile = GetPlayerInfoGameData();
      return profile ? (int32_t)profile->GetPlayerInfoRecordAtLoad()->play_count : 0;
    }
    case 2: return StoryRules()->loaded_chart_count();
    case 11:
      return sum_stages([l](const StageResultData &s) {
        // The division drops the fraction stage by stage: with l 110 and grade 5, 110 * 150 / 100
        // gives 165 and a grade 2 stage gives 55.
        return l * kGradeFactor[ClampBattleInt(s.player.score_grade, 0, 10)] / 100;
      });
    case 12:
      return sum_stages([l](const StageResultData &s) {
        int32_t gauge = ClampBattleInt(GetGaugeOption(s.player.settings), 0, 12);
        return (int32_t)((int64_t)ClampBattleInt(s.player.rate, 0, 100) * kGaugeFactor[gauge] * l / 100);
      });
    case 13:
      return sum_stages([l](const StageResultData &s) {
        // A chart of level 17 counts as 10 and one of level 6 or below as 1, which includes the 0
        // of a song that is not found.
        int32_t level = ClampBattleInt(chart_level(s) - 5, 1, 10);
        return level * kClearFactor[ClampBattleInt(s.player.clear_mark, 0, 5)] * l / 100;
      });
    case 14: return sum_stages([](const StageResultData &s) { return s.partner_count; });
    case 15: return StoryRules()->genre4_clears();
    case 16: return owned_flagged_cards();
    case 22:
      // Counts the partners who did not beat the player, plus one: with three partners and one of
      // them higher, the stage gives 3, and a stage without partners gives 1.
      return sum_stages([](const StageResultData &s) { return s.partner_count - higher_partners(s) + 1; });
    case 25: return sum_stages([](const StageResultData &s) { return is_new_music(s) ? 1 : 0; });
    default: return 0;
  }
}

int32_t group_members(BattleMember *const party[kBattlePartySlots], int32_t group) {
  int32_t n = 0;
  // Counts slots, so a crew placed in two slots counts twice.
  for (int32_t i = 0; i < kBattlePartySlots; ++i) n += party[i] && IsInBattleGroup(group, party[i]->id);
  return n;
}

}  // namespace

void CBattleMemberGameData::ComputeSkillEffect(int32_t slot) {
  if (slot < 0 || slot >= kBattlePartySlots) return;
  // The flag is dropped before the early returns, so a slot without a usable skill shows no effect
  // from an earlier call.
  hasSkillEffect_[slot] = false;
  skillEffects_[slot].Clear();
  const BattleMember *m = party_[slot];
  if (!m) return;
  int32_t a = ClampBattleInt(m->awakening, 0, 10), s = m->skill;
  if (a == 0 || s == 0) return;
  if (s < 0 || s >= kBattleSkillCount) {
    log_warning("battle", "member %d has unknown skill %d", (int)m->id, (int)s);
    return;
  }
  const BattleSkill &skill = kBattleSkills[s];
  int32_t b = skill.base;
  // t is the full strength of the skill and l the same growth in percent. Base 50 gives 50 at
  // awakening 1, 65 at 4 and 90 at 9, then jumps to 100 at 10; l runs 100, 130, 180 and 200.
  int32_t t = a < 10 ? b + b * (a - 1) / 10 : 2 * b;
  int32_t l = a < 10 ? (a * 100 - 100) / 10 + 100 : 200;
  int64_t c = (int64_t)count_for_kind(skill.kind, t, l) * skill.percent / 100;
  // A negative percent takes the count away from the full strength: t 65, count 20 and percent
  // -100 leave 45. A positive one grows with the count and stops at t.
  if (skill.percent < 0) c = c + t < t ? c + t : t;
  else c = c < t ? c : t;
  int64_t d = c > 0 ? c : 0;
  if (skill.group >= 1 && skill.group <= 5)
    d = d * GetBattleGroupPercent(skill.group, group_members(party_, skill.group)) / 100;
  int32_t values[4] = {0, 0, 0, 0};  // hp, atk, spd, crt
  switch (skill.target) {
    case 1: case 2: case 3: case 4: values[skill.target - 1] = (int32_t)d; break;
    case 5: for (int32_t &v : values) v = (int32_t)d; break;
    // The cost in hit points comes from t and not from d, so it is paid in full even when the
    // count is 0: t 65 costs 43.
    case 6: values[1] = (int32_t)d; values[0] = -2 * t / 3; break;
    // The stat is drawn anew on each call, so computing the bonus again may move the effect to
    // another stat.
    case 7: values[RandomRange(0, 3)] = (int32_t)d; break;
    default: break;
  }
  // RecomputeStats leaves members of this type alone, so the values given here stay. The source is
  // passed on so that the effect can return the skill's name and texts.
  skillEffects_[slot].Init(s, kBattleTypeSkillEffect, a, values[0], values[1], values[2], values[3],
                           m->source);
  hasSkillEffect_[slot] = true;
}

int32_t CBattleMemberGameData::ComputeCreditBonus() {
  summary_ = BattleExperienceSummary{};
  // Each credit's bonus stands alone: nothing of an earlier one is added twice.
  supportTotal_.Clear();
  cardTotal_.Clear();
  skillTotal_.Clear();
  weaknessTotal_.Clear();
  for (int32_t i = 0; i < kBattlePartySlots; ++i) {
    weaknessEffects_[i].Clear();
    hasWeaknessEffect_[i] = false;
  }
  // This comes after the clearing, so a tournament credit ends with an empty summary and empty
  // totals.
  if (GameRules()->tournament_mode()) return 0;
  summary_.base_gain = base_gain_for_style(GameRules()->play_style());
  summary_.card_gain = 30 * StoryRules()->printed_cards_of_kind(4);
  summary_.total_gain = summary_.base_gain + summary_.card_gain;

  // The experience is noted for the whole party before any gain is added, because two slots may
  // point at the same crew and the second would otherwise note a raised value.
  int32_t remembered[kBattlePartySlots] = {};
  for (int32_t i = 0; i < kBattlePartySlots; ++i)
    if (party_[i]) remembered[i] = party_[i]->experience;
  for (BattleMember *member : party_)
    if (member) member->AddExperience(summary_.total_gain);

  CStageResultGameData *stages = GetStageResultGameData();
  for (int32_t i = 0; stages && i < stages->GetStageCount() && i < 4; ++i) {
    // Stage bonuses go into the returned total but not into the raised levels above. Style 0 with
    // no card gain and grades 10, 8 and 5 gives 30 + 5 + 5 + 3 = 43.
    summary_.stage_bonus[i] = kStageBonusByGrade[ClampBattleInt(stages->GetStage(i)->player.score_grade, 0, 10)];
    summary_.total_gain += summary_.stage_bonus[i];
  }

  // Slot 0 is left out because it is the fighter itself, whose own attack SimulateBattle uses
  // directly.
  for (int32_t i = 1; i < kBattlePartySlots; ++i)
    if (party_[i] && party_[i]->type == kBattleTypeSupportCrew) supportTotal_.AddStats(*party_[i]);
  for (size_t card = 1; card < cards_.size(); ++card) cardTotal_.AddStats(cards_[card]);

  for (int32_t i = 0; i < kBattlePartySlots; ++i) {
    ComputeSkillEffect(i);
    if (hasSkillEffect_[i]) skillTotal_.AddStats(skillEffects_[i]);
  }

  for (int32_t i = 0; i < kBattlePartySlots; ++i) {
    const BattleMember *m = party_[i];
    if (!hasOpponent_ || !m || !opponent_.HasWeakness(m->id)) continue;
    BattleMember &effect = weaknessEffects_[i];
    // The fighter's effect carries twice its attack and nothing else, while other members lend all
    // four stats. Both read the raised stats, so this has to come before the experience is put
    // back.
    if (i == 0) effect.Init(m->id, kBattleTypeWeaknessEffect, 1, 0, 2 * m->atk, 0, 0, nullptr);
    else effect.Init(m->id, kBattleTypeWeaknessEffect, 1, m->hp, m->atk, m->spd, m->crt, nullptr);
    hasWeaknessEffect_[i] = true;
    weaknessTotal_.AddStats(effect);
  }

  // SetExperience also brings level and stats back, but leaves a reached_max_level mark set by
  // AddExperience in place.
  for (int32_t i = 0; i < kBattlePartySlots; ++i)
    if (party_[i]) party_[i]->SetExperience(remembered[i]);
  return summary_.total_gain;
}
