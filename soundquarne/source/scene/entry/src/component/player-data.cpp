// The player-data screen. Its values are copied at Open and drawn into the
// play-data composition every frame; a clip the graphics lack is skipped.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app-debug-trace.h"
#include "device-buttons.h"
#include "device-input.h"
#include "entry-components.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "tl2d-number-clips.h"

namespace CardEntryComponent {

namespace {

constexpr int32_t kPlayDataPackage = 167, kPlayDataOffset = 34, kMainOffset = 35;
constexpr int32_t kPauseFrames = 30;
constexpr int32_t kPanelOffset = 30;
constexpr int32_t kCurrencyDigits = 8, kBoosterDigits = 3;
constexpr int32_t kTextFont = 0, kRatingAlignment = 9, kLocationAlignment = 4;
constexpr int32_t kStars = 4;
constexpr PrintColor kDataTextColour = {1, 1, 1, 1};
const TL2D::Color kNameColour = {1, 1, 1, 1};

const GraphicUtility::LayerDefinition kPlayerDataLayers[] = {{kEntryPackage, "entry_02_id", kMainOffset, 0, false}};

const char *const kDigitTextures[] = {"booster_0", "booster_1", "booster_2", "booster_3", "booster_4",
                                      "booster_5", "booster_6", "booster_7", "booster_8", "booster_9"};
// Most significant first.
const char *const kLiveEnergyClips[] = {"le_01_usr", "le_02_usr", "le_03_usr", "le_04_usr",
                                        "le_05_usr", "le_06_usr", "le_07_usr", "le_08_usr"};
const char *const kBlockClips[] = {"pcb_01_usr", "pcb_02_usr", "pcb_03_usr", "pcb_04_usr",
                                   "pcb_05_usr", "pcb_06_usr", "pcb_07_usr", "pcb_08_usr"};
const char *const kPacketBoosterClips[] = {"booster_le_usr/bo_le_100_usr", "booster_le_usr/bo_le_010_usr",
                                           "booster_le_usr/bo_le_001_usr"};
const char *const kBlockBoosterClips[] = {"booster_pcb_usr/bo_pcb_100_usr", "booster_pcb_usr/bo_pcb_010_usr",
                                          "booster_pcb_usr/bo_pcb_001_usr"};
const char *const kNameClips[GraphicUtility::kCharacterClipCount] = {"name_01_usr", "name_02_usr", "name_03_usr",
                                                                     "name_04_usr", "name_05_usr", "name_06_usr",
                                                                     "name_07_usr", "name_08_usr"};
const char *const kStarClips[kStars] = {"force_usr/force_star_01_usr", "force_usr/force_star_02_usr",
                                        "force_usr/force_star_03_usr", "force_usr/force_star_04_usr"};

// Compared unsigned, so a negative count reads as the limit too.
int32_t ClampBooster(int32_t value) {
  return static_cast<int32_t>(
      std::min(static_cast<uint32_t>(value), static_cast<uint32_t>(CCardEntryPlayerData::kBoosterLimit)));
}

void ShowClip(TL2D::CLayerBase *layer, const char *path, bool shown) {
  if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path)) clip->SetVisible(shown);
}

}  // namespace

bool CCardEntryPlayerData::Create(int32_t priority) {
  const bool created = CreateLayers(priority, kPlayerDataLayers, 1);
  TL2D::CLayer *main = GetMainLayer();
  if (main != nullptr)
    playData_.Create(main, "play_data_usr", kPlayDataPackage, "play_data", priority + kPlayDataOffset, 0, 0);
  TL2D::CLayerBase *data = playData_.GetLayer();
  locationText_.Setup(data, "location_usr", kTextFont, kLocationAlignment, priority + kPlayDataOffset, "",
                      kDataTextColour);
  ratingTexts_[0].Setup(data, "force_usr/force_1100_usr", kTextFont, kRatingAlignment, priority + kPlayDataOffset, "",
                        kDataTextColour);
  ratingTexts_[1].Setup(data, "force_usr/force_0011_usr", kTextFont, kRatingAlignment, priority + kPlayDataOffset, "",
                        kDataTextColour);
  SetVisible(false);
  pbcPanel_.Create(priority + kPanelOffset);
  pbPanel_.Create(0, priority + kPanelOffset);
  return created;
}

void CCardEntryPlayerData::Release() {
  pbPanel_.Release();
  pbcPanel_.Release();
  playData_.Release();
  layers_.Release();
}

bool CCardEntryPlayerData::Update() {
  state_.Step();
  locationText_.Update();
  for (PlaceholderText &text : ratingTexts_) text.Update();
  pbcPanel_.Update();
  pbPanel_.Update();
  return IsActive();
}

void CCardEntryPlayerData::Open(const PlayerDataSummary &summary) {
  std::memset(name_, 0, sizeof name_);
  if (summary.name != nullptr) std::strncpy(name_, summary.name, sizeof name_ - 1);
  char location[kPlaceholderTextBytes];
  std::snprintf(location, sizeof location, "[sz:16] %s", summary.shopName != nullptr ? summary.shopName : "");
  locationText_.SetText(location);
  liveEnergy_ = summary.liveEnergy;
  blocks_ = summary.blocks;
  appealCardId_ = summary.appealCardId;
  spareValue_ = summary.spareValue;
  rating_ = summary.rating;
  ratingStars_ = summary.ratingStars;
  ratingEmblem_ = summary.ratingEmblem;
  packetBooster_ = ClampBooster(GetPlayerPacketBooster());
  blockBooster_ = ClampBooster(GetPlayerBlockBooster());
  openingStep_ = 0;
  state_.SetNextState(&CCardEntryPlayerData::StateOpeningSequence);
}

// The screen in, then the counter panels one after the other, each after
// a pause of 30 frames that a press cuts short; a panel itself runs on.
void CCardEntryPlayerData::StateOpeningSequence() {
  const bool pressed = IsButtonPressed(kInputStart);
  if (state_.IsFirstFrame()) {
    openingStep_ = kOpeningScreenIn;
    StartOpening();
    // The serial-code entry has no mark on this screen.
    ShowClip(GetMainLayer(), "event_code", false);
    pbPanel_.PrepareNumbers();
    pbcPanel_.PrepareNumbers();
  }
  const bool entry = state_.GetFramesInStep() == 0;
  switch (openingStep_) {
    case kOpeningScreenIn:
      if (!entry && IsRootPastLabel(GetMainLayer(), "loop")) NextOpeningStep(kOpeningPauseBeforeThree);
      break;
    case kOpeningPauseBeforeThree:
    case kOpeningPauseBeforeTwo:
      if (pressed || state_.GetFramesInStep() >= kPauseFrames) NextOpeningStep(openingStep_ + 1);
      break;
    case kOpeningThreeCounters:
    case kOpeningTwoCounters: {
      CInfectionPanelBase &panel = openingStep_ == kOpeningThreeCounters
                                       ? static_cast<CInfectionPanelBase &>(pbcPanel_)
                                       : static_cast<CInfectionPanelBase &>(pbPanel_);
      if (entry) {
        panel.Start();
      } else if (panel.IsIdle()) {
        NextOpeningStep(openingStep_ + 1);
      }
      break;
    }
    default:
      FinishOpening();
      break;
  }
}

void CCardEntryPlayerData::NextOpeningStep(int32_t step) {
  openingStep_ = step;
  state_.SetStep(0);
}

void CCardEntryPlayerData::DrawDigits(TL2D::CLayerBase *data) {
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  if (festival != nullptr && (festival->is_open || festival->is_shop)) {
    GraphicUtility::SetDigitMovieClips(liveEnergy_, kCurrencyDigits, data, kLiveEnergyClips, kDigitTextures, false);
  } else {
    for (const char *clip : kLiveEnergyClips) ShowClip(data, clip, false);
  }
  // The total rises while the panels roll their gains in.
  const int32_t shownBlocks = blocks_ - pbcPanel_.GetHeldBackBlocks() - pbPanel_.GetHeldBackBlocks();
  GraphicUtility::SetDigitMovieClips(shownBlocks, kCurrencyDigits, data, kBlockClips, kDigitTextures, false);
}

void CCardEntryPlayerData::DrawBoosters(TL2D::CLayerBase *data) {
  if (packetBooster_ > 0)
    GraphicUtility::SetDigitMovieClips(packetBooster_, kBoosterDigits, data, kPacketBoosterClips, kDigitTextures, true);
  ShowClip(data, "booster_le_usr", packetBooster_ > 0);
  if (blockBooster_ > 0)
    GraphicUtility::SetDigitMovieClips(blockBooster_, kBoosterDigits, data, kBlockBoosterClips, kDigitTextures, true);
  ShowClip(data, "booster_pcb_usr", blockBooster_ > 0);
}

void CCardEntryPlayerData::DrawRating(TL2D::CLayerBase *data) {
  if (!IsEventActive("ZEMTRA_ENABLE")) {
    ShowClip(data, "force_usr", false);
    return;
  }
  ShowClip(data, "force_usr", true);
  ShowClip(data, "force_usr/force_cover_usr", false);
  const int32_t lit = ratingStars_ % kStars;
  for (int32_t star = 0; star < kStars; ++star) ShowClip(data, kStarClips[star], lit >= star);
  char text[32];
  std::snprintf(text, sizeof text, "[sz:36][c:FFFFFF]%2d", rating_ / 100);
  ratingTexts_[0].SetText(text);
  std::snprintf(text, sizeof text, "[sz:30][c:FFFFFF]%02d", rating_ % 100);
  ratingTexts_[1].SetText(text);
}

void CCardEntryPlayerData::Draw() {
  if (!IsVisible()) return;
  SetLastMessage("CCardEntryPlayerData::Draw");
  TL2D::CLayerBase *data = playData_.GetLayer();
  if (data == nullptr) return;
  DrawDigits(data);
  SetLastMessage("CCEPD::Draw name");
  GraphicUtility::SetCharacterClips(data, kNameClips, name_, 0, kNameColour);
  playData_.Draw();
  locationText_.Draw();
  DrawBoosters(data);
  DrawRating(data);
  for (const PlaceholderText &text : ratingTexts_) text.Draw();
  pbcPanel_.Draw();
  pbPanel_.Draw();
  SetLastMessage("CCEPD::Draw exit");
}

}  // namespace CardEntryComponent
