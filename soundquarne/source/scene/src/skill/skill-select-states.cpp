// The skill level select's states: the intro and the list's entrance, the
// select with the knobs, the option panel and the decision.
#include "app-debug-trace.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "app-stage-loading.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-course-track.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "kzm-log.h"
#include "scene-skill-select.h"
#include "scene-skill-options.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"
#include "ui-sound-output.h"

namespace {

// Runs the scene from its intro to the hand-over of the first track. StateFuncIn plays the intro
// and the list's entrance, StateFuncSelect reads the knobs and buttons, StateFuncOption is a
// detour that comes back to the select, and StateFuncDecide ends the scene. The states share the
// list, the menu frame's countdown and selection_, which the select fills and the option panel
// reads. A countdown that runs out leads from the select straight to the decision, and from the
// open option panel through its closing to the same place.
const char kSkillStatesModule[] = "CSkillLevelSelectScene";
constexpr int32_t kSkillSystemBank = 3, kSkillIntroBank = 11, kSkillIntroVoice = 1;
constexpr int32_t kSkillMusicBank = 8, kSkillMusicVoice = 1;
constexpr int32_t kSkillCourseVoice = 129, kSkillLevelVoice = 28, kSkillDecideVoice = 29;
constexpr int32_t kSkillOpenVoice = 202, kSkillCloseVoice = 204, kSkillOptionVoice = 71;
constexpr int32_t kSkillShutterFrame = 75, kSkillCutFrames = 300;
constexpr int32_t kSkillLampPattern = 5, kSkillGuideRow = 6, kSkillFramePriorityBase = 54;
constexpr int32_t kSkillLevelParam = 49;
constexpr int32_t kSkillFxLeft = 8, kSkillFxRight = 9, kSkillBtA = 4;
const int32_t kSkillGuideButtons[] = {4, 0, 6};

void PlaySkillVoice(int32_t voice) { GetUiSoundOutput()->playVoice(kSkillSystemBank, voice, false); }

// Each state's first frame in the debug trace.
void TraceSkillState(const CStateFuncHolder<CSkillLevelSelectScene> &states, const char *name) {
  if (states.IsFirstFrame()) DebugTrace("SL.%s", name);
}

}  // namespace

void CSkillLevelSelectScene::StateFuncIn() {
  TraceSkillState(states_, "StateFuncIn");
  // Counted over the whole state, so this runs once and not again when the step changes.
  if (states_.GetFramesInState() == 0) {
    if (background_) background_->Show();
    if (frame_ && !frame_->IsOpen()) frame_->Open();
  }
  if (states_.GetStep() == 0)
    StepIntro();
  else
    StepListStart();
}

// Plays the intro layer to its end and then passes on to step 1. Without a layer nothing is waited
// for, and the step changes on its first frame.
void CSkillLevelSelectScene::StepIntro() {
  TL2D::CLayer *intro = intro_.GetLayer(0);
  if (states_.GetFramesInStep() == 0 && intro) {
    intro->SetPlaySpeed(1.0f);
    intro->SetVisible(true);
  }
  const int32_t frame = intro ? intro->GetCurrentFrame() : 0;
  // Tied to the movie's own frame rather than to the state's count, so that shutter and voice keep
  // to the picture.
  if (frame == kSkillShutterFrame) {
    CShutter::GetInstance()->Open(false, false);
    GetUiSoundOutput()->playVoice(kSkillIntroBank, kSkillIntroVoice, false);
  }
  // The step count is a way out for a layer that does not reach its last frame: on frame 301 of
  // the step the intro is cut.
  if (intro && !intro->IsAtLastFrame() && states_.GetFramesInStep() <= kSkillCutFrames) return;
  if (intro) {
    intro->SetFrame(0, false, false);
    intro->SetPlaySpeed(0);
    intro->SetVisible(false);
  }
  states_.SetStep(1);
}

void CSkillLevelSelectScene::StepListStart() {
  if (states_.GetFramesInStep() == 0) list_->Start(ChooseSkillStartLevel(levels_, GetPlayerMainParam(kSkillLevelParam)));
  // This limit counts from the start of the state, intro included. After an intro of 200 frames
  // the list has about 100 left to come to rest before selecting starts anyway.
  if (!list_->IsIdle() && states_.GetFramesInState() < kSkillCutFrames) return;
  StartSelecting();
  states_.SetNextState(&CSkillLevelSelectScene::StateFuncSelect);
}

// The select music plays, the countdown runs and the guide shows.
void CSkillLevelSelectScene::StartSelecting() {
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.StopVoice(kSkillMusicBank, 0);
  // Gain and volume are put to full before the voice is played, so that an earlier change to them
  // does not carry over into the select music.
  sound.SetVoiceGain(kSkillMusicBank, kSkillMusicVoice, 1.0f);
  sound.SetVoiceVolume(kSkillMusicBank, kSkillMusicVoice, 1.0f);
  GetUiSoundOutput()->playVoice(kSkillMusicBank, kSkillMusicVoice, true);
  // The music plays even without a menu frame; what follows needs one.
  if (!frame_) return;
  frame_->StartTimer();
  for (int32_t button : kSkillGuideButtons) frame_->ShowButton(button);
  frame_->SetSelectIcon(0, kSkillGuideRow);
  frame_->SetSelectIcon(1, kSkillGuideRow);
  frame_->SetPriority(kSkillFramePriorityBase);
  frame_->SetOverlayPriorities();
  frame_->SetVolumeKeysEnabled(true);
}

void CSkillLevelSelectScene::StateFuncSelect() {
  TraceSkillState(states_, "StateFuncSelect");
  if (CJRMADevice *device = GetJRMADevice()) device->SetLampPatternEx(kSkillLampPattern, false);
  // While the list is moving no input is read, and neither a start press nor the end of the
  // countdown is acted on until it rests.
  if (!list_->IsIdle()) return;
  const int32_t level = list_->GetCurrentLevel();
  const int32_t left = GetKnobDelta(0, 0, false), right = GetKnobDelta(1, 0, false);
  const bool timeUp = frame_ && frame_->IsTimeUp();
  bool moved = false;
  // One action is taken a frame, in this order: decide, course, level, option panel. Start needs a
  // course under the cursor, but the end of the countdown goes on without one, and StateFuncDecide
  // and HandOver allow for that.
  if ((IsStartPressed() && list_->HasSelectedCourse()) || timeUp) {
    // The right knob's change is handed over even when it is 0; a result of 0 means the course did
    // not change and lets the left knob have its turn.
    states_.SetNextState(&CSkillLevelSelectScene::StateFuncDecide);
  } else if (list_->MoveCourse(right) != 0) {
    PlaySkillVoice(kSkillCourseVoice);
    moved = true;
  } else if (left != 0) {
    const int32_t next = left > 0 ? NextSkillLevel(levels_, level) : PreviousSkillLevel(levels_, level);
    // When there is no other level to go to in that direction, next equals level, and neither the
    // voice nor the list reacts.
    if (next != level) {
      PlaySkillVoice(kSkillLevelVoice);
      list_->ChangeLevel(next);
    }
  } else if (IsFxPairPressed()) {
    states_.SetNextState(&CSkillLevelSelectScene::StateFuncOption);
  }
  // A move between courses leaves the level as it was, so the comparison alone would miss it;
  // moved covers that case.
  if (moved || level != lastLevel_) RefreshSelection();
  lastLevel_ = list_->GetCurrentLevel();
}

// The preview follows the shown course's last track; the selection (the
// option panel's music) is its first.
void CSkillLevelSelectScene::RefreshSelection() {
  // Without a course the preview and the selection keep what they had.
  if (!list_->HasSelectedCourse()) return;
  preview_->SetTrack(list_->GetSelectedTrackMusicId(2), list_->GetSelectedTrackDifficulty(2));
  int32_t difficulty = list_->GetSelectedTrackDifficulty(0);
  // Values from 0 to 6 pass unchanged; anything else, such as -1 or 7, becomes 0.
  if ((difficulty < 0 || difficulty > 5) && difficulty != 6) difficulty = 0;
  selection_.SetMusicId(list_->GetSelectedTrackMusicId(0));
  selection_.difficulty = difficulty;
}

// Three steps: 0 opens the panel and waits for it, 1 takes the input, 2 closes it and waits again
// before going back to the select.
void CSkillLevelSelectScene::StateFuncOption() {
  TraceSkillState(states_, "StateFuncOption");
  switch (states_.GetStep()) {
    case 0:
      if (states_.GetFramesInStep() == 0) {
        // The panel is given the address of the scene's own selection_, not a temporary.
        options_->Open(&selection_);
        PlaySkillVoice(kSkillOpenVoice);
      }
      if (options_->IsOpen()) states_.SetStep(1);
      break;
    case 1:
      StepOptionRows();
      break;
    case 2:
      if (states_.GetFramesInStep() == 0) {
        options_->Close();
        PlaySkillVoice(kSkillCloseVoice);
      }
      if (options_->IsClosed()) states_.SetNextState(&CSkillLevelSelectScene::StateFuncSelect);
      break;
    default:
      states_.SetStep(0);
      break;
  }
}

// FX-L and FX-R act when let go, so that holding one and pressing the
// other closes the panel without moving a row.
void CSkillLevelSelectScene::StepOptionRows() {
  if (CJRMADevice *device = GetJRMADevice()) {
    device->UpdateButtonLamps(1, 1);
    device->SetAllButtonLamps(false);
  }
  // Starts from an empty record, so that a button noted during an earlier visit to the panel
  // cannot count as let go in this one.
  if (states_.GetFramesInStep() == 0) fxButtons_ = SkillFxButtons();
  const bool pair = IsFxPairPressed();
  // Stepped on each frame, ahead of the choices below, so that the record keeps up with the
  // buttons even when start or the countdown takes the frame.
  const SkillFxRelease release = StepSkillFxButtons(
      &fxButtons_, {IsButtonPressed(kSkillFxLeft), IsButtonHeld(kSkillFxLeft), IsButtonPressed(kSkillFxRight),
                    IsButtonHeld(kSkillFxRight), pair});
  // Closing is enough here: once the panel is shut, StateFuncSelect finds the time up and moves on
  // to the decision.
  if (frame_ && frame_->IsTimeUp()) {
    states_.SetStep(2);
  } else if (IsStartPressed()) {
    // Start walks down the rows one at a time and closes the panel from the last one.
    if (options_->IsLastItem())
      states_.SetStep(2);
    else
      options_->MoveCursor(1);
  } else if (pair) {
    states_.SetStep(2);
  } else if (release == kSkillFxLeftReleased) {
    options_->MoveCursor(-1);
  } else if (release == kSkillFxRightReleased) {
    options_->MoveCursor(1);
  } else {
    // Values are changed only on a frame without a row move or a closing. Music that cannot be
    // found gives a highest BPM of 0.
    const MusicInfoData *music = GetMusicInfo() ? GetMusicInfo()->FindMusic(selection_.music_id) : nullptr;
    const SkillOptionInput input = {GetKnobDelta(0, 0, false), GetKnobDelta(1, 0, false), GetKnobDelta(3, 0, false),
                                    IsButtonPressed(kSkillBtA)};
    // The voice and the redraw follow only when the row reports a change, so a still knob stays
    // silent.
    if (ApplySkillOptionRow(options_->GetCurrentItem(), input, music ? music->GetBpmMax() : 0,
                            GetPlayerSettingRecord())) {
      PlaySkillVoice(kSkillOptionVoice);
      options_->RefreshCurrent();
    }
  }
}

// Step 0 puts the guide and the countdown to rest, step 1 settles sound and course, and step 2
// prepares the loading display, waits for it and hands over.
void CSkillLevelSelectScene::StateFuncDecide() {
  TraceSkillState(states_, "StateFuncDecide");
  CStageLoading *loading = GetStageLoading();
  switch (states_.GetStep()) {
    case 0:
      if (frame_) {
        for (int32_t button : kSkillGuideButtons) frame_->SetButtonOut(button);
        frame_->FreezeTimer();
      }
      if (CJRMADevice *device = GetJRMADevice()) device->SetAllButtonLamps(false);
      if (loading) loading->Reset();
      states_.SetStep(1);
      break;
    case 1:
      preview_->Stop();
      // Must come before the decision voice, which it would otherwise cut off.
      TLSoundLib2017::CtrlSound::Get().StopAll();
      PlaySkillVoice(kSkillDecideVoice);
      // The course has to be selected before HandOver prepares its first track.
      if (list_->HasSelectedCourse()) SelectSkillCourse(list_->GetSelectedCourseId(), list_->GetSelectedSeasonId());
      states_.SetStep(2);
      break;
    default:
      // The first frame of this step only sets up the loading display; its state is looked at from
      // the next frame on. Without a course or a loading display there is nothing to wait for.
      if (states_.GetFramesInStep() == 0) {
        if (loading && list_->HasSelectedCourse())
          loading->Setup(list_->GetSelectedTrackMusicId(0), list_->GetSelectedTrackDifficulty(0), 0);
        break;
      }
      if (loading && list_->HasSelectedCourse() && loading->GetState() != kStageLoadingReady) break;
      HandOver();
      break;
  }
}

// The first track's request; 0 when there is no course or its music is
// missing, which the main flow takes as a play that cannot start.
void CSkillLevelSelectScene::HandOver() {
  // StateFuncDecide stays in its last step and calls this again on later frames, so the flag lets
  // the scene finish just once.
  if (handedOver_) return;
  ResetDeviceOutputs();
  // Stored in the same parameter that StepListStart reads, which makes this level the wish for the
  // next start.
  SetPlayerMainParam(kSkillLevelParam, list_->GetCurrentLevel());
  const bool course = list_->HasSelectedCourse() && PrepareCourseTrack(0) != nullptr;
  // The play record's address travels as the scene's integer result.
  handed_ = course ? reinterpret_cast<intptr_t>(GetCourseTrackPlayRecord()) : 0;
  if (!course) log_warning(kSkillStatesModule, "no course to play: nothing is handed over");
  handedOver_ = true;
  FinishScene(handed_);
}
