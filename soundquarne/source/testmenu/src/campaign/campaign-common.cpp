#include "campaign/campaign-common.h"

#include "gamedata-manager.h"
#include "testmenu-base.h"
#include "testmenu-widgets.h"

CampaignCounts CountCampaignEntries(const CCommonGameData &common) {
  CampaignCounts counts;
  for (int32_t i = 0; i < common.GetLotteryEntryCount(); ++i) {
    int32_t status = common.GetLotteryEntry(i)->status;
    if (status >= 0 && status < 4) ++counts.byStatus[status];
  }
  return counts;
}

int32_t StepCampaignLoad(bool first_frame, int32_t frames) {
  DrawBusyLine(frames, "通信中");
  CCommonGameData *common = GetCommonGameData();
  if (!common) return -1;
  if (first_frame) {
    common->RestartLoad();
    return 0;
  }
  if (!common->UpdateLoad()) return 0;
  return common->IsLoaded() && common->IsLoadValid() ? 1 : -1;
}

void PrintCampaignCentred(int32_t y, const char *text) {
  PrintTextEx(kTestMenuCentreX, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre, "%s", text);
}
