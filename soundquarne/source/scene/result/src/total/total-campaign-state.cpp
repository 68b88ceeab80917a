// The total result's campaign lottery: the window shows the draws of the
// campaign table on its board, and what its revealed draws won goes into
// the player's profile and rolls up on the main panel once it has ended.
// With an empty table it ends in its first frame and grants nothing.
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "result-campaign-window.h"
#include "tl2d-package-loader.h"
#include "total/total-common.h"
#include "total-result-panel.h"
#include "total-result-scene.h"

using Scene = CTotalResultScene;

bool CTotalResultScene::IsCampaignDone() const { return !campaign_ || !campaign_->IsActive(); }

void Scene::StateFuncCampaignLottery() {
  Trace("StateFuncCampaignLottery");
  if (!campaign_) return states_.SetNextState(&Scene::StateFuncSpecialBonus);
  if (states_.IsFirstFrame()) {
    GraphicUtility::LoadPackage(kCampaignBoardPackage, GraphicUtility::kStageFromTable, false,
                                GraphicUtility::kCurrentSceneKey);
    campaign_->Start();
    return;
  }
  if (campaign_->IsActive()) return;
  const int32_t packets = campaign_->GetWonPackets(), blocks = campaign_->GetWonBlocks();
  if (packets > 0 || blocks > 0) log_info(total::kModule, "campaign lottery: %d packets, %d blocks", packets, blocks);
  AddPlayerPackets(packets, false);
  AddPlayerBlocks(blocks, false);
  mainPanel_->StartCountUp();
  campaign_->Release();
  GraphicUtility::ReleasePackage(kCampaignBoardPackage, false);
  states_.SetNextState(&Scene::StateFuncSpecialBonus);
}
