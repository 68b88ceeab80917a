// Skill analyzer course results and printed-card slots: fixed arrays in
// their objects, each record with its initialiser.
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

RealGeneratorSlot::RealGeneratorSlot() = default;

RealGeneratorSlot::~RealGeneratorSlot() = default;

namespace {

void clear_slot(RealGeneratorSlot *slot) {
  slot->card = nullptr;
  slot->kind = -1;
  slot->state = slot->render_stage = slot->shown_state = 0;
  slot->print_id = 0;
  slot->print_start_time = slot->state_change_time = 0;
  slot->printer_job_id = -1;
  slot->printer_result = slot->release_rule = 0;
  slot->print_image.image.reset();
  slot->generator_id = slot->reprint_parent_id = slot->reprint_no = 0;
  slot->last_reported_state = slot->generator_power = 0;
  slot->options = PrintOptions{};
}

void clear_history(PrintHistory *history, int32_t capacity) {
  std::memset(history, 0, sizeof *history);
  history->capacity = capacity;
}

}  // namespace

void CRealGeneratorGameData::Reset() {
  failureEvents_ = 0;
  for (RealGeneratorSlot &slot : slots_) clear_slot(&slot);
  std::memset(printRequests_, 0, sizeof printRequests_);
  clear_history(&cabinetHistory_, 10);
  clear_history(&playerHistory_, 30);
  delayFrames_ = 0;
}

RealGeneratorSlot *CRealGeneratorGameData::GetSlot(int32_t index) {
  return index >= 0 && index < kRealGeneratorSlots ? &slots_[index] : nullptr;
}
