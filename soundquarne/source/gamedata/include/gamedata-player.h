// Player-side objects with owned containers: the profile (a current record
// and a backup copy) and the player parameters.
#ifndef GAMEDATA_PLAYER_H
#define GAMEDATA_PLAYER_H

#include <cstdint>
#include <map>
#include <vector>

#include "gamedata-base.h"

// kind 0..8 and its points.
struct PlayerBonusEntry {
  int32_t kind;
  int32_t points;
};

struct PlayerCrewEntry {
  int32_t crew_id;
  int32_t value;
};

// The profile: plain fields, then two bonus lists (player data screen,
// festival), a map and two further lists. Members are released in reverse
// order.
struct PlayerInfoRecord {
  int32_t ref_id = 0;
  char player_name[16] = {};
  int32_t play_count = 0;
  int32_t blaster_energy = 0;
  int32_t packets = 0;
  int32_t blocks = 0;
  std::vector<PlayerBonusEntry> bonusEntries;
  std::vector<PlayerBonusEntry> festivalBonusEntries;
  std::map<int32_t, int32_t> counters;
  std::vector<PlayerCrewEntry> crews;
  std::vector<int32_t> eventIds;
};

class CPlayerInfoGameData : public CBaseGameData {
 public:
  CPlayerInfoGameData() = default;
  void Initialize() override { Reset(); }
  void Finalize() override { Reset(); }
  void Reset() override;
  bool IsValid() override { return true; }

  PlayerInfoRecord *GetPlayerInfoRecord() { return &current_; }
  PlayerInfoRecord *GetBackupRecord() { return &backup_; }

 private:
  PlayerInfoRecord current_;
  PlayerInfoRecord backup_;  // destroyed before the current record
};

namespace PlayerParamGameData {

// One parameter: its type and id, and its integer elements.
struct CParamData {
  int32_t type = 0;
  int32_t id = 0;
  std::vector<int32_t> values;
};

}  // namespace PlayerParamGameData

class CPlayerParamGameData : public CBaseGameData {
 public:
  CPlayerParamGameData() = default;
  void Initialize() override { Reset(); }
  void Finalize() override { Reset(); }
  void Reset() override { params_.clear(); }
  bool IsValid() override { return true; }

  // Keyed by (type, id).
  std::map<std::pair<int32_t, int32_t>, PlayerParamGameData::CParamData> &Params() {
    return params_;
  }

 private:
  std::map<std::pair<int32_t, int32_t>, PlayerParamGameData::CParamData> params_;
};

#endif
