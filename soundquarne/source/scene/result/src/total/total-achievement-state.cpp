// The total result's achievement state: the window lists what this play
// reached, and what it granted goes to the profile and rolls up on the
// main panel.
#include "gamehelper-events.h"
#include "kzm-log.h"
#include "total/total-common.h"
#include "gamehelper-player.h"
#include "total-result-achievement.h"
#include "total-result-panel.h"
#include "total-result-scene.h"

using Scene = CTotalResultScene;

void Scene::StateFuncAchievement() {
  Trace("StateFuncAchievement");
  if (!IsEventActive("ACHIEVEMENT_ENABLE") || !achievementWindow_) {
    states_.SetNextState(&Scene::StateFuncRankingWindow);
    return;
  }
  if (states_.GetStep() == 0) {
    if (states_.IsFirstFrame()) {
      achievementWindow_->BuildList();
      log_info(total::kModule, "%zu new achievements", achievementWindow_->GetLists().shown.size() +
                                                          achievementWindow_->GetLists().summary.size());
      if (achievementWindow_->HasRows()) achievementWindow_->Restart();
    } else if (achievementWindow_->IsIdle()) {
      states_.SetStep(1);
    }
    return;
  }
  int32_t packets = 0, blocks = 0;
  achievementWindow_->TakeRewards(&packets, &blocks);
  AddPlayerPackets(packets, false);
  AddPlayerBlocks(blocks, false);
  mainPanel_->StartCountUp();
  states_.SetNextState(&Scene::StateFuncRankingWindow);
}
