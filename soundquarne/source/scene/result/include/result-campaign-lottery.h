// The collaboration campaign's lottery: up to four draws a play, each
// read from the campaign node of a game-server answer into one
// process-wide table. A drawn draw has a lot id above 0; its outcome is a
// jackpot (which always gives the four fixed appeal cards), an appeal
// card, packets and blocks, or a blank. Nothing in the system feeds the
// table, so it stays empty and the campaign step adds nothing.
#ifndef RESULT_CAMPAIGN_LOTTERY_H
#define RESULT_CAMPAIGN_LOTTERY_H

#include <cstdint>

#include "kzm-property.h"

constexpr int32_t kCampaignDraws = 4;
// The campaign node's name under the answer: the campaign's key.
constexpr char kCampaignLotteryNode[] = "cd_campaign";
constexpr int32_t kJackpotAppealCards[kCampaignDraws] = {3585, 3586, 3587, 3588};

struct CampaignDraw {
  int32_t lot_id, result, jackpot_id, appeal_id, packet, block;
};

enum class CampaignOutcome { kJackpot, kAppealCard, kPoints, kBlank };

struct CampaignLotteryTable {
  CampaignDraw draws[kCampaignDraws];
};
CampaignLotteryTable *GetCampaignLotteryTable();
void ClearCampaignLotteryTable();

// Clears the table, then reads up to four "info" children of the campaign
// node under the node given; a missing field reads 0.
void ReadCampaignLotteryAnswer(property_node node);
// The leading draws with a lot id above 0.
int32_t CountCampaignDraws();
CampaignOutcome GetCampaignOutcome(const CampaignDraw &draw);
// Adds a draw of points' packets and blocks to the sums (saturating);
// other draws add nothing.
void AddCampaignDrawPoints(const CampaignDraw &draw, int32_t *packets, int32_t *blocks);
// The packets and blocks of the drawn draws of points, summed.
void SumCampaignPoints(int32_t *packets, int32_t *blocks);
// The appeal cards the draws give, in order, up to four; 0 ends the list.
void ListCampaignAppealCards(int32_t cards[kCampaignDraws]);

#endif
