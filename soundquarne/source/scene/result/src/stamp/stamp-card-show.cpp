// The stamp card's show: the intro of the sheet, one stamp per step (START
// held shortens a stamp; the owner's advance request ends a long one), the
// outro that releases what is left, the rewards, and the placement of the
// square layers on the sheet every frame.
#include <cstdio>

#include "device-buttons.h"
#include "device-input.h"
#include "result-stamp-bonus.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "total/total-common.h"
#include "ui-kazari-font.h"

namespace {

constexpr int32_t kStampSheetLayerIndex = 3;
constexpr int32_t kStampOnSound = 126, kStampLoopSound = 52;
// Frame numbers within one stamp's step: the square starts its movement at 5, its amounts are
// released at 60, and the step runs to 330 unless the owner's request ends it from frame 181 on.
constexpr int32_t kStampOnAt = 5, kStampReleaseAt = 60, kStampStepEnd = 330, kStampAdvanceAfter = 180;
constexpr int32_t kLastStampHoldFrom = 66;

}  // namespace

using StampCard = CTotalResultStampBonusComponent;

CTotalResultStampBonusComponent::~CTotalResultStampBonusComponent() { Release(); }

bool CTotalResultStampBonusComponent::CreateWithWindow(int32_t priority, CMusicUnlockWindow *unlockWindow) {
  CreateStampWindow(priority, unlockWindow, &kStampCardTexts);
  title_ = AddText();
  explanation_ = AddText();
  rewardText_ = AddText();
  rewardText_->SetPriority(3);
  rewardText_->SetVisible(false);
  states_.Init(this, &StampCard::StateFuncIdle);
  return true;
}

// ReleaseStampWindow deletes the texts, so the three pointers borrowed from its list are cleared
// right after it. The destructor may run this a second time after an explicit Release, when the
// list is already empty.
void CTotalResultStampBonusComponent::Release() {
  ReleaseStampWindow();
  title_ = explanation_ = rewardText_ = nullptr;
  layers_.Release();
}

// The texts stay alive here while the layers go, so the texts have to drop their layer pointers or
// they would keep pointing at released layers.
void CTotalResultStampBonusComponent::Reset() {
  layers_.Release();
  for (CULKazariFont *text : texts_) text->SetLayer(nullptr);
  advanceRequested_ = false;
}

bool CTotalResultStampBonusComponent::Update() {
  states_.Step();
  // The state runs first, so a state that ends the show in this frame already makes Update return
  // false, and the texts are not refreshed again.
  if (!IsActive()) return false;
  RefreshTexts();
  return true;
}

void CTotalResultStampBonusComponent::EndShow() {
  SetActive(false);
  states_.SetNextState(&StampCard::StateFuncIdle);
}

void CTotalResultStampBonusComponent::Draw() {
  if (IsIdle()) return;
  DrawTexts();
  if (IsLongSheet()) PlaceLongSheet();
  else PlaceShortSheet();
}

// A layer on its clip: shown, the clip hidden; hidden without the clip.
static void AttachStampLayer(TL2D::CLayer *layer, TL2D::CLayerBase *host, const char *path, bool hideClip) {
  if (!layer) return;
  TL2D::CMovieClip *clip = host ? TL2D::CreateMovieClip(host, path) : nullptr;
  if (!clip) {
    layer->SetVisible(false);
    return;
  }
  GraphicUtility::CopyClipTransform(layer, clip, hideClip, 0, 0);
  layer->SetVisible(true);
}

void CTotalResultStampBonusComponent::PlaceShortSheet() {
  TL2D::CLayer *sheet = layers_.GetLayer(kStampSheetLayerIndex);
  // The last square of the count takes the goal clip: a count of 3 uses stamp_01_usr, stamp_02_usr
  // and stamp_goal_usr, a count of 1 just the goal. A count above 5 is cut, so the fifth square
  // becomes the goal; a negative count places nothing.
  int32_t count = std::clamp(squareCount_, 0, 5);
  for (int32_t i = 0; i < count && sheet; ++i) {
    char path[24];
    if (i == count - 1) std::snprintf(path, sizeof path, "stamp_goal_usr");
    else std::snprintf(path, sizeof path, "stamp_0%d_usr", i + 1);
    // A square has three layers in a row: the square itself, its bonus and its picture. The last
    // two sit on clips inside the square's layer, so the square is placed before them.
    TL2D::CLayer *square = layers_.GetLayer(LayerOfSquare(i));
    TL2D::CLayer *bonus = layers_.GetLayer(LayerOfSquare(i) + 1);
    TL2D::CLayer *image = layers_.GetLayer(LayerOfSquare(i) + 2);
    if (!square) {
      GraphicUtility::SetMovieClipVisible(sheet, path, false);
      continue;
    }
    AttachStampLayer(square, sheet, path, true);
    // IsVisible reads what AttachStampLayer has just set, so a bonus disappears together with a
    // square whose clip the sheet lacks. With no bonus layer, the clip inside the square is hidden
    // instead.
    if (bonus && square->IsVisible()) AttachStampLayer(bonus, square, "bonus_usr", true);
    else if (bonus) bonus->SetVisible(false);
    else GraphicUtility::SetMovieClipVisible(square, "bonus_usr", false);
    if (image) AttachStampLayer(image, square, "stamp_image_usr", true);
    else GraphicUtility::SetMovieClipVisible(square, "stamp_image_usr", false);
  }
}

void CTotalResultStampBonusComponent::PlaceLongSheet() {
  TL2D::CLayer *sheet = layers_.GetLayer(kStampSheetLayerIndex);
  if (!sheet) return;
  for (int32_t slot = 0; slot < kStampVisibleSquares; ++slot) {
    // Layer 4 goes with clip stamp_01, layer 5 with stamp_02 and so on. Just the transform is
    // copied: unlike on the short sheet, the clip is not hidden and the layer's own visibility is
    // left as it was.
    TL2D::CLayer *square = layers_.GetLayer(4 + slot);
    char path[32];
    std::snprintf(path, sizeof path, "stamp_%02d", slot + 1);
    TL2D::CMovieClip *clip = square ? TL2D::CreateMovieClip(sheet, path) : nullptr;
    if (clip) GraphicUtility::CopyClipTransform(square, clip, false, 0, 0);
  }
  if (TL2D::CLayer *next = layers_.GetLayer(kStampNextBonusLayer)) AttachStampLayer(next, sheet, "next_usr", true);
}

// ---- states ----

void StampCard::StateFuncIntro() {
  TL2D::CLayer *sheet = layers_.GetLayer(kStampSheetLayerIndex);
  // Without a sheet there is no label to wait for, so the show ends at once and skips both the
  // stamps and the rewards.
  if (!sheet) return EndShow();
  if (PlayIntro(&layers_, sheet, states_.IsFirstFrame(), title_, explanation_))
    states_.SetNextState(&StampCard::StateFuncStamp);
}

// Ends one stamp. With stampsToAdd_ at 3, the first two calls set up the next square and the third
// goes to the outro, leaving progress_ on the square stamped last.
void CTotalResultStampBonusComponent::NextStamp() {
  ++stampsDone_;
  if (stampsDone_ >= stampsToAdd_) {
    total::Sound().StopVoice(total::kSystemBank, kStampLoopSound);
    states_.SetNextState(&StampCard::StateFuncOutro);
    return;
  }
  // Raising the step restarts GetFramesInStep at 0, which is what makes StateFuncStamp clear
  // stampFrames_ for the next square.
  states_.SetStep(states_.GetStep() + 1);
  ++progress_;
  int32_t position = 0;
  stampEvent_.Advance(&position, false);
  SetCurrentSquare(CurrentSquareValues());
  ShowNextBonus();
}

// t counts the step's frames; START held moves it on, so the counter is
// the window's own.
void StampCard::StateFuncStamp() {
  if (stampsToAdd_ <= 0) {
    states_.SetNextState(&StampCard::StateFuncOutro);
    return;
  }
  if (states_.GetFramesInStep() == 0) stampFrames_ = 0;
  int32_t &t = stampFrames_;
  TL2D::CLayer *square = GetSlot(progress_) ? layers_.GetLayer(LayerOfSquare(progress_)) : nullptr;
  // With START held from the beginning, a stamp that is not the last still counts 0 to 5, so its
  // movement and sound start. At 6 it jumps to 60 and releases the amounts, and at 61 it jumps to
  // 330 and ends: eight calls in all. Frame 60 itself matches neither jump, so the release is not
  // skipped. The last stamp cannot be shortened before frame 66, which is after its release.
  if (IsButtonHeld(kInputStart)) {
    bool last = stampsDone_ + 1 >= stampsToAdd_;
    if (last && t >= kLastStampHoldFrom && t < kStampStepEnd) {
      if (square) square->GetRootClip()->SetFrameLabel("loop", false, true);
      t = kStampStepEnd;
    } else if (!last && t > kStampOnAt && t < kStampReleaseAt) {
      if (square) square->GetRootClip()->SetFrameLabel("loop", false, true);
      t = kStampReleaseAt;
    } else if (!last && t > kStampReleaseAt && t < kStampStepEnd) {
      t = kStampStepEnd;
    }
  }
  if (t >= kStampStepEnd || (advanceRequested_ && t > kStampAdvanceAfter)) {
    NextStamp();
    return;
  }
  if (t == kStampOnAt && square) {
    square->GetRootClip()->SetFrameLabel("on", false, true);
    square->SetPlaySpeed(1.0f);
    square->SetVisible(true);
    total::Sound().PlayVoice(total::kSystemBank, kStampOnSound, false);
  } else if (t == kStampOnAt) {
    total::Sound().PlayVoice(total::kSystemBank, kStampOnSound, false);
  }
  // This makes the amounts available to the owner through TakePackets and TakeBlocks. The test for
  // exactly 60 works because the counter either passes through 60 or is set to it before any later
  // jump.
  if (t == kStampReleaseAt && (amounts_.pendingPackets != 0 || amounts_.pendingBlocks != 0)) amounts_.ReleasePending();
  ++t;
}

void StampCard::StateFuncOutro() {
  OutroFrame frame =
      PlayOutro(layers_.GetLayer(kStampSheetLayerIndex), states_.IsFirstFrame(), layers_.GetLayer(0), rewardText_);
  if (frame == kOutroNoSheet) EndShow();
  if (frame == kOutroDone) states_.SetNextState(&StampCard::StateFuncRewards);
}

void StampCard::StateFuncRewards() {
  // PlayRewards has already made the window inactive when it returns true, so just the state is
  // left to change, without EndShow.
  if (PlayRewards()) states_.SetNextState(&StampCard::StateFuncIdle);
}
