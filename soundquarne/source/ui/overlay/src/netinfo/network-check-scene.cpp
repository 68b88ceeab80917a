// The scene the main flow calls to clear a network error off the screen:
// it hides the error status and gives control straight back.
#include "ui-error-status.h"
#include "ui-network-info.h"

bool CNetworkErrorCheckScene::OnAttach() {
  CBaseScene::OnAttach();
  finished_ = false;
  runner_.Init(this, &CNetworkErrorCheckScene::StateFinish);
  GetErrorStatus()->SetVisible(false);
  return true;
}

void CNetworkErrorCheckScene::OnMove(bool returned, intptr_t data) {
  CBaseScene::OnMove(returned, data);
  runner_.Step();
  if (finished_) ReturnProcess(0);
}

void CNetworkErrorCheckScene::OnRender() {
  CBaseScene::OnRender();
  GetErrorStatus()->Draw();
}

CProcess *MakeNetworkErrorCheckScene() { return new CNetworkErrorCheckScene; }
