// The jacket of the music on the HUD's "hud_jac_usr", and a generated
// music's source jackets on its part rows, taken from the game's jacket
// loader once and held while the HUD lives, so that a jacket the loader
// releases keeps drawing until the play ends.
#include <algorithm>

#include "gamehelper-jacket.h"
#include "genmusic-system.h"
#include "hud/hud-layout.h"
#include "play-hud.h"
#include "play-work.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

enum { kHudJacketKind = 1, kPartJacketKind = 0, kPartRowY = -450 };
constexpr const char *kPartJacketClips[2] = {"jacket_usr/jacket_1_usr", "jacket_usr/jacket_2_usr"};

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

// The loader hands its jackets out as they come: each intro frame puts
// those that are there.
void cPlayHud::SetJacket() {
  PutPartJackets();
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
  for (const PartJacket &part : partJackets_)
    GetIndividualJacketLoader().Release(std::max(part.musicId, 0), part.grade, kPartJacketKind);
  partJackets_.clear();
}

void cPlayHud::PutPartJackets() {
  if (partRows_ <= 0 || !RowLayer(kHudFixedRows)) return;
  if (partJackets_.empty()) {
    const auto *generated = VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->GetGeneratedMusic();
    if (!generated) return;
    for (const SourcePart &part : generated->GetFoundParts()) {
      if ((int32_t)partJackets_.size() == partRows_) break;
      JacketHandle jacket = GetIndividualJacketLoader().Acquire(part.musicId, part.grade, kPartJacketKind);
      partJackets_.push_back({part.musicId, part.grade, jacket});
    }
  }
  for (int32_t n = 0; n < (int32_t)partJackets_.size(); ++n) {
    TL2D::CLayer *row = RowLayer(kHudFixedRows + n);
    if (!row) continue;
    for (const char *clip : kPartJacketClips) PutJacketOnClip(row, clip, partJackets_[n].jacket);
    row->SetPosition(0, kPartRowY);
  }
}
