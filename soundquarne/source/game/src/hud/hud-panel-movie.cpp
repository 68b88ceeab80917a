// A player's panel movie in its cell of the panels' target: the monitor
// package's waiting or playing panel, with the clips whose values the
// panel record holds filled and those drawn apart (rank, score, texts)
// hidden. The layer lives for one draw of the cell; without the package
// or the movie the cell holds only what is laid out over it.
#include <cstdio>

#include "play-hud.h"
#include "play-match-monitors.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-package-table.h"

namespace {

enum { kPanelMoviePackage = 161, kPanelLevelPackage = 178, kPanelMoviePriority = 3, kWaitingPanelDrop = 2 };
enum { kEffectiveGauge = 0, kPermissiveGauge = 1, kExcessiveGauge = 2 };

// The level movie on "level_usr": its frame by the difficulty kind, the
// level's tens and ones.
void FillPanelLevel(TL2D::CLayer *layer, const MatchPanelRecord &panel) {
  if (panel.levelKind < 0 ||
      !GraphicUtility::AttachPackageMovieToClip(layer, "level_usr", kPanelLevelPackage, panel.own ? "level" : "level_s")) {
    GraphicUtility::SetMovieClipVisible(layer, "level_usr", false);
    return;
  }
  GraphicUtility::SetMovieClipTexture(layer, "level_usr/level_usr", cPlayHud::DifficultySprite(panel.levelKind).c_str());
  const struct {
    const char *clip;
    int32_t digit;
  } digits[] = {{"level_usr/level_00_usr", panel.level / 10 % 10}, {"level_usr/level_0_usr", panel.level % 10}};
  for (const auto &d : digits) {
    char name[24];
    std::snprintf(name, sizeof name, "level_no_%02d_i_eab", d.digit);
    GraphicUtility::SetMovieClipTexture(layer, d.clip, name);
  }
}

void FillPanelMovieClips(TL2D::CLayer *layer, int32_t cell, const MatchPanelRecord &panel) {
  // Drawn over the movie by the cell itself.
  for (const char *clip : {"ranking_usr", "location_usr", "sub_name_usr"})
    GraphicUtility::SetMovieClipVisible(layer, clip, false);
  if (panel.own) GraphicUtility::SetMovieClipVisible(layer, "score_moni_usr", false);
  if (panel.game) {
    bool hard = panel.gaugeKind != kEffectiveGauge;
    GraphicUtility::SetMovieClipVisible(layer, "gauge_usr", !hard);
    GraphicUtility::SetMovieClipVisible(layer, "skil_gauge", hard);
  }
  FillPanelLevel(layer, panel);
  GraphicUtility::SetMovieClipTextureOrHide(layer, "mode01_usr", PanelModeIcon(panel.gaugeKind));
  // The record carries no second mode, premium kind or mission: their
  // marks stay off.
  for (const char *clip : {"mode02_usr", "premium_usr", "mission_usr"})
    GraphicUtility::SetMovieClipVisible(layer, clip, false);
  FillPanelMarks(layer, cell, panel);
}

}  // namespace

const char *PanelMovieName(bool own, bool game) {
  if (own) return game ? "moni_side_game" : "moni_side_usr";
  return game ? "moni_usr_game" : "moni_usr_mat";
}

const char *PanelModeIcon(int32_t gaugeKind) {
  switch (gaugeKind) {
    case kEffectiveGauge: return "modeicon03";
    case kPermissiveGauge: return "modeicon04";
    case kExcessiveGauge: return "modeicon05";
    default: return "modeicon06";
  }
}

TL2D::CLayer *CreatePanelMovie(int32_t cell, const MatchPanelRecord &panel, int32_t group) {
  TL2D::PackageSlot *package = FindLoadedGraphicPackage(kPanelMoviePackage);
  TL2D::CLayer *layer = nullptr;
  if (!package || !GraphicUtility::CreateLayerFromPackage(&layer, package, PanelMovieName(panel.own, panel.game),
                                                          kPanelMoviePriority, GraphicUtility::kLayerModeFlag, true)) {
    if (layer) layer->Destroy();
    return nullptr;
  }
  PanelBox box = PanelCellBox(cell);
  layer->SetSubPriority(group);
  layer->SetPosition(box.x, box.y + (panel.game ? 0 : (int32_t)kWaitingPanelDrop));
  layer->SetFrame(0, true, false);
  FillPanelMovieClips(layer, cell, panel);
  return layer;
}
