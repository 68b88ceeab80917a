// The memorial guide: the picture of which keypad key prints which card,
// and each card's explanation page, closed by START only after the player
// had time to read it, or by itself.
#include "device-input.h"
#include "result-memorial-print.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "ui-window-sound.h"

namespace {

// Runs two separate layers: a key picture switched by SetPictures, and an explanation page that
// ShowInfo loads and the state machine plays. A layer that cannot be made or rebuilt is destroyed
// and its pointer nulled, and the other methods take null as nothing to show. Update must keep
// being called for a page to open, time out and close.
constexpr int32_t kGuidePicturePriority = 62;
constexpr int32_t kGuideReadFrames = 31, kGuideShownFrames = 301;
constexpr int32_t kGuideInfoVoice = 90;

// Takes the address of the pointer so that the member itself becomes null, which the later checks
// rely on.
void GuideDestroy(TL2D::CLayer **layer) {
  if (*layer) (*layer)->Destroy();
  *layer = nullptr;
}

}  // namespace

bool MemorialPrintGuide::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  if (!GraphicUtility::CreateLayerByPackageId(&picture_, kMemorialGuidePackage, "orv_u_pic_9total",
                                              kGuidePicturePriority, 1, false))
    GuideDestroy(&picture_);
  SetPictures(false, false, 0);
  states_.Init(this, &MemorialPrintGuide::StateGuideIdle);
  return true;
}

void MemorialPrintGuide::Release() {
  GuideDestroy(&info_);
  GuideDestroy(&picture_);
}

bool MemorialPrintGuide::Update() {
  states_.Step();
  return IsActive();
}

void MemorialPrintGuide::SetPictures(bool total, bool skill, int32_t priority) {
  // Unchanged flags return at once, so a new priority alone is not applied.
  if (total == showsTotal_ && skill == showsSkill_) return;
  showsTotal_ = total;
  showsSkill_ = skill;
  if (total || skill) {
    // Total alone picks 9total, skill alone picks 3, and both pick 3and9. With neither, the old
    // movie stays loaded and is only hidden below.
    const char *movie = !total ? "orv_u_pic_3" : skill ? "orv_u_pic_3and9" : "orv_u_pic_9total";
    if (picture_ && !GraphicUtility::RebuildLayerByPackageId(&picture_, movie, kMemorialGuidePackage))
      GuideDestroy(&picture_);
  }
  if (!picture_) return;
  picture_->SetPriority(priority);
  picture_->SetPlaySpeed(1.0f);
  picture_->SetVisible(total || skill);
}

void MemorialPrintGuide::ShowInfo(const char *movie) {
  // An existing page layer is rebuilt with the new movie. On failure the state is still entered,
  // and it leaves at once for idle.
  bool made = info_ ? GraphicUtility::RebuildLayerByPackageId(&info_, movie, kMemorialInfoPackage)
                    : GraphicUtility::CreateLayerByPackageId(&info_, kMemorialInfoPackage, movie, GetPriority(), 1, false);
  if (!made) GuideDestroy(&info_);
  states_.SetNextState(&MemorialPrintGuide::StateGuideInfo);
}

void MemorialPrintGuide::StateGuideInfo() {
  // An explanation without its layer has nothing to wait for.
  if (!info_) {
    states_.SetNextState(&MemorialPrintGuide::StateGuideIdle);
    return;
  }
  if (states_.IsFirstFrame()) {
    info_->SetPlaySpeed(1.0f);
    info_->Play(true);
    PlayWindowVoice(kGuideInfoVoice, false);
    return;
  }
  switch (states_.GetStep()) {
    case 0:
      // The reading time starts only when the opening part has reached "loop".
      if (GraphicUtility::IsLayerPastLabel(info_, "loop", 0)) states_.SetStep(1);
      return;
    case 1: {
      const int32_t frames = states_.GetFramesInStep();
      // START pressed at frame 10 does nothing, but if still held at frame 31 it closes the page.
      // Untouched, the page closes at frame 301.
      if ((frames >= kGuideReadFrames && (IsStartPressed() || IsStartHeld())) || frames >= kGuideShownFrames) {
        info_->SetFrameLabel("out", false, true);
        states_.SetStep(2);
      }
      return;
    }
    default:
      // The closing part plays to its last frame before idle. The stopped layer is kept for
      // ShowInfo to rebuild.
      if (!info_->IsAtLastFrame()) return;
      info_->Stop(false);
      states_.SetNextState(&MemorialPrintGuide::StateGuideIdle);
      return;
  }
}
