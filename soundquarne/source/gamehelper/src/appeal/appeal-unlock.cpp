// The service's appeal-card unlock overrides: (operation, date) pairs that
// act on every card whose date in force equals the pair's date. Each pass
// starts again from the dates and bits as loaded, so applying the events
// twice gives the same cards.
#include <vector>

#include "gamedata-manager.h"
#include "gamehelper-appeal.h"
#include "gamehelper-events.h"

namespace {

constexpr uint32_t kAvailableAtOnce = 0, kNeverAvailable = 99999999;
// Operations 2..11 set (even) or clear (odd) one generator bit.
constexpr uint8_t kBitOfOperationPair[] = {0x01, 0x02, 0x04, 0x10, 0x08};

void apply_operation(AppealCardInfo *card, int32_t operation) {
  if (operation == 0) {
    card->date = kAvailableAtOnce;
  } else if (operation == 1) {
    card->date = kNeverAvailable;
  } else if (operation >= 2 && operation <= 11) {
    uint8_t bit = kBitOfOperationPair[(operation - 2) / 2];
    if (operation % 2 == 0)
      card->generator_bits |= bit;
    else
      card->generator_bits &= (uint8_t)~bit;
  }
}

}  // namespace

void ApplyAppealCardUnlockEvents() {
  CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  if (!cards) return;
  std::vector<AppealCardInfo *> in_force;
  for (int32_t i = 0; i < cards->GetCount(); ++i) {
    AppealCardInfo *card = cards->FindForUpdate(cards->GetByIndex(i)->card_id);
    card->date = card->loaded_date;
    card->generator_bits = card->loaded_generator_bits;
    in_force.push_back(card);
  }
  std::vector<int32_t> list;
  GetEventParamList("APPEAL_CARD_UNLOCK", list);
  for (size_t p = 0; p + 1 < list.size(); p += 2)
    for (AppealCardInfo *card : in_force)
      if (card->date == (uint32_t)list[p + 1]) apply_operation(card, list[p]);
}
