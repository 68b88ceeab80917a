// Campaign lottery answers from outside through the answer reader, then
// the outcome rules over the table: at most four draws are counted, the
// points of the drawn draws never go below 0, and the cards listed are
// the jackpot's four or the drawn draws' own.
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "result-campaign-lottery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data, size, &memory);
  if (!prop) return 0;
  ReadCampaignLotteryAnswer(fuzz_top_node(prop));
  int32_t count = CountCampaignDraws();
  check(count >= 0 && count <= kCampaignDraws);
  int32_t packets = -1, blocks = -1;
  SumCampaignPoints(&packets, &blocks);
  check(packets >= 0 && blocks >= 0);
  int32_t cards[kCampaignDraws];
  ListCampaignAppealCards(cards);
  bool jackpot = cards[0] == kJackpotAppealCards[0] && cards[3] == kJackpotAppealCards[3];
  for (int32_t i = 0; !jackpot && i < kCampaignDraws; ++i)
    check(cards[i] >= 0 && (i < count || cards[i] == 0) && (i == 0 || cards[i - 1] != 0 || cards[i] == 0));
  ClearCampaignLotteryTable();
  property_destroy(prop);
  return 0;
}
