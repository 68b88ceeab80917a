// The appeal cards every player holds from the start. The appeal-card
// queries live one floor up; until they land, the two this grant needs are
// kept here in their smallest form.
#include "gamedata-manager.h"

namespace {

// The card exists and the player's item of it can be used. The release
// date test waits for the date queries; a card out before its date reads
// as usable until then.
bool appeal_card_available(CPlayerItemGameData *items, int32_t card_id) {
  const CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  const PlayerItemData *item = items->FindItem(kItemTypeAppealCard, card_id);
  return cards && cards->Find(card_id) && item && item->IsAvailable(false);
}

// One more of the card; the first one starts its count at 0.
void count_appeal_card_item(CPlayerItemGameData *items, int32_t card_id) {
  PlayerItemData *item = items->FindItem(kItemTypeAppealCard, card_id);
  if (!item) return;
  if (item->MarkObtained()) item->param = 0;
  item->Increment();
}

}  // namespace

void CPlayerItemGameData::GrantDefaultAppealCards() {
  const CAppealCardInfoGameData *cards = GetAppealCardInfoGameData();
  for (int32_t i = 0; cards && i < cards->GetCount(); ++i) {
    const AppealCardInfo *card = cards->GetByIndex(i);
    if (card->is_default && !appeal_card_available(this, card->card_id))
      count_appeal_card_item(this, card->card_id);
  }
}
