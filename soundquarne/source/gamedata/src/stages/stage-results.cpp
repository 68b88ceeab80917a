// The stage list of the credit. Invariant: stages 0 .. count - 1 are the
// stored ones in play order; the rest are cleared records.
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-stage-result.h"

namespace {

// Stores the stages of a credit in play order and answers questions about them from the gauge
// option, the partners and the clear mark. AddStage appends a copy and Reset clears the list; the
// queries compute their answer from the records each time, so no derived state has to be kept in
// step. Questions about the first or last stage check the count first and are false on an empty
// list.
constexpr int32_t kMatchingClearMark = 2;

}  // namespace

void ClearStageResult(StageResultData *record) {
  std::memset(record, 0, sizeof *record);
  // Zero is not the blank value of kind, so 5 is put back after the memset for the player and
  // every partner.
  record->player.settings.kind = 5;
  for (StagePartnerResult &partner : record->partners) partner.settings.kind = 5;
}

uint8_t GetGaugeOption(const StagePlaySettings &settings) { return settings.gauge_option; }

int32_t GetBlastiveGaugeLevel(uint8_t gauge_option) {
  // Options 3..12 map to levels 1..10, so 3 gives 1 and 12 gives 10; other options give 0, which
  // callers read as not blastive.
  return gauge_option >= 3 && gauge_option <= 12 ? gauge_option - 2 : 0;
}

int32_t CountEnteredPartners(const StageResultData &record) {
  int32_t count = 0;
  // The count is bounded again because this also accepts records that AddStage has not clamped.
  for (int32_t i = 0; i < record.partner_count && i < kStagePartners; ++i)
    count += record.partners[i].entered != 0;
  return count;
}

int32_t CountMatchingBonus(const StageResultData &record) { return CountEnteredPartners(record); }

int32_t CountMatchingClears(const StageResultData &record) {
  int32_t count = 0;
  for (int32_t i = 0; i < record.partner_count && i < kStagePartners; ++i)
    count += record.partners[i].entered != 0 && record.partners[i].clear_mark >= kMatchingClearMark;
  return count;
}

int32_t CountAbsentPartners(const StageResultData &record) {
  int32_t count = 0;
  for (int32_t i = 0; i < record.partner_count && i < kStagePartners; ++i)
    count += record.partners[i].entered == 0;
  return count;
}

void CStageResultGameData::Reset() {
  count_ = 0;
  for (StageResultData &stage : stages_) ClearStageResult(&stage);
}

void CStageResultGameData::AddStage(const StageResultData &record) {
  // A full list drops the record and leaves the story data without an update.
  if (count_ >= kStageSlots) return;
  StageResultData &slot = stages_[count_];
  slot = record;
  // The stored partner count is kept within 0..kStagePartners; a record with -1 is stored with 0.
  if (slot.partner_count < 0) slot.partner_count = 0;
  if (slot.partner_count > kStagePartners) slot.partner_count = kStagePartners;
  ++count_;
  // The story update runs after the count has grown, so the new stage is already part of the list
  // if it is consulted.
  if (CStoryGameData *story = GetStoryGameData()) story->UpdateAfterStage(0);
}

// Never returns null: the index is clamped, so -1 gives stage 0. An index at or past the count but
// inside the array gives a cleared record, so callers that need a played stage must check the
// count.
const StageResultData *CStageResultGameData::GetStage(int32_t stage) const {
  if (stage < 0) stage = 0;
  if (stage >= kStageSlots) stage = kStageSlots - 1;
  return &stages_[stage];
}

int32_t CStageResultGameData::CountBlastiveStages() const {
  int32_t count = 0;
  for (int32_t i = 0; i < count_; ++i)
    count += GetBlastiveGaugeLevel(GetGaugeOption(stages_[i].player.settings)) != 0;
  return count;
}

bool CStageResultGameData::IsLastStageBlastive() const {
  return count_ > 0 && GetBlastiveGaugeLevel(GetGaugeOption(GetLastStage()->player.settings)) != 0;
}

bool CStageResultGameData::IsLastStageNotEffective() const {
  return count_ > 0 && GetGaugeOption(GetLastStage()->player.settings) != kGaugeOptionEffective;
}

bool CStageResultGameData::IsFirstStagePermissive() const {
  return count_ > 0 && GetGaugeOption(stages_[0].player.settings) == kGaugeOptionPermissive;
}

bool CStageResultGameData::IsLastStagePermissive() const {
  return count_ > 0 && GetGaugeOption(GetLastStage()->player.settings) == kGaugeOptionPermissive;
}

// Holds only after one or two stages, with the last one both permissive and cleared.
bool CStageResultGameData::IsPermissiveClearEarly() const {
  return (count_ == 1 || count_ == 2) && IsLastStagePermissive() &&
         GetLastStage()->player.clear_mark > 1;
}

bool CStageResultGameData::AnyGeneratedMusic() const {
  for (int32_t i = 0; i < count_; ++i)
    if (stages_[i].generated_music) return true;
  return false;
}
