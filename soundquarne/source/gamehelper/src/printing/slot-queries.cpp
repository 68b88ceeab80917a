// What the scenes, the generators and the devices ask of the printed-card
// slots.
#include "printing/printing-hooks.h"

RealGeneratorSlot *GetRealGeneratorSlot(int32_t index) {
  CRealGeneratorGameData *data = RealGeneratorData();
  return data ? data->GetSlot(index) : nullptr;
}

int32_t CountRealGeneratorCards(int32_t state_filter, int32_t kind_filter) {
  CRealGeneratorGameData *data = RealGeneratorData();
  return data ? data->CountCards(state_filter, kind_filter) : 0;
}

int32_t CountRealGeneratorCardsAnyKind(int32_t kind) {
  return CountRealGeneratorCards(kRealGeneratorAnyState, kind);
}

int32_t CountRealGeneratorCardsOfKinds(int32_t state_filter) {
  int32_t count = 0;
  for (int32_t kind : {0, 1, 2, 5}) count += CountRealGeneratorCards(state_filter, kind);
  return count;
}

int32_t CountPendingGeneratorCards() {
  int32_t count = 0;
  for (int32_t state : {kSlotNone, kSlotQueued, kSlotPrinting, kSlotFailed}) count += CountRealGeneratorCards(state, -1);
  return count;
}

const RealGeneratorSlot *FindRealGeneratorPlayerSlot(int32_t n) {
  CRealGeneratorGameData *data = RealGeneratorData();
  return data ? data->FindPlayerSlot(n) : nullptr;
}

bool IsRealGeneratorKindIdle(int32_t kind) {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    const RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    if (slot && slot->kind == kind && (slot->state == kSlotQueued || slot->state == kSlotPrinting))
      return false;
  }
  return true;
}

// The operator settings of this cabinet have no card-printing gate that
// opens: the gate answers 0, so no card is printable and the limit is 0.
int32_t GetRealGeneratorPrintableCount() { return 0; }
int32_t GetRealGeneratorPrintLimit() { return 0; }
