// What the collaboration campaign menus share: the load of the common
// data with its busy line, the card number in four groups, the status
// counts of the entries and the message the menus leave with.
#ifndef TESTMENU_CAMPAIGN_COMMON_H
#define TESTMENU_CAMPAIGN_COMMON_H

#include <cstdint>

#include "gamedata-common.h"
#include "ovm-serv-records.h"

// The entries of the common data by status (0 in stock, 1 won, 2
// exchanged, 3 invalid).
struct CampaignCounts {
  int32_t byStatus[4] = {};
};
CampaignCounts CountCampaignEntries(const CCommonGameData &common);

// One frame of the load: restarts it on the first frame; 0 while it runs,
// 1 loaded and valid, -1 failed.
int32_t StepCampaignLoad(bool first_frame, int32_t frames);

// One frame of a SaveCampaign request: sent on the first frame; 0 while
// it runs, 1 taken by the game server, -1 not sent, failed or refused.
int32_t StepSaveCampaign(bool first_frame, const CampaignRecord &record);

constexpr int32_t kCampaignMessageFrames = 179;
constexpr char kCampaignLoadFailed[] = "情報を取得できませんでした。";
void PrintCampaignCentred(int32_t y, const char *text);

#endif
