// The jacket of the music on the HUD's "hud_jac_usr", taken from the
// game's jacket loader once and held while the HUD lives, so that a
// jacket the loader releases keeps drawing until the play ends.
#include <algorithm>

#include "gamehelper-jacket.h"
#include "hud/hud-layout.h"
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

void PutJacketOnClip(TL2D::CLayer *layer, const char *path, const JacketHandle &jacket) {
  if (!layer || !jacket || jacket->GetTextureId() == 0) return;
  TL2D::CMovieClip clip;
  if (!clip.Init(layer->GetLayerId(), path)) return;
  const TL2D::TextureRegion &region = jacket->GetInfo();
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(region, "jacket");
  layer->SetChildBitmapInfo(path, &info);
  clip.SetPosition(region.displayWidth / 2, region.displayHeight / 2);
}

void cPlayHud::SetJacket() {
  if (!hud_ || !work_) return;
  if (!jacket_) jacket_ = GetPlayJacketTexture(work_->musicId, work_->difficulty);
  PutJacketOnClip(hud_, "hud_jac_usr", jacket_);
}

// The loader keeps an entry of every jacket it handed out until told, so
// the play's own entry goes with the HUD; a run of many plays would
// otherwise hold every chart's jacket it ever showed.
// The loader keeps a negative music id as 0.
void cPlayHud::ReleaseJacket() {
  if (jacket_ && work_)
    GetIndividualJacketLoader().Release(std::max(work_->musicId, 0), work_->difficulty, kHudJacketKind);
  jacket_ = nullptr;
}
