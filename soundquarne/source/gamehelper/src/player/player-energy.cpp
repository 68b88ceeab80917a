// The festival's live energy and the ranking values a play adds.
#include "gamehelper-player.h"
#include "player/player-access.h"

namespace {

// The live energy each bonus type 0..8 gives.
constexpr int32_t kLiveEnergyBonus[] = {100, 20, 50, 100, 200, 400, 1000, 10, 30};
// Derived from the table, so a new entry widens the accepted range; nine entries accept types 0 to
// 8.
constexpr int32_t kLiveEnergyBonusTypes = sizeof kLiveEnergyBonus / sizeof kLiveEnergyBonus[0];
// Index 0 to 3 maps onto types 3 to 6, so index 2 is type 5 and gives 400.
constexpr int32_t kFirstIndexedBonus = 3;
constexpr int32_t kIndexedBonuses = 4;

}  // namespace

bool AddLiveEnergyBonus(int32_t energy_type) {
  PlayerInfoData *p = current_profile();
  // The range test must come before the table read below.
  if (!p || energy_type < 0 || energy_type >= kLiveEnergyBonusTypes) return false;
  p->AddLiveEnergy(energy_type, kLiveEnergyBonus[energy_type]);
  return true;
}

void AddLiveEnergyByIndex(int32_t index) {
  if (index >= 0 && index < kIndexedBonuses) AddLiveEnergyBonus(kFirstIndexedBonus + index);
}

bool SpendLiveEnergy(int32_t amount) {
  PlayerInfoData *p = current_profile();
  // A negative amount would pass the balance test, so it is refused first. With 30 held, spending
  // 50 returns false and leaves the 30.
  if (!p || amount < 0 || p->live_energy < amount) return false;
  p->SpendLiveEnergy(amount);
  return true;
}

void AddRankingValue(int32_t ranking_kind, int64_t value) {
  PlayerInfoData *p = current_profile();
  const CCommonGameData *common = GetCommonGameData();
  if (!p || !common) return;
  // The loop does not stop at a match: each ranking of the kind receives the value under its own
  // id.
  for (int32_t i = 0; i < common->GetRankingCount(); ++i) {
    const RankingInfo *ranking = common->GetRanking(i);
    if (ranking->ranking_type == ranking_kind) p->AddRankingValue(ranking->ranking_id, value);
  }
}
