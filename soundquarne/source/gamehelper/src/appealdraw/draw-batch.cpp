// The batch of the station's result screen: up to 64 draws of one
// generator, de-duplicated within a bounded number of redraws.
#include "gamehelper-appeal-draw.h"

namespace {

constexpr int32_t kRedrawsPerAvailableCard = 10;
constexpr int32_t kBatchIndexMax = 255;

struct Batch {
  int32_t generator = 0;
  int32_t count = 0;
  int32_t cards[kBatchCapacity] = {};
};
Batch g_batch;

// Looks only at slots below i, so the card just placed in slot i does not match itself.
bool stands_before(int32_t card, int32_t i) {
  for (int32_t j = 0; j < i; ++j)
    if (g_batch.cards[j] == card) return true;
  return false;
}

}  // namespace

int32_t GetDrawMultiplier() { return 1; }

void DrawAppealCardBatch(int32_t generator, int32_t count, bool allowDuplicates) {
  g_batch = Batch{};
  g_batch.generator = generator;
  // Multiplied in 64 bits so the product cannot overflow before it is clamped.
  int64_t n = (int64_t)count * GetDrawMultiplier();
  n = n < 0 ? 0 : n > kBatchCapacity ? kBatchCapacity : n;
  // This count is as of the last UpdateAppealDrawStats, which also builds the pool, so that must
  // run first.
  int32_t available = GetAvailableCardCount(generator);
  for (int32_t i = 0; i < (int32_t)n; ++i) {
    if (available > 0) {
      g_batch.cards[i] = DrawAppealCardForGenerator(generator);
      // With 3 cards available and all 3 already drawn, the fourth slot redraws 30 times and then
      // keeps its duplicate.
      for (int32_t redraws = 0; !allowDuplicates && stands_before(g_batch.cards[i], i) &&
                                redraws < available * kRedrawsPerAvailableCard;
           ++redraws)
        g_batch.cards[i] = DrawAppealCardForGenerator(generator);
    }
    // Counts the slot even when nothing was available and it stays 0.
    ++g_batch.count;
  }
}

int32_t GetBatchCard(int32_t index) {
  index = index < 0 ? 0 : index > kBatchIndexMax ? kBatchIndexMax : index;
  return index < kBatchCapacity ? g_batch.cards[index] : 0;
}

int32_t GetBatchCount() { return g_batch.count; }
int32_t GetBatchGenerator() { return g_batch.generator; }
