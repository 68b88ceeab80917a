// Skill analyzer course results and printed-card slots: fixed arrays in
// their objects, each record with its initialiser.
#include <cstring>

#include "gamedata-records.h"

void InitSkillCourseResult(SkillCourseResult *result) {
  std::memset(result, 0, sizeof *result);
  result->course_id = -1;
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

RealGeneratorSlot::RealGeneratorSlot() : value(0), state(0), job(-1), code(0), seen(0) {}

RealGeneratorSlot::~RealGeneratorSlot() = default;

void CRealGeneratorGameData::Reset() {
  for (RealGeneratorSlot &slot : slots_) slot = RealGeneratorSlot();
  history_ = RealGeneratorHistory{};
  printed_ = RealGeneratorHistory{};
}

RealGeneratorSlot *CRealGeneratorGameData::GetSlot(int32_t index) {
  return index >= 0 && index < kRealGeneratorSlots ? &slots_[index] : nullptr;
}
