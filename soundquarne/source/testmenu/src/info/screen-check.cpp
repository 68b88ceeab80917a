// CScreenTestMenuScene (SCREEN CHECK): the full-screen test picture of
// graphics package 6. No other screen keeps that package loaded, so the
// check loads it for its visit and lets it go when it is left.
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "tl2d-package-loader.h"
#include "tl2d-sprite.h"

namespace {

constexpr int32_t kScreenCheckPackage = 6;
constexpr int32_t kSpritePriority = 31;
constexpr float kSpriteScale = 1.5f;

class CScreenTestMenuScene : public CTestMenuPage<CScreenTestMenuScene> {
 protected:
  bool AttachPage(intptr_t) override {
    ShowTitles("SCREEN CHECK", nullptr, kFooterExitOnly);
    GraphicUtility::LoadPackage(kScreenCheckPackage, GraphicUtility::kStageFromTable, false,
                                GraphicUtility::kCurrentSceneKey);
    sprite_ = TL2D::CreateSprite(TL2D::GetSpritePools(), "screen_check", kSpritePriority);
    if (sprite_) sprite_->SetScale(kSpriteScale);
    return true;
  }
  void DetachPage() override {
    if (sprite_) sprite_->Destroy();
    sprite_ = nullptr;
    GraphicUtility::ReleasePackage(kScreenCheckPackage, false);
  }
  void MovePage(bool) override {
    if (IsTestMenuKeyPressed(kTestKeysExecute)) ReturnProcess(0);
  }

 private:
  TL2D::CSprite *sprite_ = nullptr;
};

}  // namespace

CProcess *CreateScreenTestMenuScene() { return new CScreenTestMenuScene; }
