// What the results say of the player's skill levels: the medal of a level,
// clears in a season, and the highest level cleared on a new season.
#include "gamedata-manager.h"
#include "gamedata-skill.h"

namespace {

// Derives level medals and clear summaries by walking the definition table and the player's
// results side by side. Both use the same season and slot indices, so the results must have been
// laid out after the last change to the definitions. A clear mark of 2 or more is a clear for the
// medal and the highest level.
int32_t rate_threshold(int32_t level) {
  if (level < 10) return 13000;
  if (level == 10) return 15000;
  if (level == 11) return 16000;
  return 17000;
}

}  // namespace

int32_t CSkillAnalyzerGameData::GetSkillLevelMedal(int32_t level, int32_t block) {
  if ((uint32_t)block > 2) block = 2;
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  if (level < 1 || !courses) return 0;
  bool all_cleared = true, all_rated = true, new_clear = false;
  for (int32_t s = courses->GetHighestSeason(); s >= 0; --s) {
    for (int32_t j = 0; j < kSkillSlots; ++j) {
      const SkillCourseResult &result = results_[s][j];
      const SkillCourseDefinition *course = courses->GetCourse(s, j);
      if (course->skillLevel != level || !AreCourseTracksAvailable(&result)) continue;
      const SkillResultBlock &b = result.blocks[block];
      all_cleared = all_cleared && b.ct >= 2;
      all_rated = all_rated && b.ar >= rate_threshold(level);
      new_clear = new_clear || (course->seasonNewFlag && b.ct >= 2);
    }
  }
  // Without a clear in a season flagged new there is no medal, whatever older seasons hold. For
  // example, two level 10 courses, both with mark 2, one of them in a new season, and rates 15200
  // and 14800 give 2: the second rate misses 15000.
  if (!new_clear) return 0;
  return all_rated ? 3 : all_cleared ? 2 : 1;
}

// Reads block 2, the committed copy, and accepts any nonzero mark, a lower bar than the mark of 2
// used for medals.
int32_t CSkillAnalyzerGameData::HasClearInSeason(int32_t season) {
  if ((uint32_t)season >= kSkillSeasons) return 0;
  for (const SkillCourseResult &result : results_[season])
    if (result.blocks[2].ct != 0) return 1;
  return 0;
}

int32_t CSkillAnalyzerGameData::GetHighestClearedLevel(int32_t block) {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  int32_t highest = 0;
  for (int32_t s = 0; courses && s < kSkillSeasons; ++s) {
    for (int32_t j = 0; j < kSkillSlots; ++j) {
      const SkillCourseDefinition *course = courses->GetCourse(s, j);
      const SkillCourseResult &result = results_[s][j];
      // Empty slots carry course id 0 and are passed over before their result is looked at.
      if (course->courseId == 0 || !course->seasonNewFlag) continue;
      if (!AreCourseTracksAvailable(&result) || GetResultClearMark(&result, block) <= 1) continue;
      if (course->skillLevel > highest) highest = course->skillLevel;
    }
  }
  return highest;
}
