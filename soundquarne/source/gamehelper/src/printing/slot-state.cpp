// A slot's state changes: each one is timed, reported to the game server
// once no print request runs, and a card that ends printed or abandoned
// releases its face (and, for a player card with nobody entered, enters
// the cabinet history with the overcoat it was printed with).
#include "gamedata-common.h"
#include "gamedata-music-records.h"
#include "gamedata-print-history.h"
#include "gamehelper-genesis.h"
#include "printing/printing-hooks.h"

namespace {

constexpr uint32_t kPrintTimeoutMs = 60000;
constexpr uint32_t kShownStateDelayMs = 5000;

void report_state(RealGeneratorSlot *slot) {
  if (slot->state == slot->last_reported_state) return;
  if (GetPrintRequestState() != kRequestRunning) StartPrintRequest();
  slot->last_reported_state = slot->state;
}

void finish_card(RealGeneratorSlot *slot) {
  // The overcoat goes back to its defaults with the face: keep what the
  // card was printed with first.
  int32_t oc_type = slot->print_image.overcoat_type;
  int32_t oc_param = (int32_t)slot->print_image.overcoat_param;
  ReleaseRealGeneratorFace(slot);
  if (slot->kind == kTestCardKind || slot->kind == kChangeCardKind || IsPlayerEntered()) return;
  CRealGeneratorGameData *data = RealGeneratorData();
  if (data)
    AddPrintHistory(data->GetCabinetHistory(), slot->card ? slot->card->id : -1, slot->print_id,
                    &slot->options, oc_type, oc_param);
}

// A failed change card waits in the queue for the next change request,
// which prints it with a new job; its old job can no longer end it.
void requeue_change_card(RealGeneratorSlot *slot) {
  slot->printer_job_id = -1;
  if (!slot->print_image.image) slot->render_stage = 1;
  if (CRealGeneratorGameData *data = RealGeneratorData()) data->PrintRequests()[kChangeCardKind] = 0;
  SetRealGeneratorSlotState(slot, kSlotQueued);
}

bool is_later(uint32_t now, uint32_t since, uint32_t limit) { return now < since || now - since > limit; }

}  // namespace

void SetRealGeneratorSlotState(RealGeneratorSlot *slot, int32_t state) {
  uint32_t now = RealGeneratorServices()->now_ms();
  slot->state = state;
  slot->state_change_time = now;
  if (state == kSlotPrinting) slot->print_start_time = now;
  if (state == kSlotPrinted || state == kSlotAbandoned) finish_card(slot);
  report_state(slot);
  if (state != kSlotFailed) return;
  CRealGeneratorGameData *data = RealGeneratorData();
  if (data) ++*data->FailureEvents();
  slot->shown_state = kSlotFailed;
  if (slot->kind == kChangeCardKind) requeue_change_card(slot);
}

bool CheckRealGeneratorSlotTimeout(RealGeneratorSlot *slot) {
  uint32_t now = RealGeneratorServices()->now_ms();
  if (slot->state == kSlotPrinting && is_later(now, slot->print_start_time, kPrintTimeoutMs)) {
    SetRealGeneratorSlotState(slot, kSlotFailed);
    return false;
  }
  if (is_later(now, slot->state_change_time, kShownStateDelayMs)) slot->shown_state = slot->state;
  return true;
}

void OnRealGeneratorPrintFinished(int32_t printer_job_id, bool failed, int32_t result_code) {
  if (printer_job_id < 0) return;
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    if (!slot || slot->printer_job_id != printer_job_id) continue;
    slot->printer_result = result_code;
    SetRealGeneratorSlotState(slot, failed ? kSlotFailed : kSlotPrinted);
    return;
  }
}
