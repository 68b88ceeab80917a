// The profile object and the record's counters. Both records reset to the
// same state, which keeps the festival id across players.
#include "gamedata-game-rules.h"
#include "gamedata-player.h"

namespace {

// Keeps the profile's balances and, next to them, what was earned since they were last set.
// Setting a balance starts its earned amount again from 0, while adding raises both. This check
// guards the currency arrays, so an unknown index changes nothing.
bool currency_index(int32_t c) { return c == kCurrencyPackets || c == kCurrencyBlocks; }

// The pointer is into the vector, so it holds only until the list grows or is cleared.
const LiveEnergyEntry *entry_at(const std::vector<LiveEnergyEntry> &list, int32_t i) {
  return i < 0 || (size_t)i >= list.size() ? nullptr : &list[(size_t)i];
}

}  // namespace

void ResetPlayerInfoData(PlayerInfoData *record) {
  // Saved before the assignment, which puts every field back to its default.
  int32_t fes_id = record->fes_id;
  *record = PlayerInfoData();
  record->fes_id = fes_id;
}

void CPlayerInfoGameData::Reset() {
  ResetPlayerInfoData(&current_);
  ResetPlayerInfoData(&loaded_);
  IsValid();
}

uint32_t PlayerInfoData::AddCurrency(int32_t c, uint32_t amount, bool bonus) {
  if (!currency_index(c)) return 0;
  currency[c] += amount;
  earned_currency[c] += amount;
  // A bonus counts in all three totals, so bonus_currency is a part of earned_currency and not an
  // addition to it.
  if (bonus) bonus_currency[c] += amount;
  return earned_currency[c];
}

void PlayerInfoData::SpendCurrency(int32_t c, uint32_t amount) {
  if (currency_index(c)) currency[c] -= amount;
}

void PlayerInfoData::SetCurrency(int32_t c, uint32_t value) {
  if (!currency_index(c)) return;
  currency[c] = value;
  earned_currency[c] = 0;
}

void PlayerInfoData::SetBlasterEnergy(uint32_t value) {
  blaster_energy = value < kBlasterEnergyMax ? value : kBlasterEnergyMax;
  earned_blaster_energy = 0;
}

uint32_t PlayerInfoData::AddBlasterEnergy(int32_t amount) {
  // Summed in 64 bits, so the total can't wrap before it is limited to between 0 and the maximum.
  int64_t sum = (int64_t)blaster_energy + amount;
  uint32_t capped = sum < 0 ? 0 : sum > kBlasterEnergyMax ? kBlasterEnergyMax : (uint32_t)sum;
  if (capped > blaster_energy) blaster_energy = capped;
  earned_blaster_energy += amount;
  return capped;
}

void PlayerInfoData::SpendBlasterEnergy(int32_t amount) {
  int64_t left = (int64_t)blaster_energy - amount;
  if (left >= 0) blaster_energy = (uint32_t)left;
  earned_blaster_energy -= amount;
}

uint32_t PlayerInfoData::GetBlasterEnergy() const {
  // In tournament mode the balance reads as 0, but the stored value stays untouched.
  return GameRules()->tournament_mode() ? 0 : blaster_energy;
}

void PlayerInfoData::StartLiveEnergy(int32_t value) {
  live_energy = value;
  earned_live_energy = 0;
  // The history must go with the earned total, since both are sent together in the save request.
  live_energy_history.clear();
}

void PlayerInfoData::AddLiveEnergy(int32_t energy_type, int32_t amount) {
  live_energy += amount;
  earned_live_energy += amount;
  // Each gain is logged with its type; spending adds no entry.
  live_energy_history.push_back({energy_type, amount});
}

int32_t PlayerInfoData::SpendLiveEnergy(int32_t amount) {
  int64_t left = (int64_t)live_energy - amount;
  // The balance stops at 0 while the earned total takes the full amount: spending 50 from 30
  // leaves 0 and lowers earned by 50.
  live_energy = left < 0 ? 0 : left > INT32_MAX ? INT32_MAX : (int32_t)left;
  earned_live_energy -= amount;
  return live_energy;
}

const LiveEnergyEntry *PlayerInfoData::GetLiveEnergyBonus(int32_t i) const {
  return entry_at(live_energy_bonus, i);
}

const LiveEnergyEntry *PlayerInfoData::GetLiveEnergyHistory(int32_t i) const {
  return entry_at(live_energy_history, i);
}

void PlayerInfoData::AddRankingValue(int32_t ranking_id, int64_t value) {
  rankings[ranking_id] += value;  // a new id starts from 0
}
