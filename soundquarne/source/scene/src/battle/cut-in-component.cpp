// The cut-ins play side by side; the counter tells the battle when the
// experience cut-in is over so that it can show the enemy's status while
// the rest still play.
#include "scene-cut-in.h"

#include "tl2d-graphic-utility.h"

namespace {

// Plays layers in a fixed set of slots, each from Play until its clip reaches the last frame and
// Update frees the slot. Start sets the opening flag and Add leaves it off; the flagged slot
// raises counter to 1 when it ends.
constexpr char kExperienceCutIn[] = "cut_in_exp";

const char *CutInMovie(int32_t kind) {
  switch (kind) {
    case 3:
    case 5:
      return "cut_in_special";
    case 2:
    case 4:
      return "cut_in_crew_bonus";
    default:
      return "cut_in_bonus";
  }
}

}  // namespace

bool CCutInComponent::Play(const char *movie, int32_t x, int32_t y, bool opening) {
  for (Slot &slot : slots_) {
    if (slot.layer != nullptr) continue;
    if (!GraphicUtility::CreateLayerByPackageId(&slot.layer, kCutInPackage, movie, priority_, 0, true)) return false;
    slot.layer->SetPosition(x, y);
    slot.opening = opening;
    ++running_;
    return true;
  }
  // With no slot free the cut-in is dropped, not queued.
  return false;
}

bool CCutInComponent::Add(int32_t kind, int32_t x, int32_t y) { return Play(CutInMovie(kind), x, y, false); }

void CCutInComponent::Start(TL2D::CLayer *experience_bar) {
  int32_t x = 0, y = 0;
  if (experience_bar != nullptr) experience_bar->GetPivotPosition(&x, &y);
  // Without an opening cut-in to wait for, the signal is given at once; otherwise counter would
  // stay 0.
  if (!Play(kExperienceCutIn, x, y, true)) counter = 1;
}

void CCutInComponent::Update() {
  running_ = 0;
  for (Slot &slot : slots_) {
    if (slot.layer == nullptr) continue;
    if (fast) slot.layer->SetFrameToEnd();
    if (!slot.layer->GetRootClip()->IsAtLastFrame()) {
      ++running_;
      continue;
    }
    // Only a counter still at 0 is raised, so a later value is kept.
    if (slot.opening && counter == 0) counter = 1;
    slot.layer->Destroy();
    slot = Slot();
  }
}

void CCutInComponent::Release() {
  for (Slot &slot : slots_)
    if (slot.layer != nullptr) slot.layer->Destroy();
  for (Slot &slot : slots_) slot = Slot();
  running_ = 0;
}
