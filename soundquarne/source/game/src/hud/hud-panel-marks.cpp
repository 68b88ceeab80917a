// The player's own marks on a panel's movie: the name letter by letter,
// the crew, the skill badge, the rating icon, the title's cover and the
// appeal card's picture. A peer's name goes onto sprites one character
// each, so no byte of it is read as markup.
#include "gamehelper-crews.h"
#include "gamehelper-events.h"
#include "gamehelper-skill.h"
#include "gamehelper-zemtra.h"
#include "play-crew.h"
#include "play-match-monitors.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-number-clips.h"

const char *const kPanelNameClips[GraphicUtility::kCharacterClipCount] = {
    "name_01_usr", "name_02_usr", "name_03_usr", "name_04_usr",
    "name_05_usr", "name_06_usr", "name_07_usr", "name_08_usr"};

namespace {

// The entry holds the main crew only: the further crews' places stay empty.
constexpr const char *kPanelFurtherCrewClips[] = {"chara_icon02_usr", "chara_icon03_usr", "chara_icon04_usr",
                                                  "chara_icon05_usr"};

void FillPanelName(TL2D::CLayer *layer, const std::string &name) {
  GraphicUtility::SetCharacterClipsWhite(layer, kPanelNameClips, name.c_str());
  for (size_t i = name.size(); i < GraphicUtility::kCharacterClipCount; ++i)
    GraphicUtility::SetMovieClipVisible(layer, kPanelNameClips[i], false);
}


bool HasTitle(const MatchPanelRecord &panel) {
  for (int32_t part : panel.titleParts)
    if (part != 0) return true;
  return false;
}

}  // namespace

void PutPanelCrew(TL2D::CLayer *layer, const MatchPanelRecord &panel) {
  const char *icon = panel.crew > 0 ? GetCrewIconName(panel.crew, panel.crewLevel) : nullptr;
  GraphicUtility::SetMovieClipTextureOrHide(layer, "chara_icon_usr", icon);
  // The lower rarities have no frame.
  const char *frame = icon ? GetRarityFrameName(panel.crewRarity) : nullptr;
  GraphicUtility::SetMovieClipTextureOrHide(layer, "icon_flame_usr", frame && frame[0] ? frame : nullptr);
}

void PutPanelCard(TL2D::CLayer *layer, const ThreadedTextureLoader::TextureAndInfo &card) {
  if (!layer) return;
  if (!card.texture || card.texture->GetTextureId() == 0) {
    GraphicUtility::SetMovieClipVisible(layer, "card_usr", false);
    return;
  }
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(card.info, "appealcard");
  layer->SetChildBitmapInfo("card_usr", &info);
}

void FillPanelMarks(TL2D::CLayer *layer, int32_t cell, const MatchPanelRecord &panel) {
  FillPanelName(layer, panel.name);
  PutPanelCrew(layer, panel);
  for (const char *clip : kPanelFurtherCrewClips) GraphicUtility::SetMovieClipVisible(layer, clip, false);
  GraphicUtility::SetMovieClipTexture(layer, "rank_usr", GetSkillBadgeName(cell & 3));
  GraphicUtility::SetMovieClipTextureOrHide(layer, "icon_usr",
                                            IsEventActive("ZEMTRA_ENABLE") ? GetIconMName(panel.ratingClass) : nullptr);
  GraphicUtility::SetMovieClipVisible(layer, "fuki_huta_mat_usr",
                                      IsEventActive("ACHIEVEMENT_ENABLE") && HasTitle(panel));
}
