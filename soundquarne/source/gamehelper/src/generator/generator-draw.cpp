// Prize draws of one generator type and the player-side questions about
// it. Re-draws are bounded: 100 tries per position, then one cyclic walk
// over the prize list from a random start.
#include "app-numbers.h"
#include "gamedata-music-records.h"
#include "gamehelper-printed-cards.h"
#include "gamehelper-generator.h"
#include "gamehelper-player.h"
#include "kzm-time.h"

namespace {

constexpr int32_t kRedrawTries = 100;
constexpr int64_t kNewForSeconds = 2592000;
constexpr uint32_t kWallClock = 1;
constexpr int32_t kGuaranteeAlways = 2, kGuaranteeNewCards = 3;

bool owns_card(int32_t card) { return GetPlayerItemType4Count(card) > 0; }

bool repeats_earlier(const int32_t *results, int32_t i, int32_t card) {
  for (int32_t j = 0; j < i; ++j)
    if (results[j] == card) return true;
  return false;
}

// Only positions before i are compared, so results must be settled from the front.
bool fits(const int32_t *results, int32_t i, int32_t card, bool unowned) {
  return !repeats_earlier(results, i, card) && !(unowned && owns_card(card));
}

// Position i gets a card that fits: as drawn, re-drawn, or the first fit
// of the prize list walked cyclically from a random position.
bool repair_position(const GeneratorTypeRecord &type, int32_t *results, int32_t i, bool unowned) {
  // The loop runs once more than there are re-draws, so that the card from the last re-draw is
  // tested too.
  for (int32_t t = 0; t <= kRedrawTries; ++t) {
    if (fits(results, i, results[i], unowned)) return true;
    if (t < kRedrawTries) results[i] = DrawPrize(type);
  }
  int32_t n = (int32_t)type.prizes.size();
  int32_t start = RandomInt(type.totalCount);
  for (int32_t step = 0; step < n; ++step) {
    // The modulo keeps the position within the list wherever the walk starts, and n steps visit
    // each prize once.
    int32_t card = type.prizes[(size_t)((start + step) % n)].cardId;
    if (fits(results, i, card, unowned)) {
      results[i] = card;
      return true;
    }
  }
  return false;
}

bool repair(const GeneratorTypeRecord &type, int32_t *results, int32_t first, int32_t end, bool unowned) {
  for (int32_t i = first; i < end; ++i)
    if (!repair_position(type, results, i, unowned)) return false;
  return true;
}

int32_t min32(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace

// Subtracts the probabilities in turn until the draw is used up. With 7000, 2500 and 500 for
// rarities 1 to 3, a draw of 9600 goes to 2600, 100 and -400, so rarity 3 is picked. The second
// pass and the final 1 only matter when the probabilities sum to less than the draw.
int32_t PickRarity(const GeneratorTypeRecord &type) {
  int32_t r = RandomRange(1, 10000);
  for (int32_t pass = 0; pass < 2; ++pass)
    for (int32_t k = 1; k < kGeneratorRarityCount; ++k) {
      r -= type.probabilityByRarity[k];
      if (r <= 0) return k;
    }
  return 1;
}

// Cards of the rarity share its total weight: with weights 100 and 300, draws 1 to 100 pick the
// first and 101 to 400 the second.
int32_t PickCardOfRarity(const GeneratorTypeRecord &type, int32_t rarity) {
  if (rarity < 1) rarity = 1;
  if (rarity > kGeneratorRarityCount - 1) rarity = kGeneratorRarityCount - 1;
  // Without weight there is no valid range to draw from.
  if (type.weightByRarity[rarity] <= 0) return kFallbackPrizeCard;
  int32_t r = RandomRange(1, type.weightByRarity[rarity]);
  for (const GeneratorPrize &prize : type.prizes) {
    if (prize.rarity != rarity) continue;
    r -= prize.weight;
    if (r <= 0) return prize.cardId;
  }
  return kFallbackPrizeCard;
}

int32_t DrawPrize(const GeneratorTypeRecord &type) { return PickCardOfRarity(type, PickRarity(type)); }

// Draws all positions first and then repairs those that break the rules. False means that the
// prize list is empty or a repair found no fitting card; results are filled even then, except when
// the array is null.
bool DrawPrizes(const GeneratorTypeRecord &type, int32_t *results, int32_t count, bool firstMustBeNew) {
  if (count <= 0) return true;
  if (!results) return false;
  if (type.totalCount == 0 || type.prizes.empty()) {
    for (int32_t i = 0; i < count; ++i) results[i] = kFallbackPrizeCard;
    return false;
  }
  for (int32_t i = 0; i < count; ++i) results[i] = DrawPrize(type);
  int32_t unowned = type.totalCount - CountOwnedPrizes(type);
  // The limit drops to 0 when nothing is left unowned, because a new card could not be found and
  // the repair would fail.
  if (firstMustBeNew && !repair(type, results, 0, min32(1, unowned), true)) return false;
  // Position 0 has nothing before it to repeat, so the repair starts at 1. It ends at totalCount,
  // beyond which repeats cannot be avoided.
  if (type.drawMode == 1) return repair(type, results, 1, min32(count, type.totalCount), false);
  // With 3 unowned prizes and 10 draws, positions 0 to 2 become distinct new cards and the other 7
  // stay as drawn.
  if (type.drawMode == 2) return repair(type, results, 0, min32(count, unowned), true);
  return true;
}

int32_t CountOwnedPrizes(const GeneratorTypeRecord &type) {
  int32_t owned = 0;
  for (const GeneratorPrize &prize : type.prizes)
    if (owns_card(prize.cardId)) ++owned;
  return owned;
}

// Prizes with a rarity above 6 are not required, and an empty list counts as all owned.
bool AreAllPrizesOwned(const GeneratorTypeRecord &type) {
  for (const GeneratorPrize &prize : type.prizes)
    if (prize.rarity <= 6 && !owns_card(prize.cardId)) return false;
  return true;
}

bool IsGeneratorNew(const GeneratorTypeRecord &type, bool requireNothingOwned) {
  int64_t now = (int64_t)(kzm_time_clock_get(kWallClock) / 1000);
  // A start time still in the future gives a negative difference and so passes as new.
  if (now - type.startTime >= kNewForSeconds) return false;
  return !requireNothingOwned || CountOwnedPrizes(type) == 0;
}

// Kind 2 reports every position as a duplicate and kind 3 only cards that are owned or drawn
// earlier in the same results; other kinds report none.
bool IsDuplicateResult(const GeneratorTypeRecord &type, const int32_t *results, int32_t index) {
  if (!IsPlayerEntered() || !results || index < 0) return false;
  if (type.guaranteeKind == kGuaranteeAlways) return true;
  if (type.guaranteeKind != kGuaranteeNewCards) return false;
  return owns_card(results[index]) || repeats_earlier(results, index, results[index]);
}

int32_t GetTicketCount(const GeneratorTypeRecord &type) {
  return type.ticketItemId ? GetPlayerItemType6Count(type.ticketItemId) : 0;
}

// Tickets restrict the print limit only for types that use one.
int32_t GetDrawableCount(const GeneratorTypeRecord &type) {
  int32_t limit = GetRealGeneratorPrintLimit();
  if (type.ticketItemId) limit = min32(limit, GetTicketCount(type));
  return limit;
}

int32_t GetDrawCount(const GeneratorTypeRecord &type) { return GetPlayerItemType7Value(type.id); }

// Parses the two texts into a temporary record and compares prize counts, so the generator list is
// not touched.
bool IsGeneratorSoldOut(const char *prizeText, const char *rateText) {
  GeneratorTypeRecord type;
  GeneratorDefinition only_texts = {0, 0, 0, 0, "", "", prizeText, rateText, "", 0};
  ParseGeneratorType(&type, only_texts);
  return CountOwnedPrizes(type) == type.totalCount;
}
