// The movie scene: open the shutter, play the story movie (skippable with
// a 16-frame fade), show the story cards it granted, close the shutter and
// return. The scene never changes to another process itself.
#include "scene-movie.h"

#include <algorithm>
#include <climits>

#include "app-debug-trace.h"
#include "app-frame-timing.h"
#include "app-shutter.h"
#include "device-input.h"
#include "gamehelper-appeal.h"
#include "media-movie-player.h"
#include "scene-appeal-card-window.h"
#include "network-entry.h"
#include "scene-stand-ins.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-coin-blocker.h"
#include "ui-network-info.h"
#include "ui-shop-closing.h"

namespace {

// Runs one story movie as a chain of states. OnAttach picks the movie from the mode, loads it and,
// for movie 2, queues the cards to show; OnMove then steps through open, play, card and leave. A
// null player_ means there is nothing to play, and OnMove returns from the scene at once.
// skipCounter_ links playing and drawing: StateFuncPlay counts it up, and OnRender turns it into
// the darkness of the fade.
constexpr int32_t kFadePriority = 32;
constexpr int32_t kFramePriority = 31;
constexpr int32_t kCardWindowPriority = 30;
constexpr int32_t kMoviePriority = 33;
constexpr int32_t kFadeFrames = 16;
// The counter starts at 1 and rises by one each frame, so the movie ends when it reaches 16, the
// value at which the fade is fully black.
constexpr int32_t kSkipEndsAfter = 15;
constexpr int32_t kScreenWidth = 1080;
constexpr int32_t kScreenHeight = 1920;
constexpr int32_t kShopClosingStage = 3;
constexpr int kSoundBank = 2;

int32_t g_attaches = 0;

TLSoundLib2017::CtrlSound &Sound() { return TLSoundLib2017::CtrlSound::Get(); }

// Mode 1 is the attract prologue; 2 and 3 show a story entry's movie.
int32_t StoryMovieOfMode(int32_t mode) {
  // Mode 2 asks for story entry 0 and mode 3 for entry 1. A result of 0 means no movie, and
  // OnAttach then sets up no player.
  if (mode == 1) return 1;
  if (mode == 2 || mode == 3) return GetStoryEntryMovieNumber(mode - 2);
  return 0;
}

}  // namespace

bool CMovieScene::IsCardEntryReady() {
  return GetCardReaderState() && IsPartnerPlayAllowed() && IsPartnerServerConnected() && IsShopOpen();
}

bool CMovieScene::IsCoinOrServicePressed() { return IsButtonPressed(2) || IsButtonPressed(1); }

bool CMovieScene::OnAttach(intptr_t data) {
  CrashLogPrintf("CMovieScene::OnAttach %d", ++g_attaches);
  skipCounter_ = 0;
  CBaseScene::OnAttach();
  // Data outside 1..3 becomes mode 0, which has no movie.
  mode_ = data >= 1 && data <= 3 ? static_cast<int32_t>(data) : 0;
  const int32_t movie = StoryMovieOfMode(mode_);
  if (movie != 0) {
    fade_ = new TL2D::CBoxFillPrim;
    fade_->Create(kFadePriority, 1);
    player_ = GetMoviePlayer();
    // After a failed load player_ goes back to null, which makes OnMove return and also keeps the
    // cards below from being granted.
    if (!player_->LoadStoryMovie(movie)) {
      player_->Stop();
      player_ = nullptr;
    } else if (movie == 2 || movie == 3) {
      framePackage_ = GraphicUtility::LoadPackage(kMovieFramePackage, GraphicUtility::kStageFromTable, false, 0) != nullptr;
      if (framePackage_ && frame_.Allocate(1)) frame_.CreateLayerAt(0, kMovieFramePackage, "movie_frame", kFramePriority, 0, false);
    }
  }
  if (movie == 2 && player_ != nullptr) {
    int32_t granted = 0;
    for (int32_t id : kStoryCardIds) {
      // Only cards for which GrantAppealCard returns false are queued. They are packed to the
      // front of cards_, because StateFuncPlay tests the first entry and StateFuncCard stops at
      // the first zero.
      if (GrantAppealCard(id, 0)) continue;
      CountAppealCardItem(id);
      cards_[granted++] = id;
    }
    // The window exists only when at least one card is queued. StateFuncCard uses it without a
    // null check and is entered only when cards_[0] is set.
    if (granted > 0) {
      GraphicUtility::LoadPackage(kAppealCardPackage, GraphicUtility::kStageFromTable, false, 0);
      cardWindow_ = new CAppealCardGetWindow;
      cardWindow_->Create(kCardWindowPriority);
    }
  }
  states_.Init(this, &CMovieScene::StateFuncOpen);
  return true;
}

void CMovieScene::OnMove(bool returned, intptr_t data) {
  CBaseScene::OnMove(returned, data);
  // Comes before the player test, so a closing shop gives its own return value even when no movie
  // was loaded.
  if (mode_ == 1) {
    UpdateCoinBlocker(false);
    CShopClosingWatch *watch = GetShopClosingWatch();
    if (watch != nullptr && watch->GetState() == kShopClosingStage) {
      ReturnProcess(kMovieReturnShopClosing);
      return;
    }
  }
  if (player_ == nullptr) {
    ReturnProcess(0);
    return;
  }
  if (cardWindow_ != nullptr) cardWindow_->Update();
  states_.Step();
}

void CMovieScene::StateFuncOpen() {
  CShutter *shutter = CShutter::GetInstance();
  if (states_.IsFirstFrame()) shutter->Open(true, false);
  if (shutter->GetState() == kShutterOpen) states_.SetNextState(&CMovieScene::StateFuncPlay);
}

void CMovieScene::StateFuncPlay() {
  if (skipCounter_ > 0) skipCounter_++;
  if (states_.IsFirstFrame()) {
    // The frame timing follows the movie's rate while it plays. It is set back when the movie
    // ends, and again in OnDetach for a scene that leaves in the middle.
    SetFrameTimingModeByRate(GetFrameTiming(), player_->GetFrameRate());
    player_->Play();
    if (TL2D::CLayer *layer = frame_.GetLayer(0)) {
      layer->SetPlaySpeed(1.0f);
      layer->SetVisible(true);
    }
    return;
  }
  if (player_->IsEnded() || skipCounter_ > kSkipEndsAfter) {
    player_->Rewind();
    SetFrameTimingMode(GetFrameTiming(), 0);
    states_.SetNextState(cards_[0] > 0 ? &CMovieScene::StateFuncCard : &CMovieScene::StateFuncLeave);
  } else if (IsSkipRequested()) {
    // Starts the fade at 1, while std::max keeps a fade that is already running from starting over
    // when the buttons stay pressed.
    skipCounter_ = std::max(skipCounter_, 1);
    Sound().FadeOutVoice(kSoundBank, 0);
  }
}

void CMovieScene::ShowCard() {
  cardWindow_->SetCard(cards_[cardIndex_]);
  cardWindow_->Open();
}

void CMovieScene::StateFuncCard() {
  if (states_.IsFirstFrame()) {
    ShowCard();
    return;
  }
  if (!cardWindow_->IsDone()) return;
  cardIndex_++;
  // The index is tested first, so nothing past cards_[3] is read. With two cards queued, the
  // second is shown at index 1 and the zero at index 2 leads to the leave state.
  if (cardIndex_ <= 3 && cards_[cardIndex_] > 0) {
    ShowCard();
  } else {
    states_.SetNextState(&CMovieScene::StateFuncLeave);
  }
}

// Mode 2 returns at once with the shutter still open; the other modes stop the sound and wait
// until the shutter is closed.
void CMovieScene::StateFuncLeave() {
  if (mode_ == 2) {
    ReturnProcess(0);
    return;
  }
  CShutter *shutter = CShutter::GetInstance();
  if (states_.IsFirstFrame()) {
    Sound().StopAll();
    // Decided once, on the first frame, so that a change at the card reader while the shutter
    // closes can't alter the return value.
    leaveToEntry_ = IsCardEntryReady();
    if (leaveToEntry_) Sound().SetMasterVolume(127);
    shutter->Close(true, false, 0);
  }
  if (shutter->GetState() == kShutterClosed) ReturnProcess(leaveToEntry_ ? INT_MAX : 0);
}

bool CMovieScene::IsSkipRequested() {
  if (mode_ == 1) {
    return GetNetworkInfoState() != 0 && ((CreditConfirm(1) && IsStartPressed()) || IsCoinOrServicePressed() ||
                                          IsCardEntryReady());
  }
  // With a rate of 60, the buttons count only after more than 120 frames in the state.
  return states_.GetFramesInState() > 2 * GetFrameTiming()->rate && IsBothFxHeld() && IsStartPressed();
}

void CMovieScene::OnRender() {
  CBaseScene::OnRender();
  if (player_ == nullptr || player_->GetTexture() == nullptr) return;
  if (cardWindow_ != nullptr) cardWindow_->Draw();
  player_->Draw(kMoviePriority);
  if (skipCounter_ >= 1 && fade_ != nullptr) {
    fade_->Clear();
    // 0.0625 is 1/16, so a counter of 8 gives half black and 16 gives full black. The cap keeps
    // the alpha from passing 1.
    const float alpha = static_cast<float>(std::min(skipCounter_, kFadeFrames)) * 0.0625f;
    fade_->AddBox(0, 0, kScreenWidth, kScreenHeight, {0.0f, 0.0f, 0.0f, alpha});
    fade_->Update();
  }
}

// Puts the members back to their starting values; a card left in cards_ would send a later run
// into the card state. The frame layer is released before the package it was created from.
void CMovieScene::OnDetach() {
  if (player_ != nullptr) player_->Stop();
  player_ = nullptr;
  if (fade_ != nullptr) fade_->Destroy();
  delete fade_;
  fade_ = nullptr;
  SetFrameTimingMode(GetFrameTiming(), 0);
  delete cardWindow_;
  cardWindow_ = nullptr;
  skipCounter_ = 0;
  std::fill(std::begin(cards_), std::end(cards_), 0);
  cardIndex_ = 0;
  frame_.Release();
  if (framePackage_) GraphicUtility::ReleasePackage(kMovieFramePackage, false);
  framePackage_ = false;
  CBaseScene::OnDetach(false);
  CrashLogPrintf("%s::OnDetach", "CMovieScene");
}

CProcess *CreateMovieScene() { return new CMovieScene; }
