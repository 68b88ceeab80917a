// The shared draw pool: every appeal card repeated by its weight, shuffled,
// and walked by one cursor for all five generators. A walk that meets no
// qualifying card in one full turn gives up with 4001, so a draw never
// hangs on a generator whose cards are all out of date or owned. The pool
// is built anew when the override titles change and also when the cards
// or their weights do, so that a new card list or a reweighted card is
// drawn as it now stands.
#include <utility>
#include <vector>

#include "app-numbers.h"
#include "appealdraw/draw-items.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-appeal.h"

namespace {

constexpr int32_t kTopRarity = 6;
constexpr int32_t kMarkedGeneratorBit = 0x8;

// The cards and weights a pool was built from, in card order.
using PoolSource = std::vector<std::pair<int32_t, int32_t>>;

struct DrawPool {
  std::vector<int32_t> cards;
  size_t cursor = 0;
  uint16_t checksum = 0;
  PoolSource source;
  bool built = false;
};
DrawPool g_pool;
int32_t g_available[kAppealGenerators + 1];
int32_t g_owned[kAppealGenerators + 1];

PoolSource current_pool_source() {
  PoolSource source;
  source.reserve((size_t)GetAppealCardCount());
  for (int32_t i = 0; i < GetAppealCardCount(); ++i) {
    int32_t id = GetAppealCardIdByIndex(i);
    source.emplace_back(id, GetAppealCardWeight(id));
  }
  return source;
}

bool is_owned(int32_t id) { return IsAppealCardAvailable(id, true); }

bool is_released(const AppealCardInfo *card) { return card->date <= (uint32_t)GetTodayDateNumber(); }

bool qualifies(int32_t id, int32_t generator) {
  const AppealCardInfo *card = FindAppealCardInfo(id);
  if (!card) return false;
  int32_t rarity = GetAppealCardRarityForDraw(id);
  return rarity != 0 && IsAppealCardInGenerator(id, generator) && is_released(card) &&
         !(rarity == kTopRarity && is_owned(id));
}

int32_t walk(size_t *cursor, int32_t generator) {
  size_t n = g_pool.cards.size();
  if (generator < 1 || generator > kAppealGenerators || n == 0) return kNoAppealCard;
  for (size_t step = 0; step < n; ++step) {
    *cursor = (*cursor + 1) % n;
    if (qualifies(g_pool.cards[*cursor], generator)) return g_pool.cards[*cursor];
  }
  return kNoAppealCard;
}

bool generator_has_item(int32_t generator) {
  for (int32_t i = 0; i < GetAppealCardCount(); ++i) {
    int32_t id = GetAppealCardIdByIndex(i);
    if (IsAppealCardInGenerator(id, generator) && FindAppealDrawItem(id, nullptr, nullptr, nullptr))
      return true;
  }
  return false;
}

bool take_marked_title(const ExtendData &entry, const AppealDrawItem &item, void *context) {
  if (item.bits < 0 || !(item.bits & kMarkedGeneratorBit)) return false;
  *(const char **)context = entry.GetString(0);
  return true;
}

}  // namespace

void BuildAppealDrawPool() {
  g_pool.cards.clear();
  g_pool.source = current_pool_source();
  for (const auto &[id, weight] : g_pool.source) g_pool.cards.insert(g_pool.cards.end(), (size_t)weight, id);
  int32_t n = (int32_t)g_pool.cards.size();
  for (int32_t j = 0; j < n; ++j) std::swap(g_pool.cards[(size_t)j], g_pool.cards[(size_t)RandomInt(n)]);
  g_pool.cursor = 0;
  g_pool.checksum = AppealDrawTitleChecksum();
  g_pool.built = true;
}

int32_t DrawAppealCard(int32_t generator) { return walk(&g_pool.cursor, generator); }

int32_t DrawAppealCardForGenerator(int32_t generator) {
  if (generator < 1 || generator > kAppealGenerators) return kNoAppealCard;
  return DrawAppealCard(generator);
}

void PeekAppealCards(int32_t generator, int32_t out_ids[kPeekCount]) {
  size_t cursor = g_pool.cursor;
  for (int32_t i = 0; i < kPeekCount; ++i) out_ids[i] = walk(&cursor, generator);
}

int32_t UpdateAppealDrawStats() {
  if (!g_pool.built || g_pool.checksum != AppealDrawTitleChecksum() || g_pool.source != current_pool_source())
    BuildAppealDrawPool();
  for (int32_t g = 0; g <= kAppealGenerators; ++g) g_available[g] = g_owned[g] = 0;
  for (int32_t i = 0; i < GetAppealCardCount(); ++i) {
    const AppealCardInfo *card = GetAppealCardInfoByIndex(i);
    if (!is_released(card) || GetAppealCardRarityForDraw(card->card_id) == 0) continue;
    bool owned = is_owned(card->card_id);
    for (int32_t g = 1; g <= kAppealGenerators; ++g) {
      if (!IsAppealCardInGenerator(card->card_id, g)) continue;
      ++g_available[0];
      ++g_available[g];
      if (owned) {
        ++g_owned[0];
        ++g_owned[g];
      }
    }
  }
  return g_available[0];
}

int32_t GetAvailableCardCount(int32_t generator) {
  return generator >= 0 && generator <= kAppealGenerators ? g_available[generator] : 0;
}

int32_t GetOwnedCardCount(int32_t generator) {
  return generator >= 0 && generator <= kAppealGenerators ? g_owned[generator] : 0;
}

bool HasDrawItemForRow(int32_t row) {
  int32_t generator = GetGeneratorOfRow(row);
  return generator > 0 && generator_has_item(generator);
}

bool HasDrawItemForGenerator4() { return HasDrawItemForRow(4); }
bool HasDrawItemForRows012() { return HasDrawItemForRow(0) || HasDrawItemForRow(1) || HasDrawItemForRow(2); }

const char *GetMarkedDrawTitle() {
  const char *title = nullptr;
  VisitAppealDrawItems(take_marked_title, &title);
  return title;
}
