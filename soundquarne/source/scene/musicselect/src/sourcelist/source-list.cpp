// The source strip's slots on its layer: what each picked chart shows,
// the cursor slot, and the strip's entrance, exit and scrolls.
#include "musicselect-source-list.h"

#include <cmath>
#include <map>
#include <string>

#include "gamehelper-charts.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-table.h"

namespace {

// The exit priority is set by StateFuncHide and stays on the layer until StateFuncShow puts the
// normal one back.
constexpr int32_t kSourceListPackage = 35, kSourceListPriority = 58, kSourceListExitPriority = 74;
// These are amounts for one Step of the state machine: a scroll covers 200 in 20 steps, and the
// hide runs back 5 movie frames at a time.
constexpr int32_t kSourceScrollStep = 10, kSourceScrollEnd = 200, kSourceHideStep = 5;
constexpr float kSourceTickerSpeed = 1.5f;
constexpr int32_t kSourceTickerPause = 120, kSourceTickerGap = 40;
const char *const kSourceModeMovies[2] = {"sel_automation", "sel_automation2"};
constexpr const char *kSourceTitleStyle = "[sz:22][c:000000]";

// Slots count from 1 in the movie's names, while the arrays here count from 0. Slot 3 with child
// "ap_diff_usr" gives "ap_jacket3_usr/ap_diff_usr".
std::string SourceSlotPath(int32_t slot, const char *child = nullptr) {
  std::string path = "ap_jacket" + std::to_string(slot) + "_usr";
  return child ? path + "/" + child : path;
}

std::string SourceTrackBitmap(int32_t slot) { return "5_ap_track_" + std::to_string(slot) + "_i_eab"; }

// Built for each update, as the strip looks its kinds up.
std::map<int32_t, const char *> SourceDifficultyBitmaps() {
  // MakeSourcePickView looks kinds up with at(), which throws for a kind that is not listed, so a
  // new difficulty kind needs its row here first.
  return {{0, "sel_nov_i_eab"}, {1, "sel_adv_i_eab"}, {2, "sel_exh_i_eab"}, {3, "sel_tal_i_eab"},
          {4, "sel_bek_i_eab"}, {5, "sel_dor_i_eab"}, {6, "sel_max_i_eab"}, {7, "sel_fen_i_eab"}};
}

// The slot's clip, valid for this frame; false when it does not resolve.
bool SourceSlotClip(TL2D::CLayer *layer, int32_t slot, TL2D::CMovieClip *clip) {
  return layer && clip->Init(layer->GetLayerId(), SourceSlotPath(slot).c_str());
}

bool InLabelSpan(const TL2D::CMovieClip &clip, const char *from, const char *to) {
  // The span is half open: the frame of the first label counts, that of the second does not. A
  // label with a negative frame makes the answer false.
  int32_t frame = clip.GetCurrentFrame(), start = clip.GetLabelFrame(from), end = clip.GetLabelFrame(to);
  return start >= 0 && end >= 0 && frame >= start && frame < end;
}

}  // namespace

SourcePickView MakeSourcePickView(const SourcePart &pick) {
  // A music that is not found still gives a full view: the style tag with no title, level 00 and
  // the bitmap of kind 0.
  const MusicInfoData *music = FindMusicInfo(pick.musicId);
  const char *title = music ? music->GetTitleName(pick.grade) : nullptr;
  int32_t level = music ? music->GetLevelNumber(pick.grade) : 0;
  int32_t kind = music ? music->GetDifficultyKind(pick.grade) : 0;
  // The level is split into two digit sprites with a leading zero kept: 17 gives s1 and s7, 7
  // gives s0 and s7.
  return {std::string(kSourceTitleStyle) + (title ? title : ""), "ms_diff_num_s" + std::to_string(level / 10),
          "ms_diff_num_s" + std::to_string(level % 10), SourceDifficultyBitmaps().at(kind)};
}

CAutomationSourceList::CAutomationSourceList() {
  GraphicUtility::CreateLayerFromPackage(&layer_, FindLoadedGraphicPackage(kSourceListPackage), kSourceModeMovies[0],
                                         kSourceListPriority, GraphicUtility::kLayerModeFlag, false);
  // The layer can be null after the creation call, which is why the later methods test it before
  // use.
  if (layer_) {
    layer_->Stop(false);
    float x = 0, y = 0;
    layer_->GetRootClip()->GetPosition(&x, &y);
    // The resting height is taken before any scroll has moved the layer; ApplyOffset adds the
    // scroll offset to it, so reading it later would build the offset in twice.
    baseY_ = static_cast<int32_t>(std::lround(y));
  }
  for (int32_t slot = 1; slot <= kSourceListSlots; ++slot)
    jackets_[slot - 1].SetupBasic(layer_, SourceSlotPath(slot, "ap_jacket_sel1_usr").c_str(), nullptr);
  SetupTrackNumbers();
  state_.Init(this, &CAutomationSourceList::StateFuncIdle);
}

CAutomationSourceList::~CAutomationSourceList() {
  // Jackets, numbers and texts were all set up on the layer, so they are let go before it is
  // destroyed.
  for (CULMusicJacketTexture &jacket : jackets_) jacket.Release();
  for (CULTexture &number : trackNumbers_) number.Release();
  texts_.clear();
  if (layer_) layer_->Destroy();
}

// Runs in the constructor and again whenever Update changes the mode, because the number textures
// are bound to paths inside the movie that was just exchanged.
void CAutomationSourceList::SetupTrackNumbers() {
  for (int32_t slot = 1; slot <= kSourceListSlots; ++slot) {
    CULTexture &number = trackNumbers_[slot - 1];
    number.SetupBasic(layer_, SourceSlotPath(slot, "ap_tracknum_usr").c_str(), SourceTrackBitmap(slot).c_str());
    number.SetTexture(SourceTrackBitmap(slot).c_str(), kSourceListPackage);
  }
}

void CAutomationSourceList::SetState(int32_t state) {
  // A repeated request is ignored, so a caller may ask each frame without restarting the movement.
  // displayState_ keeps the last request even after the state machine has gone back to idle.
  if (state == displayState_) return;
  displayState_ = state;
  switch (state) {
    case kSourceListHidden: state_.SetNextState(&CAutomationSourceList::StateFuncHide); break;
    case kSourceListShown: state_.SetNextState(&CAutomationSourceList::StateFuncShow); break;
    case kSourceListScrolledDown: state_.SetNextState(&CAutomationSourceList::StateFuncScrollDown); break;
    case kSourceListScrolledUp: state_.SetNextState(&CAutomationSourceList::StateFuncScrollUp); break;
    default: break;
  }
}

// Modes without a movie of their own attach nothing; the frame the strip
// stood at is kept over the change.
void CAutomationSourceList::AttachModeMovie(int32_t mode) {
  if (!layer_) return;
  TL2D::CMovieClip *root = layer_->GetRootClip();
  // Read before the attach, since the new movie brings its own frame position.
  int32_t frame = root->GetCurrentFrame();
  if (mode == 0 || mode == 1)
    root->AttachMovieFromPackage(FindLoadedGraphicPackage(kSourceListPackage), kSourceModeMovies[mode]);
  root->SetFrame(frame, false, false);
}

void CAutomationSourceList::Update(int32_t mode, const std::vector<SourcePart> &picks) {
  // The title texts are rebuilt from nothing at each update; without the clear, every call would
  // add another set over the old one.
  texts_.clear();
  if (mode != shownMode_) {
    AttachModeMovie(mode);
    SetupTrackNumbers();
    shownMode_ = mode;
  }
  // Picks beyond the number of slots are not shown.
  int32_t count = static_cast<int32_t>(picks.size() < kSourceListSlots ? picks.size() : kSourceListSlots);
  TL2D::CMovieClip clip;
  // Slots without a pick play their exit, but just those standing in the "in" or "select" span.
  // One that is already leaving or gone is left alone, so repeated updates do not start its exit
  // again.
  for (int32_t slot = count + 1; slot <= kSourceListSlots; ++slot)
    if (SourceSlotClip(layer_, slot, &clip) &&
        (InLabelSpan(clip, "in", "out") || InLabelSpan(clip, "select", "select_out")))
      clip.SetFrameLabel("select_out", false, true);
  for (int32_t i = 0; i < count; ++i) ShowPick(i + 1, picks[i]);
  // The first free slot becomes the cursor. This has to follow the loop, which covers the same
  // slot: with two picks slot 3 may be sent to "select_out" there and is set to "select" here. A
  // full strip has no cursor.
  if (count < kSourceListSlots && SourceSlotClip(layer_, count + 1, &clip)) clip.SetFrameLabel("select", false, true);
}

void CAutomationSourceList::ShowPick(int32_t slot, const SourcePart &pick) {
  TL2D::CMovieClip clip;
  if (!SourceSlotClip(layer_, slot, &clip)) return;
  jackets_[slot - 1].SetJacket(pick.musicId, pick.grade);
  SourcePickView view = MakeSourcePickView(pick);
  // The reference is good until texts_ grows again, so it is not kept past this call.
  CULKazariFont &text = texts_.emplace_back();
  static const float kWhite[4] = {1, 1, 1, 1};
  text.Setup(kSourceListPriority, nullptr, 0, 0, kWhite, true, kSourceTickerSpeed, kSourceTickerPause,
             kSourceTickerGap, 0);
  text.SetLayer(layer_);
  text.SetPlaceholderPath(SourceSlotPath(slot, "ap_musicname_usr").c_str());
  // The title goes in as an argument and not as the format, so a percent sign in it is printed as
  // it is.
  text.SetText("%s", view.title.c_str());
  layer_->SetTextureOfPath(SourceSlotPath(slot, "ap_diff_usr_num1_usr").c_str(), view.tens.c_str());
  layer_->SetTextureOfPath(SourceSlotPath(slot, "ap_diff_usr_num2_usr").c_str(), view.ones.c_str());
  layer_->SetTextureOfPath(SourceSlotPath(slot, "ap_diff_usr").c_str(), view.difficulty.c_str());
  // A slot already at "in" is not sent there again, which keeps its entrance from restarting when
  // the picks are updated.
  if (!clip.IsAtFrameLabel("in")) clip.SetFrameLabel("in", false, true);
}

void CAutomationSourceList::StateFuncShow() {
  if (!layer_) return state_.SetNextState(&CAutomationSourceList::StateFuncIdle);
  // The first frame sets the layer up and returns; the test for "loop" starts with the next step,
  // after the entrance has been started.
  if (state_.IsFirstFrame()) {
    layer_->SetPriority(kSourceListPriority);
    layer_->SetFrameLabel("in", true, true);
    layer_->SetPlaySpeed(1.0f);
    layer_->SetVisible(true);
    layer_->SetFrameLabelOfPath(SourceSlotPath(1).c_str(), "select", false, true);
    return;
  }
  if (layer_->IsPastLabel("loop")) state_.SetNextState(&CAutomationSourceList::StateFuncIdle);
}

void CAutomationSourceList::StateFuncHide() {
  if (!layer_) return state_.SetNextState(&CAutomationSourceList::StateFuncIdle);
  if (state_.IsFirstFrame()) {
    layer_->SetPriority(kSourceListExitPriority);
    // The exit is the entrance run backwards from "loop". Speed 0 stops the layer's own playback,
    // so that SetFrame below alone decides the frame. If "loop" is at 30, the steps show 25, 20,
    // 15, 10, 5 and 0, and the seventh hides the layer.
    hideFrame_ = layer_->GetLabelFrame("loop");
    layer_->SetPlaySpeed(0.0f);
    layer_->SetVisible(true);
  }
  hideFrame_ -= kSourceHideStep;
  if (hideFrame_ < 0) {
    layer_->SetVisible(false);
    state_.SetNextState(&CAutomationSourceList::StateFuncIdle);
    return;
  }
  layer_->SetFrame(hideFrame_, true, false);
}

void CAutomationSourceList::ApplyOffset() {
  if (!layer_) return;
  float x = 0, y = 0;
  layer_->GetRootClip()->GetPosition(&x, &y);
  // The position is worked out from baseY_ each time and not from the current height, so the
  // offsets do not add up; x is kept.
  layer_->SetPosition(static_cast<int32_t>(x), baseY_ + offset_);
}

void CAutomationSourceList::StateFuncScrollDown() {
  // offset_ outlives the state: scrolling up counts back from the value this state leaves behind.
  offset_ += kSourceScrollStep;
  if (offset_ >= kSourceScrollEnd) return state_.SetNextState(&CAutomationSourceList::StateFuncIdle);
  ApplyOffset();
}

void CAutomationSourceList::StateFuncScrollUp() {
  offset_ -= kSourceScrollStep;
  if (offset_ <= 0) return state_.SetNextState(&CAutomationSourceList::StateFuncIdle);
  ApplyOffset();
}

void CAutomationSourceList::Move() {
  // The state machine goes first, so the texts and textures refreshed below follow the layer's
  // position and frame of this step.
  state_.Step();
  for (CULKazariFont &text : texts_) text.Refresh();
  for (CULMusicJacketTexture &jacket : jackets_) jacket.Update();
  for (CULTexture &number : trackNumbers_) number.Update();
}

void CAutomationSourceList::Render() {
  for (CULKazariFont &text : texts_) text.Draw();
  for (CULMusicJacketTexture &jacket : jackets_) jacket.Draw();
  for (CULTexture &number : trackNumbers_) number.Draw();
}
