// The profile's values as the scenes read them: the records themselves,
// the current values and the values as loaded.
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "player/player-access.h"

namespace {

constexpr int32_t kDefaultAppealCard = 4001;
constexpr int32_t kCloudOptOutParam = 38;
constexpr int32_t kCreatorTypes = 10;

// T cannot be deduced from the reader, so callers name it. Without a profile the result is T{}: 0
// for numbers, false for bool, and the reader is not called.
template <typename T, typename Read>
T current_value(Read read) {
  const PlayerInfoData *p = current_profile();
  return p ? read(*p) : T{};
}

// The same pattern over the record as loaded. Comparing it with the current record shows what
// changed since the load.
template <typename T, typename Read>
T loaded_value(Read read) {
  const PlayerInfoData *p = loaded_profile();
  return p ? read(*p) : T{};
}

}  // namespace

PlayerInfoData *GetPlayerInfoRecord() { return current_profile(); }
PlayerInfoData *GetPlayerInfoRecordAtLoad() { return loaded_profile(); }
PlayerSettingData *GetPlayerSettingRecord() { return play_settings(); }

const char *GetPlayerCardId() {
  const PlayerInfoData *p = current_profile();
  // Points into the profile itself, not a copy, so it follows later changes and must not outlive
  // the record.
  return p ? p->card_id : "";
}

const char *GetShopName() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings ? settings->GetNetSettings()->GetShopName() : "";
}

int32_t GetMatchingGroupNumber() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  return settings ? settings->GetNetSettings()->GetCabinetGroup() : 0;
}

int32_t GetPlayerSkillLevel() {
  return current_value<int32_t>([](const PlayerInfoData &p) { return p.skill_level; });
}

int32_t GetPlayerSkillNameId() {
  return current_value<int32_t>([](const PlayerInfoData &p) { return p.skill_name_id; });
}

int32_t GetPlayerAppealCardId() {
  const PlayerInfoData *p = current_profile();
  const CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  // The id is returned only when the card data knows it; a missing profile, missing card data or
  // an unknown id gives card 4001, so callers get an id other than the default only if it was
  // found.
  if (!p || !cards || !cards->Find(p->appeal_id)) return kDefaultAppealCard;
  return p->appeal_id;
}

int32_t GetPlayerPacketBooster() {
  return current_value<int32_t>([](const PlayerInfoData &p) { return p.packet_booster; });
}

int32_t GetPlayerBlockBooster() {
  return current_value<int32_t>([](const PlayerInfoData &p) { return p.block_booster; });
}

// Unlike GetPlayerCode, this does not ask whether the player has entered, and gives an empty text
// instead of the no-card code when there is no profile.
const char *GetPlayerCodeText() {
  const PlayerInfoData *p = current_profile();
  return p ? p->code : "";
}

bool IsEmoneyPlay() {
  return current_value<bool>([](const PlayerInfoData &p) { return p.paid_by_emoney != 0; });
}

int32_t GetPlayerReportValue() {
  return current_value<int32_t>([](const PlayerInfoData &p) { return p.report_value; });
}

// Sums the history entries on each call; an empty history gives 0. This is separate from the
// balance in GetPlayerLiveEnergy, which spending lowers.
int32_t GetFestivalBonusTotal() {
  return current_value<int32_t>([](const PlayerInfoData &p) {
    int32_t total = 0;
    for (const LiveEnergyEntry &entry : p.live_energy_history) total += entry.live_energy;
    return total;
  });
}

bool HasPlayerVqtId() {
  return current_value<bool>([](const PlayerInfoData &p) { return p.vqt_id[0] != '\0'; });
}

bool IsPaidByEMoney() {
  return current_value<bool>([](const PlayerInfoData &p) { return p.paid_by_emoney != 0; });
}

bool IsAppLinked() {
  // Only the value 1 counts as linked; other non-zero values do not.
  return current_value<bool>([](const PlayerInfoData &p) { return p.app_relation == 1; });
}

int32_t GetPlayerLiveEnergy() {
  return current_value<int32_t>([](const PlayerInfoData &p) { return p.live_energy; });
}

uint32_t GetOwnedCreatorItemBits() {
  const CCreatorItemGameData *creator = GetCreatorItemGameData();
  uint32_t bits = 0;
  // Types count from 1 but bits from 0, so type k sets bit k - 1: owning types 1 and 3 gives 1 + 4
  // = 5. Without the creator object the loop does not run and the result is 0.
  for (int32_t k = 1; creator && k <= kCreatorTypes; ++k)
    if (creator->HasCreatorType(k)) bits |= 1u << (k - 1);
  return bits;
}

bool IsCloudLinkEnabled() {
  // The parameter reads 0 when there is no parameter data, so then the event alone decides.
  return IsEventActive("CLOUD_LINK_ENABLE") && GetPlayerMainParam(kCloudOptOutParam) == 0;
}

int32_t GetLoadedSkillLevel() {
  return loaded_value<int32_t>([](const PlayerInfoData &p) { return p.skill_level; });
}

int32_t GetLoadedSkillNameId() {
  return loaded_value<int32_t>([](const PlayerInfoData &p) { return p.skill_name_id; });
}

// Level 0 is also the answer without a loaded profile, so that case counts as not recorded.
bool IsSkillLevelRecorded() { return GetLoadedSkillLevel() >= 1; }

uint32_t GetLoadedPlayCount() {
  return loaded_value<uint32_t>([](const PlayerInfoData &p) { return p.play_count; });
}

// A missing loaded profile reads as 0 plays and therefore counts as a first play. The loaded count
// is used, so raising the current record's count does not change the answer during the play.
bool IsFirstPlay() { return GetLoadedPlayCount() == 0; }

uint32_t GetLoadedTodayCount() {
  return loaded_value<uint32_t>([](const PlayerInfoData &p) { return p.today_count; });
}

// Follows the same rule as IsFirstPlay: no loaded profile gives true.
bool IsFirstPlayToday() { return GetLoadedTodayCount() == 0; }

uint32_t GetLoadedPlayChain() {
  return loaded_value<uint32_t>([](const PlayerInfoData &p) { return p.play_chain; });
}

uint32_t GetLoadedWeekChain() {
  return loaded_value<uint32_t>([](const PlayerInfoData &p) { return p.week_chain; });
}

bool IsFirstPlayThisWeek() {
  // The zero fallback makes this true without a loaded profile.
  return loaded_value<uint32_t>([](const PlayerInfoData &p) { return p.week_play_count; }) == 0;
}

uint32_t GetLoadedBlocks() {
  return loaded_value<uint32_t>([](const PlayerInfoData &p) { return p.currency[kCurrencyBlocks]; });
}

// Both counts are unsigned, so they are widened to signed 64 bits before subtracting: 100 blocks
// now against 300 at load gives -200 instead of a wrapped value.
int64_t GetBlocksGainedSinceLoad() { return (int64_t)GetPlayerBlocks() - (int64_t)GetLoadedBlocks(); }
