// The per-frame step of the printed cards and the start of one print: at
// most one card prints at a time, change cards first, then the requested
// kinds in ascending order, slots in ascending order.
#include "gamehelper-pcb-events.h"
#include "kzm-time.h"
#include "printing/printing-hooks.h"

namespace {

// UpdateRealGenerator drives the queue from the slots and counters in the cards' data object. It
// ages the slots, drops requests with nothing left to do, counts down a hold, reports a failure
// and, with no print running, starts a card through StartRealGeneratorSlotPrint. Requests,
// requeues, abandonments and holds just leave a flag, a slot state or a count for it to find. A
// request needs its cards queued before the next update, which clears the flag of an idle kind.
constexpr int32_t kKinds = 6;
constexpr int32_t kStageHoldFrames = 10800;
constexpr int32_t kNoHoldMusic = 9001;
constexpr uint32_t kPlatformClock = 1;

// Release rule (row) by state (column): 1 when the slot may be freed.
constexpr uint8_t kReleaseTable[4][7] = {
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 0, 0},
    {0, 1, 0, 1, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1},
};

bool may_release(const RealGeneratorSlot &slot) {
  if (slot.release_rule < 0 || slot.release_rule > 3 || slot.state < 0 || slot.state > 6) return false;
  // Waiting for shown_state keeps a printed card's slot until more than 5 s after the change; a
  // failure sets shown_state at once.
  return kReleaseTable[slot.release_rule][slot.state] && slot.shown_state == slot.state;
}

constexpr int32_t kNoEvent = -1;

// The order decides: a test card with a reprint parent counts as a reprint, while a player card is
// a plain print even with one.
int32_t start_event(const RealGeneratorSlot &slot) {
  if (IsPlayerCardKind(slot.kind)) return kPcbEventPrint;
  if (slot.reprint_parent_id != 0) return kPcbEventPrintReprint;
  if (slot.kind == kTestCardKind) return kPcbEventPrintTest;
  if (slot.kind == kChangeCardKind) return kPcbEventPrintChange;
  return kNoEvent;
}

// Ages every slot and frees the finished ones; true when one is printing.
bool age_slots(CRealGeneratorGameData *data) {
  bool printing = false;
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    RealGeneratorSlot *slot = data->GetSlot(i);
    // Comes before may_release, which reads the shown state updated here.
    CheckRealGeneratorSlotTimeout(slot);
    if (may_release(*slot)) {
      ReleaseRealGeneratorFace(slot);
      ClearRealGeneratorSlot(slot);
    }
    printing = printing || slot->state == kSlotPrinting;
  }
  return printing;
}

// True once a slot of the kind prints.
bool start_kind(CRealGeneratorGameData *data, int32_t kind) {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    RealGeneratorSlot *slot = data->GetSlot(i);
    if (slot->kind != kind) continue;
    StartRealGeneratorSlotPrint(slot);
    // The start also returns true for a slot that was not queued, so the state is what tells
    // whether a print runs. After a refused card the loop tries the next slot.
    if (slot->state == kSlotPrinting) return true;
  }
  return false;
}

}  // namespace

bool RenderRealGeneratorFace(RealGeneratorSlot *slot) {
  if (slot->render_stage != 1) return false;
  // Set before the call, so a second request does not render the face again; the print start takes
  // stage 3 as done.
  slot->render_stage = 2;
  return RealGeneratorServices()->render_face(slot);
}

bool StartRealGeneratorSlotPrint(RealGeneratorSlot *slot) {
  if (slot->render_stage != 3) RenderRealGeneratorFace(slot);
  // Rendering can itself fail the slot, as the default renderer does, so the state is read after
  // it.
  if (slot->state != kSlotQueued) return true;
  // A face that was not rendered has no image; the printer never gets it.
  slot->printer_job_id =
      slot->print_image.image ? RealGeneratorServices()->print_image(&slot->print_image) : -1;
  if (slot->printer_job_id < 0) {
    SetRealGeneratorSlotState(slot, kSlotFailed);
    return false;
  }
  int32_t event = start_event(*slot);
  if (event != kNoEvent) RealGeneratorServices()->send_pcb_event((uint32_t)event);
  PrintHistory *cabinet = RealGeneratorData()->GetCabinetHistory();
  ++cabinet->total_count;
  cabinet->dirty = 1;
  SetRealGeneratorSlotState(slot, kSlotPrinting);
  return true;
}

void UpdateRealGenerator() {
  CRealGeneratorGameData *data = RealGeneratorData();
  if (!data) return;
  uint32_t now = (uint32_t)(kzm_time_clock_get(kPlatformClock) / 1000);
  data->GetCabinetHistory()->now = data->GetPlayerHistory()->now = now;
  bool printing = age_slots(data);
  uint8_t *requests = data->PrintRequests();
  for (int32_t kind = 0; kind < kKinds; ++kind)
    if (requests[kind] && IsRealGeneratorKindIdle(kind)) requests[kind] = 0;
  int32_t *delay = data->DelayFrames();
  // During a hold neither error events nor new prints go out. A hold of 1 is used up by this call,
  // and the next one may print.
  if (*delay > 0) {
    --*delay;
    return;
  }
  int32_t *failures = data->FailureEvents();
  // One event per update: three failures take three calls to report.
  if (*failures > 0) {
    RealGeneratorServices()->send_pcb_event(kPcbEventPrintError);
    --*failures;
  }
  if (printing) return;
  if (requests[kChangeCardKind] && start_kind(data, kChangeCardKind)) return;
  for (int32_t kind = 0; kind < kKinds; ++kind)
    if (requests[kind] && start_kind(data, kind)) return;
}

void RequestRealGeneratorPrint(int32_t kind) {
  // Kinds out of range are clamped to the flag array: -2 sets flag 0 and 9 sets flag 5.
  if (CRealGeneratorGameData *data = RealGeneratorData())
    data->PrintRequests()[kind < 0 ? 0 : kind >= kKinds ? kKinds - 1 : kind] = 1;
}

void RenderRealGeneratorFacesOf(int32_t kind) {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    if (slot && slot->kind == kind) RenderRealGeneratorFace(slot);
  }
}

void ResetRealGeneratorSlotsOf(int32_t kind) { RenderRealGeneratorFacesOf(kind); }
void MarkRealGeneratorSeen(int32_t kind) { RequestRealGeneratorPrint(kind); }

void RequeueFailedRealGeneratorPrints() {
  CRealGeneratorGameData *data = RealGeneratorData();
  if (!data) return;
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    RealGeneratorSlot *slot = data->GetSlot(i);
    // Neither the image nor render_stage is reset, so a face already rendered goes to the printer
    // again.
    if (slot->kind == 5 && slot->state == kSlotFailed) SetRealGeneratorSlotState(slot, kSlotQueued);
  }
  data->PrintRequests()[5] = 1;
}

void AbandonRealGeneratorSlots() {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    if (slot && slot->card && slot->state != kSlotPrinted) SetRealGeneratorSlotState(slot, kSlotAbandoned);
  }
}

void HoldRealGeneratorPrintsForStage(int32_t music_id) {
  CRealGeneratorGameData *data = RealGeneratorData();
  // Replaces a hold already running instead of adding to it.
  if (data && music_id != kNoHoldMusic) *data->DelayFrames() = kStageHoldFrames;
}

void ReleaseRealGeneratorPrintHold() {
  if (CRealGeneratorGameData *data = RealGeneratorData()) *data->DelayFrames() = 0;
}
