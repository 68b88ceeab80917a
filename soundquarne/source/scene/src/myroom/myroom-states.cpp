// The my room's states: the menu's entrance, the menu, the decision, the
// three activities, the tutorial question and the end.
#include "app-debug-trace.h"
#include "app-shutter.h"
#include "device-auto-start.h"
#include "device-input.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "myroom/myroom-local.h"
#include "scene-myroom.h"
#include "tl2d-graphic-utility.h"
#include "ui-menu-frame.h"
#include "ui-sound-output.h"

namespace myroom {

// Runs the my room as a state machine over states_. Setup plays the entrance and hands over to the
// selection, whose decision leads to one of the activities, or to the end, on some plays through
// the tutorial question. The activities return to Setup, which builds the menu again. The states
// share cursor_, panels_ and moving_ for the menu, answer_ for the question, and the timer of
// work_->frame, whose looping they read as time up. Animations are steered by frame labels: one
// frame sets a label and later frames wait for the end label.
constexpr int32_t kWelcomeVoice = 101, kDecideVoice = 24, kLeaveVoice = 102, kAskVoice = 91, kTurnVoice = 11,
                  kAnswerVoice = 15;
constexpr int32_t kMenuAutoStart = 30, kActivityAutoStart = 180;
constexpr int32_t kLeaveVoiceIndex = 2;
constexpr int32_t kOutFrames = 90;
constexpr int32_t kQuestionSeconds = 10;
constexpr int32_t kKnobMode = 2;
constexpr int32_t kShutterKind = 2;
// kAnswerMoving holds while the selector turns between the two answers; StepQuestion takes no
// confirmation during that time.
constexpr int32_t kAnswerNo = 0, kAnswerYes = 1, kAnswerMoving = 2;
constexpr const char *kSelector = "yes_no_usr/confirmation_yn_usr";

// The debug trace names the states a play passed: "MR.<state>".
void TraceState(const CStateFuncHolder<CMyRoomScene> &states, const char *name) {
  if (states.IsFirstFrame()) DebugTrace("MR.%s", name);
}

void PlayVoice(int32_t voice) { GetUiSoundOutput()->playVoice(kRoomSoundBank, voice, false); }

void PlayRoot(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  layer->SetPlaySpeed(1.0f);
  layer->SetVisible(true);
  layer->SetFrameLabel(label, true, true);
}

bool SelectorAt(TL2D::CLayer *layer, const char *label) {
  const TL2D::CMovieClip *clip = layer != nullptr ? TL2D::CreateMovieClip(layer, kSelector) : nullptr;
  return clip != nullptr && clip->IsAtFrameLabel(label);
}

void PlaySelector(TL2D::CLayer *layer, const char *label) {
  GraphicUtility::SetMovieClipFrameLabel(layer, kSelector, label, false);
}

// Starts the activity on the state's first frame; later, whether it has
// finished.
template <class Activity, class Owner>
bool StepActivity(const CStateFuncHolder<CMyRoomScene> &states, Activity *activity,
                  bool (Owner::*finished)() const) {
  // The finish is first asked one frame after Start, so what the activity reports before it has
  // started cannot end the state. The live station depends on this, as its finish test is merely
  // IsIdle.
  if (!states.IsFirstFrame()) return (activity->*finished)();
  activity->Start();
  SetAutoStartCountdown(kActivityAutoStart, true);
  return false;
}

// Either knob's turn; both at once cancel out.
int32_t MenuStep() {
  const bool right = IsKnobTurnedUp(kKnobEither, kKnobMode), left = IsKnobTurnedDown(kKnobEither, kKnobMode);
  return (right ? 1 : 0) - (left ? 1 : 0);
}

}  // namespace myroom

using namespace myroom;

void CMyRoomScene::ShowMenuGuide() {
  // Setup comes through here again after an activity, so the frame is opened only when it is not
  // open yet.
  if (!work_->frame.IsFrameOpened()) work_->frame.Open();
  work_->frame.SetGuide(true, false, true, true, false, false);
}

void CMyRoomScene::PlayOutAnimations() {
  PlayRoot(layers_.GetLayer(0), "out");
  TL2D::CLayer *cursor = layers_.GetLayer(1);
  PlayRoot(cursor, "out");
  GraphicUtility::SetMovieClipFrameLabel(cursor, "ok_usr", "out", false);
}

void CMyRoomScene::StateFuncSetup() {
  // The flag is cleared before the switch, so the Setup that follows the appeal card builds the
  // menu instead of opening the card again.
  if (firstVisitToday_) {
    firstVisitToday_ = false;
    states_.SetNextState(&CMyRoomScene::StateFuncAppealCard);
    return;
  }
  // Worked out on each pass through Setup, since an activity may have run since the last menu.
  ComputePanelStates();
  PlayRoot(layers_.GetLayer(0), "in");
  PlayRoot(layers_.GetLayer(1), "in");
  UpdatePanelHighlight();
  if (TL2D::CLayer *title = titleLayers_.GetLayer(0)) {
    title->SetPlaySpeed(1.0f);
    title->SetFrame(0, true, true);
    title->SetVisible(true);
  }
  work_->frame.ResumeTimer();
  SetCursor(0);
  ShowMenuGuide();
  PlayVoice(kWelcomeVoice);
  states_.SetNextState(&CMyRoomScene::StateFuncSelect);
}

void CMyRoomScene::StateFuncSelect() {
  TraceState(states_, "Select");
  // Set on every frame of the menu, whereas StepActivity sets its countdown once, when the
  // activity starts.
  SetAutoStartCountdown(kMenuAutoStart, true);
  const bool timeUp = work_->frame.IsTimerLooping();
  if (timeUp) {
    // Time up sends the cursor to the first panel. moving_ is raised on each such frame, so the
    // decision below passes only in a frame where FollowCursor lowers it again.
    SetCursor(0);
    moving_ = true;
  } else {
    if (const int32_t step = MenuStep()) MoveCursor(step);
    // Start counts only while the cursor is at rest. A knob step in the same frame goes first, so
    // if it sets the cursor moving, the press is ignored.
    if (!moving_ && IsStartPressed()) states_.SetNextState(&CMyRoomScene::StateFuncDecide);
  }
  FollowCursor();
  // Must stay after FollowCursor: before it, moving_ would still be true on every timed-out frame
  // and time up could not decide.
  if (timeUp && !moving_) states_.SetNextState(&CMyRoomScene::StateFuncDecide);
}

void CMyRoomScene::StateFuncDecide() {
  // Read from the cursor on every frame, so cursor_ must not change until this state is over.
  const int32_t kind = panels_[cursor_];
  switch (states_.GetStep()) {
    case 0:
      PlayRoot(layers_.GetLayer(1), "decide");
      PlayRoot(titleLayers_.GetLayer(0), "out");
      PlayVoice(kDecideVoice);
      if (kind == kPanelPlay) {
        PlayVoice(kLeaveVoice);
        PlayCrewSpecialVoice(kLeaveVoiceIndex, GetPlayerCrewId());
      }
      states_.SetStep(1);
      break;
    case 1:
      // The out animation relabels this same layer, so it has to wait until the decide animation
      // has reached its end.
      if (!GraphicUtility::IsLayerAtLabel(layers_.GetLayer(1), "decide_end", 0)) break;
      PlayOutAnimations();
      // The step numbers name the branches below: play goes to 2, the appeal card to 3, the crew
      // to 4. The shop gets 6, which no case lists, so it lands in default and opens the live
      // station.
      states_.SetStep(kind == kPanelPlay ? 2 : kind == kPanelCrew ? 4 : kind == kPanelAppealCard ? 3 : 6);
      break;
    case 2:
      // Leaving for play needs both more than kOutFrames frames in this step and the finished out
      // animation. The other branches switch state on their next frame without waiting.
      if (states_.GetFramesInStep() <= kOutFrames ||
          !GraphicUtility::IsLayerAtLabel(layers_.GetLayer(0), "out_end", 0))
        break;
      // The tutorial question is asked only on a first play outside Vorsen mode.
      states_.SetNextState(IsVorsenMode() || !IsFirstPlay() ? &CMyRoomScene::StateFuncEnd
                                                            : &CMyRoomScene::StateFuncTutorialConfirm);
      break;
    case 3:
      states_.SetNextState(&CMyRoomScene::StateFuncAppealCard);
      break;
    case 4:
      states_.SetNextState(&CMyRoomScene::StateFuncCrewSelect);
      break;
    default:
      states_.SetNextState(&CMyRoomScene::StateFuncLiveStation);
      break;
  }
}

void CMyRoomScene::StateFuncAppealCard() {
  TraceState(states_, "AppealCard");
  if (StepActivity(states_, appealCard_.get(), &CAppealCardSelect::IsDone))
    states_.SetNextState(&CMyRoomScene::StateFuncSetup);
}

void CMyRoomScene::StateFuncCrewSelect() {
  TraceState(states_, "CrewSelect");
  // Without a crew select component the choice falls straight back to the menu; the null test must
  // come first, as StepActivity calls through the pointer.
  if (crewSelect_ == nullptr || StepActivity(states_, crewSelect_.get(), &CCharacterSelectComponent::IsDone))
    states_.SetNextState(&CMyRoomScene::StateFuncSetup);
}

void CMyRoomScene::StateFuncLiveStation() {
  TraceState(states_, "LiveStation");
  if (liveStation_ == nullptr || StepActivity(states_, liveStation_.get(), &CLiveStationComponent::IsIdle))
    states_.SetNextState(&CMyRoomScene::StateFuncSetup);
}

void CMyRoomScene::StateFuncTutorialConfirm() {
  TraceState(states_, "TutorialConfirm");
  TL2D::CLayer *window = layers_.GetLayer(2);
  switch (states_.GetStep()) {
    case 0:
      work_->frame.StartTimer(kQuestionSeconds);
      PlayRoot(window, "in");
      // "Yes" is the starting answer, so confirming without touching a knob accepts.
      answer_ = kAnswerYes;
      PlaySelector(window, "yes_loop");
      PlayVoice(kAskVoice);
      states_.SetStep(1);
      break;
    case 1:
      StepQuestion();
      break;
    case 2:
      DecideQuestion();
      break;
    default:
      if (window == nullptr || window->IsAtLastFrame()) {
        if (window != nullptr) window->SetVisible(false);
        states_.SetNextState(&CMyRoomScene::StateFuncEnd);
      }
      break;
  }
}

// A time-up turns a "no" into "yes" before it confirms.
void CMyRoomScene::StepQuestion() {
  TL2D::CLayer *window = layers_.GetLayer(2);
  // A positive delta turns "yes" to "no" and a negative one turns it back; a turn toward the
  // answer already chosen does nothing.
  const int32_t knob = GetKnobDelta(kKnobEither, 0, false);
  const bool timeUp = work_->frame.IsTimerLooping();
  const char *turn = nullptr;
  if (timeUp && answer_ == kAnswerNo) turn = "no_yes";
  else if (answer_ == kAnswerYes && knob >= 1) turn = "yes_no";
  else if (answer_ == kAnswerNo && knob < 0) turn = "no_yes";
  if (turn != nullptr) {
    PlaySelector(window, turn);
    answer_ = kAnswerMoving;
    PlayVoice(kTurnVoice);
  }
  // The answer is taken from the loop label the clip has reached, so answer_ cannot run ahead of
  // what the screen shows.
  if (answer_ == kAnswerMoving) {
    if (SelectorAt(window, "yes_loop")) answer_ = kAnswerYes;
    else if (SelectorAt(window, "no_loop")) answer_ = kAnswerNo;
  }
  // Start is tested as held, not pressed, so a button kept down during a turn confirms as soon as
  // the selector comes to rest.
  if ((IsStartHeld() || timeUp) && answer_ != kAnswerMoving) {
    work_->frame.StopTimer();
    states_.SetStep(2);
  }
}

void CMyRoomScene::DecideQuestion() {
  TL2D::CLayer *window = layers_.GetLayer(2);
  // Both answers go on to StateFuncEnd, so answer_ alone carries the choice; it no longer changes
  // in this step.
  const bool yes = answer_ == kAnswerYes;
  if (states_.GetFramesInStep() == 0) {
    PlaySelector(window, yes ? "decide_yes" : "decide_no");
    PlayVoice(kAnswerVoice);
    return;
  }
  // Either end label will do, since only the chosen answer's animation was started on the step's
  // first frame.
  if (!SelectorAt(window, "end_decide_no") && !SelectorAt(window, "end_decide_yes")) return;
  PlayRoot(window, "out");
  PlaySelector(window, yes ? "end_decide_yes" : "end_decide_no");
  states_.SetStep(3);
}

void CMyRoomScene::StateFuncEnd() {
  TraceState(states_, "End");
  end_ = true;
  CShutter::GetInstance()->Close(true, false, kShutterKind);
}
