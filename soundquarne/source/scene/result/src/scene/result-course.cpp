// Between a course's tracks the way out shows the loading screen of the
// next track instead of closing the shutter, and the voices go on; the
// flow then starts that track. After the course's last track the way out
// is a plain one.
#include "app-stage-loading.h"
#include "gamedata-skill.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-skill.h"
#include "kzm-log.h"
#include "result-scene.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"

namespace {

constexpr int32_t kResultCourseMode = 3, kCourseLoadingPriority = 31, kCourseLastTrack = 2;
constexpr int32_t kCourseBank = 3, kCourseOutSound = 95, kCourseNextSound = 166, kCourseLoopSound = 31;

}  // namespace

// The index of the course track that follows the one played; -1 after
// the last or outside a course.
int32_t ResultNextCourseTrack() {
  if (GetPlayMode() != kResultCourseMode || !HasSelectedSkillCourse() || !GetSelectedSkillCourse()) return -1;
  int32_t played = GetStageIndex(true);
  return played >= 0 && played < kCourseLastTrack ? played + 1 : -1;
}

void CResultScene::CreateCourseLoading() {
  nextCourseTrack_ = ResultNextCourseTrack();
  if (nextCourseTrack_ >= 0) CStageLoading::Create(kCourseLoadingPriority);
}

void CResultScene::StepCourseLoading() {
  CStageLoading *loading = GetStageLoading();
  if (states_.GetFramesInState() == 0) {
    if (menuFrame_) menuFrame_->Close();
    TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
    sound.StopAll();
    sound.PlayVoice(kCourseBank, kCourseOutSound, false);
    sound.PlayVoice(kCourseBank, kCourseNextSound, false);
    sound.PlayVoice(kCourseBank, kCourseLoopSound, true);
    const SkillCourseTrack &track = GetSelectedSkillCourse()->tracks[nextCourseTrack_];
    log_info("CResultScene", "the course goes on: track %d, mid%d", nextCourseTrack_ + 1, track.musicId);
    if (loading) {
      loading->Reset();
      loading->Setup(track.musicId, track.musicType, 0);
    }
  }
  if (loading) loading->Update();
  bool ready = !loading || loading->GetState() == kStageLoadingReady;
  if (ready && saveMessageFrames_ == 0) states_.SetNextState(&CResultScene::StateFuncEnd);
}
