// The key pad and the card as the scenes read them. The card's texts and
// type are copied into buffers of our own each time they are asked for;
// while a player's game end is saved the returned copies stay, so that
// player's id remains readable until the flag clears.
#include <cstring>

#include "device-card-unit.h"
#include "device-game-queries.h"
#include "device-input.h"
#include "device-table.h"

namespace {

struct CardText {
  char working[kCardTextSize];
  char returned[kCardTextSize];
};

CardText g_card_uid;
CardText g_card_code;
int32_t g_card_type;

CCardUnitDevice *CardUnit() { return AreIODevicesCreated() ? GetCardUnitDevice() : nullptr; }

const char *Publish(CardText *text, bool has_card) {
  if (!has_card) text->working[0] = '\0';
  if (!DeviceIsGameEndSaved()) std::memcpy(text->returned, text->working, kCardTextSize);
  return text->returned;
}

}  // namespace

bool IsKeyHeld(int32_t key) {
  CCardUnitDevice *unit = CardUnit();
  return unit && unit->IsKeyHeld(key);
}

bool IsKeyPressed(int32_t key) {
  CCardUnitDevice *unit = CardUnit();
  return unit && unit->IsKeyPressed(key);
}

int32_t GetPressedKey(bool digits_only) {
  int32_t last = digits_only ? 9 : kKeyBlank;
  for (int32_t key = 0; key <= last; ++key) {
    if (IsKeyPressed(key)) return key;
  }
  return kNoKey;
}

bool IsAnyTenKeyPressed() { return GetPressedKey(true) != kNoKey; }

const char *GetCardId() {
  CCardUnitDevice *unit = CardUnit();
  if (!unit) return "";
  return Publish(&g_card_uid, unit->CopyCardUid(g_card_uid.working, kCardTextSize));
}

const char *GetCardCode() {
  CCardUnitDevice *unit = CardUnit();
  if (!unit) return "";
  return Publish(&g_card_code, unit->CopyCardCode(g_card_code.working));
}

int32_t GetCardType() {
  CCardUnitDevice *unit = CardUnit();
  if (!unit) return 0;
  if (!DeviceIsGameEndSaved()) g_card_type = unit->GetCardType();
  return g_card_type;
}

int32_t GetCardTypeCode() {
  int32_t type = GetCardType();
  return type == 1 || type == 2 ? type : 0;
}

bool GetCardReaderState() {
  CCardUnitDevice *unit = CardUnit();
  return unit && unit->IsCardRead();
}

bool IsCardUnsupported() {
  CCardUnitDevice *unit = CardUnit();
  return !unit || unit->IsUnsupported();
}
