// CPackageDownLoadScene: checks for a running download for 540 frames
// (then pauses the download service), tracks it to its end or 20 seconds,
// shows the outcome for 3 seconds, and leaves once the common game data
// has loaded or 1800 frames have passed.
#include <climits>

#include "app-scene.h"
#include "gamedata-manager.h"
#include "kzm-time.h"
#include "scene-download.h"
#include "ui-print.h"
#include "wbq.h"

namespace {

struct UpdateService {
  int state = 0, pending = 0, status = 0;
};

// The update service's status; false when it does not answer.
bool ReadUpdateService(UpdateService *out) {
  return wbq_ov3_get_status(&out->state, &out->pending, &out->status) == WBQ_OK;
}

const int32_t kUpdateRunning = 3;
const int32_t kCheckFrames = 540;
const int32_t kSceneFrames = 1800;
const uint32_t kDownloadMs = 20000, kOutcomeMs = 3000;
const int32_t kDotCycle = 280;

bool g_shownOnce = false;
bool g_sceneFinished = false;
bool g_commonCleared = false;
uint32_t (*g_clock)() = nullptr;

uint32_t Now() { return g_clock ? g_clock() : (uint32_t)kzm_time_get_msec(); }

class CPackageDownLoadScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  bool OnAttach(intptr_t data) override {
    record_ = Record();
    view_ = DownloadView();
    UpdateService service;
    if (!ReadUpdateService(&service) || service.state != kUpdateRunning || g_shownOnce)
      record_.state = kDownloadFinished;
    g_shownOnce = true;
    bool attached = CBaseScene::OnAttach(data);
    g_sceneFinished = false;
    wbq_ov3_download_unlimit(1);
    return attached;
  }

  void OnDetach() override {
    g_sceneFinished = true;
    wbq_ov3_download_unlimit(0);
    CBaseScene::OnDetach(false);
  }

  void OnMove(bool returned, intptr_t data) override {
    CCommonGameData *common = GetCommonGameData();
    bool loaded = common && common->UpdateLoad();
    switch (record_.state) {
      case kDownloadChecking: CheckUpdate(); break;
      case kDownloadRunning: TrackDownload(); break;
      case kDownloadOutcome: WaitOutcome(); break;
      default:
        if (loaded || GetFrameCount() > kSceneFrames) {
          ReturnProcess(0);
          return;
        }
        break;
    }
    if (loaded && !g_commonCleared && !common->IsLoadValid()) {
      common->Reset();
      g_commonCleared = true;
    }
    StepStatus(loaded);
    CBaseScene::OnMove(returned, data);
  }

  // The system print draws at once, so the lines the move step chose go
  // out in the render step.
  void OnRender() override {
    const PrintColor white = {1, 1, 1, 1};
    for (const DownloadLine &line : DownloadStatusLines(view_))
      PrintTextEx(line.x, line.y, white, 1, 0, "%s", line.text.c_str());
    CBaseScene::OnRender();
  }

  void MoveIn() override { StartMain(); }

 private:
  struct Record {
    int32_t state = kDownloadChecking;
    bool deferred = false;
    float progress = 0;
    int32_t dots = 0;
    uint32_t deadline = 0;
    int32_t checkingFrames = 0;
  };

  void CheckUpdate() {
    UpdateService service;
    if (ReadUpdateService(&service) && service.pending != 0) {
      record_.deadline = Now() + kDownloadMs;
      record_.state = kDownloadRunning;
    }
    if (++record_.checkingFrames > kCheckFrames) {
      wbq_ov3_download_pause(INT_MAX);
      record_.state = kDownloadFinished;
    }
  }

  void TrackDownload() {
    int update = 0, state = 0;
    wbq_ov3_get_online_update_status(&update, &state, &record_.progress);
    if ((int32_t)(Now() - record_.deadline) >= 0) {
      record_.deferred = true;
      record_.deadline = Now() + kOutcomeMs;
      record_.state = kDownloadOutcome;
    } else if (state == 0 || state == 3) {
      record_.deadline = Now() + kOutcomeMs;
      record_.state = kDownloadOutcome;
    }
  }

  void WaitOutcome() {
    if ((int32_t)(Now() - record_.deadline) >= 0) record_.state = kDownloadFinished;
  }

  void StepStatus(bool loaded) {
    if (++record_.dots >= kDotCycle) record_.dots = 0;
    view_.state = record_.state;
    view_.deferred = record_.deferred;
    view_.progress = record_.progress;
    view_.dotCounter = record_.dots;
    view_.remainingMs = (int32_t)(record_.deadline - Now());
    view_.commonLoaded = loaded;
  }

  Record record_;
  DownloadView view_;
};

}  // namespace

CProcess *CreatePackageDownLoadScene() { return new CPackageDownLoadScene; }
bool IsUpdateSceneFinished() { return g_sceneFinished; }
void SetPackageDownloadClock(uint32_t (*clock)()) { g_clock = clock; }
