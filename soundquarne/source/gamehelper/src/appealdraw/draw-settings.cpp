// A card's draw settings: its record's rarity, a weight by rarity and its
// generator bits in force, each replaced by the first override item that
// covers the card. Override weights are kept to 1000 so that one text
// cannot make the pool unbounded.
#include "appealdraw/draw-items.h"
#include "gamedata-catalog.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-appeal.h"

namespace {

// Indexed by rarity. Weight 0 puts no copies in the pool, so rarities 0 to 2 are drawn only
// through an override.
constexpr int32_t kWeightByRarity[] = {0, 0, 0, 1, 1, 10, 10};
constexpr int32_t kMaxRarity = 6;
constexpr int32_t kItemDefaultWeight = 10;
constexpr int32_t kMaxOverrideWeight = 1000;
// The last two rows are crossed: row 3 is generator 5 and row 4 is generator 4.
constexpr int32_t kRowGenerators[kAppealGenerators] = {1, 2, 3, 5, 4};
constexpr int32_t kGeneratorCatalogKind = 1;

struct CoverQuery {
  int32_t id;
  AppealDrawItem found;
};

// Answering true ends the visit, which is what makes the first covering item win over later ones.
bool take_covering(const ExtendData &, const AppealDrawItem &item, void *context) {
  CoverQuery *query = (CoverQuery *)context;
  if (!item.Covers(query->id)) return false;
  query->found = item;
  return true;
}

struct Settings {
  int32_t weight, rarity, bits;
};

// On false, out is left unset, so callers must not read it.
bool settings_of(int32_t id, Settings *out) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  if (!card) return false;
  int32_t weight = 0, rarity = 0, bits = 0;
  if (!FindAppealDrawItem(id, &weight, &rarity, &bits)) {
    rarity = card->rarity;
    // Only the table index is clamped: a rarity of 9 weighs 10 like rarity 6, but is still
    // reported as 9.
    weight = kWeightByRarity[rarity < 0 ? 0 : rarity > kMaxRarity ? kMaxRarity : rarity];
    bits = card->generator_bits;
  }
  *out = {weight, rarity, bits};
  return true;
}

}  // namespace

int32_t GetGeneratorOfRow(int32_t row) {
  return row >= 0 && row < kAppealGenerators ? kRowGenerators[row] : -1;
}

int32_t GetGeneratorPrice(int32_t row) {
  if (row < 0 || row >= kAppealGenerators) row = 0;
  const CatalogEntry *entry = FindCatalogEntry(kGeneratorCatalogKind, GetGeneratorOfRow(row));
  return entry ? entry->discountedPrice : 0;
}

// Each out pointer may be null, so a caller can ask just whether an item covers the id. An id
// without a card can still be covered; rarity and bits the item leaves out are then 0.
bool FindAppealDrawItem(int32_t id, int32_t *weight, int32_t *rarity, int32_t *bits) {
  CoverQuery query{id, {}};
  if (!VisitAppealDrawItems(take_covering, &query)) return false;
  const AppealCardInfo *card = FindAppealCardInfo(id);
  const AppealDrawItem &item = query.found;
  // An item that names no weight gives 10, not the card's weight by rarity: a covered rarity 3
  // card goes from 1 to 10. A named 0 is kept and takes the card out of the pool.
  int32_t w = item.weight >= 0 ? item.weight : kItemDefaultWeight;
  if (weight) *weight = w > kMaxOverrideWeight ? kMaxOverrideWeight : w;
  if (rarity) *rarity = item.rarity >= 0 ? item.rarity : card ? card->rarity : 0;
  if (bits) *bits = item.bits >= 0 ? item.bits : card ? card->generator_bits : 0;
  return true;
}

int32_t GetAppealCardRarityForDraw(int32_t id) {
  Settings s;
  return settings_of(id, &s) ? s.rarity : 0;
}

int32_t GetAppealCardWeight(int32_t id) {
  Settings s;
  return settings_of(id, &s) ? s.weight : 0;
}

bool IsAppealCardInGenerator(int32_t id, int32_t generator) {
  Settings s;
  if (generator < 1 || generator > kAppealGenerators || !settings_of(id, &s)) return false;
  // Generator g is bit g - 1, so bits 0x10 mean generator 5.
  return (s.bits >> (generator - 1) & 1) != 0;
}
