// The per-chart record tables: five blocks of 1536 records, record (id, d)
// at block d, position id, each initialised empty at construction.
#include <cstring>

#include "gamedata-records.h"

namespace {

// Puts chart records into their empty state and hands out pointers to them by music id and
// difficulty. Both GetRecord methods go through this one range check, so a pair outside the tables
// gives null and not an address past the array.
bool chart_in_range(int32_t music_id, int32_t difficulty) {
  return music_id >= 0 && music_id < kMusicIdCount && difficulty >= 0 &&
         difficulty < kDifficultyCount;
}

}  // namespace

// Id, clear mark and grade start at -1, so an untouched record differs from one that holds a real
// 0.
void InitMusicRecordData(MusicRecordData *record, int32_t difficulty) {
  std::memset(record, 0, sizeof *record);
  record->music_id = -1;
  record->difficulty = difficulty;
  record->clear_mark = -1;
  record->grade = -1;
  record->status_word = 0x80000000u;
}

void InitMusicHiscoreData(MusicHiscoreData *record, int32_t music_id, int32_t difficulty) {
  std::memset(record, 0, sizeof *record);
  record->music_id = music_id;
  record->difficulty = difficulty;
}

MusicRecordData *CMusicRecordGameData::GetRecord(int32_t music_id, int32_t difficulty) {
  return chart_in_range(music_id, difficulty) ? &records_[difficulty][music_id] : nullptr;
}

CMusicHiscoreGameData::CMusicHiscoreGameData() { Reset(); }

void CMusicHiscoreGameData::Reset() {
  // Difficulty is the outer index, as in GetRecord; an empty hiscore record already carries its
  // own id and difficulty.
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    for (int32_t id = 0; id < kMusicIdCount; ++id) InitMusicHiscoreData(&records_[d][id], id, d);
}

MusicHiscoreData *CMusicHiscoreGameData::GetRecord(int32_t music_id, int32_t difficulty) {
  return chart_in_range(music_id, difficulty) ? &records_[difficulty][music_id] : nullptr;
}
