// What each side-monitor plate shows of the player behind it: the name on
// its letter clips, the appeal card with the floor of the creator titles
// laid over it, the skill badge and the skill medal's frame over the
// badge, the crew's icon in its rarity's frame, and on a partner's plate
// the level of the chart the partner played and the partner's class
// emblem. A plate the top frame hides takes its layers out of view too.
#include <algorithm>
#include <cstdio>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-appeal.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "gamehelper-skill-badges.h"
#include "gamehelper-skill.h"
#include "gamehelper-zemtra.h"
#include "result-layout-names.h"
#include "result-scene.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-number-clips.h"

namespace {

constexpr int32_t kPlateTitleIconLayer = 12, kPlateSkillFrameLayer = 16, kPlateMarkPriority = 64;
constexpr int32_t kPlateSkillFramePackage = 72, kPlateLevelPackage = 178, kPlateNameKind = 2;
constexpr int32_t kPlateTitleIconEffect = (int32_t)0x80000001u, kPlateEmblemPackage = 190;
// The emblem's movie carries the rating's places, which a plate leaves out.
const char *const kPlateEmblemHiddenClips[] = {"icon_usr/force_1100_usr", "icon_usr/force_0011_usr",
                                               "icon_usr/force_star_01_usr", "icon_usr/force_star_02_usr",
                                               "icon_usr/force_star_03_usr", "icon_usr/force_star_04_usr"};
const char *const kPlateNameClips[GraphicUtility::kCharacterClipCount] = {
    "name_01_usr", "name_02_usr", "name_03_usr", "name_04_usr", "name_05_usr", "name_06_usr", "name_07_usr",
    "name_08_usr"};

void SetPlateCard(TL2D::CLayer *plate, int32_t card) {
  if (!TL2D::CreateMovieClip(plate, "card_usr")) return;
  const AppealCardTextureRect rect = GetAppealCardTextureRect(card);
  const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(rect.region, "appealcard");
  plate->SetChildBitmapInfo("card_usr", &info);
}

// A layer laid over a clip of the plate while both are in view.
void PlaceOnPlate(TL2D::CLayer *layer, TL2D::CLayer *plate, const char *clipPath, bool shown) {
  if (!layer) return;
  TL2D::CMovieClip *clip = shown ? TL2D::CreateMovieClip(plate, clipPath) : nullptr;
  layer->SetVisible(clip != nullptr);
  if (clip) GraphicUtility::PlaceLayerOnClip(layer, clip, false, 0, 0);
}

// A partner's chart: the small level plate with the level's two digits; a
// difficulty outside the four or a negative level hides it.
void SetPartnerLevel(TL2D::CLayer *plate, int32_t music, int32_t difficulty) {
  CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *info = musics ? musics->FindMusic(music) : nullptr;
  int32_t level = info ? info->GetLevelNumber(difficulty) : 0;
  if (difficulty < 0 || difficulty > 4 || level < 0 ||
      !GraphicUtility::AttachPackageMovieToClip(plate, "level_usr", kPlateLevelPackage, "level_s")) {
    GraphicUtility::SetMovieClipVisible(plate, "level_usr", false);
    return;
  }
  int32_t kind = info ? info->GetDifficultyKind(difficulty) : difficulty;
  GraphicUtility::SetMovieClipTexture(plate, "level_usr/level_usr", ResultMonitorLevelPlate(kind));
  level = std::min(level, 99);
  char digit[24];
  std::snprintf(digit, sizeof digit, "score_mb0%d", level / 10);
  GraphicUtility::SetMovieClipTexture(plate, "level_usr/level_00_usr", digit);
  std::snprintf(digit, sizeof digit, "score_mb0%d", level % 10);
  GraphicUtility::SetMovieClipTexture(plate, "level_usr/level_0_usr", digit);
}

// The crew's icon at its level in the clip's place, its rarity's frame
// over it; a crew without an icon leaves both out.
void SetPlateCrew(TL2D::CLayer *plate, int32_t crew, int32_t level) {
  const CrewLevelInfo *info = crew > 0 ? GetCrewLevelInfo(crew, level) : nullptr;
  const char *icon = info && info->icon && info->icon[0] ? info->icon : nullptr;
  GraphicUtility::SetMovieClipTextureOrHide(plate, "chara_icon_usr", icon);
  const char *frame = icon ? GetCrewRarityFrameName(crew) : nullptr;
  GraphicUtility::SetMovieClipTextureOrHide(plate, "icon_flame_usr", frame && frame[0] ? frame : nullptr);
}

void SetPlateEmblem(TL2D::CLayer *plate, int32_t ratingClass) {
  const char *emblem = GetPlayDateEmblemName(ratingClass);
  if (!emblem || !GraphicUtility::AttachPackageMovieToClipChecked(plate, "icon_usr", kPlateEmblemPackage, emblem)) {
    GraphicUtility::SetMovieClipVisible(plate, "icon_usr", false);
    return;
  }
  for (const char *clip : kPlateEmblemHiddenClips) GraphicUtility::SetMovieClipVisible(plate, clip, false);
}

}  // namespace

// The player's own plate tells the profile's name, card, skill medal and
// crew; each plate gets its title icon and skill frame layers.
void CResultScene::BuildPlateMarks() {
  ResultPlate &own = plateRecords_[0];
  SetResultPlateName(&own, GetPlayerName());
  own.appeal_card = GetPlayerAppealCardId();
  own.skill_frame = GetSkillMedal(2);
  own.crew = GetPlayerCrewId();
  own.crew_level = GetSelectedCrewLevel();
  for (int32_t i = 0; i < plateCount_; ++i) {
    const ResultPlate &record = plateRecords_[i];
    layers_.CreateLayerAt(kPlateTitleIconLayer + i, kTitleIconPackage, GetPlayerTitleIconName(record.title_bits),
                          kPlateMarkPriority, 0, false);
    const char *frame = GetSkillFrameName(record.skill_frame);
    layers_.CreateLayerAt(kPlateSkillFrameLayer + i, kPlateSkillFramePackage, frame ? frame : "skill_frame",
                          kPlateMarkPriority, 0, false);
  }
}

// Outside the test menu the play has drawn every player's skill badge;
// the test menu's result draws them itself, the partners' from their
// records.
void CResultScene::DrawTestModeSkillBadges(const StageResultData &stage) {
  if (!IsInTestMode()) return;
  SetPlayerSkillBadgeText(1);
  for (int32_t i = 1; i < plateCount_; ++i) {
    const StagePlaySettings &partner = stage.partners[i - 1].settings;
    SetSkillBadgeText(plateRecords_[i].badge_kind, partner.skill_level, partner.skill_name, 1);
  }
}

void CResultScene::DrawPlateMarks(int32_t index, TL2D::CLayer *plate, bool first) {
  const ResultPlate &record = plateRecords_[index];
  static const TL2D::Color kWhite = {1, 1, 1, 1};
  GraphicUtility::SetCharacterClips(plate, kPlateNameClips, record.name, kPlateNameKind, kWhite);
  SetPlateCard(plate, record.appeal_card);
  bool shown = plate->IsVisible();
  // Composed after it is placed: a floor without a creator title hides.
  TL2D::CLayer *icon = layers_.GetLayer(kPlateTitleIconLayer + index);
  PlaceOnPlate(icon, plate, "card_usr", shown);
  if (icon && icon->IsVisible()) {
    icon->SetEffectKind(kPlateTitleIconEffect);
    ShowAppealCardFlags(icon, record.title_bits);
  }
  GraphicUtility::SetMovieClipTexture(plate, "rank_usr", GetSkillBadgeName(record.badge_kind));
  PlaceOnPlate(layers_.GetLayer(kPlateSkillFrameLayer + index), plate, "rank_usr", shown && record.skill_frame != 0);
  if (!first) return;
  SetPlateCrew(plate, record.crew, record.crew_level);
  if (record.own) {
    GraphicUtility::SetMovieClipVisible(plate, "level_usr", false);
    return;
  }
  SetPartnerLevel(plate, musicId_, record.difficulty);
  SetPlateEmblem(plate, record.rating_class);
}
