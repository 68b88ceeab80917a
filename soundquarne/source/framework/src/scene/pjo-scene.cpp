// CPJOBaseScene: the phases around the load thread. The load thread only
// runs LoadInThread and then raises the loaded flag; everything else
// happens on the main thread.
#include "app-pjo-scene.h"
#include "app-process-table.h"
#include "kzm-log.h"

namespace {

const char kPjoSceneModule[] = "CPJOBaseScene";
constexpr uint32_t kLoadJoinPauseMs = 10;

}  // namespace

CPJOBaseScene::~CPJOBaseScene() = default;

bool CPJOBaseScene::OnAttach(intptr_t data) {
  if (!Initialize()) return false;
  return OnAttachScene(data);
}

void CPJOBaseScene::OnDetach() { Dispose(true); }

void CPJOBaseScene::OnMove(bool returned, intptr_t data) {
  if (returned) OnChildReturned(data);
  StepPhase();
  MoveAlways();
}

// A load thread that cannot start would leave the scene loading for ever:
// the load then runs here, at once.
bool CPJOBaseScene::StartLoadThread() {
  if (load_started_) return true;
  load_started_ = true;
  load_thread_ = KzmX::KzmThread(
      [this] {
        LoadInThread();
        loaded_.store(true, std::memory_order_release);
      },
      kLoadThreadPriority, kLoadThreadStackSize);
  if (load_thread_.Start() > 0) return true;
  log_warning(kPjoSceneModule, "%d: cannot start the load thread; loading here", GetId());
  LoadInThread();
  loaded_.store(true, std::memory_order_release);
  return false;
}

void CPJOBaseScene::StepPhase() {
  switch (phase_) {
    case kPjoPhaseLoading:
      StartLoadThread();
      MoveLoading();
      if (IsLoaded() && PrepareLoaded()) phase_ = kPjoPhaseLoaded;
      break;
    case kPjoPhaseLoaded:
      OnLoaded();
      draw_enabled_ = true;
      MoveMain(true);
      phase_ = kPjoPhaseMain;
      break;
    case kPjoPhaseMain:
      MoveMain(false);
      break;
    case kPjoPhaseReturn:
      if (!returned_) ReturnProcess(return_data_);
      returned_ = true;
      break;
    default:
      break;
  }
  if (next_phase_ >= 0) {
    phase_ = next_phase_;
    next_phase_ = -1;
  }
}

// A load thread still loading waits for the main thread's part of its
// package loads, which only the main thread can run: the join serves them
// until the thread has ended, else neither would ever go on (a quit or a
// flow change while a scene loads).
void CPJOBaseScene::JoinLoadThread() {
  while (load_thread_.IsStarted() && !load_thread_.IsFinished()) ServeScenePackageLoads(kLoadJoinPauseMs);
  load_thread_.Join();
}

// The graphics go after the join, so that a package the thread loaded
// meanwhile goes with them.
void CPJOBaseScene::Dispose(bool release_all) {
  OnDetachScene();
  JoinLoadThread();
  if (release_all) ReleaseScenePackageStage(kSceneReleasePackageStage);
  AfterDispose();
}
