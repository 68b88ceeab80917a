#include "campaign/campaign-common.h"

#include "gamedata-manager.h"
#include "ovm-serv.h"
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
  DrawBusyLine(frames, ShiftJisText("通信中"));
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

int32_t StepSaveCampaign(bool first_frame, const CampaignRecord &record) {
  if (first_frame) return OvmServ::StartSaveCampaign(record) ? 0 : -1;
  int32_t state = OvmServ::GetSaveCampaignState();
  if (state == kRequestRunning) return 0;
  return state == kRequestDone && OvmServ::GetSaveCampaignResult() == 0 ? 1 : -1;
}
