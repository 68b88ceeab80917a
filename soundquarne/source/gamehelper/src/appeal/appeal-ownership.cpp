// Whether the player may use an appeal card, and counting one into the
// player's items: by the default cards every player holds, by printed
// cards that bring one along, or by a draw. The default cards are granted
// here, beside the availability rule, though the items object owns them. A card counts as available
// only once today's date number reaches its date in force.
#include "app-debug-config.h"
#include "gamehelper-appeal.h"
#include "gamehelper-genesis.h"
#include "gamehelper-player.h"
#include "kzm-std-number.h"
#include "player/player-access.h"
#include "wbq.h"

namespace {

constexpr int32_t kServiceCalendarClock = 1;
constexpr uint64_t kOneHourMs = 3600u * 1000u;
constexpr int32_t kItemTypePrintedCard = 4;

PlayerItemData *appeal_item(int32_t id) { return find_item(kItemTypeAppealCard, id); }

bool is_available_on(int32_t today, const AppealCardInfo *card, const PlayerItemData *item, bool with_cloud) {
  return card && (uint32_t)today >= card->date && item && item->IsAvailable(with_cloud);
}

bool is_available(const AppealCardInfo *card, const PlayerItemData *item, bool with_cloud) {
  return is_available_on(GetTodayDateNumber(), card, item, with_cloud);
}

void count_item(PlayerItemData *item) {
  if (!item) return;
  if (item->MarkObtained()) item->param = 0;
  item->Increment();
}

bool holds_printed_card(int32_t row) {
  const PlayerItemData *item = find_item(kItemTypePrintedCard, row);
  return item && item->IsHeld(false) && item->param > 0;
}

}  // namespace

int32_t GetTodayDateNumber() {
  if (int32_t fixed = GetFixedTestDate()) return fixed;
  uint64_t ms = 0;
  if (wbq_time_get_clock(kServiceCalendarClock, &ms) != 0) ms = 0;
  ms = ms > kOneHourMs ? ms - kOneHourMs : 0;
  std_tm tm{};
  std_gmtime(&tm, (uint32_t)(ms / 1000));
  return (1900 + tm.year) * 10000 + (tm.mon + 1) * 100 + tm.mday;
}

bool IsAppealCardAvailable(int32_t id, bool with_cloud) {
  return is_available(FindAppealCardInfo(id), appeal_item(id), with_cloud);
}

// Walks the items rather than the cards: one lookup a held card instead of
// a search through the items a card, and today's date read once.
std::vector<const AppealCardInfo *> ListAvailableAppealCards(bool with_cloud) {
  std::vector<const AppealCardInfo *> cards;
  const CPlayerItemGameData *items = GetPlayerItemGameData();
  if (!items) return cards;
  const int32_t today = GetTodayDateNumber();
  for (const PlayerItemData &item : items->GetItems(kItemTypeAppealCard)) {
    const AppealCardInfo *card = item.id != 0 ? FindAppealCardInfo(item.id) : nullptr;
    if (is_available_on(today, card, &item, with_cloud)) cards.push_back(card);
  }
  return cards;
}

void CountAppealCardItem(int32_t id) { count_item(appeal_item(id)); }

bool IsAppealCardNew(int32_t id) { return !IsAppealCardAvailable(id, true); }

bool GrantAppealCard(int32_t id, int32_t flag) {
  if (!HasAppealCardInfo(id) || GetAppealCardReleaseDate(id) > static_cast<uint32_t>(GetTodayDateNumber()))
    return false;
  if (!IsAppealCardAvailable(id, flag != 0)) CountAppealCardItem(id);
  return true;
}

void CPlayerItemGameData::GrantDefaultAppealCards() {
  for (int32_t i = 0; i < GetAppealCardCount(); ++i) {
    const AppealCardInfo *card = GetAppealCardInfoByIndex(i);
    PlayerItemData *item = FindItem(kItemTypeAppealCard, card->card_id);
    if (card->is_default && !is_available(card, item, false)) count_item(item);
  }
}

int32_t GrantAppealCardsFromPrintedCards(int32_t *out_ids, int32_t capacity, bool grant) {
  int32_t found = 0;
  for (int32_t row = 1; row < GetGeneratorCardCount(); ++row) {
    int32_t appeal_id = GetGeneratorCardInfo(row)->appeal_card_id;
    if (appeal_id == 0 || !holds_printed_card(row)) continue;
    const PlayerItemData *item = appeal_item(appeal_id);
    if (!item || (item->IsOwned(false) && item->param > 0)) continue;
    if (grant) CountAppealCardItem(appeal_id);
    if (out_ids && found < capacity) out_ids[found] = appeal_id;
    ++found;
  }
  return found;
}
