// The selected skill course and whether a course may be chosen.
#include "gamehelper-charts.h"
#include "gamehelper-extend.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"

int32_t GetSkillMedal(int32_t kind) {
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  if (!results) return 0;
  if (kind == 0 || kind == 1) return results->GetSkillLevelMedal(GetLoadedSkillLevel(), kind);
  return results->GetSkillLevelMedal(GetPlayerSkillLevel(), 2);
}

void SelectSkillCourse(int32_t course_id, int32_t season) {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  PlayerInfoData *profile = GetPlayerInfoRecord();
  if (!courses || !profile || !courses->FindCourse(season, course_id)) return;
  profile->selected_course_id = course_id;
  profile->selected_season = season;
}

int32_t GetSelectedSkillCourseId() {
  PlayerInfoData *profile = GetPlayerInfoRecord();
  return profile ? profile->selected_course_id : 0;
}

int32_t GetSelectedSkillSeason() {
  PlayerInfoData *profile = GetPlayerInfoRecord();
  return profile ? profile->selected_season : 0;
}

bool HasSelectedSkillCourse() { return GetSelectedSkillCourseId() != 0; }

SkillCourseDefinition *GetSelectedSkillCourse() {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  return courses ? courses->FindCourse(GetSelectedSkillSeason(), GetSelectedSkillCourseId()) : nullptr;
}

int32_t GetSelectedCourseSkillLevel() {
  const SkillCourseDefinition *course = GetSelectedSkillCourse();
  return course ? course->skillLevel : 0;
}

int32_t GetSelectedCourseSkillNameId() {
  const SkillCourseDefinition *course = GetSelectedSkillCourse();
  return course ? course->skillNameId : 0;
}

bool IsSelectedCourseVqt() {
  return HasSelectedSkillCourse() && GetSelectedSkillSeason() == GetVqtId() &&
         IsInVqtList(GetSelectedSkillCourseId());
}

namespace {

bool are_course_charts_opened(const SkillCourseDefinition *course) {
  for (const SkillCourseTrack &track : course->tracks)
    if (GetMusicRecordValue(track.musicId, track.musicType) == 0) return false;
  return true;
}

}  // namespace

bool IsSkillCourseOpen(const SkillCourseDefinition *course) {
  if (!course) return false;
  switch (course->courseType) {
    case 0:
    case 2: return true;
    case 1: {
      if (!are_course_charts_opened(course)) return false;
      if (GetPlayerSkillLevel() >= course->skillLevel) return true;
      CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
      return results && results->GetSkillLevelMedal(course->skillLevel - 1, 2) >= 2;
    }
    default: return false;
  }
}

void MakeAllCourseResultsAvailable() {
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  for (int32_t s = 0; results && s < kSkillSeasons; ++s) {
    for (int32_t j = 0; j < kSkillSlots; ++j) {
      SkillCourseResult *result = results->GetResult(s, j);
      if (result->crsid == 0) continue;
      result->blocks[0].available = 1;
      CommitResult(result);
    }
  }
}
