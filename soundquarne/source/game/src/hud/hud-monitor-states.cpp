// A matching monitor's states: where its panel stands in each, when it
// steps on by itself, and when its messages may show. The parents are the
// HUD's rows; a parent or clip the layout lacks leaves the panel hidden
// and a label it lacks counts as passed, so a monitor never waits on a
// picture that is not there.
#include "play-match-monitors.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

// The waiting panel's and the play's places of monitors 0, 1, 2 and the
// own monitor.
constexpr const char *kMonitorWaitingClips[kMatchMonitors] = {"moni02_usr", "moni01_usr", "moni03_usr", "moni00_usr"};
constexpr const char *kMonitorPlayingClips[kMatchMonitors] = {"monitor01_usr", "monitor02_usr", "monitor03_usr",
                                                              "monitor_usr"};

}  // namespace

void MatchingMonitor::Create(int32_t index, int32_t state, MonitorMessage *message) {
  index_ = index & 3;
  message_ = message;
  parent_ = nullptr;
  state_ = -2;
  SetState(state);
}

void MatchingMonitor::SetState(int32_t state) {
  if (state == -1) {
    if (IsOwn())
      state = state_ <= 1 ? 2 : state_ < kEndLayout ? state_ + 1 : state_;
    else
      state = state_ == kEndLayout || state_ == kSideGone ? state_ : state_ + 1;
  }
  state_ = state;
  if (!message_) return;
  if (state == 2 || state == kEndLayout) message_->Enable(true);
  if (state == kMatchingDone || state == kSideLeaving) {
    message_->Close();
    message_->Enable(false);
  }
}

const char *MatchingMonitor::PanelClip() const {
  if (state_ < 0 || state_ >= kSideLeaving) return nullptr;
  return state_ < kPlaying ? kMonitorWaitingClips[index_] : kMonitorPlayingClips[index_];
}

bool MatchingMonitor::ParentPast(const char *label) const { return !parent_ || parent_->IsPastLabel(label); }

void MatchingMonitor::Place(PlayerPanelTarget *panels) const {
  const char *path = PanelClip();
  TL2D::CMovieClip clip;
  if (!path || !parent_ || !panels->Panel(index_).present || !clip.Init(parent_->GetLayerId(), path)) {
    panels->HideOnScreen(index_);
    return;
  }
  PanelBox box = {clip.GetPositionX(), clip.GetPositionY(), clip.GetWidth(), 0};
  panels->ShowOnScreen(index_, box, (float)clip.GetAlphaPercent() / 100.0f);
}

void MatchingMonitor::Step(PlayerPanelTarget *panels) {
  Place(panels);
  if (IsOwn()) {
    if (state_ == 0 && ParentPast("mat_loop")) SetState(-1);
    return;
  }
  if (state_ == 0 || (state_ == 1 && panels->Panel(index_).present) ||
      (state_ == kMatchingDone && ParentPast("monitor_loop")))
    SetState(-1);
  else if (state_ == kSideLeaving && (ParentPast("mat_out") || parent_->IsAtLastFrame()))
    SetState(-1);
}
