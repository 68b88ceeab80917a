// The station scene's class: the top frame, the menu frame's countdown,
// the menu background, the menu, the gacha and the policy break, and the
// state machine over them that returns to the main flow when the
// player leaves or the time or the visit limit runs out.
#ifndef SCENE_STATION_SCENE_H
#define SCENE_STATION_SCENE_H

#include <cstdint>
#include <memory>

#include "app-scene.h"
#include "app-state-func.h"
#include "station/station-local.h"

class CStationScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  ~CStationScene() override;
  bool OnAttach() override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

 private:
  void StateFuncMenu();
  void StateFuncGachaSelect();
  void StateFuncGachaShutter();
  void StateFuncGacha();
  void StateFuncPolicyBreakSelect();
  void StateFuncPolicyBreak();
  void StateFuncExit();
  // After a sub-screen: back to the menu, or the exit.
  void EndVisit(station::CStationGacha *gacha, station::CStationGachaSelect *select);
  void FollowBeat();
  void GrantDeveloperCurrency();
  void Dispose();

  CStateFuncHolder<CStationScene> states_;
  TL2D::CLayer *topFrame_ = nullptr;
  std::unique_ptr<station::CStationMenu> menu_;
  std::unique_ptr<station::CStationGacha> gacha_;
  std::unique_ptr<station::CStationGachaSelect> select_;
  std::unique_ptr<station::CStationPolicyBreak> policyBreak_;
  std::unique_ptr<station::CStationPolicyBreakSelect> policyBreakSelect_;
  MenuFrame *menuFrame_ = nullptr;
  int32_t visits_ = 0;
};

#endif
