// Appeal-card generator draws at the shop station: five generators drawing
// from one weighted, shuffled pool of appeal cards walked by a cursor, the
// server's per-card draw settings (extend entries of type 2 whose first
// number is 1), the per-generator counts the station shows, a batch draw
// for the result screen, and the purchase with its polling.
#ifndef GAMEHELPER_APPEAL_DRAW_H
#define GAMEHELPER_APPEAL_DRAW_H

#include <cstdint>

#include "gamedata-buy.h"

constexpr int32_t kAppealGenerators = 5;
constexpr int32_t kBatchCapacity = 64;
constexpr int32_t kPeekCount = 100;
constexpr int32_t kStationTextCapacity = 256;

enum : int32_t {
  kPurchaseRunning = 1, kPurchaseDone = 2, kPurchaseRefused = 3, kPurchaseFailed = 4,
};

// ---- Generators of the station ----
// Rows 0..4 are generators 1, 2, 3, 5, 4; -1 for another row.
int32_t GetGeneratorOfRow(int32_t row);
// The discounted price of the catalogue's kind-1 entry of the row's
// generator (a row outside 0..4 as row 0); 0 without one.
int32_t GetGeneratorPrice(int32_t row);

// ---- Draw settings of a card (0 or false without an appeal-card record) ----
int32_t GetAppealCardRarityForDraw(int32_t id);
int32_t GetAppealCardWeight(int32_t id);
bool IsAppealCardInGenerator(int32_t id, int32_t generator);
// The first override item covering the card: its weight (10 when it names
// none), rarity and generator bits (the card's own when it names none).
bool FindAppealDrawItem(int32_t id, int32_t *weight, int32_t *rarity, int32_t *bits);

// ---- The pool ----
void BuildAppealDrawPool();
// The next qualifying card of the generator from the cursor: a record, a
// rarity not 0, the generator's bit, a date not after today and, for
// rarity 6, not owned yet. 4001 for a generator outside 1..5, an empty
// pool, or when one full walk finds no such card.
int32_t DrawAppealCard(int32_t generator);
int32_t DrawAppealCardForGenerator(int32_t generator);
// The next 100 cards the walk would give, the cursor left where it is.
void PeekAppealCards(int32_t generator, int32_t out_ids[kPeekCount]);
// Rebuilds the pool when needed and recounts the available and owned
// cards; the number of (card, generator) pairs available.
int32_t UpdateAppealDrawStats();
// Generator 1..5, or 0 for all together; 0 otherwise.
int32_t GetAvailableCardCount(int32_t generator);
int32_t GetOwnedCardCount(int32_t generator);
bool HasDrawItemForRow(int32_t row);
bool HasDrawItemForGenerator4();
bool HasDrawItemForRows012();
// The title of the first override entry with an item whose generator bits
// have bit 3 (8) set; null when none.
const char *GetMarkedDrawTitle();

// ---- The batch of the result screen ----
void DrawAppealCardBatch(int32_t generator, int32_t count, bool allowDuplicates);
int32_t GetBatchCard(int32_t index);  // index clamped to 0..255
int32_t GetBatchCount();
int32_t GetBatchGenerator();
int32_t GetDrawMultiplier();

// ---- Purchase ----
// How the purchase reaches the request machine; the shell installs it.
// Without it nothing is queued and a purchase of an entered player fails.
struct BuyRequestHooks {
  bool (*start)(const BuyRecord *record);  // queued
  int32_t (*state)();                      // 1 running, 0 done, 0xffff failed
  const BuyAnswer *(*result)();
};
void SetBuyRequestHooks(const BuyRequestHooks *hooks);
// Ids null or a count outside 1..29: nothing is sent and the purchase
// fails (state 4). An entered player's purchase
// is queued; a guest's is paid from the packets earned in this credit.
void StartAppealCardPurchase(int32_t row, const int32_t *ids, int32_t count);
// False while the request runs (state 1); else true with the final state.
bool PollAppealCardPurchase(int32_t *state);

// ---- Station texts and notices ----
void LoadStationTexts();
int32_t GetStationTextCount();
const char *GetStationText(int32_t index);  // null outside the list
bool HasPolicyBreakNotice();
void SetStationVisited();
bool IsStationVisited();

#endif
