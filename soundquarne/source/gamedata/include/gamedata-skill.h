// The skill analyzer: course definitions of every season (common answer)
// and the player's results (load answer). Definitions sit in a table of 64
// seasons by 16 slots, filled from slot 0 and sorted by course id; the
// results use the same table, so result [s][j] belongs to definition
// [s][j]. Course ids are 1..63 (0 marks an empty slot); each id also has a
// summary record of its best clear over all seasons. Definitions must be
// read before the results are reset, because the results take their slots
// from them. Main thread only.
#ifndef GAMEDATA_SKILL_H
#define GAMEDATA_SKILL_H

#include <cstdint>

#include "gamedata-base.h"
#include "kzm-property.h"

enum { kSkillSeasons = 64, kSkillSlots = 16, kSkillCourseIds = 64, kSkillTracks = 3 };

struct SkillCourseTrack {
  int32_t musicId;
  int32_t musicType;
};

// An empty definition: season 0, course 0 and every track {-1, 6}.
struct SkillCourseDefinition {
  int32_t seasonId;
  char seasonName[64];
  uint8_t seasonNewFlag;
  int32_t courseId;  // 0: an empty slot
  int32_t courseType;
  char courseName[64];
  int32_t skillLevel;
  int32_t skillNameId;
  uint8_t matchingAssist;
  int32_t levelClass;  // skillLevel for course types 0, 1 and levels 1..12, else 13
  int16_t clearRate;
  int32_t avgScore;
  SkillCourseTrack tracks[kSkillTracks];
};

void InitSkillCourseDefinition(SkillCourseDefinition *course);
// Track 0..2 of the definition; {-1, 6} for another track.
SkillCourseTrack GetCourseTrack(const SkillCourseDefinition *course, int32_t track);

class CSkillAnalyzerCourseData : public CBaseGameData {
 public:
  CSkillAnalyzerCourseData() { Reset(); }
  void Initialize() override { Reset(); }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // The common answer's "skill_course": one definition per "info". A
  // definition missing a field ends the reading with false (those read
  // before stay); unusable ones are dropped. True without the node.
  bool ReadCourses(property_node answer);
  // Keeps a usable definition in the first free slot of its season and
  // sorts the season by course id; drops it when the season is full, a
  // field is out of range or a track is not playable.
  void AddCourse(const SkillCourseDefinition &course);

  // Null when the season is above 63 or the slot above 15.
  SkillCourseDefinition *GetCourse(int32_t season, int32_t slot);
  // -1 for none, a season outside 0..63 or course id 0.
  int32_t FindCourseSlot(int32_t season, int32_t course_id) const;
  SkillCourseDefinition *FindCourse(int32_t season, int32_t course_id);
  bool HasCourse(int32_t season, int32_t course_id) const;
  // Id 0: the highest season in use; else the highest season holding the
  // id, -1 for none.
  int32_t FindSeasonOfCourse(int32_t course_id) const;
  int32_t GetHighestSeason() const { return highestSeason_; }

 private:
  int32_t highestSeason_ = 0;
  SkillCourseDefinition courses_[kSkillSeasons][kSkillSlots];
};

struct SkillTrackResult {
  int32_t music_id;    // -1 when empty
  int32_t music_type;  // 6 when empty
  int32_t values[4];   // 0, 0, 0, -1 when empty
};

// Block 0 as the answer sent it; blocks 1 and 2 the copies CommitResult
// takes. Queries read block 2 unless told otherwise.
struct SkillResultBlock {
  int32_t cnt;
  int32_t ct;
  uint16_t ar;
  uint8_t available;
  SkillTrackResult tracks[kSkillTracks];
  int32_t gr;
  int32_t sc;
};

struct SkillCourseResult {
  int32_t crsid;
  int32_t ssnid;
  SkillResultBlock blocks[3];
};

void InitSkillCourseResult(SkillCourseResult *result);
// Block 0 into blocks 1 and 2.
void CommitResult(SkillCourseResult *result);
// A block outside 0..2 reads as block 2.
int32_t GetResultClearMark(const SkillCourseResult *result, int32_t block);
int32_t GetResultRate(const SkillCourseResult *result, int32_t block);
bool IsResultCleared(const SkillCourseResult *result, int32_t block);
// False when the record's course has no definition or one of its tracks has
// no playable difficulty; else the available flag of block 2.
bool AreCourseTracksAvailable(const SkillCourseResult *result);

class CSkillAnalyzerGameData : public CBaseGameData {
 public:
  CSkillAnalyzerGameData() { Reset(); }
  void Initialize() override { Reset(); }
  void Finalize() override {}
  // Empty records laid out after the current definitions, every available
  // flag cleared.
  void Reset() override;
  bool IsValid() override { return true; }

  // The load answer's "skill": one record per "course". A record missing a
  // field ends the reading with false; a record without a definition slot
  // is ignored. True without the node.
  bool ReadResults(property_node answer);
  void ApplyCourseResult(const SkillCourseResult &record);

  SkillCourseResult *GetCourseResult(int32_t season, int32_t course_id);
  bool HasCourseResult(int32_t season, int32_t course_id);
  // Null when the season is above 63 or the slot above 15.
  SkillCourseResult *GetResult(int32_t season, int32_t slot);
  // Null outside course id 0..63.
  SkillCourseResult *GetCourseSummary(int32_t course_id);

  // 0 none, 1 a new-season clear, 2 every course of the level cleared, 3
  // every one also rated (rate at least 13000, 15000 at level 10, 16000 at
  // 11, 17000 from 12).
  int32_t GetSkillLevelMedal(int32_t level, int32_t block);
  // 1 when a result of the season has a clear mark in block 2.
  int32_t HasClearInSeason(int32_t season);
  // The highest skill level cleared on a course of a new season; 0 for none.
  int32_t GetHighestClearedLevel(int32_t block);

 private:
  SkillCourseResult results_[kSkillSeasons][kSkillSlots];
  SkillCourseResult summaries_[kSkillCourseIds];
};

// A finished course as the course-save request sends it.
struct SkillCourseStageResult {
  int32_t clear_mark;   // 1..5, else 0
  int32_t score_grade;  // 1..10, else 0
  int32_t score;
  int32_t critical, near, error;
  int32_t gauge_rate;  // the chosen gauge times 100
};

struct SkillCourseSaveRecord {
  int32_t play_id;
  int32_t season;
  int32_t course_id;
  int32_t total_score;
  int32_t clear_mark;
  int32_t score_grade;  // of the total against 30000000
  int32_t critical, near, error;
  int32_t reserved;  // always 0
  int32_t rate;
  int32_t stage_count;  // 0..3
  SkillCourseStageResult stages[kSkillTracks];
};

#endif
