// A control's request waits until its host is shown and its clip
// resolves, then is applied once.
#include "ui-ul-control.h"

#include "widget/widget-host.h"

// Setters store a request with its own copies of the strings and raise pending_; Apply carries it
// out on the clip and lowers the flag. Visibility and play state survive for later requests, while
// label and frame are used up.
bool CULControl::SetupFromRecord(const ULControlSetupRecord &r) {
  Setup(r.layer, r.path, r.label, r.frame, r.visible, r.play, r.deep);
  return true;
}

void CULControl::Release() {
  FreeWidgetString(&path_);
  FreeWidgetString(&label_);
}

void CULControl::Setup(TL2D::CLayerBase *layer, const char *path, const char *label, int32_t frame, bool visible,
                       bool play, bool deep) {
  host_ = layer;
  FreeWidgetString(&path_);
  path_ = CopyWidgetString(path);
  FreeWidgetString(&label_);
  label_ = CopyWidgetString(label);
  frame_ = frame;
  visible_ = visible;
  play_ = play;
  deep_ = deep;
  pending_ = true;
}

void CULControl::SetLabel(const char *label) {
  FreeWidgetString(&label_);
  label_ = CopyWidgetString(label);
  pending_ = true;
}

void CULControl::SetFrame(int32_t frame) {
  frame_ = frame;
  pending_ = true;
}

void CULControl::SetPath(const char *path) {
  FreeWidgetString(&path_);
  path_ = CopyWidgetString(path);
  pending_ = true;
}

void CULControl::Apply() {
  // Leaving early keeps pending_ set, so a later call tries again.
  if (!pending_ || !IsWidgetHostShown(host_) || path_ == nullptr) return;
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(host_, path_);
  if (clip == nullptr) return;
  clip->SetVisible(visible_);
  if (play_) {
    clip->Play(deep_);
  } else {
    clip->Stop(deep_);
  }
  // The label comes after play or stop and before the frame, so when both are given the frame is
  // set last.
  if (label_ != nullptr) {
    clip->SetFrameLabel(label_, deep_, play_);
    FreeWidgetString(&label_);
  }
  if (frame_ >= 0) {
    clip->SetFrame(frame_, deep_, play_);
    // -1 means no frame is requested, so a later SetPath or SetLabel does not jump back to this
    // one.
    frame_ = -1;
  }
  pending_ = false;
}
