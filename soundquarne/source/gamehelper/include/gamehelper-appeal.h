// Appeal-card queries: lookups over the appeal-card list, the service's
// unlock overrides ("APPEAL_CARD_UNLOCK"), availability and counting of a
// player's card, the favourite and recent lists, the flag words of a card
// face, and the cards that printed cards bring with them.
#ifndef GAMEHELPER_APPEAL_H
#define GAMEHELPER_APPEAL_H

#include <cstdint>
#include <vector>

#include "gamedata-appeal-card.h"

constexpr int32_t kNoAppealCard = 4001;
constexpr int32_t kFloorKindSlots = 3;

// ---- Lookups ----
const AppealCardInfo *FindAppealCardInfo(int32_t id);
bool HasAppealCardInfo(int32_t id);
int32_t GetAppealCardCount();
const AppealCardInfo *GetAppealCardInfoByIndex(int32_t index);
int32_t GetAppealCardIdByIndex(int32_t index);  // 0 outside the list
// The field of the card; 0 or "" for an id without a card.
int32_t GetAppealCardSortNo(int32_t id);
uint32_t GetAppealCardReleaseDate(int32_t id);  // in force
int32_t GetAppealCardRarity(int32_t id);
int32_t GetAppealCardSeries(int32_t id);
const char *GetAppealCardTextureName(int32_t id);
// g 1..5 and bit g-1 of the generator bits in force.
bool IsAppealCardFromGenerator(int32_t id, int32_t generator);
// Empty for a row outside 0..1, a column outside 0..3 or no card.
const char *GetAppealCardText(int32_t id, int32_t row, int32_t column);
// Rows 0 and 1 the shared guide texts every card shows, row 2 the card's
// own texts; empty for no card, a slot outside 0..2 x 0..3 or a guide
// text not loaded.
const char *GetAppealCardMessageText(const AppealCardInfo *card, int32_t row, int32_t column);
// No card, or one of the three low genre bits set.
bool IsAppealCardRestricted(int32_t id);

// ---- Dates and ownership ----
// YYYYMMDD: the developer configuration's fixed test date, else the
// service clock one hour back, as UTC.
int32_t GetTodayDateNumber();
// Sets every card back to its loaded date and generator bits, then applies
// the (operation, date) pairs of the event "APPEAL_CARD_UNLOCK" in order.
void ApplyAppealCardUnlockEvents();
// The card exists, its date in force has come and the player's item of it
// is available (with the pending cloud value when asked). Changes nothing.
bool IsAppealCardAvailable(int32_t id, bool with_cloud);
// Every card IsAppealCardAvailable holds for, in the items' order.
std::vector<const AppealCardInfo *> ListAvailableAppealCards(bool with_cloud);
// One more of the player's card; a newly obtained one starts from 0.
void CountAppealCardItem(int32_t id);
// Not owned by the player (pending items included).
bool IsAppealCardNew(int32_t id);
// A card whose date in force has come is the player's by its release: it
// is counted when it is new, and the answer is true. False for no card or
// one not released by date (a card only a story hands out), which the
// caller counts itself. A non-zero flag takes pending cloud items as held.
bool GrantAppealCard(int32_t id, int32_t flag);

// ---- Favourites and recent cards ----
// The event "FAVORITE_APPEALCARD_MAX" when it carries an integer, else 100.
int32_t GetFavoriteAppealCardLimit();
bool IsFavoriteAppealCard(int32_t id);
// Removes a favourite (true when one was there) or stores the card in the
// first slot below the limit that is empty or names no card (false when
// there is none, or for an id without a card).
bool ToggleFavoriteAppealCard(int32_t id);
void PushRecentAppealCard(int32_t id);
bool IsRecentAppealCard(int32_t id);

// ---- Flag words of a card face ----
// The floor-adoption kinds into floor_kinds[3] and the frame kind answered.
int32_t DecodeAppealCardFlags(uint32_t flags, uint8_t floor_kinds[kFloorKindSlots]);
const char *GetPlayerTitleIconName(uint32_t flags);

// ---- Printed cards ----
// The appeal cards linked to the printed cards the player holds whose item
// is not owned yet: their ids into out (while capacity allows), counted
// into the items when grant is set; the number found.
int32_t GrantAppealCardsFromPrintedCards(int32_t *out_ids, int32_t capacity, bool grant);

#endif
