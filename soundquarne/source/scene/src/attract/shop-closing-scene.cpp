// CShopClosingScene: the cabinet silenced, the network information's
// closing notice the only picture; no exit but TEST through the scene base.
#include "app-scene.h"
#include "app-shutter.h"
#include "scene-attract.h"
#include "tlsound-ctrl.h"
#include "ui-network-info.h"

namespace {

constexpr int32_t kClosingNoticeMode = 3;

class CShopClosingScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach() override {
    CBaseScene::OnAttach();
    CShutter::GetInstance()->Open(false, false);
    TLSoundLib2017::CtrlSound::Get().StopAll();
    SetNetworkInfoState(kClosingNoticeMode);
    return true;
  }
  void MoveIn() override { StartMain(); }
  void OnDetach() override { CBaseScene::OnDetach(false); }
};

}  // namespace


CProcess *CreateShopClosingScene() { return new CShopClosingScene; }
