// The campaign lottery's table, its reader and the outcome rules.
#include <climits>

#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "result-campaign-lottery.h"

namespace {

// Holds the draws of the last campaign answer in one shared table and derives everything else from
// it. Reading an answer replaces the table, and the counting, summing and card listing functions
// then walk its leading valid draws. GetCampaignOutcome alone decides what a draw is worth, so
// points and cards cannot disagree about it.
CampaignLotteryTable g_campaignTable;

// A field that cannot be read counts as 0, which the outcome rules take as nothing won.
int32_t ReadField(property_node info, const char *name) {
  int32_t value = 0;
  if (ReadPropertyS32(nullptr, info, name, &value) < 0) return 0;
  return value;
}

// Added in 64 bits, so a sum past either end stays at the limit and does not wrap round.
int32_t AddSaturating(int32_t a, int32_t b) {
  int64_t sum = (int64_t)a + b;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : (int32_t)sum;
}

}  // namespace

CampaignLotteryTable *GetCampaignLotteryTable() { return &g_campaignTable; }

void ClearCampaignLotteryTable() { g_campaignTable = CampaignLotteryTable{}; }

void ReadCampaignLotteryAnswer(property_node node) {
  // Cleared first, so an answer without the node or with fewer draws leaves no old draws behind.
  ClearCampaignLotteryTable();
  property_node info = FindPropertyNode(FindPropertyNode(node, kCampaignLotteryNode), "info");
  for (int32_t i = 0; info && i < kCampaignDraws; ++i, info = property_node_traversal(info, PROP_TRAVERSE_NEXT_SAME)) {
    CampaignDraw &draw = g_campaignTable.draws[i];
    draw = {ReadField(info, "lot_id"), ReadField(info, "result"), ReadField(info, "jackpot_id"),
            ReadField(info, "appeal_id"), ReadField(info, "packet"), ReadField(info, "block")};
  }
}

int32_t CountCampaignDraws() {
  // Stops at the first draw without a positive lot_id, so any draw behind such a gap is ignored.
  int32_t count = 0;
  while (count < kCampaignDraws && g_campaignTable.draws[count].lot_id > 0) ++count;
  return count;
}

// The order settles draws that carry several prizes: a jackpot hides an appeal card, and either
// one hides the points.
CampaignOutcome GetCampaignOutcome(const CampaignDraw &draw) {
  if (draw.jackpot_id >= 1) return CampaignOutcome::kJackpot;
  if (draw.appeal_id >= 1) return CampaignOutcome::kAppealCard;
  if (draw.packet > 0 || draw.block > 0) return CampaignOutcome::kPoints;
  return CampaignOutcome::kBlank;
}

void AddCampaignDrawPoints(const CampaignDraw &draw, int32_t *packets, int32_t *blocks) {
  // Packets or blocks sent along with a jackpot or an appeal card are not added. In a points draw
  // a negative amount counts as 0.
  if (GetCampaignOutcome(draw) != CampaignOutcome::kPoints) return;
  *packets = AddSaturating(*packets, draw.packet > 0 ? draw.packet : 0);
  *blocks = AddSaturating(*blocks, draw.block > 0 ? draw.block : 0);
}

void SumCampaignPoints(int32_t *packets, int32_t *blocks) {
  *packets = *blocks = 0;
  for (int32_t i = 0; i < CountCampaignDraws(); ++i) AddCampaignDrawPoints(g_campaignTable.draws[i], packets, blocks);
}

void ListCampaignAppealCards(int32_t cards[kCampaignDraws]) {
  int32_t count = CountCampaignDraws(), listed = 0;
  for (int32_t i = 0; i < kCampaignDraws; ++i) cards[i] = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (GetCampaignOutcome(g_campaignTable.draws[i]) != CampaignOutcome::kJackpot) continue;
    // One jackpot anywhere replaces the whole list with the fixed jackpot cards, so the single
    // cards of other draws are not listed beside them.
    for (int32_t k = 0; k < kCampaignDraws; ++k) cards[k] = kJackpotAppealCards[k];
    return;
  }
  for (int32_t i = 0; i < count; ++i)
    if (GetCampaignOutcome(g_campaignTable.draws[i]) == CampaignOutcome::kAppealCard)
      cards[listed++] = g_campaignTable.draws[i].appeal_id;
}
