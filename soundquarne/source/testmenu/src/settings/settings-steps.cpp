// The steps a settings menu runs after its walk chose SAVE AND EXIT or
// EXIT. A write that fails is told (the status "SAVE FAILED" for the same
// 120 frames, one log line naming the record); the menu returns as after
// a save, and the stored file keeps what it held.
#include "kzm-log.h"
#include "testmenu-tables.h"

namespace {

const char kSettingsModule[] = "TestMenu";

enum { kExitAsk = 1, kExitAnswer = 2, kExitShow = 3 };
enum { kSaveStore = 1, kSaveShow = 2 };

}  // namespace

// The status shows from the frame of the answer or the store to the frame
// of the return, which is the show step's frame `frames`.
bool CSettingsTestMenuScene::ReturnAfterStatus(int32_t frames) {
  if (frames + 2 < kStatusFrames) return false;
  ReturnProcess(0);
  return true;
}

void CSettingsTestMenuScene::Store(bool on_exit) {
  if (StoreWorking(on_exit)) {
    status_ = kStatusSaving;
    return;
  }
  status_ = kStatusSaveFailed;
  log_warning(kSettingsModule, "the %s settings could not be written", RecordName());
}

int32_t CSettingsTestMenuScene::SaveAndExitStep(int32_t step, int32_t frames) {
  switch (step) {
    case kSaveStore:
      Store(false);
      return kSaveShow;
    case kSaveShow:
      return ReturnAfterStatus(frames) ? kStepDone : step;
    default:
      return step;
  }
}

int32_t CSettingsTestMenuScene::ExitStep(int32_t step, int32_t frames) {
  switch (step) {
    case kExitAsk:
      if (!WorkingDiffers()) {
        ReturnProcess(0);
        return kStepDone;
      }
      SetFooter(kFooterExecute);
      confirm_.Open(kSaveQuestion);
      return kExitAnswer;
    case kExitAnswer:
      if (!confirm_.IsClosed()) return step;
      if (confirm_.GetChoice() == kConfirmYes)
        Store(true);
      else
        status_ = kStatusNoModification;
      return kExitShow;
    case kExitShow:
      return ReturnAfterStatus(frames) ? kStepDone : step;
    default:
      return step;
  }
}

void CSettingsTestMenuScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  DrawTestMenuStatus(status_);
}
