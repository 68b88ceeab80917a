// The player profile: a current record and the copy taken at load.
#ifndef GAMEDATA_PLAYER_H
#define GAMEDATA_PLAYER_H

#include <cstdint>
#include <map>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

struct LiveEnergyEntry {
  int32_t energy_type;
  int32_t live_energy;
};

constexpr uint32_t kBlasterEnergyMax = 10000;
constexpr int32_t kCurrencyPackets = 0;
constexpr int32_t kCurrencyBlocks = 1;

// The profile: plain fields, then two lists, the rankings map and two
// further lists, released in reverse order. Copies are whole values.
// Currency operations take 0 (packets) or 1 (blocks); another index does
// nothing and gives 0.
struct PlayerInfoData {
  int32_t result = -1;  // load result; -1 before any load
  char card_id[17] = {};
  char qrne_id[13] = {};
  char code[17] = {};
  char name[9] = {};
  uint16_t appeal_id = 4001;
  int32_t skill_level = 0, skill_base_id = 0, skill_name_id = 0;
  uint32_t currency[2] = {};  // packets, blocks
  uint32_t blaster_energy = 0;
  uint32_t blaster_count = 0;
  uint32_t earned_currency[2] = {};
  int32_t earned_blaster_energy = 0;
  uint32_t bonus_currency[2] = {};
  uint32_t play_count = 0, day_count = 0, today_count = 0, play_chain = 0, max_play_chain = 0,
           week_count = 0, week_play_count = 0, week_chain = 0, max_week_chain = 0;
  uint32_t creator_id = 0;
  uint8_t app_relation = 0;
  int32_t cloud_relation = 0;
  uint8_t entered = 0;
  uint8_t paid_by_emoney = 0;
  uint64_t play_start = 0, play_end = 0;
  int32_t skill_course = 0;
  // The ZEMTRA summary: the sum of the 50 best chart values, the 50th of
  // them, the step 0..39 and the class 0..9.
  uint32_t zemtra_total = 0;
  uint32_t zemtra_threshold = 0;
  int32_t zemtra_step = 0, zemtra_class = 0;
  int32_t selected_course_id = 0, selected_season = 0;  // the chosen skill course; 0: none
  uint32_t print_card_count = 0, print_result_count = 0;  // generator cards bought, results printed
  int32_t packet_booster = 0, block_booster = 0;
  int32_t used_packet_booster = 0, used_block_booster = 0;
  char vqt_id[32] = {};
  int32_t block_no = 0;
  std::vector<int32_t> factory_goods;
  std::vector<int32_t> jackpot_campaigns;
  std::map<int32_t, int64_t> rankings;
  int32_t report_value = 0;  // carried back by the end-of-play reports
  int32_t fes_id = 0;
  int32_t live_energy = 0;
  int32_t earned_live_energy = 0;
  std::vector<LiveEnergyEntry> live_energy_bonus;
  std::vector<LiveEnergyEntry> live_energy_history;

  // The new earned count of the currency.
  uint32_t AddCurrency(int32_t c, uint32_t amount, bool bonus);
  void SpendCurrency(int32_t c, uint32_t amount);
  // A value from the server: nothing earned on top of it yet.
  void SetCurrency(int32_t c, uint32_t value);
  void SetBlasterEnergy(uint32_t value);
  // The capped sum; the energy never drops, the earned count takes all.
  uint32_t AddBlasterEnergy(int32_t amount);
  // Spends only what the energy holds; the earned count takes it either way.
  void SpendBlasterEnergy(int32_t amount);
  // 0 in the tournament operation mode.
  uint32_t GetBlasterEnergy() const;
  void CountBlaster() { ++blaster_count; }
  void SetPlayStart(uint64_t time) { play_start = time; }
  void SetPlayEnd(uint64_t time) { play_end = time; }
  void StartLiveEnergy(int32_t value);
  void AddLiveEnergy(int32_t energy_type, int32_t amount);
  // The new live energy, never below 0.
  int32_t SpendLiveEnergy(int32_t amount);
  // Entry i, or null outside the list.
  const LiveEnergyEntry *GetLiveEnergyBonus(int32_t i) const;
  const LiveEnergyEntry *GetLiveEnergyHistory(int32_t i) const;
  void AddRankingValue(int32_t ranking_id, int64_t value);
  // One "something" node per ranking under request, in id order.
  bool WriteRankings(property doc, property_node request) const;
};

// The reset state, keeping fes_id.
void ResetPlayerInfoData(PlayerInfoData *record);

class CPlayerInfoGameData : public CBaseGameData {
 public:
  CPlayerInfoGameData() = default;
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // The player-load answer into the current record, then the loaded copy.
  bool ReadResponse(property_node answer);
  // The profile's nodes of the save request.
  bool WriteRequest(property doc, property_node request) const;

  PlayerInfoData *GetPlayerInfoRecord() { return &current_; }
  PlayerInfoData *GetPlayerInfoRecordAtLoad() { return &loaded_; }

 private:
  PlayerInfoData current_;
  PlayerInfoData loaded_;  // destroyed before the current record
};

#endif
