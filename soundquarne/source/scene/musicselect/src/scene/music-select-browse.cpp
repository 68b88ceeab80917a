// The browsing states: the intro brings the screen in and opens the list,
// the select state turns the knobs, buttons and the countdown into list
// moves, folder changes, sort changes and the decision path, and the
// difficulty state waits for a difficulty change to settle.
#include <random>

#include "app-shutter.h"
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "musicselect-folders.h"
#include "musicselect-scene.h"
#include "scene/scene-sounds.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "ui-menu-frame.h"

namespace {

// Runs the screen from its intro through browsing to the decision path, as state functions that
// are called frame by frame and move on through states_. The song list owns the cursor;
// FollowCursor and OnFolderChanged copy its remembered chart into selection_, then bring the info
// panel and the preview into line. In the blaster folder the gate list takes the song list's
// place, so several steps ask which of the two is in use. A partner's waiting choice goes before
// the player's own input, and a time-up skips steps that would need an answer from the player.
const char kBrowseModule[] = "MusicSelect";
using namespace music_select_sounds;

constexpr int32_t kFavouriteFolder = 85, kFavouriteMixFolder = 105;
constexpr int32_t kFirstFramesIgnored = 2 * 60;
// The main layer plays label with hiddenClip hidden, the shutter layer shows shutterMovie, and the
// intro waits for frameLabel before it opens the list.
struct IntroRow {
  const char *label, *hiddenClip, *shutterMovie, *frameLabel;
};
// Indexed by stageState_ without a check, so the order of the rows matters and the value must be 0
// to 3. The last two rows differ only in the shutter movie.
constexpr IntroRow kIntroRows[] = {
    {"ms_in_01", "track_1", "shutter_win_0101_no1", "s_frame_01"},
    {"ms_in_02", "track_2", "shutter_win_0102_no2", "s_frame_02"},
    {"ms_in_final", "track_final", "shutter_win_0103_final", "s_frame_final"},
    {"ms_in_final", "track_final", "shutter_win_0105_ex", "s_frame_final"},
};

struct Preset {
  int32_t music = kNoMusic, difficulty = 0;
};
// The preset is not cleared when used; it holds until SetMusicSelectPreset is called again, with
// kNoMusic to switch it off.
Preset g_preset;

std::mt19937 &Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

// A missing layer has passed every label.
bool HasPassed(const TL2D::CLayer *layer, const char *label) {
  return !layer || GraphicUtility::IsLayerPastLabel(layer, label, 0);
}

// Being exactly on the label counts here as well. HasPassed comes first and is true for a null
// layer, so the second call gets a real one.
bool HasReached(const TL2D::CLayer *layer, const char *label) {
  return HasPassed(layer, label) || GraphicUtility::IsLayerAtLabel(layer, label, 0);
}

void TurnLampsOff() {
  if (CJRMADevice *device = GetJRMADevice()) device->SetAllButtonLamps(false);
}

}  // namespace

void SetMusicSelectPreset(int32_t music, int32_t difficulty) { g_preset = {music, difficulty}; }

// Step 0 starts the animations, 2 opens the menu frame, 3 brings in the list once the frame label
// has passed, 4 waits for the main layer's "selected_music" label and 10 waits for a usable list.
// A missing main layer passes the label waits at once, so the intro cannot hang on it.
void CMusicSelectScene::StateFuncIntro() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  const IntroRow &row = kIntroRows[stageState_];
  switch (states_.GetStep()) {
    case 0:
      if (targets_) targets_->EnableRefresh(IsMatchingModeEnabled());
      CShutter::GetInstance()->Open(false, false);
      if (main) {
        main->SetFrameLabel(row.label, false, true);
        GraphicUtility::SetMovieClipVisible(main, row.hiddenClip, false);
        main->Play(true);
      }
      if (TL2D::CLayer *shutter = layers_.GetLayer(9)) {
        GraphicUtility::AttachPackageMovieToClip(shutter, "shutter_track_usr", 35, row.shutterMovie);
        shutter->Play(true);
      }
      Voice(kSystemBank, kIntroVoice);
      states_.SetStep(2);
      break;
    case 2:
      if (menuFrame_) menuFrame_->Open();
      states_.SetStep(3);
      break;
    case 3:
      if (!HasPassed(main, row.frameLabel)) break;
      FollowPickFolder();
      if (IsBlasterFolder()) blaster_->Open();
      else list_->Open(StartingSortIndex());
      info_->PlayLevelIn();
      if (TL2D::CLayer *blocks = layers_.GetLayer(5)) {
        blocks->SetFrameLabel("in", false, true);
        blocks->SetVisible(true);
      }
      states_.SetStep(4);
      break;
    case 4:
      if (HasReached(main, "selected_music")) states_.SetStep(10);
      break;
    case 10:
      // Either list will do: in the blaster folder the song list was not opened in step 3, and the
      // gate list being shown ends the wait.
      if (!list_->IsReady() && !blaster_->IsShown()) break;
      layers_.ReleaseLayer(6);
      // With local matching on, StartSelect is not called here, so neither the countdown nor the
      // browsing music is started by the intro.
      if (IsLocalMatchingOn()) {
        states_.SetNextState(&CMusicSelectScene::StateFuncMatchingSync);
        break;
      }
      StartSelect();
      states_.SetNextState(&CMusicSelectScene::StateFuncSelect);
      break;
    default:
      break;
  }
}

// A sort index outside the known sorts becomes 0, so the list is never opened on an invalid one.
int32_t CMusicSelectScene::StartingSortIndex() const {
  int32_t sort = list_->GetSortIndex();
  return sort >= 0 && sort < kMusicSelectSorts ? sort : 0;
}

void CMusicSelectScene::StartSelect() {
  if (menuFrame_) menuFrame_->StartTimer();
  Sound().StopVoice(kMusicBank, 0);
  Sound().SetVoiceVolume(kMusicBank, kBrowsingMusicVoice, 0);
  Sound().PlayVoice(kMusicBank, kBrowsingMusicVoice, true);
  FollowPreview();
  browsing_ = true;
  log_info(kBrowseModule, "browsing folder %d sort %d", list_->GetFolderId(), list_->GetSortIndex());
}

// A tap counts on release, for one frame. The tap is worked out from the previous frame's down
// flag before that flag is updated. As only a new press can set the flag, clearing it while the
// button is held cancels the tap.
void CMusicSelectScene::UpdateFxTaps() {
  fxLTap_ = fxLDown_ && !IsButtonHeld(kInputFxL);
  fxRTap_ = fxRDown_ && !IsButtonHeld(kInputFxR);
  fxLDown_ = fxLDown_ ? IsButtonHeld(kInputFxL) : IsButtonPressed(kInputFxL);
  fxRDown_ = fxRDown_ ? IsButtonHeld(kInputFxR) : IsButtonPressed(kInputFxR);
}

// Without a menu frame the time never runs out.
bool CMusicSelectScene::IsTimeUp() const { return menuFrame_ && menuFrame_->IsTimeUp(); }

// Counted in frames since browsing started: a countdown without its
// picture never runs, and would hold every decision back.
bool CMusicSelectScene::IsInFirstSeconds() const {
  return menuFrame_ && menuFrame_->IsTimerEnabled() && browsingFrames_ < kFirstFramesIgnored;
}

// A difficulty step of the same chart moves the panel's level cursor,
// which the difficulty state waits for; anything else is shown at once.
void CMusicSelectScene::FollowCursor(bool step_level) {
  const CMusicList::PanelParameter &entry = list_->GetCurrentEntry();
  // On a folder cell selection_ and the panel keep the last chart.
  if (entry.kind == MusicSelect::kPanelFolder) {
    log_info(kBrowseModule, "cursor on folder %d", entry.folder.folderId);
    return;
  }
  MusicSelection remembered = list_->GetRememberedSelection();
  if (!(remembered == selection_)) {
    // Generated MIX entries are never treated as the same chart. SetDifficulty runs only if both
    // earlier tests hold, and when it returns false the whole panel is set instead.
    bool same_chart = !remembered.mix_id && remembered.music_id == info_->GetSelectedMusic().music_id;
    bool stepped = step_level && same_chart && info_->SetDifficulty(remembered.difficulty);
    selection_ = remembered;
    if (!stepped) info_->SetMusic(selection_, false);
    FollowMixFolder();
    FollowPreview();
  }
  log_info(kBrowseModule, "cursor on mid%d-%d%s", selection_.music_id, selection_.difficulty,
           info_->GetContent().playable ? "" : " locked");
}

void CMusicSelectScene::StateFuncSelect() {
  if (states_.IsFirstFrame()) {
    // Presses from before this state are forgotten, so letting go of an FX button held on entry is
    // no tap.
    fxLDown_ = fxRDown_ = false;
    // A preset skips browsing altogether and goes to the decision in the first frame.
    if (g_preset.music != kNoMusic) {
      selection_ = MakeSelection(g_preset.music, g_preset.difficulty);
      states_.SetNextState(&CMusicSelectScene::StateFuncDecide);
      return;
    }
  }
  UpdateFxTaps();
  bool time_up = IsTimeUp();
  int32_t cursor = GetKnobMovement(kKnobVolR), difficulty = GetKnobMovement(kKnobVolL);
  bool fx_held = IsButtonHeld(kInputFxL) || IsButtonHeld(kInputFxR);
  // The gate list holds the frame while it comes or goes.
  if (IsBlasterFolder() ? !blaster_->IsShown() : blaster_->IsOpening() || blaster_->IsClosing()) return;
  // A partner's choice ends the frame before the player's buttons are looked at, so the two cannot
  // both act on the selection.
  if (ApplyWaitingPeerSelection()) {
    TurnLampsOff();
    return;
  }
  if (IsButtonPressed(kInputStart) || time_up) {
    // A waiting sort could still move the cursor, so even a time-up holds until it is done.
    if (list_->IsSortWaiting()) return;
    // Start on a folder cell opens the folder, but a time-up passes on to the decision, since a
    // closed folder must not stop the scene from ending.
    if (list_->GetCurrentKind() == MusicSelect::kPanelFolder && !time_up && !IsBlasterFolder()) {
      if (list_->IsReady() && list_->DecideFolder()) {
        log_info(kBrowseModule, "folder %d opened", list_->GetFolderId());
        Voice(kFolderOpenBank, 0);
        OnFolderChanged();
      } else {
        log_info(kBrowseModule, "folder %d cannot be opened", list_->GetCurrentEntry().folder.folderId);
        Voice(kSystemBank, kRefusedVoice);
      }
      return;
    }
    if (!time_up && TakePickBack(true)) return;
    DecisionPath(time_up);
  } else if (IsBlasterFolder() && BlasterBrowse(cursor, difficulty)) {
    // The gate list took the buttons and knobs.
  } else if (IsButtonPressed(kInputBtD)) {
    MoveToRandomChart();
  } else if (cursor != 0) {
    // An FX button held while the knob turns belongs to the cursor move. Dropping both flags keeps
    // its release from closing the folder or changing the sort.
    if (fx_held) fxLDown_ = fxRDown_ = false;
    if (list_->IsReady() && list_->MoveCursor(cursor > 0 ? 1 : -1, fx_held, false)) {
      Voice(kSystemBank, kCursorVoice);
      FollowCursor();
    }
  } else if (difficulty != 0) {
    if (list_->IsReady() && list_->ChangeDifficulty(difficulty > 0 ? 1 : -1)) {
      Voice(kSystemBank, kDifficultyVoice);
      FollowCursor(true);
      // The change is already made; the next state waits for the panel's level cursor and then
      // comes back here.
      states_.SetNextState(&CMusicSelectScene::StateFuncDifficulty);
    }
  } else if (!fxLTap_ || list_->IsSortWaiting()) {
    // Taken when there is no FX-L tap, or when a waiting sort forbids closing the folder;
    // otherwise the tap goes to CloseFolder below.
    BrowseButtons(time_up);
  } else if (list_->CloseFolder()) {
    Voice(kFolderCloseBank, 0);
    OnFolderChanged();
  }
  // Lamps go dark as soon as a state change is pending, so they do not invite presses that this
  // state will no longer read.
  if (states_.IsStatePending()) TurnLampsOff();
  else if (CJRMADevice *device = GetJRMADevice()) device->UpdateButtonLamps(1, 1);
}

// The FX-R tap (sort), the FX pair (options), a BT in the MIX folders
// (the last pick back) and BT-C elsewhere (favourites).
void CMusicSelectScene::BrowseButtons(bool time_up) {
  if (fxRTap_ && !time_up && (list_->IsReady() || list_->IsSortWaiting())) {
    // Counting from the pending sort lets quick taps add up: two taps from sort 1 ask for sort 3,
    // if there are that many, and the last sort wraps to 0.
    int32_t next = (list_->GetPendingSortIndex() + 1) % kMusicSelectSorts;
    // The remainder keeps the sign of a negative index, so an index below -1 would stay negative
    // without this.
    if (next < 0) next = 0;
    if (TL2D::CLayer *main = layers_.GetLayer(0)) main->SetFrameLabelOfPath("sel_sort_genre_usr", "sort", false, false);
    SetSortLabels(next, true);
    Voice(kSystemBank, kSortVoice);
    list_->RequestSort(next);
  } else if (IsFxPairPressed()) {
    OpenOptions(IsMixPickFolder() ? kOptionModeMixPickOptions : kOptionModeOptionsOnly);
    states_.SetNextState(&CMusicSelectScene::StateFuncOption);
  } else if (IsMixFolder() && IsAnyBtPressed()) {
    TakePickBack(false);
  } else if (IsButtonPressed(kInputBtA + 2) && list_->IsReady()) {
    if (list_->ToggleFavorite()) {
      // A favourite can change the contents of either folder, so both are counted again before the
      // panels are redrawn.
      list_->RecountFolder(kFavouriteFolder);
      list_->RecountFolder(kFavouriteMixFolder);
      list_->RefreshPanels();
      Voice(kSystemBank, kFavouriteVoice);
    } else {
      Voice(kSystemBank, kRefusedVoice);
    }
  }
}

// A uniform draw among the music entries; folders passed on the way do
// not count.
void CMusicSelectScene::MoveToRandomChart() {
  int32_t musics = list_->CountMusicEntries();
  if (!list_->IsReady() || !list_->AreGroupsExpanded() || musics <= 0) return;
  // The draw is a number of music entries to step over, starting from 1, not an index into the
  // list.
  int32_t target = std::uniform_int_distribution<int32_t>(1, musics)(Random());
  // Bounds the walk in case moves fail or meet only folders: with 30 entries and a target of 5, it
  // stops after 151 moves at the latest.
  size_t guard = list_->GetEntries().size() * (size_t)target + 1;
  for (int32_t passed = 0; passed < target && guard-- > 0;)
    if (list_->MoveCursor(1, false, true) && list_->GetCurrentKind() == MusicSelect::kPanelMusic) ++passed;
  Voice(kSystemBank, kCursorVoice);
  FollowCursor();
}

// Called after a folder was opened or closed. FollowBlasterFolder must run first, as it swaps the
// two lists; the gate folder then skips the sort, the panel and the preview, which belong to the
// song list.
void CMusicSelectScene::OnFolderChanged() {
  Voice(kSystemBank, kFolderVoice);
  TurnLampsOff();
  FollowBlasterFolder();
  if (IsBlasterFolder()) {
    ApplyWaitingPeerSelection();
    return;
  }
  // Applies the current sort again, this time to the new folder's entries, before the remembered
  // chart is read from them.
  list_->ChangeSort(list_->GetSortIndex());
  SetSortLabels(list_->GetSortIndex(), true);
  MusicSelection remembered = list_->GetRememberedSelection();
  // The panel is set again only for a real chart that it does not already show.
  if (remembered.HasMusic() && remembered.difficulty != kNoDifficulty && !(remembered == info_->GetSelectedMusic())) {
    selection_ = remembered;
    info_->SetMusic(selection_, true);
  }
  FollowMixFolder();
  FollowPickFolder();
  FollowPreview();
  ApplyWaitingPeerSelection();
}

// Generated MIXes and the MIX folders, apart from the pick folder, have no preview; elsewhere it
// follows the selected chart.
void CMusicSelectScene::FollowPreview() {
  if ((IsMixFolder() && !IsMixPickFolder()) || IsGeneratedMusicId(selection_.music_id)) preview_.Stop();
  else preview_.SetTrack(selection_.music_id, selection_.difficulty);
}

// A partner's choice waiting takes no further step; the select state
// applies it.
void CMusicSelectScene::StateFuncDifficulty() {
  int32_t difficulty = GetKnobMovement(kKnobVolL);
  // Further steps are taken without leaving the state, but only while the level cursor rests, so
  // each step's movement finishes before the next begins.
  if (!IsTimeUp() && !HasWaitingPeerSelection() && difficulty != 0 && list_->IsReady() && !info_->IsLevelMoving() &&
      list_->GetCurrentKind() == MusicSelect::kPanelMusic && list_->ChangeDifficulty(difficulty > 0 ? 1 : -1)) {
    Voice(kSystemBank, kDifficultyVoice);
    FollowCursor(true);
  }
  // Idle counts as settled too, because the gate folder closes the song list and would otherwise
  // never leave this state.
  if (!info_->IsLevelMoving() && (list_->IsReady() || list_->IsIdle()))
    states_.SetNextState(&CMusicSelectScene::StateFuncSelect);
}

// The first seconds of the countdown ignore a decision; a chart that is
// not open is bought first, or on time-up replaced by an open one. A
// generated MIX is open to everyone; the ID input folder's first cell asks
// for a MIX ID.
void CMusicSelectScene::DecisionPath(bool time_up) {
  if (!time_up && IsMixIdInputCell(list_->GetFolderId(), selection_)) {
    states_.SetNextState(&CMusicSelectScene::StateFuncMixIdInput);
    return;
  }
  const MusicInfoContent &content = info_->GetContent();
  bool mix = IsGeneratedMusicId(selection_.music_id);
  if (!content.playable && !mix && !IsMixFolder() && !IsBlasterFolder()) {
    // A time-up offers a chart for sale at most once, and never a limited one. If the prompt was
    // already given, buy is false and an open chart is chosen below; a press of Start is not bound
    // by this.
    bool buy = content.purchasable && !(time_up && (content.limited || promptGiven_));
    if (!buy && !time_up) {
      log_info(kBrowseModule, "mid%d-%d is locked", selection_.music_id, selection_.difficulty);
      Voice(kSystemBank, kRefusedVoice);
      SetMessage("THIS CHART IS LOCKED");
      return;
    }
    if (buy) {
      if (time_up && menuFrame_) {
        // The countdown has run out, so the added seconds give the player time to answer the
        // prompt; promptGiven_ keeps this from extending the time again and again.
        menuFrame_->AddFiveSeconds();
        menuFrame_->StartTimer();
        promptGiven_ = true;
      }
      states_.SetNextState(&CMusicSelectScene::StateFuncPurchase);
      return;
    }
    // Reached only on a time-up with no offer to make, as a locked chart without one was refused
    // above.
    ChooseOpenDifficulty();
  }
  if (IsInFirstSeconds()) return;
  // A time-up tells the partners first; while the matching state holds
  // the item for the host this frame ends there.
  if (time_up && IsMatchingOn() && !SendSelectionToPartners()) return;
  // A gate skips the option panel and goes straight to the decision, where its gauge is played.
  if (IsBlasterFolder()) {
    states_.SetNextState(&CMusicSelectScene::StateFuncDecide);
    return;
  }
  log_info(kBrowseModule, "option panel on mid%d-%d", selection_.music_id, selection_.difficulty);
  // A finished MIX takes precedence over the pick folder's mode, and the plain decision is what
  // remains.
  OpenOptions(mix && selection_.mix_id ? kOptionModeChosenMix
              : IsMixPickFolder()       ? kOptionModeMixPick
                                        : kOptionModeDecision);
  states_.SetNextState(&CMusicSelectScene::StateFuncOption);
}

// The highest open difficulty at or below the selection's; else a random
// open chart of the last played chart's level.
void CMusicSelectScene::ChooseOpenDifficulty() {
  MusicInfoMode mode;
  // Starts at the selected difficulty itself: with 3 and 2 locked and 1 open, 1 is chosen. A
  // selection at kNoDifficulty or above skips the loop and goes to the random draw.
  for (int32_t d = selection_.difficulty; d >= 0 && d < kNoDifficulty; --d) {
    MusicSelection lower = MakeSelection(selection_.music_id, d);
    if (MakeMusicInfoContent(lower, mode).playable) {
      selection_ = lower;
      info_->SetMusic(selection_, true);
      return;
    }
  }
  const PlayerSettingData *settings = GetPlayerSettingRecord();
  CMusicInfoGameData *musics = GetMusicInfo();
  // Without settings, music data or a known last music, last is null and the draw is asked for
  // level 0.
  const MusicInfoData *last = settings && musics ? musics->FindMusic(settings->last_music_id) : nullptr;
  int32_t difficulty = 0;
  const MusicInfoData *chosen = PickRandomChart(&difficulty, last ? last->GetLevel(settings->last_music_type) : 0);
  // If no chart could be drawn, the fallback music at difficulty 0 is used, so a time-up always
  // has something to decide.
  selection_ = MakeSelection(chosen ? chosen->GetMusicId() : kFallbackMusicId, chosen ? difficulty : 0);
  info_->SetMusic(selection_, true);
}
