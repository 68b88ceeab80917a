// The game data objects whose contents are fixed record arrays inside the
// object: a record for every music id 0..1535 and difficulty 0..4 whether
// or not the music exists, the skill analyzer course results and the
// printed-card slots. Each record has an initialiser that puts it in its
// empty state; constructors run it once per record in index order.
#ifndef GAMEDATA_RECORDS_H
#define GAMEDATA_RECORDS_H

#include <cstdint>

#include "gamedata-base.h"
#include "gamedata-music-info.h"

struct MusicRecordData {
  int32_t music_id;  // -1 in an empty record
  int32_t difficulty;
  uint32_t score;
  int32_t clear_mark;
  int32_t grade;
  uint32_t param5;
  int32_t play_count;
  int32_t score_detail[3];
  int32_t last_play_time;
  int32_t zemtra_value;
  uint32_t play_score;
  int32_t play_clear_mark;
  int32_t play_grade;
  int32_t play_extra;
  int32_t play_play_count;
  uint32_t third_score;
  int32_t third_clear_mark;
  int32_t third_grade;
  int32_t third_play_count;
  int32_t open_state;
  int32_t previous_open_state;
  uint8_t forced_open;
  uint32_t status_word;  // 0x80000000 (closed) in an empty record
};

struct MusicHiscoreData {
  int32_t music_id;  // -1 in an empty record
  int32_t difficulty;
  uint32_t area_score;
  uint32_t local_score;
  char area_name[16];
  char local_name[16];
};

void InitMusicRecordData(MusicRecordData *record, int32_t difficulty);
void InitMusicHiscoreData(MusicHiscoreData *record, int32_t difficulty);

class CMusicRecordGameData : public CBaseGameData {
 public:
  CMusicRecordGameData();
  void Initialize() override;
  void Finalize() override {}
  void Reserved8() override {}
  void Reserved9() override {}
  void Reserved10() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // Null outside music id 0..1535 and difficulty 0..4.
  MusicRecordData *GetRecord(int32_t music_id, int32_t difficulty);

 private:
  MusicRecordData records_[kDifficultyCount][kMusicIdCount];
  int32_t levelCapRank_ = -1;
  int32_t highestClearedLevel_ = -1;
};

class CMusicHiscoreGameData : public CBaseGameData {
 public:
  CMusicHiscoreGameData();
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  MusicHiscoreData *GetRecord(int32_t music_id, int32_t difficulty);

 private:
  MusicHiscoreData records_[kDifficultyCount][kMusicIdCount];
};

struct SkillCourseResult {
  int32_t course_id;  // -1 in an empty record
  int32_t season_id;
  int32_t achievement_rate;
  int32_t score;
  int32_t clear_mark;
  int32_t play_count;
};

void InitSkillCourseResult(SkillCourseResult *result);

enum { kSkillCourseResults = 1024, kSkillCourseExtraResults = 64 };

class CSkillAnalyzerGameData : public CBaseGameData {
 public:
  CSkillAnalyzerGameData();
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // The results, then the further ones: index 0 .. 1087; null outside.
  SkillCourseResult *GetResult(int32_t index);

 private:
  SkillCourseResult results_[kSkillCourseResults];
  SkillCourseResult extraResults_[kSkillCourseExtraResults];
};

// One printed-card slot; its own constructor and destructor put it into and
// take it out of its empty state.
struct RealGeneratorSlot {
  int32_t value;  // card value held, 0 none
  int32_t state;
  int32_t job;  // print job number
  int32_t code;
  int32_t seen;
  RealGeneratorSlot();
  ~RealGeneratorSlot();
};

struct RealGeneratorHistory {
  int32_t count;
  int32_t last_value;
};

enum { kRealGeneratorSlots = 32 };

class CRealGeneratorGameData : public CBaseGameData {
 public:
  CRealGeneratorGameData() = default;
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  RealGeneratorSlot *GetSlot(int32_t index);

 private:
  RealGeneratorSlot slots_[kRealGeneratorSlots];  // destroyed in reverse order
  RealGeneratorHistory history_{};
  RealGeneratorHistory printed_{};
};

#endif
