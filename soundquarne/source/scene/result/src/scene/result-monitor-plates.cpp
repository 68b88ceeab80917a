// The side-monitor plates: the player's own beside the result and the
// matching partners' on the top frame, each showing its medal, score,
// gauge, rank and gauge mode, with the place the player played at. A solo
// play shows no rank and no score on its plate. The partners' shops and
// titles are peers' texts, shown as literal markup.
#include <cstdio>
#include <string>

#include "device-input.h"
#include "gamedata-title-names.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "play-hud.h"
#include "result-monitor-plates.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-default-font-set.h"
#include "ui-holder-stars.h"
#include "ui-kazari-font.h"

namespace {

constexpr int32_t kMonitorPlatePackage = 161, kMonitorPlatePriority = 65, kMonitorTopFrameLayer = 2;
constexpr int32_t kLocationPriority = 65, kLocationPlaceBytes = 64, kPlayerTitlePriority = 62;
const char *const kMonitorPartnerPlaces[kResultPlates - 1] = {"monitor02_usr", "monitor01_usr", "monitor03_usr"};

std::string LocationPlace(const char *text) {
  return text && *text ? EscapedMarkup(text, kLocationPlaceBytes) : std::string();
}

void SetPlateScore(TL2D::CLayer *plate, uint32_t score) {
  int32_t upper[4], lower[4];
  SplitFigure(score, upper, lower);
  for (int32_t i = 0; i < 4; ++i) {
    char clip[48], texture[16];
    std::snprintf(clip, sizeof clip, "score_moni_usr/score0%d_usr", i + 1);
    std::snprintf(texture, sizeof texture, "score_mb0%d", upper[i]);
    GraphicUtility::SetMovieClipTexture(plate, clip, texture);
    std::snprintf(clip, sizeof clip, "score_moni_usr/score0%d_usr", i + 5);
    std::snprintf(texture, sizeof texture, "score_m0%d", lower[i]);
    GraphicUtility::SetMovieClipTexture(plate, clip, texture);
  }
}

void SetPlateMedal(TL2D::CLayer *plate, const ResultPlate &record) {
  ResultMedal medal = ResultMedalOf(record.clear_mark, record.saved);
  bool shown = medal.name && (medal.movie ? GraphicUtility::AttachPackageMovieToClip(plate, "medal_usr", kMonitorPlatePackage, medal.name)
                                          : GraphicUtility::SetMovieClipTexture(plate, "medal_usr", medal.name));
  if (!shown) GraphicUtility::SetMovieClipVisible(plate, "medal_usr", false);
}

// The gauge bar is cut from the left to the gauge's share of its base.
void CutPlateGauge(TL2D::CLayer *plate, int32_t percent) {
  const TL2D::CMovieClip *base = plate->GetRootClip()->CreateChildMovieClip("gauge");
  TL2D::CMovieClip *bar = plate->GetRootClip()->CreateChildMovieClip("gauge_usr");
  if (base && bar) bar->SetRect(0, 0, base->GetWidth() * percent / 100, base->GetHeight());
}

// The textures that stay once set; the rest follows every frame.
void FillPlate(TL2D::CLayer *plate, const ResultPlate &record) {
  SetPlateMedal(plate, record);
  GraphicUtility::SetMovieClipVisible(plate, "mission_usr", false);
  SetPlateScore(plate, record.score);
  GraphicUtility::AttachPackageMovieToClip(plate, "gauge_usr", kMonitorPlatePackage, GaugeClipName(record.gauge_option));
  if (record.gauge_option != 0) GraphicUtility::SetMovieClipTexture(plate, "gauge", "skill_gauge_base");
  GraphicUtility::SetMovieClipTextureOrHide(plate, "ranking_usr", ResultRankName(record.rank));
}

}  // namespace

void CResultScene::BuildMonitorPlates(const StageResultData &stage) {
  plateCount_ = BuildResultPlates(stage, figures_, plateRecords_);
  BuildPlateMarks();
  plates_[0].Create(layers_.GetLayer(0), "moni_side_result_usr", kMonitorPlatePackage, "moni_side_result", kMonitorPlatePriority, 0, 0);
  for (int32_t j = 1; j < kResultPlates; ++j) {
    if (j < plateCount_)
      plates_[j].Create(layers_.GetLayer(kMonitorTopFrameLayer), kMonitorPartnerPlaces[j - 1], kMonitorPlatePackage, "moni_usr_result",
                        kMonitorPlatePriority, 0, 0);
    else
      plates_[j].SetVisible(false, false);
  }
  // The matched frame waits in its monitors' loop; the reveal only shows it.
  TL2D::CLayer *frame = layers_.GetLayer(kMonitorTopFrameLayer);
  if (frame && plateCount_ > 1) frame->SetFrameLabel("monitor_loop", false, true);
  DrawMonitorPlates(true);
  DrawTestModeSkillBadges(stage);
  CreateLocationText();
  CreatePartnerTexts(stage);
}

void CResultScene::DrawMonitorPlates(bool first) {
  bool blastive = GetBlastiveGaugeLevel((uint8_t)plateRecords_[0].gauge_option) > 0;
  for (int32_t i = 0; i < plateCount_; ++i) {
    plates_[i].Draw();
    TL2D::CLayer *plate = dynamic_cast<TL2D::CLayer *>(plates_[i].GetLayer());
    if (!plate) continue;
    const ResultPlate &record = plateRecords_[i];
    GraphicUtility::SetMovieClipVisible(plate, "sub_name_usr", false);
    if (first) FillPlate(plate, record);
    DrawPlateMarks(i, plate, first);
    CutPlateGauge(plate, record.gauge_percent);
    GraphicUtility::SetMovieClipTexture(plate, "mode01_usr", ResultModeIcon(record.gauge_option));
    GraphicUtility::SetMovieClipVisible(plate, "mode02_usr", false);
    GraphicUtility::SetMovieClipVisible(plate, "premium_usr", blastive);
  }
  if (plateCount_ > 1) return;
  TL2D::CLayer *own = dynamic_cast<TL2D::CLayer *>(plates_[0].GetLayer());
  GraphicUtility::SetMovieClipVisible(own, "ranking_usr", false);
  for (int32_t i = 1; i <= 8; ++i) {
    char clip[48];
    std::snprintf(clip, sizeof clip, "score_moni_usr/score0%d_usr", i);
    GraphicUtility::SetMovieClipVisible(own, clip, false);
  }
}

// Where the play took place on the player's plate: the region as the
// online client names it (empty when it cannot be read), the shop and the
// player's score-holder stars. Both places are outside texts, shown as
// literal markup so that a bracket in them cannot restyle the line.
void CResultScene::CreateLocationText() {
  TL2D::CLayer *own = dynamic_cast<TL2D::CLayer *>(plates_[0].GetLayer());
  if (!own) return;
  static const float kWhite[4] = {1, 1, 1, 1};
  locationText_ = new CULKazariFont();
  locationText_->SetupWithFontSet(GetHudFontSet(), kLocationPriority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
  locationText_->SetLayer(own);
  locationText_->SetPlaceholderPath("location_usr");
  char region[kLocationPlaceBytes + 1] = {};
  GetLocationRegionName(region, sizeof region);
  locationText_->SetText("[sz:16]%s %s%s", LocationPlace(region).c_str(), LocationPlace(GetShopName()).c_str(),
                         HolderStars(HolderRank(GetPlayerCode())));
  locationText_->SetVisible(false);
  CreatePlayerTitleText(own);
}

// The player's title while achievements are on, empty otherwise.
void CResultScene::CreatePlayerTitleText(TL2D::CLayer *own) {
  static const float kWhite[4] = {1, 1, 1, 1};
  std::string title;
  if (IsEventActive("ACHIEVEMENT_ENABLE")) {
    AkaName_ComposePlayerText(&title);
    title = "[sz:18][c:ffffff]" + title;
  }
  playerTitle_ = new CULKazariFont();
  playerTitle_->SetupWithFontSet(GetDefaultFontSet(), kPlayerTitlePriority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
  playerTitle_->SetLayer(own);
  playerTitle_->SetPlaceholderPath("sub_name_usr");
  playerTitle_->SetText("%s", title.c_str());
}

// Each partner's plate tells the partner's shop and stars, and while
// achievements are on the title its parts name in this cabinet's texts.
void CResultScene::CreatePartnerTexts(const StageResultData &stage) {
  static const float kWhite[4] = {1, 1, 1, 1};
  bool titles = IsEventActive("ACHIEVEMENT_ENABLE");
  for (int32_t j = 0; j + 1 < plateCount_; ++j) {
    TL2D::CLayer *plate = dynamic_cast<TL2D::CLayer *>(plates_[j + 1].GetLayer());
    if (!plate) continue;
    const StagePartnerResult &partner = stage.partners[j];
    CULKazariFont *text = new CULKazariFont();
    text->SetupWithFontSet(GetHudFontSet(), kLocationPriority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
    text->SetLayer(plate);
    text->SetPlaceholderPath("location_usr");
    text->SetFitToWidth(true);
    text->SetText("[ds:1][dsc:66666666:CC666666][sz:16][c:ffffff]%s", ResultPartnerText(partner).c_str());
    text->SetVisible(false);
    partnerTexts_[j] = text;
    if (!titles || !HasResultPartnerTitle(partner)) continue;
    std::string title;
    const int32_t *parts = partner.settings.title_parts;
    AkaName_ComposeText(&title, parts[0], parts[1], parts[2]);
    CULKazariFont *line = new CULKazariFont();
    line->SetupWithFontSet(GetDefaultFontSet(), kPlayerTitlePriority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
    line->SetLayer(plate);
    line->SetPlaceholderPath("sub_name_usr");
    line->SetText("%s", title.c_str());
    partnerTitles_[j] = line;
  }
}

// The monitors' texts: the location and the partners' shops first, then
// the titles.
void CResultScene::ForEachMonitorText(void (*step)(CULKazariFont *text)) {
  CULKazariFont *texts[] = {locationText_,    partnerTexts_[0],  partnerTexts_[1],  partnerTexts_[2],
                            playerTitle_,     partnerTitles_[0], partnerTitles_[1], partnerTitles_[2]};
  for (CULKazariFont *text : texts)
    if (text) step(text);
}

// The keypad's 00 takes the places off the monitors and puts them back,
// so the plates can be seen whole; the titles stay.
void CResultScene::ToggleMonitorPlaces() {
  if (IsKeyPressed(kKeyDoubleZero)) monitorPlacesHidden_ = !monitorPlacesHidden_;
}

void CResultScene::DrawMonitorTexts() {
  CULKazariFont *places[] = {locationText_, partnerTexts_[0], partnerTexts_[1], partnerTexts_[2]};
  CULKazariFont *titles[] = {playerTitle_, partnerTitles_[0], partnerTitles_[1], partnerTitles_[2]};
  if (!monitorPlacesHidden_)
    for (CULKazariFont *text : places)
      if (text) text->Draw();
  for (CULKazariFont *text : titles)
    if (text) text->Draw();
}

void CResultScene::ShowLocationText(bool shown) {
  if (locationText_) locationText_->SetVisible(shown);
  for (CULKazariFont *text : partnerTexts_)
    if (text) text->SetVisible(shown);
}

void CResultScene::ShowPlayerTitleText(bool shown) {
  if (playerTitle_) playerTitle_->SetVisible(shown);
  for (CULKazariFont *text : partnerTitles_)
    if (text) text->SetVisible(shown);
}

void CResultScene::ReleaseMonitorPlates() {
  ForEachMonitorText([](CULKazariFont *text) { delete text; });
  locationText_ = nullptr;
  playerTitle_ = nullptr;
  for (int32_t j = 0; j < kResultPlates - 1; ++j) partnerTexts_[j] = partnerTitles_[j] = nullptr;
  for (CULComposition &plate : plates_) plate.Release();
  plateCount_ = 0;
}
