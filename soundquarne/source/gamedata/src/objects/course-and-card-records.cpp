// Skill analyzer course results: fixed arrays in their object, each
// record with its initialiser.
#include <cstring>

#include "gamedata-records.h"

void InitSkillCourseResult(SkillCourseResult *result) {
  std::memset(result, 0, sizeof *result);
  for (SkillResultBlock &block : result->blocks)
    for (SkillTrackResult &track : block.tracks) track = SkillTrackResult{-1, 6, {0, 0, 0, -1}};
}

CSkillAnalyzerGameData::CSkillAnalyzerGameData() { Reset(); }

void CSkillAnalyzerGameData::Reset() {
  for (SkillCourseResult &result : results_) InitSkillCourseResult(&result);
  for (SkillCourseResult &result : extraResults_) InitSkillCourseResult(&result);
}

SkillCourseResult *CSkillAnalyzerGameData::GetResult(int32_t index) {
  if (index >= 0 && index < kSkillCourseResults) return &results_[index];
  index -= kSkillCourseResults;
  if (index >= 0 && index < kSkillCourseExtraResults) return &extraResults_[index];
  return nullptr;
}
