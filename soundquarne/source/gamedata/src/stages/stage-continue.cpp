// Whether the credit goes on after a stage: the mode's stage count, the
// forgiven stages of the stage rules, a clear, a rescue by rate or by a
// partner's clear. A failed permissive first stage allows three stages
// whatever the mode.
#include "gamedata-game-rules.h"
#include "gamedata-music-records.h"
#include "gamedata-stage-result.h"

namespace {

// Decides from the stored stages whether another stage follows. CanPlayNextStage applies the hard
// stops first, then the reasons to go on: a forgiven stage, the player's own clear or rescue, and
// last a partner who goes on. The extra stage is considered only once that answer is no. Clear
// marks of 2 and more count as a clear throughout.
constexpr int32_t kRescueRate = 70;
constexpr uint8_t kCourseGaugeOption = 1;

// except leaves one partner out, so that a partner is not rescued by an own clear; -1 leaves out
// nobody.
bool partner_cleared(const StageResultData &record, int32_t except) {
  for (int32_t i = 0; i < record.partner_count && i < kStagePartners; ++i)
    if (i != except && record.partners[i].clear_mark >= 2) return true;
  return false;
}

// A partner that still takes part in the credit.
bool partner_goes_on(const StageResultData &record, int32_t k) {
  const StagePartnerResult &partner = record.partners[k];
  if (partner.player_index < 0 || partner.player_index > 3 || !partner.entered) return false;
  uint32_t status = partner.settings.status_word;
  return (status >> 16) != 0 || (status & 0x100) != 0 || partner.clear_mark > 1 ||
         CanRescuePartner(record, k);
}

}  // namespace

bool CanRescueStage(const StageResultData &record) {
  const StagePlayerResult &player = record.player;
  if (player.clear_mark >= 2 || GetGaugeOption(player.settings) != kGaugeOptionEffective)
    return false;
  // The gauge rate is a fraction that is scaled to percent: rate 45 with gauge 0.25 gives 45 + 25
  // = 70 and is just enough. A rate of 0 never rescues by itself, even with a full gauge.
  bool by_rate = player.rate != 0 && player.rate + (int32_t)(player.gauge_rate * 100.0f) >= kRescueRate;
  return by_rate || partner_cleared(record, -1);
}

bool CanRescuePartner(const StageResultData &record, int32_t k) {
  if (k < 0 || k >= record.partner_count || k >= kStagePartners) return false;
  const StagePartnerResult &partner = record.partners[k];
  if (partner.clear_mark >= 2 || GetGaugeOption(partner.settings) != kGaugeOptionEffective)
    return false;
  // Here the two rates of the partner are added, so 40 and 30 suffice. The player's clear counts
  // as help too, as the partners' clears do for the player.
  return partner.rates[0] + partner.rates[1] >= kRescueRate || record.player.clear_mark >= 2 ||
         partner_cleared(record, k);
}

bool CStageResultGameData::IsSkillCoursePlay() const {
  return count_ > 0 && GetGaugeOption(GetStage(0)->player.settings) == kCourseGaugeOption;
}

bool CStageResultGameData::CanPlayNextStage() const {
  if (count_ == 0) return true;
  const StageResultData &last = *GetLastStage();
  if (last.stage_state) return false;
  const GameRuleHooks *rules = GameRules();
  int32_t mode = rules->play_mode();
  int32_t mode_stages = rules->stage_count_for_mode(mode);
  int32_t allowed = IsFirstStagePermissive() ? 3 : mode_stages;
  if (count_ >= allowed) return false;
  // count_ equals mode_stages here only when the permissive first stage has lifted the limit: with
  // a mode of 2 stages and 2 played, the limit of 3 lets the call through with true.
  if (rules->check_stage_save(mode, rules->play_style(), GetGaugeOption(last.player.settings),
                              count_ == mode_stages, count_, rules->stage_save_count() - 1,
                              (int32_t)last.music_id, last.player.difficulty))
    return true;
  if (last.player.clear_mark > 1 || CanRescueStage(last)) return true;
  // After a permissive last stage, partners cannot carry the player on; this has to stand before
  // the partner loop.
  if (IsLastStagePermissive()) return false;
  for (int32_t k = 0; k < last.partner_count && k < kStagePartners; ++k)
    if (partner_goes_on(last, k)) return true;
  return false;
}

bool CStageResultGameData::IsExtraStageOffered() const {
  const GameRuleHooks *rules = GameRules();
  // With no stage stored CanPlayNextStage is true, so an extra stage is never offered before the
  // first one.
  if (rules->event_operation_mode() || CanPlayNextStage()) return false;
  if (count_ > 0 && GetLastStage()->stage_state) return false;
  return rules->play_style() == 2 || IsBlasterEnergyFull();
}
