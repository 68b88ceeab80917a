// The printed-card slots as data: their empty state, the object's start and
// reset, and the counts every floor may ask. Driving the slots (queueing,
// printing, the per-frame step) is the game helpers' business.
#include <cstring>

#include "gamedata-print-history.h"
#include "gamedata-records.h"

namespace {

int32_t g_live_slots = 0;
RealGeneratorSlotLifeHooks g_slot_life = {nullptr, nullptr};

}  // namespace

void SetRealGeneratorSlotLifeHooks(const RealGeneratorSlotLifeHooks *hooks) {
  g_slot_life = hooks ? *hooks : RealGeneratorSlotLifeHooks{nullptr, nullptr};
}

RealGeneratorSlot::RealGeneratorSlot() {
  if (g_live_slots++ == 0 && g_slot_life.first_created) g_slot_life.first_created();
}

RealGeneratorSlot::~RealGeneratorSlot() {
  if (--g_live_slots == 0 && g_slot_life.last_destroyed) g_slot_life.last_destroyed();
}

bool IsPlayerCardKind(int32_t kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 5; }

void ClearRealGeneratorSlot(RealGeneratorSlot *slot) {
  slot->card = nullptr;
  slot->kind = -1;
  slot->state = slot->render_stage = slot->shown_state = 0;
  slot->print_id = 0;
  slot->print_start_time = slot->state_change_time = 0;
  slot->printer_job_id = -1;
  slot->printer_result = slot->release_rule = 0;
  slot->print_image.overcoat_type = 0;
  slot->print_image.mask_number = -1;
  slot->print_image.overcoat_param = 0.75f;
  slot->print_image.image.reset();
  slot->generator_id = slot->reprint_parent_id = slot->reprint_no = 0;
  slot->last_reported_state = slot->generator_power = 0;
  slot->options = PrintOptions{};
}

namespace {

void clear_history(PrintHistory *history, int32_t capacity) {
  std::memset(history, 0, sizeof *history);
  history->capacity = capacity;
}

}  // namespace

void CRealGeneratorGameData::ClearAll() {
  failureEvents_ = 0;
  for (RealGeneratorSlot &slot : slots_) ClearRealGeneratorSlot(&slot);
  std::memset(printRequests_, 0, sizeof printRequests_);
  clear_history(&cabinetHistory_, 10);
  clear_history(&playerHistory_, 30);
  delayFrames_ = 0;
}

void CRealGeneratorGameData::Initialize() {
  ClearAll();
  LoadPrintHistory(&cabinetHistory_);
  Reset();
}

void CRealGeneratorGameData::Reset() {
  for (RealGeneratorSlot &slot : slots_)
    if (slot.kind != -1) slot.release_rule = IsPlayerCardKind(slot.kind) ? 2 : 1;
  SavePrintHistory(&cabinetHistory_);
}

RealGeneratorSlot *CRealGeneratorGameData::GetSlot(int32_t index) {
  return index >= 0 && index < kRealGeneratorSlots ? &slots_[index] : nullptr;
}

const RealGeneratorSlot *CRealGeneratorGameData::GetSlot(int32_t index) const {
  return index >= 0 && index < kRealGeneratorSlots ? &slots_[index] : nullptr;
}

int32_t CRealGeneratorGameData::CountCards(int32_t state_filter, int32_t kind_filter) const {
  int32_t count = 0;
  for (const RealGeneratorSlot &slot : slots_) {
    if (!slot.card || slot.card->id == -1) continue;
    if (state_filter != kRealGeneratorAnyState && slot.state != state_filter) continue;
    if (kind_filter != -1 && slot.kind != kind_filter) continue;
    ++count;
  }
  return count;
}

const RealGeneratorSlot *CRealGeneratorGameData::FindPlayerSlot(int32_t n) const {
  for (const RealGeneratorSlot &slot : slots_)
    if (IsPlayerCardKind(slot.kind) && n-- == 0) return &slot;
  return nullptr;
}
