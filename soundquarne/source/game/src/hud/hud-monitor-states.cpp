// A matching monitor's states: where its panel stands in each (a waiting
// side monitor's on its own layer), when it steps on by itself, and when
// its messages may show. The parents are the HUD's rows; a parent or clip
// the layout lacks leaves the panel hidden and a label it lacks counts as
// passed, so a monitor never waits on a picture that is not there.
#include "hud/hud-layout.h"
#include "hud/hud-monitor-places.h"
#include "play-match-monitors.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

using namespace monitor_places;

// A side monitor's own layer: the movie's point at its origin stands at
// the layer's place.
constexpr int32_t kOwnLayerOriginX = -720, kOwnLayerOriginY = 170;

// The panel on a clip of a layer, or hidden without its player, the layer
// or the clip.
void ShowPanelOnClip(PlayerPanelTarget *panels, int32_t cell, const TL2D::CLayer *layer, const char *path) {
  TL2D::CMovieClip clip;
  if (!path || !layer || !panels->Panel(cell).present || !clip.Init(layer->GetLayerId(), path)) {
    panels->HideOnScreen(cell);
    return;
  }
  PanelBox box = {clip.GetPositionX(), clip.GetPositionY(), clip.GetWidth(), 0};
  panels->ShowOnScreen(cell, box, (float)clip.GetAlphaPercent() / 100.0f);
}

}  // namespace

void MatchingMonitor::Create(int32_t index, int32_t state, MonitorMessage *message) {
  ReleaseOwnLayer();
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
  if (!IsOwn()) EnterSideLayers(state);
  if (!message_) return;
  if (state == 2 || state == kEndLayout) message_->Enable(true);
  if (state == kMatchingDone || state == kSideLeaving) {
    message_->Close();
    message_->Enable(false);
  }
}

void MatchingMonitor::EnterSideLayers(int32_t state) {
  if (state == 1 && ownLayer_) ownLayer_->Play(true);
  if (state == 2) {
    PlayHudVoice(kHudSystemBank, kHudWaitingVoice, false);
    if (ownLayer_) ownLayer_->SetFrameLabel("moni_match", true, true);
    crewShown_ = false;
    // The message frame takes the place of the waiting panel's own.
    if (parent_) GraphicUtility::SetMovieClipVisible(parent_, kParentMessageClips[index_], false);
  }
  if (state == kPlaying && gaugeLayer_) gaugeLayer_->Play(true);
  if (state == kEndLayout && messageFrame_) MakeMessageFrame("message_frame_gameend");
  if (state == kSideGone) {
    for (TL2D::CLayer *layer : {ownLayer_, skipLayer_})
      if (layer) layer->SetVisible(false);
    if (parent_) GraphicUtility::SetMovieClipVisible(parent_, kSkipClips[index_], false);
  }
}

const char *MatchingMonitor::PanelClip() const {
  if (state_ < 0 || state_ >= kSideLeaving) return nullptr;
  return state_ < kPlaying ? kWaitingClips[index_] : kPlayingClips[index_];
}

bool MatchingMonitor::ParentPast(const char *label) const { return !parent_ || parent_->IsPastLabel(label); }

void MatchingMonitor::Place(PlayerPanelTarget *panels) const { ShowPanelOnClip(panels, index_, parent_, PanelClip()); }

void MatchingMonitor::Step(PlayerPanelTarget *panels) {
  // The matching done, the lines below the panel are not shown again.
  if (state_ >= kMatchingDone) panels->ReleaseLines(index_);
  if (ownLayer_ && state_ <= 2)
    PlaceOwnLayer(panels);
  else
    Place(panels);
  if (gaugeLayer_ && (state_ == kMatchingDone || state_ == kPlaying)) StepGauge(*panels);
  StepMessageFrame(panels);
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

void MatchingMonitor::CreateOwnLayer(int32_t priority) {
  ReleaseOwnLayer();
  if (IsOwn() ||
      !GraphicUtility::CreateLayerByPackageId(&ownLayer_, kMonitorPackage, "mach_moni01", priority,
                                              GraphicUtility::kLayerStoppedFlag, false)) {
    ReleaseOwnLayer();
    return;
  }
  ownLayer_->SetOrigin(kOwnLayerOriginX, kOwnLayerOriginY);
  ownLayer_->Stop(false);
  crewShown_ = false;
}

void MatchingMonitor::ReleaseOwnLayer() {
  if (ownLayer_) ownLayer_->Destroy();
  ownLayer_ = nullptr;
}

void MatchingMonitor::PlaceOwnLayer(PlayerPanelTarget *panels) {
  TL2D::CMovieClip spot;
  if (!parent_ || !spot.Init(parent_->GetLayerId(), kWaitingClips[index_])) {
    panels->HideOnScreen(index_);
    return;
  }
  ownLayer_->SetPosition(spot.GetPositionX(), spot.GetPositionY());
  if (state_ == 2 && !crewShown_) {
    PutPanelCrew(ownLayer_, panels->Panel(index_));
    crewShown_ = true;
  }
  ShowPanelOnClip(panels, index_, ownLayer_, state_ == 2 ? "monitor_usr" : "moni01_usr");
}
