// The game over scene's class, shared by its life (gameover-scene.cpp),
// its build (gameover-build.cpp) and its states (gameover-states.cpp).
#ifndef RESULT_GAMEOVER_SCENE_H
#define RESULT_GAMEOVER_SCENE_H

#include <cstdint>

#include "app-scene.h"
#include "app-state-func.h"
#include "game-over-setup.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-layer-set.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"
#include "ui-ul-composition.h"
#include "ui-ul-texture.h"

class MenuFrame;

namespace gameover {

constexpr char kModule[] = "CGameoverScene";
constexpr int32_t kSystemBank = 3;
constexpr int32_t kQrSide = 246;

}  // namespace gameover

class CGameoverScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  CGameoverScene();
  ~CGameoverScene() override;

  bool OnAttach() override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  void StateFuncWaitShutter();
  void StateFuncShow();
  void StateFuncFadeOut();
  void StateFuncReturn();

  // Layer 0 the information window, 1 the banner, 2 to 4 the characters,
  // 5 the backdrop; null before the build.
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  void Build();
  void BuildBase();
  void BuildLayers();
  void HideDisabledLayers();
  void BuildCharacter(int32_t index);
  void BuildQrCode();
  void Release();

  CStateFuncHolder<CGameoverScene> states_;
  GraphicUtility::CLayerSet layers_;
  TL2D::CLayer *base_ = nullptr;
  FontSetHandle fontSet_;
  CULComposition compositions_[kGameOverCharacters];
  CULTexture textures_[kGameOverCharacters * 2];
  CULKazariFont balloons_[kGameOverCharacters];
  TL2D::IxaTexturePtr qrTexture_;
  MenuFrame *menuFrame_ = nullptr;
  GameOverSetup setup_;
  bool disabled_[kGameOverLayers] = {};
  bool partner_ = false;
};

#endif
