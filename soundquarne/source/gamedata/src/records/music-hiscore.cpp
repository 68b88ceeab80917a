// The area and local best scores of every chart. Holder codes are read
// with room for 16 characters and their terminator, so a full-length code
// stays whole and never runs into the holder name.
#include <cstring>

#include "app-property-strings.h"
#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kzm-std.h"

namespace {

// Code page 932 from the answer's UTF-8, cut at a character boundary.
void read_hiscore_text(property_node node, const char *name, char *out, uint32_t size) {
  ReadPropertyString(node, name, out, size);
}

void read_hiscore_row(property_node row, MusicHiscoreData *r) {
  read_hiscore_text(row, "a_sq", r->area_code, sizeof r->area_code);
  read_hiscore_text(row, "a_nm", r->area_name, sizeof r->area_name);
  ReadPropertyU32(nullptr, row, "a_sc", &r->area_score);
  read_hiscore_text(row, "l_sq", r->local_code, sizeof r->local_code);
  read_hiscore_text(row, "l_nm", r->local_name, sizeof r->local_name);
  ReadPropertyU32(nullptr, row, "l_sc", &r->local_score);
  ReadPropertyU32(nullptr, row, "avg_sc", &r->average_score);
  int32_t cr = 0;
  if (ReadPropertyS32(nullptr, row, "cr", &cr) > 0) r->cr = (int16_t)cr;
}

const PlayerInfoData *entered_player() {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  const PlayerInfoData *player = profile ? profile->GetPlayerInfoRecord() : nullptr;
  return player && player->entered ? player : nullptr;
}

void take_over(char *code, size_t code_size, char *name, size_t name_size) {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  const PlayerInfoData *player = profile ? profile->GetPlayerInfoRecord() : nullptr;
  std::memset(code, 0, code_size);
  std::memset(name, 0, name_size);
  if (!player) return;
  std_strlcpy(code, player->code, (int32_t)code_size);
  std_strlcpy(name, player->name, (int32_t)name_size);
}

}  // namespace

bool ReadHiscoreAnswer(CMusicHiscoreGameData *hiscores, property_node answer) {
  property_node list = FindPropertyNode(answer, "sc");
  for (property_node row = FindPropertyNode(list, "d"); row; row = NextSameNameNode(row)) {
    uint32_t id = 0, type = 0;
    ReadPropertyU32(nullptr, row, "id", &id);
    ReadPropertyU32(nullptr, row, "ty", &type);
    if (id >= (uint32_t)kMusicIdCount || type >= (uint32_t)kDifficultyCount) continue;
    read_hiscore_row(row, hiscores->GetRecord((int32_t)id, (int32_t)type));
  }
  return true;
}

MusicHiscoreData *GetMusicHiscoreRecord(int32_t music_id, int32_t difficulty) {
  CMusicHiscoreGameData *hiscores = GetMusicHiscoreGameData();
  return hiscores ? hiscores->GetRecord(music_id, difficulty) : nullptr;
}

uint32_t GetMusicHiscoreScore(const MusicHiscoreData *record, int32_t which) {
  return which == 0 ? record->area_score : which == 1 ? record->local_score : 0;
}

const char *GetMusicHiscoreName(const MusicHiscoreData *record, int32_t which) {
  return which == 0 ? record->area_name : which == 1 ? record->local_name : "";
}

const char *GetMusicHiscoreLocalCode(const MusicHiscoreData *record) { return record->local_code; }

int16_t GetMusicHiscoreCr(const MusicHiscoreData *record) { return record->cr; }

bool IsOwnMusicHiscore(const MusicHiscoreData *record, int32_t which) {
  const PlayerInfoData *player = entered_player();
  if (!player || (which != 0 && which != 1)) return false;
  const char *code = which == 0 ? record->area_code : record->local_code;
  return std::strncmp(player->code, code, 16) == 0;
}

void UpdateMusicHiscore(int32_t music_id, int32_t difficulty, uint32_t score) {
  MusicHiscoreData *r = GetMusicHiscoreRecord(music_id, difficulty);
  if (!r) return;
  if (score >= r->area_score) {
    r->area_score = score;
    take_over(r->area_code, sizeof r->area_code, r->area_name, sizeof r->area_name);
  }
  if (score >= r->local_score) {
    r->local_score = score;
    take_over(r->local_code, sizeof r->local_code, r->local_name, sizeof r->local_name);
  }
}
