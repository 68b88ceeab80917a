// The main panel's texts: the shop's region and name, the player's title
// while achievements are on, the festival's days with its status plates,
// and each played track's title fitted into its slot. They are made once
// at set-up (the profile does not change what they say during the scene)
// and bound to their placeholders every frame.
#include <string>

#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-title-names.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"
#include "gamehelper-music-font.h"
#include "gamehelper-player.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "total-result-panel.h"
#include "ui-holder-stars.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"

namespace {

constexpr int32_t kPanelTextAlignment = 4, kForceTextAlignment = 9, kRegionNameBytes = 128;
enum { kPanelDataLayer = 3, kPanelFrameLayer = 6 };
const char kTotalTitleStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:36][c:4b4b4b][dsc:554b4b4b][ds:2][sz:22]";
// A stage without a music record: the same at half size.
const char kTotalTitleHalfStyle[] =
    "[c:FF545754][dsc:33666666:88666666][ds:2][sz:18][c:4b4b4b][dsc:554b4b4b][ds:2][sz:11]";
// "★" in the fonts' code page.
const char kTotalFestivalDays[] = "[f:8][sz:20][c:ffffff]%s[f:0] \x81\x9a [f:8]%02d.%02d - %02d.%02d";

// A text one priority in front of its layer (a lower priority is drawn
// later): at equal priority the engine draws a text behind it. The layer
// tells its priority in the player's numbering.
CULKazariFont *MakePanelText(TL2D::CLayer *layer, FontSetHandle *fonts, const char *placeholder, bool fit) {
  static const float kWhite[4] = {1, 1, 1, 1};
  CULKazariFont *text = new CULKazariFont();
  int32_t priority = (layer ? TL2D::ToTL2DPriority(layer->GetPriority()) : kTotalPanelPriority) - 1;
  text->SetupWithFontSet(fonts, priority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
  text->SetLayer(layer);
  text->SetPlaceholderPath(placeholder);
  text->SetFitToWidth(fit);
  text->SetAlignment(kPanelTextAlignment);
  return text;
}

bool HasPanelClip(TL2D::CLayer *layer, const char *path) {
  return layer && TL2D::CreateMovieClip(layer, path) != nullptr;
}

}  // namespace

std::string ComposeTotalLocationText() {
  char region[kRegionNameBytes] = {};
  if (GetLocationRegionName(region, sizeof region) < 0) region[0] = '\0';
  const char *shop = GetShopName();
  return std::string(region) + " " + (shop ? shop : "");
}

std::string ComposeTotalTrackTitle(const TotalTrackSlot &slot) {
  return std::string(slot.hasMusic ? kTotalTitleStyle : kTotalTitleHalfStyle) + (slot.title ? slot.title : "");
}

void CTotalResultComponent::CreateTexts() {
  TL2D::CLayer *data = layers_.GetLayer(kPanelDataLayer);
  texts_[kTotalLocationText] = MakePanelText(data, GetHudFontSet(), "location_usr", true);
  texts_[kTotalLocationText]->SetText("%s", ComposeTotalLocationText().c_str());

  std::string title;
  if (IsEventActive("ACHIEVEMENT_ENABLE")) AkaName_ComposePlayerText(&title);
  texts_[kTotalSubNameText] = MakePanelText(data, GetHudFontSet(), "sub_name_usr", true);
  texts_[kTotalSubNameText]->SetText("[sz:18][c:000000]%s", title.c_str());
  texts_[kTotalSubNameText]->SetVisible(IsEventActive("ACHIEVEMENT_ENABLE"));

  texts_[kTotalFestivalDayText] = MakePanelText(data, GetHudFontSet(), "fes_day_usr", false);
  texts_[kTotalFestivalDayText]->SetVisible(false);
  SetFestivalStatus();

  // The rating's value in the panel's own "Digital" face; drawn while the
  // rating event is on.
  if (!forceFont_) {
    forceFont_ = std::make_unique<FontSetHandle>();
    CreateFontSet(forceFont_.get(), 512, 1024, 1024);
    SetFontFace(forceFont_.get(), 0, "Digital", 0);
  }
  const char *const forcePlaces[2] = {"force_usr/force_1100_usr", "force_usr/force_0011_usr"};
  for (int32_t k = 0; k < 2; ++k) {
    texts_[kTotalForceText + k] = MakePanelText(data, forceFont_.get(), forcePlaces[k], false);
    texts_[kTotalForceText + k]->SetAlignment(kForceTextAlignment);
    texts_[kTotalForceText + k]->SetVisible(IsEventActive("ZEMTRA_ENABLE"));
  }

  TL2D::CLayer *frame = layers_.GetLayer(kPanelFrameLayer);
  for (int32_t i = 0; i < kTotalPanelTracks; ++i) {
    TotalTrackSlot slot = DescribeTotalTrack(i);
    std::string placeholder = "fuda0" + std::to_string(i + 1) + "_usr/track_usr/song_usr";
    CULKazariFont *text = MakePanelText(frame, GetMusicFontSet(), placeholder.c_str(), true);
    text->SetText("%s", ComposeTotalTrackTitle(slot).c_str());
    text->SetVisible(slot.present);
    texts_[kTotalTitleText + i] = text;
  }
}

// The plates and the day text tell whether the festival is open; a
// layout without any of the three places shows neither.
void CTotalResultComponent::SetFestivalStatus() {
  TL2D::CLayer *data = layers_.GetLayer(kPanelDataLayer), *frame = layers_.GetLayer(kPanelFrameLayer);
  if (!HasPanelClip(frame, "mask_usr") || !HasPanelClip(data, "status_bg_usr") ||
      !HasPanelClip(data, "fes_sub_title_usr"))
    return;
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  GraphicUtility::SetMovieClipVisible(frame, "mask_usr", !festivalOpen_);
  GraphicUtility::SetMovieClipVisible(data, "fes_sub_title_usr", festivalOpen_);
  GraphicUtility::SetMovieClipTexture(data, "status_bg_usr", festivalOpen_ ? "status_fes_i_eab" : "status_01_i_eab");
  if (!festivalOpen_ || !festival) return;
  texts_[kTotalFestivalDayText]->SetText("%s", FormatFestivalDays(kTotalFestivalDays, *festival).c_str());
  texts_[kTotalFestivalDayText]->SetVisible(true);
}

void CTotalResultComponent::RefreshTexts() {
  for (CULKazariFont *text : texts_)
    if (text) text->Refresh();
  if (!IsEventActive("ACHIEVEMENT_ENABLE"))
    for (const char *clip : {"sub_name_usr", "fuki_huta_usr"})
      GraphicUtility::SetMovieClipVisible(layers_.GetLayer(kPanelDataLayer), clip, false);
}

void CTotalResultComponent::DrawTexts() {
  for (CULKazariFont *text : texts_)
    if (text) text->Draw();
}

void CTotalResultComponent::ReleaseTexts() {
  for (CULKazariFont *&text : texts_) {
    delete text;
    text = nullptr;
  }
}

const CULKazariFont *CTotalResultComponent::GetText(int32_t which) const {
  return which >= 0 && which < kTotalPanelTexts ? texts_[which] : nullptr;
}
