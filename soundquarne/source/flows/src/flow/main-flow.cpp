// CAppMainFlow's choice of the next process: the first matching row wins;
// a process the table does not name leads back to the attract loop.
#include "app-debug-config.h"
#include "app-flow.h"
#include "flow/flow-ids.h"
#include "flow/course-tracks.h"
#include "flow/flow-stand-ins.h"
#include "flow/main-flow-internal.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-play-mode.h"
#include "genmusic-system.h"
#include "kzm-log.h"
#include "network-pcb-event.h"

namespace {

const char kMainFlowModule[] = "MainFlow";

// "notes_check" 1 starts the normal check (mode 0), 2 the strict one
// (mode 1); the check reads its mode through its start data.
int32_t g_notes_check_mode = 0;

bool NotesCheckRequested() {
  int32_t check = GetApplicationConfig().GetInt("notes_check");
  if (check != 1 && check != 2) return false;
  g_notes_check_mode = check - 1;
  return true;
}

}  // namespace

CAppMainFlow::~CAppMainFlow() = default;

CProcess *CreateAppMainFlow() { return new CAppMainFlow; }

int32_t CAppMainFlow::GetNextProcessId(int32_t finished, intptr_t result) {
  if (finished == kNoProcess) {
    first_scene_ = app_flow::TakeMainFlowFirstScene();
    if (first_scene_ != kNoProcess) return first_scene_;
    if (NotesCheckRequested()) {
      SetNextData(reinterpret_cast<intptr_t>(&g_notes_check_mode));
      return kNotesCheckSceneId;
    }
    if (GetApplicationConfig().GetInt("qc_mode") > 0) return kQcMenuSceneId;
    return testModeRequested ? EnterTestMode() : kOnlineUpdateCheckId;
  }
  if (finished == kTestModeFlowId) app_flow::LeaveTestModeServices();
  if (finished == kGameSceneId) VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->Clear();
  if (testModeRequested) return EnterTestMode();
  if (finished == first_scene_) {
    first_scene_ = kNoProcess;
    return ChooseAfter(kTestModeFlowId, result);
  }
  return ChooseAfter(finished, result);
}

int32_t CAppMainFlow::ChooseAfter(int32_t finished, intptr_t result) {
  switch (finished) {
    case kQcMenuSceneId:
      return kOnlineUpdateCheckId;
    case kOnlineUpdateCheckId:
      return kConfigVersionCheckId;
    case kConfigVersionCheckId:
    case kTestModeFlowId:
      return kTitleDemoFlowId;
    case kTitleDemoFlowId:
      if (result == kFlowReturn) return kCardEntrySceneId;
      break;
    case kCardEntrySceneId:
      SetMainFlowTutorialRequested(result == kCardEntryTutorialAsked);
      return ChooseAfterCardEntry();
    case kCautionSceneId:
    case kTutorialSceneId:
    case kMovieSceneId:
      return ChooseAfterCaution(finished);
    case kSkillLevelSelectId:
      // No course (or its first track's music missing): nothing to play.
      course_track_ = 0;
      return result != 0 ? StartPlay(result) : kTotalResultFlowId;
    case kMusicSelectSceneId:
      return StartPlay(result);
    case kGameSceneId:
      if (result == 0) return kResultSceneId;
      if (result == kGameInterrupted) return kMusicSelectSceneId;
      break;
    case kResultSceneId:
      return ChooseAfterResult();
    case kTotalResultFlowId:
      return IsGameEndSaved() ? ContinueCredit() : ResetToAttract();
    case kCardOutSceneId:
      return IsGameEndSaved() ? ContinueCredit() : kGameOverSceneId;
    case kStationSceneId:
      return IsPlayerEntered() ? kCardOutSceneId : kGameOverSceneId;
    case kGameOverSceneId:
      return ResetToAttract();
    default:
      break;
  }
  log_warning(kMainFlowModule, "no next process after %d (result %ld)", (int)finished,
              (long)result);
  return kTitleDemoFlowId;
}

// The pcb event tells the online service which play mode was chosen.
int32_t CAppMainFlow::ChooseAfterCardEntry() {
  int32_t mode = GetPlayMode();
  if (mode == kPlayModeOnline) SendPcbEvent(kPcbEventOnlineMode);
  if (mode == kPlayModeLocal) SendPcbEvent(kPcbEventLocalMode);
  if (mode == kPlayModeSkill) SendPcbEvent(kPcbEventSkillMode);
  if (mode == kPlayModeNone) return kGameOverSceneId;
  return IsMainFlowStationAfterEntry() ? kStationSceneId : kCautionSceneId;
}

// After the caution the tutorial (when asked), then a story movie (when
// one is due), then the track select of the play mode.
int32_t CAppMainFlow::ChooseAfterCaution(int32_t finished) {
  if (finished == kCautionSceneId && IsMainFlowTutorialRequested()) return kTutorialSceneId;
  if (finished != kMovieSceneId && app_flow::GetStoryMovieNumber() != 0) {
    SetNextData(finished == kCautionSceneId ? kMovieAfterCaution : kMovieAfterTutorial);
    return kMovieSceneId;
  }
  return ChooseTrackSelect();
}

int32_t CAppMainFlow::ChooseTrackSelect() {
  return GetPlayMode() == kPlayModeSkill ? kSkillLevelSelectId : kMusicSelectSceneId;
}

int32_t CAppMainFlow::StartPlay(intptr_t request) {
  play_request_ = request;
  SetNextData(play_request_);
  return kGameSceneId;
}

// A course plays its three tracks in turn and then ends the play, also
// when a later track's music is missing.
int32_t CAppMainFlow::ChooseAfterResult() {
  if (GetPlayMode() == kPlayModeSkill) {
    intptr_t next_track = app_flow::BuildCourseTrackRequest(++course_track_);
    return next_track != 0 ? StartPlay(next_track) : kTotalResultFlowId;
  }
  CStageResultGameData *stages = GetStageResultGameData();
  if (stages && stages->CanPlayNextStage()) return kMusicSelectSceneId;
  return kTotalResultFlowId;
}

int32_t CAppMainFlow::ResetToAttract() {
  app_flow::ResetBetweenPlayers();
  return kTitleDemoFlowId;
}

int32_t CAppMainFlow::ContinueCredit() {
  app_flow::ResetForNextCredit();
  return kCardEntrySceneId;
}

int32_t CAppMainFlow::EnterTestMode() {
  testModeRequested = false;
  app_flow::ResetBetweenPlayers();
  app_flow::EnterTestModeServices();
  return kTestModeFlowId;
}

int32_t CAppMainFlow::GetFallbackProcessId() { return kTitleDemoFlowId; }

void CAppMainFlow::OnChildChange(int32_t next) { app_flow::ApplyChildChangeHooks(next); }
