// Printed-card slots: fixed arrays in their object, each record with its
// initialiser.
#include <cstring>

#include "gamedata-records.h"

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
