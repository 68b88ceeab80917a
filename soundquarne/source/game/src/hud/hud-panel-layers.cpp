// The layers a panel's movie carries over its clips while its cell is
// drawn: the skill emblem over the badge and the creator title's floor
// over the appeal card. They stand in the cell's draw group, so only the
// target's pass draws them, and they go with the movie.
#include "gamehelper-skill.h"
#include "play-match-monitors.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

enum { kEmblemPackage = 72, kFloorPackage = 68, kPanelMarkPriority = 2 };
constexpr int32_t kFloorEffect = (int32_t)0x80000001u;
constexpr float kEmblemScale = 2.0f, kSideGameFloorScale = 0.7f;

bool Bit(uint32_t bits, int32_t n) { return (bits >> n & 1u) != 0; }

// The layer of a movie at a clip of the panel movie, `scale` times the
// clip's scale (or at `fixedScale` when above 0); null without the clip or
// the movie, or when the clip is hidden.
TL2D::CLayer *CreateOverClip(TL2D::CLayer *movie, const char *clipPath, int32_t package, const char *movieName,
                             int32_t group, float scale, float fixedScale) {
  TL2D::CMovieClip clip;
  TL2D::CLayer *layer = nullptr;
  if (!movie || !movieName || !clip.Init(movie->GetLayerId(), clipPath) || !clip.IsVisible() ||
      !GraphicUtility::CreateLayerByPackageId(&layer, package, movieName, kPanelMarkPriority, 0, true) || !layer) {
    if (layer) layer->Destroy();
    return nullptr;
  }
  // The clip's place is read where the movie layer stands.
  float x = 0, y = 0, scaleX = 1, scaleY = 1;
  clip.GetPosition(&x, &y);
  clip.GetScale(&scaleX, &scaleY);
  layer->SetSubPriority(group);
  layer->SetPosition(x, y);
  if (fixedScale > 0)
    layer->SetScale(fixedScale, fixedScale);
  else
    layer->SetScale(scaleX * scale, scaleY * scale);
  layer->SetFrame(0, true, false);
  return layer;
}

}  // namespace

const char *PanelFloorMovie(bool own, bool game, uint32_t titleBits) {
  bool champion = Bit(titleBits, 9) || Bit(titleBits, 10);
  bool titled = champion || Bit(titleBits, 5) || Bit(titleBits, 6);
  if (own && !game) {
    if (Bit(titleBits, 9)) return "vqt_campion";
    if (Bit(titleBits, 10)) return "vqt_fainalist";
    if (Bit(titleBits, 5)) return "qrne_artist";
    return Bit(titleBits, 6) ? "qrne_staff" : "ap_floor";
  }
  if (own) return titled ? "s_qrne_game" : "s_ap_floor_game";
  if (!game) return titled ? "s_qrne_mathing" : "s_ap_floor_mathing";
  if (champion) return "s_qrne_vqt_side";
  return titled ? "s_qrne_game_side" : "s_ap_floor_game_side";
}

void PanelMarkLayers::Create(TL2D::CLayer *movie, const MatchPanelRecord &panel, int32_t group) {
  Destroy();
  int32_t level = NormalizeSkillLevel(panel.skill);
  // Level 0 has no emblem.
  if (level > 0)
    emblem = CreateOverClip(movie, "rank_usr", kEmblemPackage, GetSkillLevelSpriteName(level, true), group,
                            kEmblemScale, 0);
  bool sideGame = !panel.own && panel.game;
  floor = CreateOverClip(movie, "card_usr", kFloorPackage, PanelFloorMovie(panel.own, panel.game, panel.titleBits),
                         group, 1.0f, sideGame ? kSideGameFloorScale : 0);
  if (floor) floor->SetEffectKind(kFloorEffect);
}

void PanelMarkLayers::Destroy() {
  for (TL2D::CLayer **layer : {&emblem, &floor}) {
    if (*layer) (*layer)->Destroy();
    *layer = nullptr;
  }
}
