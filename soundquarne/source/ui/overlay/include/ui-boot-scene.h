// The boot scene, process 0: starts the device boot, shows its rows, runs
// the backup-data dialogue while the operator holds TEST, and then changes
// to the main flow, process 2. A failed boot shows why in the error status
// box; TEST (when the status offers it) leads to the test mode, SERVICE
// (when it offers a game mode) to the game.
#ifndef UI_BOOT_SCENE_H
#define UI_BOOT_SCENE_H

#include "app-scene.h"
#include "app-state-func.h"

enum { kBootSceneProcessId = 0, kMainFlowProcessId = 2 };

class CBootScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  bool IsShowingError() const { return states_.IsState(&CBootScene::StateError); }

 private:
  void StateBooting();
  void StateError();
  void RunBackupDialogue();
  void RaiseBootError();
  void LeaveForMainFlow(bool test_mode);
  void DrawRows();

  CStateFuncHolder<CBootScene> states_;
  bool pleaseWait_ = false;
  bool leaving_ = false;
};

CProcess *CreateBootScene();

#endif
