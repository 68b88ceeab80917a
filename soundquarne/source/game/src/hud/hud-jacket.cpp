// The jacket of the music on the HUD's "hud_jac_usr", taken from the
// game's jacket loader once and held while the HUD lives, so that a
// jacket the loader releases keeps drawing until the play ends.
#include "hud/hud-layout.h"
#include "gamehelper-jacket.h"
#include "play-hud.h"
#include "play-work.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

enum { kHudJacketKind = 1 };

}  // namespace

JacketHandle GetPlayJacketTexture(int32_t musicId, int32_t difficulty) {
  return GetIndividualJacketLoader().Acquire(musicId, difficulty, kHudJacketKind);
}

void cPlayHud::SetJacket() {
  if (!hud_ || !work_) return;
  if (!jacket_) jacket_ = GetPlayJacketTexture(work_->musicId, work_->difficulty);
  if (!jacket_ || jacket_->GetTextureId() == 0) return;
  TL2D::CMovieClip clip;
  if (!clip.Init(hud_->GetLayerId(), "hud_jac_usr")) return;
  const TL2D::TextureRegion &region = jacket_->GetInfo();
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(region, "jacket");
  hud_->SetChildBitmapInfo("hud_jac_usr", &info);
  clip.SetPosition(region.displayWidth / 2, region.displayHeight / 2);
}
