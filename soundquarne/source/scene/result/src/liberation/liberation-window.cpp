// The track liberation window, one step per trigger: the row of today's
// tracks, the new jacket fading in and stamped, the pop-up of the new
// track, the row looping and the way out.
#include <cstdio>
#include <string>

#include "gamedata-music-info.h"
#include "gamehelper-charts.h"
#include "result-track-liberation.h"
#include "result-unlock-popup.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "total/total-common.h"

namespace {

// Setup is a step machine. Its handlers do one piece of the show and then arm a trigger or a timed
// wait, or reset or idle the component if something needed is absent. The layers "base" (the row)
// and "window" (the pop-up) are found again by name in the steps that use them, so the step that
// adds a layer must come first. Slots before todayCount_ hold the earlier tracks and the slot at
// todayCount_ is the new one, which steps 2 to 5 work on. The pop-up opens over the row and leaves
// before it.
constexpr int32_t kLiberationRowPackage = 181, kLiberationRowLevelPackage = 178, kLiberationPopupPackage = 45, kLiberationPopupTextPackage = 46;
constexpr int32_t kLiberationBasePriority = 35, kLiberationWindowPriority = 32, kLiberationJacketSize = 2;
constexpr int32_t kLiberationEnterFrames = 16, kLiberationRowFrames = 60, kLiberationPopupFrames = 180, kLiberationLoopFrames = 180;
constexpr int32_t kLiberationRowSound = 60, kLiberationFadeSound = 22, kLiberationStampSound = 126, kLiberationPopupSound = 59, kLiberationCloseSound = 93,
                  kLiberationOutSound = 61;
const float kLiberationWhite[4] = {1, 1, 1, 1};
const char kLiberationTitleStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]";
const char kLiberationWhiteText[] = "[c:ffffff]";

void PlayLiberationVoice(int32_t voice) { total::Sound().PlayVoice(total::kSystemBank, voice, false); }

// Slots count from 0 in code but from 1 in the movie, so slot 0 gives "jacket01" and slot 9 gives
// "jacket10".
std::string LiberationSlotPath(int32_t slot) {
  char path[32];
  std::snprintf(path, sizeof path, "jacket%02d", slot + 1);
  return path;
}

std::string LiberationSlotJacketPath(int32_t slot) { return LiberationSlotPath(slot) + "/jacket"; }

}  // namespace

namespace TrackLiberationComponent {

CTrackLiberationComponent::~CTrackLiberationComponent() { ClearAll(); }

void CTrackLiberationComponent::Setup() {
  // The step is advanced before the handler runs, so a handler that ends in ResetState or
  // SetIdleState has the last word on the component's state.
  int32_t step = GetStep();
  SetStep(step + 1);
  // With no picked track the local step becomes -1, which no case matches, so the default branch
  // resets the component wherever the sequence stood.
  if (pickedMusicId_ == -1) step = -1;
  switch (step) {
    case 0: return ShowBase();
    case 1: return ShowEarlierTracks();
    case 2:
      PlayLiberationVoice(kLiberationFadeSound);
      // The colour-up runs on the new slot before its jacket is set. Step 3 swaps the bitmap and
      // only then starts the colour-down, so the two steps must stay in this order for the swap to
      // fall between the fades.
      return SetColorUpTrigger("base", LiberationSlotJacketPath(todayCount_).c_str());
    case 3: return ShowNewJacket();
    case 4: return StampNewSlot();
    case 5: return OpenPopup();
    case 6: return StartWait(kLiberationPopupFrames, true);
    case 7:
      PlayLiberationVoice(kLiberationCloseSound);
      if (CLayerComponent *window = GetLayerComponent("window")) window->GotoRootLabel("out", false);
      return SetEndTrigger("window");
    case 8: return LoopFilledSlots();
    case 9:
      PlayLiberationVoice(kLiberationOutSound);
      if (CLayerComponent *base = GetLayerComponent("base")) base->GotoRootLabel("out", false);
      return SetEndTrigger("base");
    default:
      ResetState();
      return;
  }
}

// Puts a jacket texture on the slot's jacket child. If the layer, the handle or the texture is
// absent it returns quietly and leaves the slot's picture as it was, and the calling step goes on
// to its wait or trigger.
void CTrackLiberationComponent::SetSlotJacket(int32_t slot, int32_t musicId, int32_t difficulty) {
  CLayerComponent *base = GetLayerComponent("base");
  JacketHandle jacket = GetIndividualJacketLoader().Acquire(musicId, difficulty, kLiberationJacketSize);
  if (!base || !base->GetLayer() || !jacket || jacket->GetTextureId() == 0) return;
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket->GetInfo(), "jacket");
  base->GetLayer()->SetChildBitmapInfo(LiberationSlotJacketPath(slot).c_str(), &info);
}

void CTrackLiberationComponent::ShowBase() {
  std::vector<int32_t> shown = GetShownDifficulties();
  // Without a difficulty to show or the row package there is nothing to present, so the show ends
  // here. The level package on the next line is looked up too, but its absence does not stop the
  // window.
  if (shown.empty() || !FindPackage(kLiberationRowPackage, 5)) return ResetState();
  FindPackage(kLiberationRowLevelPackage, 5);
  jackets_.clear();
  // The handles are acquired up front and kept in jackets_, ahead of SetSlotJacket asking for them
  // in later steps. The bound is inclusive to take in the new track: with todayCount_ 2, entries 0
  // and 1 use difficulty 0 and entry 2 uses the first shown difficulty. kLiberationTodayMax keeps
  // the index in the array.
  for (int32_t i = 0; i <= todayCount_ && i < kLiberationTodayMax; ++i)
    jackets_.push_back(GetIndividualJacketLoader().Acquire(todayMusicIds_[i], i == todayCount_ ? shown[0] : 0,
                                                           kLiberationJacketSize));
  // A failed add must return here, because the Show call below uses the "base" component without a
  // null check.
  if (!AddLayerComponent("base", kLiberationRowPackage, GetBaseMovie(), kLiberationBasePriority, 1, "in")) return ResetState();
  AddFontComponent("text", kLiberationBasePriority, "base", "text_usr", kLiberationWhite, false, "%s",
                   eventText_ ? eventText_ : "");
  PlayLiberationVoice(kLiberationRowSound);
  GetLayerComponent("base")->Show();
  StartWait(kLiberationEnterFrames, false);
}

void CTrackLiberationComponent::ShowEarlierTracks() {
  CLayerComponent *base = GetLayerComponent("base");
  // The whole row gets its track clips first, including slots that stay empty. The loop after it
  // then fills the earlier tracks, whose jacket paths lie under the slot paths attached here.
  for (int32_t slot = 0; base && slot < GetSlotCount(); ++slot)
    base->AttachClipMovie(LiberationSlotPath(slot).c_str(), kLiberationRowPackage, "track");
  for (int32_t slot = 0; base && slot < todayCount_ && slot < GetSlotCount(); ++slot) {
    base->GotoLabel(LiberationSlotPath(slot).c_str(), "loop", false, true);
    SetSlotJacket(slot, todayMusicIds_[slot], 0);
  }
  StartWait(kLiberationRowFrames, true);
}

void CTrackLiberationComponent::ShowNewJacket() {
  std::vector<int32_t> shown = GetShownDifficulties();
  // The new track is shown with the first of its shown difficulties, while the earlier ones use
  // difficulty 0.
  SetSlotJacket(todayCount_, pickedMusicId_, shown.empty() ? 0 : shown[0]);
  SetColorDownTrigger("base", LiberationSlotJacketPath(todayCount_).c_str());
}

void CTrackLiberationComponent::StampNewSlot() {
  PlayLiberationVoice(kLiberationStampSound);
  // The slot's clip is sent to "on", and the trigger below waits for that clip to reach "loop", so
  // the pop-up step follows the end of the stamp.
  if (CLayerComponent *base = GetLayerComponent("base")) base->GotoLabel(LiberationSlotPath(todayCount_).c_str(), "on", false, true);
  SetClipLabelTrigger("base", LiberationSlotPath(todayCount_).c_str(), "loop", false);
}

void CTrackLiberationComponent::OpenPopup() {
  if (CLayerComponent *base = GetLayerComponent("base")) base->GotoLabel(LiberationSlotPath(todayCount_).c_str(), "loop", false, true);
  FindPackage(kLiberationPopupPackage, 5);
  // If the pop-up cannot be made the component goes idle here, so the "window" lookups below can
  // rely on the layer being there.
  if (!AddLayerComponent("window", kLiberationPopupPackage, "popup", kLiberationWindowPriority, 1, "in")) return SetIdleState();
  PlayLiberationVoice(kLiberationPopupSound);
  GetLayerComponent("window")->Show();
  std::vector<int32_t> shown = GetShownDifficulties();
  FillPopup(shown.empty() ? 0 : shown[0], shown);
  SetLabelTrigger("window", "loop");
}

// Fills the open pop-up, so the "window" layer must already exist. An unknown track leaves the
// pop-up unfilled, while a jacket without a texture only skips the picture and the texts are still
// set.
void CTrackLiberationComponent::FillPopup(int32_t shownDifficulty, const std::vector<int32_t> &shown) {
  CLayerComponent *window = GetLayerComponent("window");
  const MusicInfoData *music = FindMusicInfo(pickedMusicId_);
  if (!window || !window->GetLayer() || !music) return;
  TL2D::CLayer *layer = window->GetLayer();
  JacketHandle jacket = GetIndividualJacketLoader().Acquire(pickedMusicId_, shownDifficulty, kLiberationJacketSize);
  if (jacket && jacket->GetTextureId() != 0) {
    TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket->GetInfo(), "jacket");
    layer->SetChildBitmapInfo("popup_moto_usr/jacket_usr", &info);
  }
  AddFontComponent("title", kLiberationWindowPriority, "window", "popup_moto_usr/title_usr", kLiberationWhite, true, "%s%s%s",
                   kLiberationTitleStyle, kLiberationWhiteText, music->GetTitleName(shownDifficulty));
  AddFontComponent("artist", kLiberationWindowPriority, "window", "popup_moto_usr/artist_usr", kLiberationWhite, true,
                   "%s%s%s", kLiberationTitleStyle, kLiberationWhiteText, music->GetArtistName(shownDifficulty));
  window->SetClipTexture("popup_moto_usr/text_usr", kLiberationPopupTextPackage, "text_input");
  // Runs over all the monitor clips, not just the used ones, so that the spare ones are hidden.
  // With two shown difficulties, moni0_usr and moni1_usr are attached and visible and the rest are
  // made invisible.
  for (int32_t m = 0; m < kLiberationShownMax; ++m) {
    char path[48];
    std::snprintf(path, sizeof path, "popup_moto_usr/moni%d_usr", m);
    bool filled = m < (int32_t)shown.size();
    // The clip is attached before its children are addressed, since moni_usr and the level digits
    // are looked up under this path.
    if (filled) window->AttachClipMovie(path, kLiberationPopupPackage, "moni");
    window->SetClipVisible(path, filled);
    if (!filled) continue;
    int32_t d = shown[(size_t)m], level = music->GetLevelNumber(d);
    char clip[64], texture[32];
    std::snprintf(clip, sizeof clip, "%s/moni_usr", path);
    // The monitor texture goes by the difficulty's kind for this track, not by the index d itself.
    GraphicUtility::SetMovieClipTexture(layer, clip, MusicGetMonitorTexture(music->GetDifficultyKind(d)));
    std::snprintf(clip, sizeof clip, "%s/level01_usr", path);
    // The level is split into two digit textures: 18 gives level_no_01 here and level_no_08 below,
    // and 7 gives level_no_00 and level_no_07. The tens digit is kept to one figure by the second
    // remainder.
    std::snprintf(texture, sizeof texture, "level_no_%02d_i_eab", level / 10 % 10);
    GraphicUtility::SetMovieClipTexture(layer, clip, texture);
    std::snprintf(clip, sizeof clip, "%s/level00_usr", path);
    std::snprintf(texture, sizeof texture, "level_no_%02d_i_eab", level % 10);
    GraphicUtility::SetMovieClipTexture(layer, clip, texture);
  }
}

void CTrackLiberationComponent::LoopFilledSlots() {
  CLayerComponent *base = GetLayerComponent("base");
  // The bound includes todayCount_, so the new track loops along with the earlier ones. Slots past
  // it hold no track and are left alone.
  for (int32_t slot = 0; base && slot <= todayCount_ && slot < GetSlotCount(); ++slot)
    base->GotoLabel(LiberationSlotPath(slot).c_str(), "loop", false, true);
  StartWait(kLiberationLoopFrames, true);
}

}  // namespace TrackLiberationComponent
