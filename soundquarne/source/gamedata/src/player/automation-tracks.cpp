// The generated-music tracks and records of the service's answers.
#include <cstring>

#include "app-property-strings.h"
#include "gamedata-automation.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

// Turns the service's answers into tracks and play records, each kept in a map by mix id and
// handed out as shared pointers. Tracks can also be found by their code, which takes a walk
// through the map. The record side creates what it doesn't have, while the track lookups return
// null.
constexpr uint32_t kMixTextBytes = 1024;
constexpr int32_t kRecordParamCount = 7;

// A text that is absent, or whose read returns 0 or less, leaves *out as it was.
void read_mix_text(property_node node, const char *name, std::string *out) {
  if (!FindPropertyNode(node, name)) return;
  char buffer[kMixTextBytes];
  if (ReadPropertyString(node, name, buffer, sizeof buffer) > 0) out->assign(buffer);
}

}  // namespace

void ReadAutomaMusicData(AutomaMusicData *mix, property_node node) {
  // The typed reader logs a missing id and leaves 0: the record has id 0.
  int32_t id = 0;
  ReadPropertyS32(nullptr, node, "mix_id", &id);
  mix->mix_id = id;
  read_mix_text(node, "mix_code", &mix->mix_code);
  read_mix_text(node, "mix_name", &mix->mix_name);
  read_mix_text(node, "seq", &mix->seq);
  read_mix_text(node, "player_name", &mix->player_name);
  read_mix_text(node, "generate_param", &mix->generate_param);
  ReadPropertyU32(nullptr, node, "distribution_date", &mix->distribution_date);
  ReadPropertyS32(nullptr, node, "jacket_id", &mix->jacket_id);
  ReadPropertyS32(nullptr, node, "tag_bit", &mix->tag_bit);
}

// The three Raise methods only go up: with a best of 900, a score of 850 changes nothing and 950
// becomes the new best.
void AutomaRecordData::RaiseBestScore(uint32_t score) {
  if (score > best_score) best_score = score;
}

void AutomaRecordData::RaiseBestClearType(int32_t clear_type) {
  if (clear_type > best_clear_type) best_clear_type = clear_type;
}

void AutomaRecordData::RaiseBestScoreGrade(int32_t grade) {
  if (grade > best_score_grade) best_score_grade = grade;
}

bool CAutomationTrackGameData::ReadAnswer(property_node answer) {
  for (property_node node = FindPropertyNode(answer, "automation"); node;
       node = NextSameNameNode(node)) {
    AutomaMusicData mix;
    ReadAutomaMusicData(&mix, node);
    // A later node with the same mix id replaces the map's pointer; a caller that holds the
    // earlier track keeps that object alive.
    tracks_[mix.mix_id] = std::make_shared<AutomaMusicData>(mix);
  }
  return true;
}

std::shared_ptr<AutomaMusicData> CAutomationTrackGameData::FindTrack(const MixId &id) const {
  auto found = tracks_.find(id);
  return found == tracks_.end() ? nullptr : found->second;
}

std::shared_ptr<AutomaMusicData> CAutomationTrackGameData::FindTrackByCode(const char *code) const {
  // code must be a terminated string. Comparing lengths first keeps memcmp inside both texts and
  // rules out a match on a mere prefix.
  size_t length = std::strlen(code);
  for (const auto &[id, track] : tracks_)
    if (track->mix_code.size() == length && std::memcmp(track->mix_code.data(), code, length) == 0)
      return track;
  return nullptr;
}

bool CAutomationRecordGameData::ReadAnswer(property_node answer) {
  property_node automation = FindPropertyNode(answer, "automation");
  for (property_node node = FindPropertyNode(automation, "record"); node;
       node = NextSameNameNode(node)) {
    // One array carries the whole record, so the order of the indexes below is the format. It
    // starts zeroed, so a value the read doesn't fill is 0.
    uint32_t param[kRecordParamCount] = {};
    ReadPropertyU32(nullptr, node, "param", param, sizeof param);
    AutomaRecordData record;
    record.mix_id = (int32_t)param[0];
    record.value1 = (int32_t)param[1];
    record.best_score = param[2];
    record.best_clear_type = (int32_t)param[3];
    record.best_score_grade = (int32_t)param[4];
    record.play_count = (int32_t)param[5];
    record.last_play_time = (int32_t)param[6];
    records_[record.mix_id] = std::make_shared<AutomaRecordData>(record);
  }
  return true;
}

std::shared_ptr<AutomaRecordData> CAutomationRecordGameData::GetOrCreateRecord(const MixId &id) {
  // operator[] adds an empty pointer for a new id. The reference is to the map's own slot, so the
  // assignment below stores the new record in the map.
  std::shared_ptr<AutomaRecordData> &record = records_[id];
  if (!record) {
    record = std::make_shared<AutomaRecordData>();
    record->mix_id = id;
  }
  return record;
}
