// The event dimension pop-up: its packages, the difficulties a clear
// opens, its three states and its drawing.
#include <cstdio>

#include "gamedata-boot-check.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "result-omega-popup.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-number-clips.h"
#include "tl2d-package-loader.h"
#include "ui-kazari-font.h"
#include "ui-window-sound.h"

namespace {

// Difficulties run from 0 to kOmegaLast, and kOmegaFourth is the index that opening skips.
// kOmegaOpenState is the record value that counts as already open.
constexpr int32_t kOmegaOpenState = 2, kOmegaFourth = 3, kOmegaLast = 4;
constexpr int32_t kOmegaPlayAt = 60;
constexpr int32_t kOmegaSuccessVoice = 188, kOmegaFailureVoice = 189, kOmegaBoxVoice = 193, kOmegaOutVoice = 190;
const char kOmegaStyle[] = "[ds:1][dsc:33333333:CC333333][c:060300:4d2100][sz:22]";
// Indexed by difficulty. Entry 3 repeats the name of entry 4 and keeps the index direct, although
// OmegaDifficultiesToOpen does not hand out 3.
const char *const kOmegaMovies[5] = {"moni_01nov", "moni_02adv", "moni_03exh", "moni_04max", "moni_04max"};
const char *const kOmegaDigits[10] = {"score_mb00", "score_mb01", "score_mb02", "score_mb03", "score_mb04",
                                      "score_mb05", "score_mb06", "score_mb07", "score_mb08", "score_mb09"};
const char *const kOmegaLevelClips[2] = {"level01_usr", "level00_usr"};

// The level's two digits on the difficulty's movie, at two thirds.
void ShowOmegaLevel(TL2D::CMovieClip *slot, int32_t level) {
  if (!slot || !slot->IsValid()) return;
  GraphicUtility::SetChildDigitMovieClips(level, 2, slot, kOmegaLevelClips, kOmegaDigits, true);
  for (const char *child : kOmegaLevelClips) {
    TL2D::CMovieClip *digit = slot->CreateChildMovieClip(child);
    if (digit && digit->IsValid()) digit->SetScale(2.0f / 3.0f, 2.0f / 3.0f);
  }
}

}  // namespace

OmegaPackages OmegaPackagesOfGroup(int32_t group) {
  // Groups outside 3 to 8, zero and negative ones included, fall through to the last pair. Group 5
  // gives 193 and 195, group 9 gives 192 and 194.
  if (group >= 3 && group <= 6) return {193, 195};
  if (group == 7 || group == 8) return {254, 255};
  return {192, 194};
}

std::vector<int32_t> OmegaDifficultiesToOpen(int32_t musicId, int32_t played) {
  std::vector<int32_t> open;
  // Both bounds hold, so a play on 2 looks at 0, 1 and 2, and a play on 4 looks at 0, 1, 2 and 4.
  // A difficulty whose record is already open drops out, and the list is empty when nothing is
  // left or when played is negative.
  for (int32_t k = 0; k <= kOmegaLast && k <= played; ++k)
    if (k != kOmegaFourth && GetMusicRecordValue(musicId, k) != kOmegaOpenState) open.push_back(k);
  return open;
}

// Positions past the last slot share it, so the index stays inside the layout's moni clips however
// long the list is.
int32_t OmegaSlotOf(int32_t shown) { return shown < kOmegaSlots - 1 ? shown : kOmegaSlots - 1; }

CResultOmegaPopUp::CResultOmegaPopUp(int32_t musicId, int32_t difficulty, bool success, int32_t group)
    : packages_(OmegaPackagesOfGroup(group)), musicId_(musicId), difficulty_(difficulty), success_(success) {
  CMusicInfoGameData *musics = GetMusicInfo();
  // Null when the database or the music is missing. The pop-up still runs then, with empty title
  // and artist and a level of 0.
  music_ = musics ? musics->FindMusic(musicId) : nullptr;
  // Both packages are asked for here because Create builds its layers from them. A failed one
  // shows the data error and the loop still tries the next.
  for (int32_t id : {packages_.layout, packages_.background})
    if (!GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey))
      ShowHddDataError();
  jacket_ = AcquirePopupJacket(musicId, difficulty);
}

CResultOmegaPopUp::~CResultOmegaPopUp() { Release(); }

bool CResultOmegaPopUp::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  // The order fixes the layer indices the states use: 0 is the result, 1 the shutter, 2 the
  // background.
  const GraphicUtility::LayerDefinition defs[] = {
      {packages_.layout, success_ ? "result_seikou" : "result_sippai", 2, 1, false},
      {packages_.layout, "end_shutter", 0, 1, false},
      {packages_.background, success_ ? "bg_omega_wt" : "bg_omega_bk", 3, 1, false}};
  // On failure neither the texts nor the state machine are set up, so the caller must not go on to
  // Start.
  if (!layers_.Create(defs, 3, priority)) return false;
  layers_.SetScaleAll(kPopupScale);
  layers_.ResetEffectAll();
  // The layers stand still from here. StateFuncIn plays 0 and 2, StateFuncOut plays the shutter.
  layers_.StopAll();
  TL2D::CLayer *main = layers_.GetLayer(0);
  texts_[0] = CreatePopupText(main, priority + 1, "popup_moto_usr/title_usr", kOmegaStyle,
                              music_ ? music_->GetTitleName(difficulty_) : "");
  texts_[1] = CreatePopupText(main, priority + 1, "popup_moto_usr/artist_usr", kOmegaStyle,
                              music_ ? music_->GetArtistName(difficulty_) : "");
  SetPopupJacket(main, "popup_moto_usr/jacket_base_usr/jacket_usr", jacket_);
  if (success_) OpenDifficulties();
  // The pop-up rests in idle until Start is called.
  states_.Init(this, &CResultOmegaPopUp::StateFuncIdle);
  return true;
}

// A difficulty is opened even when its slot is missing from the layout.
void CResultOmegaPopUp::OpenDifficulties() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  // Read before the loop below sets its flags, so that it tells how the record stood before this
  // clear.
  opened_ = GetMusicRecordValue(musicId_, difficulty_) != kOmegaOpenState;
  char path[48];
  // Hides every slot first, so that a slot without a difficulty stays hidden.
  for (int32_t j = 0; j < kOmegaSlots; ++j) {
    std::snprintf(path, sizeof path, "popup_moto_usr/moni%d_usr", j);
    GraphicUtility::SetMovieClipVisible(main, path, false);
  }
  // The list is also complete before the first flag is set, so setting one cannot shift the
  // positions of those after it.
  openedDifficulties_ = OmegaDifficultiesToOpen(musicId_, difficulty_);
  for (size_t shown = 0; shown < openedDifficulties_.size(); ++shown) {
    int32_t k = openedDifficulties_[shown];
    SetMusicItemFlag(musicId_, k);
    std::snprintf(path, sizeof path, "popup_moto_usr/moni%d_usr", OmegaSlotOf((int32_t)shown));
    TL2D::CMovieClip *slot = main ? TL2D::CreateMovieClip(main, path) : nullptr;
    if (!slot || !slot->IsValid()) continue;
    slot->SetVisible(true);
    GraphicUtility::AttachPackageMovieToClip(main, path, packages_.layout, kOmegaMovies[k]);
    // The clip is looked up again after the attach, since the digit clips sit on the movie just
    // attached.
    ShowOmegaLevel(TL2D::CreateMovieClip(main, path), music_ ? music_->GetLevelNumber(k) : 0);
  }
  if (opened_) SetLastMusic(musicId_, difficulty_);
  log_info("CResultOmegaPopUp", "music %d: %zu difficulties opened", musicId_, openedDifficulties_.size());
}

void CResultOmegaPopUp::Release() {
  // Taken by reference so that the null lands in the array. The destructor calls Release too, and
  // a second pass then deletes nothing.
  for (CULKazariFont *&text : texts_) {
    delete text;
    text = nullptr;
  }
  bool made = layers_.GetCount() > 0;
  layers_.Release();
  jacket_.reset();
  if (made) GetIndividualJacketLoader().Release(musicId_, difficulty_, kPopupJacketKind);
}

void CResultOmegaPopUp::Start() {
  started_ = true;
  states_.SetNextState(&CResultOmegaPopUp::StateFuncIn);
}

bool CResultOmegaPopUp::IsIdle() const {
  // A state that is set but not yet entered counts as busy, so the pop-up stops being idle at
  // Start and not at the next Update.
  return !states_.IsStatePending() && states_.IsState(&CResultOmegaPopUp::StateFuncIdle);
}

bool CResultOmegaPopUp::Update() {
  states_.Step();
  for (CULKazariFont *text : texts_)
    if (text) text->Refresh();
  return IsActive();
}

void CResultOmegaPopUp::Draw() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  // The texts are drawn apart from the layer, so they must follow its visibility. When
  // StateFuncOut hides the main layer they vanish with it.
  if (!main || !main->IsVisible()) return;
  for (CULKazariFont *text : texts_)
    if (text) text->Draw();
}

// ---- States ----

void CResultOmegaPopUp::StateFuncIn() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  // The equality makes this block run once, on frame 60 of the state. The shutter, layer 1, is
  // left stopped.
  if (states_.GetFramesInState() == kOmegaPlayAt) {
    for (int32_t i : {0, 2})
      if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->Play(true);
    GraphicUtility::SetMovieClipVisible(main, "takarabako_1_usr", opened_);
    PlayWindowVoice(success_ ? kOmegaSuccessVoice : kOmegaFailureVoice, false);
  }
  // The frame test comes first, so the label is not asked for before the layer plays. Without a
  // main layer the wait ends at frame 60.
  if (states_.GetFramesInState() < kOmegaPlayAt || (main && !GraphicUtility::IsLayerPastLabel(main, "loop_1", 0)))
    return;
  // closable_ stays set, while closableEdge_ is cleared on the first frame of whichever state
  // follows.
  closable_ = closableEdge_ = true;
  // The box scene needs both a success and a newly opened difficulty. Otherwise the pop-up goes
  // straight to its way out.
  if (opened_ && success_) {
    if (main) main->SetFrameLabel("in_2", true, true);
    PlayWindowVoice(kOmegaBoxVoice, false);
    states_.SetNextState(&CResultOmegaPopUp::StateFuncWait);
  } else {
    states_.SetNextState(&CResultOmegaPopUp::StateFuncOut);
  }
}

void CResultOmegaPopUp::StateFuncWait() {
  int32_t frames = states_.GetFramesInState();
  if (frames == 0) closableEdge_ = false;
  // A skip counts only once more than kOmegaSkipFrames have passed. Without one the state ends by
  // itself after kOmegaWaitFrames.
  if ((skip_ && frames > kOmegaSkipFrames) || frames > kOmegaWaitFrames)
    states_.SetNextState(&CResultOmegaPopUp::StateFuncOut);
}

void CResultOmegaPopUp::StateFuncOut() {
  TL2D::CLayer *shutter = layers_.GetLayer(1);
  if (states_.IsFirstFrame()) {
    if (shutter) shutter->Play(true);
    PlayWindowVoice(kOmegaOutVoice, false);
    closableEdge_ = false;
  }
  // The result and the background go once the shutter has reached del_point, hidden behind its
  // movie. Later frames repeat this without effect. A missing shutter hides them at once.
  if (!shutter || GraphicUtility::IsLayerPastLabel(shutter, "del_point", 0)) {
    for (int32_t i : {0, 2})
      if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->SetVisible(false);
  }
  // Waits for the shutter's last frame. Without a shutter the state ends in the same step and
  // returns to idle.
  if (shutter && !shutter->IsAtLastFrame()) return;
  layers_.SetVisibleAll(false);
  states_.SetNextState(&CResultOmegaPopUp::StateFuncIdle);
}
