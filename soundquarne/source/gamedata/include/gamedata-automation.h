// The player's generated-music mixes ("tracks") and their play records,
// each shared so that a screen can keep one while the maps change. Both
// are keyed by the mix id, an optional integer whose empty value sorts
// first.
#ifndef GAMEDATA_AUTOMATION_H
#define GAMEDATA_AUTOMATION_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gamedata-base.h"
#include "kzm-property.h"

using MixId = std::optional<int32_t>;

// The generated-mix record as the service sends it. The generation
// parameters stay as text: the generated-music system parses them.
struct AutomaMusicData {
  MixId mix_id;
  std::string mix_code;
  std::string mix_name;
  std::string seq;
  std::string player_name;
  std::string generate_param;
  uint32_t distribution_date = 0;
  int32_t jacket_id = 0;
  int32_t tag_bit = 0;
};

// One "automation" node into a mix record (code page 932 texts of at most
// 1023 bytes); a missing text node keeps the field, a missing "mix_id"
// gives id 0.
void ReadAutomaMusicData(AutomaMusicData *mix, property_node node);

struct AutomaRecordData {
  MixId mix_id;
  int32_t value1 = 0;  // passed on only
  uint32_t best_score = 0;
  int32_t best_clear_type = 0;
  int32_t best_score_grade = 0;
  int32_t play_count = 0;
  int32_t last_play_time = 0;  // seconds

  // Each stores the value when it is greater than the stored one.
  void RaiseBestScore(uint32_t score);
  void RaiseBestClearType(int32_t clear_type);
  void RaiseBestScoreGrade(int32_t grade);
};

class CAutomationTrackGameData : public CBaseGameData {
 public:
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override { tracks_.clear(); }
  bool IsValid() override { return true; }

  // Every "automation" node under answer is a mix, replacing an earlier
  // track of its id. Always true.
  bool ReadAnswer(property_node answer);
  bool HasTrack(const MixId &id) const { return tracks_.count(id) != 0; }
  std::shared_ptr<AutomaMusicData> FindTrack(const MixId &id) const;
  bool HasTrackWithCode(const char *code) const { return FindTrackByCode(code) != nullptr; }
  // The first track in key order whose mix code is exactly the text.
  std::shared_ptr<AutomaMusicData> FindTrackByCode(const char *code) const;
  int32_t GetTrackCount() const { return (int32_t)tracks_.size(); }

 private:
  std::map<MixId, std::shared_ptr<AutomaMusicData>> tracks_;
};

class CAutomationRecordGameData : public CBaseGameData {
 public:
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override { records_.clear(); }
  bool IsValid() override { return true; }

  // The "record" children of "automation", each replacing an earlier
  // record of its id; without the node the map stays. Always true.
  bool ReadAnswer(property_node answer);
  bool HasRecord(const MixId &id) const { return records_.count(id) != 0; }
  // The id's record, inserted with every value 0 when absent.
  std::shared_ptr<AutomaRecordData> GetOrCreateRecord(const MixId &id);

 private:
  std::map<MixId, std::shared_ptr<AutomaRecordData>> records_;
};

#endif
