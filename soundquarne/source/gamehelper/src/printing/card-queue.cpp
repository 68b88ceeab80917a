// Queueing cards into the slots: a free slot first, else one whose card is
// done (printed, failed or abandoned). Overcoats from type 7 on use a mask
// file, numbered by the smallest mask number no slot holds.
#include <cstring>

#include "gamehelper-genesis.h"
#include "printing/card-options.h"
#include "printing/printing-hooks.h"

namespace {

// Turns a request for a card into a filled slot that UpdateRealGenerator can later pick up. The
// test, random and change card functions all go through AddRealGeneratorCard, which settles mask
// and finish, finds a slot, wipes it with fill_slot and then writes the overcoat. Queueing alone
// starts no print: the card's kind also needs a request flag, such as RequestRealGeneratorPrint
// sets.
constexpr int32_t kMaskNumbers = 24;
constexpr int32_t kFirstMaskedOvercoat = 7;
constexpr int32_t kRandomTries = 1000;
constexpr int32_t kFallbackRandomCard = 2;

int32_t free_mask_number(CRealGeneratorGameData *data, int32_t overcoat_type) {
  // The result -1 means no mask, both for types below 7 and when all 24 numbers are taken. With 0
  // and 2 in use the result is 1.
  if (overcoat_type < kFirstMaskedOvercoat) return -1;
  bool used[kMaskNumbers] = {};
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    int32_t mask = data->GetSlot(i)->print_image.mask_number;
    if (mask >= 0 && mask < kMaskNumbers) used[mask] = true;
  }
  for (int32_t mask = 0; mask < kMaskNumbers; ++mask)
    if (!used[mask]) return mask;
  return -1;
}

// Some cards print with a fixed finish whatever overcoat was asked.
int32_t forced_overcoat(int32_t card_id, int32_t overcoat_type) {
  // Type 0 wins over the card's own finish: card 755 asked with type 3 gets 6, but asked with 0 it
  // keeps 0.
  if (overcoat_type == 0) return 0;
  if (card_id >= 754 && card_id <= 756) return 6;
  if (card_id == 757 || card_id == 758) return 1;
  return overcoat_type;
}

void fill_slot(RealGeneratorSlot *slot, int32_t card_id, int32_t kind, int32_t generator_id,
               int32_t generator_power) {
  // The face goes first, while the slot still describes the old card, because the release hook
  // receives the slot.
  ReleaseRealGeneratorFace(slot);
  ClearRealGeneratorSlot(slot);
  slot->card = GetGeneratorCardInfo(card_id);
  slot->kind = kind;
  slot->generator_id = generator_id;
  SetRealGeneratorSlotState(slot, kSlotQueued);
  slot->release_rule = 0;
  slot->reprint_parent_id = slot->reprint_no = 0;
  slot->generator_power = generator_power;
  slot->render_stage = 1;
}

void set_overcoat(RealGeneratorSlot *slot, int32_t type, float param, int32_t mask) {
  slot->print_image.overcoat_type = type;
  slot->print_image.overcoat_param = param;
  slot->print_image.mask_number = mask;
}

// What source points to depends on the call: a reprint hands over a complete PrintOptions,
// otherwise it is a raw record whose layout follows the card's volume_type. Other volume types and
// a null source leave the options untouched.
void fill_options(RealGeneratorSlot *slot, const void *source, bool reprint) {
  if (!source) return;
  if (reprint) {
    std::memcpy(&slot->options, source, sizeof slot->options);
    return;
  }
  int32_t face_kind = slot->card ? slot->card->volume_type : -1;
  if (face_kind == 3) BuildResultOptions((const uint8_t *)source, &slot->options);
  if (face_kind == 4 || face_kind == 5) PackCourseResultOptions((const uint8_t *)source, &slot->options);
}

RealGeneratorSlot *find_slot(CRealGeneratorGameData *data, bool done_card) {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    RealGeneratorSlot *slot = data->GetSlot(i);
    if (!done_card && !slot->card) return slot;
    if (done_card && (slot->state == kSlotPrinted || slot->state == kSlotFailed || slot->state == kSlotAbandoned))
      return slot;
  }
  return nullptr;
}

}  // namespace

bool AddRealGeneratorCard(int32_t card_id, int32_t kind, int32_t generator_power, int32_t generator_id,
                          const void *options_source, int32_t reprint_parent_id, int32_t reprint_no,
                          int32_t overcoat_type, float overcoat_param) {
  CRealGeneratorGameData *data = RealGeneratorData();
  if (!data) return false;
  int32_t mask = free_mask_number(data, overcoat_type);
  overcoat_type = forced_overcoat(card_id, overcoat_type);
  if (RealGeneratorSlot *slot = find_slot(data, false)) {
    fill_slot(slot, card_id, kind, generator_id, generator_power);
    slot->reprint_parent_id = reprint_parent_id;
    slot->reprint_no = reprint_no;
    // Must follow fill_slot, whose face release puts the overcoat back to type 0 and mask -1.
    set_overcoat(slot, overcoat_type, overcoat_param, mask);
    fill_options(slot, options_source, reprint_parent_id != 0 || reprint_no != 0);
    // Under rule 0 age_slots does not free the slot, so a failed kind 5 card stays for
    // RequeueFailedRealGeneratorPrints; rule 1 allows it in states 3 and 4.
    slot->release_rule = kind == 5 ? 0 : 1;
    return true;
  }
  RealGeneratorSlot *slot = find_slot(data, true);
  if (!slot) return false;
  fill_slot(slot, card_id, kind, generator_id, 0);
  set_overcoat(slot, overcoat_type, overcoat_param, mask);
  slot->release_rule = 1;
  return true;
}

bool AddRealGeneratorTestCard(int32_t card_id, const PrintOptions *options, int32_t reprint_parent_id,
                              int32_t reprint_no, float overcoat_param) {
  return AddRealGeneratorCard(card_id, 3, 0, 0, options, reprint_parent_id, reprint_no, 0, overcoat_param);
}

bool AddRandomRealGeneratorCard(float overcoat_param) {
  bool any_failed = false;
  for (int32_t i = 0; i < kRandomTries; ++i) {
    int32_t pick = PickRandomGeneratorCard(PickGeneratorCardRarity());
    // A pick of -1 uses up a try but is no failure. Once an add has been refused the result stays
    // false, even if a later try queues a card.
    if (pick == -1) continue;
    if (AddRealGeneratorCard(pick, 3, 0, 0, nullptr, 0, 0, 0, overcoat_param)) return !any_failed;
    any_failed = true;
  }
  return AddRealGeneratorCard(kFallbackRandomCard, 3, 0, 0, nullptr, 0, 0, 0, overcoat_param) && !any_failed;
}

bool AddRealGeneratorChangeCard() {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    const RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    if (slot && slot->kind == 4) return false;
  }
  return AddRealGeneratorCard(0, 4, 0, 0, nullptr, 0, 0, 0, 0.75f);
}
