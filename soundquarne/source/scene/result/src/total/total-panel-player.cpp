// The main panel's player area: the name on its letter clips, the appeal
// card with the floor of the player's creator titles, the skill badge with
// the two skill frames fading over it, and the rating's emblem, stars and
// value while the rating event is on.
#include <algorithm>
#include <cstdio>

#include "gamehelper-appeal-frame.h"
#include "gamehelper-appeal.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "gamehelper-zemtra.h"
#include "result-rating.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-number-clips.h"
#include "total-result-panel.h"
#include "ui-kazari-font.h"

namespace {

enum { kPanelCurrentFrame = 0, kPanelBadgeFrame = 1, kPanelTitleIcon = 2, kPanelPlayData = 3, kPanelFrame = 6 };
constexpr int32_t kPanelEmblemPackage = 190, kPanelNameKind = 0, kPanelForceStars = 4;
constexpr int32_t kPanelTitleIconEffect = (int32_t)0x80000001u;
const char *const kPanelNameClips[GraphicUtility::kCharacterClipCount] = {
    "name_01_usr", "name_02_usr", "name_03_usr", "name_04_usr", "name_05_usr", "name_06_usr", "name_07_usr",
    "name_08_usr"};

void ShowPanelClip(TL2D::CLayerBase *layer, const char *path, bool shown) {
  if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path)) clip->SetVisible(shown);
}

// A frame layer over the badge at its fade; hidden at 0 and while the
// panel is.
void FadeFrameOnBadge(TL2D::CLayer *frame, TL2D::CMovieClip *badge, int32_t fade, bool panelShown) {
  if (!frame) return;
  bool shown = panelShown && badge && fade > 0;
  frame->SetVisible(shown);
  if (!shown) return;
  GraphicUtility::PlaceLayerOnClip(frame, badge, false, 0, 0);
  frame->SetMultiplyColor((float)fade / (float)kTotalSkillFrameFadeTop, 1, 1, 1);
}

}  // namespace

TotalSkillFades StepTotalSkillFades(TotalSkillFades fades, int32_t badgeMode, bool levelRecorded, bool levelOnCourse) {
  fades.frame += badgeMode != 0 || !levelRecorded ? -1 : 1;
  fades.badge += badgeMode != 0 && levelOnCourse ? 1 : -1;
  fades.frame = std::clamp(fades.frame, 0, (int32_t)kTotalSkillFrameFadeTop);
  fades.badge = std::clamp(fades.badge, 0, (int32_t)kTotalSkillFrameFadeTop);
  return fades;
}

// The current skill frame follows the medal of the level as loaded; the
// title icon shows the creator titles the player's items give.
void CTotalResultComponent::BuildPlayerArea() {
  TL2D::CLayer *current = layers_.GetLayer(kPanelCurrentFrame);
  if (const char *movie = GetSkillFrameName(GetSkillMedal(0)); current && movie) {
    GraphicUtility::RebuildLayer(&current, movie, nullptr);
    layers_.SetLayer(kPanelCurrentFrame, current);
  }
  for (int32_t i : {kPanelCurrentFrame, kPanelBadgeFrame})
    if (TL2D::CLayer *frame = layers_.GetLayer(i)) {
      frame->SetPlaySpeed(1.0f);
      frame->SetVisible(false);
    }
  if (TL2D::CLayer *icon = layers_.GetLayer(kPanelTitleIcon)) {
    icon->SetEffectKind(kPanelTitleIconEffect);
    icon->SetVisible(true);
    ShowAppealCardFlags(icon, GetOwnedCreatorItemBits());
    titleIconShown_ = icon->IsVisible();
  }
  skillFades_ = {IsSkillLevelRecorded() ? (int32_t)kTotalSkillFrameFadeTop : 0, 0};
}

void CTotalResultComponent::DrawPlayer() {
  TL2D::CLayer *data = layers_.GetLayer(kPanelPlayData);
  if (!data) return;
  // One letter a clip; the clips after the name's end stay empty.
  const char *name = GetPlayerName();
  for (int32_t i = 0; i < GraphicUtility::kCharacterClipCount; ++i) {
    TL2D::CMovieClip *letter = TL2D::CreateMovieClip(data, kPanelNameClips[i]);
    if (!letter) continue;
    letter->SetVisible(*name != '\0');
    if (*name == '\0') continue;
    letter->SetTexture(GraphicUtility::GetCharSpriteName((uint8_t)*name++, kPanelNameKind));
  }
  DrawAppealCard();
  DrawSkillBadge();
  DrawForce();
  if (TL2D::CLayer *frame = layers_.GetLayer(kPanelFrame)) ShowPanelClip(frame, "orv_u_pic_usr", false);
}

void CTotalResultComponent::DrawAppealCard() {
  TL2D::CLayer *data = layers_.GetLayer(kPanelPlayData);
  TL2D::CMovieClip *card = TL2D::CreateMovieClip(data, "card_usr");
  if (!card) return;
  const AppealCardTextureRect rect = GetAppealCardTextureRect(GetPlayerAppealCardId());
  const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(rect.region, "appealcard");
  data->SetChildBitmapInfo("card_usr", &info);
  card->SetVisible(true);
  // The floor composed at set-up tells whether it shows; the intro's
  // restart of every layer does not.
  if (TL2D::CLayer *icon = layers_.GetLayer(kPanelTitleIcon)) {
    icon->SetVisible(titleIconShown_);
    if (titleIconShown_) GraphicUtility::PlaceLayerOnClip(icon, card, false, 0, 0);
  }
}

void CTotalResultComponent::DrawSkillBadge() {
  TL2D::CLayer *data = layers_.GetLayer(kPanelPlayData);
  TL2D::CMovieClip *badge = TL2D::CreateMovieClip(data, "skill_usr");
  if (badge) {
    badge->SetTexture(GetSkillBadgeName(skillBadgeMode_));
    badge->SetVisible(true);
  }
  skillFades_ = StepTotalSkillFades(skillFades_, skillBadgeMode_, IsSkillLevelRecorded(), IsSLCS());
  FadeFrameOnBadge(layers_.GetLayer(kPanelCurrentFrame), badge, skillFades_.frame, !IsHidden());
  FadeFrameOnBadge(layers_.GetLayer(kPanelBadgeFrame), badge, skillFades_.badge, !IsHidden());
}

// The emblem's movie holds the stars and the value's places; it is
// attached again only when the class changes, so its clips stay those the
// frame shows.
void CTotalResultComponent::DrawForce() {
  TL2D::CLayer *data = layers_.GetLayer(kPanelPlayData);
  if (!IsEventActive("ZEMTRA_ENABLE")) {
    ShowPanelClip(data, "force_usr", false);
    return;
  }
  const ResultRating rating = ReadResultRating();
  const char *emblem = GetPlayDateEmblemName(rating.klass);
  if (emblem && emblem != forceEmblem_ &&
      GraphicUtility::AttachPackageMovieToClipChecked(data, "force_usr", kPanelEmblemPackage, emblem))
    forceEmblem_ = emblem;
  ShowPanelClip(data, "force_usr/force_cover_usr", false);
  for (int32_t i = 0; i < kPanelForceStars; ++i) {
    char clip[48];
    std::snprintf(clip, sizeof clip, "force_usr/%s", GetForceStarName(i));
    ShowPanelClip(data, clip, IsResultForceStarShown(i, rating.stars));
  }
  if (CULKazariFont *whole = texts_[kTotalForceText]) whole->SetText("[sz:36][c:FFFFFF]%2d", rating.value / 100);
  if (CULKazariFont *hundredths = texts_[kTotalForceText + 1])
    hundredths->SetText("[sz:30][c:FFFFFF]%02d", rating.value % 100);
}
