// The title animation on its own, for trying it without the attract loop:
// in, then the loop with the coin caption printed where the marker clip
// stands. Only a developer key would set the pushed flag and play it out,
// and that key never triggers here, so the scene stays in its loop.
#include <cmath>

#include "app-debug-config.h"
#include "app-state-func.h"
#include "attract/test-attract-scene.h"
#include "devtest-scenes.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-print.h"

namespace {

constexpr int32_t kTestTitlePackages[] = {26, 27, 8};
constexpr int32_t kTestTitleLayer = 0, kTestTitleCoinLayer = 1;
constexpr char kTestTitleMarker[] = "insert_coin_usr";
constexpr int32_t kTestTitleCaptionDx = 55, kTestTitleCaptionDy = 10;

class CDrebTestTitle : public CDrebTestScene {
 public:
  using CDrebTestScene::OnAttach;

  bool OnAttach(intptr_t data) override;

 private:
  void StepState() override { states_.Step(); }
  void StateIn();
  void StateLoop();
  void StateOut();
  TL2D::CLayer *Layer(int32_t index) const { return layers_.GetLayer(index); }

  CStateFuncHolder<CDrebTestTitle> states_;
  TL2D::CMovieClip marker_;
  bool pushed_ = false;
};

bool CDrebTestTitle::OnAttach(intptr_t) {
  pushed_ = false;
  if (!AttachWithPackages(kTestTitlePackages, 3)) return false;
  if (!layers_.Allocate(2)) return false;
  layers_.CreateLayerAt(kTestTitleLayer, 26, "title", 20, 1, true);
  layers_.CreateLayerAt(kTestTitleCoinLayer, 8, "title_insert_coin", 10, 1, false);
  layers_.CenterAll();
  for (int32_t index : {kTestTitleLayer, kTestTitleCoinLayer})
    if (TL2D::CLayer *layer = Layer(index)) layer->SetOrigin(0, 0);
  if (TL2D::CLayer *coin = Layer(kTestTitleCoinLayer)) {
    coin->SetFrameLabel("insert_coin", true, true);
    if (marker_.Init(coin->GetLayerId(), kTestTitleMarker)) marker_.SetVisible(false);
  }
  states_.Init(this, &CDrebTestTitle::StateIn);
  StartMain();
  return true;
}

void CDrebTestTitle::StateIn() {
  TL2D::CLayer *title = Layer(kTestTitleLayer);
  if (!title || title->GetCurrentFrame() < title->GetLabelFrame("title_in_end")) return;
  title->SetFrameLabel("title_loop", true, true);
  if (TL2D::CLayer *coin = Layer(kTestTitleCoinLayer)) coin->SetVisible(true);
  states_.SetNextState(&CDrebTestTitle::StateLoop);
}

void CDrebTestTitle::StateLoop() {
  if (IsDebugKeyTriggered(0)) pushed_ = true;
  TL2D::CLayer *coin = Layer(kTestTitleCoinLayer);
  if (!pushed_) {
    if (!marker_.IsValid()) return;
    marker_.SetVisible(false);
    float x = 0, y = 0;
    marker_.GetPosition(&x, &y);
    PrintTextEx((int32_t)std::lround(x) - kTestTitleCaptionDx, (int32_t)std::lround(y) - kTestTitleCaptionDy,
                {1, 1, 1, 1}, 0, 0, "INSERT COIN[S]");
    return;
  }
  if (!coin || !coin->GetRootClip()->IsAtFrameLabel("push_but_end")) return;
  if (TL2D::CLayer *title = Layer(kTestTitleLayer)) title->SetFrameLabel("title_out", true, true);
  states_.SetNextState(&CDrebTestTitle::StateOut);
}

void CDrebTestTitle::StateOut() {
  TL2D::CLayer *title = Layer(kTestTitleLayer);
  if (title && title->GetCurrentFrame() >= title->GetLabelFrame("title_out_end")) ReturnProcess(0);
}

}  // namespace

CProcess *CreateDrebTestTitle() { return new CDrebTestTitle; }
