// Lookups over the appeal-card list. An id without a card answers 0, false
// or the empty text, so a scene may ask about any id it was given.
#include "gamedata-manager.h"
#include "gamehelper-appeal.h"

namespace {

constexpr int32_t kRestrictedGenreBits = 0x7;

// Fetched anew on each call and may be null, so the three functions that call it directly test it
// before use.
const CAppealCardInfoGameData *cards() { return GetAppealCardInfoGameData(); }

}  // namespace

// A missing list and an unknown id both come back as null, so the queries by id below need only
// one test.
const AppealCardInfo *FindAppealCardInfo(int32_t id) { return cards() ? cards()->Find(id) : nullptr; }
bool HasAppealCardInfo(int32_t id) { return FindAppealCardInfo(id) != nullptr; }
int32_t GetAppealCardCount() { return cards() ? cards()->GetCount() : 0; }

const AppealCardInfo *GetAppealCardInfoByIndex(int32_t index) {
  return cards() ? cards()->GetByIndex(index) : nullptr;
}

int32_t GetAppealCardIdByIndex(int32_t index) {
  const AppealCardInfo *card = GetAppealCardInfoByIndex(index);
  return card ? card->card_id : 0;
}

int32_t GetAppealCardSortNo(int32_t id) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  return card ? card->sort_no : 0;
}

// The 0 for an unknown id reads as a date long past, so a caller comparing it with today must
// check that the card exists first, as GrantAppealCard does.
uint32_t GetAppealCardReleaseDate(int32_t id) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  return card ? card->date : 0;
}

int32_t GetAppealCardRarity(int32_t id) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  return card ? card->rarity : 0;
}

int32_t GetAppealCardSeries(int32_t id) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  return card ? card->GetSeries() : 0;
}

const char *GetAppealCardTextureName(int32_t id) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  return card ? card->texture : "";
}

bool IsAppealCardFromGenerator(int32_t id, int32_t generator) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  return card && card->IsFromGenerator(generator);
}

const char *GetAppealCardText(int32_t id, int32_t row, int32_t column) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  const char *text = card ? card->GetMessage(row, column) : nullptr;
  return text ? text : "";
}

// The column check comes first because row 2 indexes the card's messages directly; other rows go
// through GetMessage, whose null becomes the empty text.
const char *GetAppealCardMessageText(const AppealCardInfo *card, int32_t row, int32_t column) {
  if (!card || column < 0 || column > 3) return "";
  if (row == 2) return card->messages[column];
  const char *text = card->GetMessage(row, column);
  return text ? text : "";
}

// Unlike the other yes-or-no queries here, an unknown id answers true, so a card that cannot be
// looked up counts as restricted.
bool IsAppealCardRestricted(int32_t id) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  return !card || card->HasGenre(kRestrictedGenreBits);
}
