// The music unlock window of the result: the musics this play opened,
// one notice each, shown before the main state. Without any the state
// passes on in its first frame.
#include "kzm-log.h"
#include "result-scene.h"
#include "result-unlocks.h"
#include "ui-music-unlock-window.h"

namespace {

constexpr int32_t kResultUnlockPriority = 0;

}  // namespace

void CResultScene::CreateUnlockWindow() {
  std::vector<MusicUnlockNotice> notices = CollectUnlockedMusic();
  if (notices.empty()) return;
  unlockWindow_ = new CMusicUnlockWindow;
  if (!unlockWindow_->Create(kResultUnlockPriority)) {
    log_warning("CResultScene", "the unlock window has no layers: %zu unlocks not shown",
                notices.size());
    delete unlockWindow_;
    unlockWindow_ = nullptr;
    return;
  }
  unlockWindow_->GetQueue() = std::move(notices);
  log_info("CResultScene", "%zu music unlocks to show", unlockWindow_->GetQueue().size());
}

void CResultScene::StateFuncUnlock() {
  if (unlockWindow_ && states_.GetFramesInState() == 0) unlockWindow_->Start();
  if (!unlockWindow_ || (states_.GetFramesInState() > 0 && unlockWindow_->IsIdle()))
    states_.SetNextState(&CResultScene::StateFuncMain);
}
