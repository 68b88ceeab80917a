// A matching monitor's states: where its panel stands in each (a waiting
// side monitor's on its own layer), when it steps on by itself, and when
// its messages may show. The parents are the HUD's rows; a parent or clip
// the layout lacks leaves the panel hidden and a label it lacks counts as
// passed, so a monitor never waits on a picture that is not there.
#include "play-match-monitors.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

// The waiting panel's and the play's places of monitors 0, 1, 2 and the
// own monitor.
constexpr const char *kMonitorWaitingClips[kMatchMonitors] = {"moni02_usr", "moni01_usr", "moni03_usr", "moni00_usr"};
constexpr const char *kMonitorPlayingClips[kMatchMonitors] = {"monitor01_usr", "monitor02_usr", "monitor03_usr",
                                                              "monitor_usr"};
// A side monitor's own layer: the movie's point at its origin stands at
// the layer's place.
enum { kMonitorPackage = 31 };
constexpr int32_t kOwnLayerOriginX = -720, kOwnLayerOriginY = 170;
// The parents' places of the skip marks of monitors 0, 1, 2 and the own.
constexpr const char *kSkipClips[kMatchMonitors] = {"skip01_usr", "skip02_usr", "skip03_usr", "skip00_usr"};
// A side monitor's gauge: its bars by gauge kind (effective, carried hard,
// excessive, blastive) and its place beside its parent's playing clip.
enum { kPanelPackage = 161, kGaugeShiftX = -160, kGaugeShiftY = 53 };
// The message frame's places: a waiting side monitor's own layer clip,
// and above the own monitor's clip in its end layout.
enum { kOwnMessageRise = 80 };
constexpr const char *kGaugeMovies[4] = {"moni_gauge_yoko", "moni_skill_gauge_yoko", "moni_excessive_gauge_yoko",
                                         "moni_blastive_gauge_yoko"};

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
  if (ownLayer_) {
    if (state == 1) ownLayer_->Play(true);
    if (state == 2) {
      ownLayer_->SetFrameLabel("moni_match", true, true);
      crewShown_ = false;
    }
    if (state == kSideGone) ownLayer_->SetVisible(false);
  }
  if (state == kPlaying && gaugeLayer_) gaugeLayer_->Play(true);
  if (state == kSideGone && !IsOwn()) {
    if (skipLayer_) skipLayer_->SetVisible(false);
    if (parent_) GraphicUtility::SetMovieClipVisible(parent_, kSkipClips[index_], false);
  }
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

void MatchingMonitor::Place(PlayerPanelTarget *panels) const { ShowPanelOnClip(panels, index_, parent_, PanelClip()); }

void MatchingMonitor::Step(PlayerPanelTarget *panels) {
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
  if (!parent_ || !spot.Init(parent_->GetLayerId(), kMonitorWaitingClips[index_])) {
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

void MatchingMonitor::CreateSkipLayer(int32_t priority) {
  ReleaseSkipLayer();
  if (!GraphicUtility::CreateLayerByPackageId(&skipLayer_, kMonitorPackage, IsOwn() ? "skip_player" : "skip_other",
                                              priority,
                                              GraphicUtility::kLayerStoppedFlag | GraphicUtility::kLayerCentredFlag,
                                              false))
    ReleaseSkipLayer();
}

void MatchingMonitor::ReleaseSkipLayer() {
  if (skipLayer_) skipLayer_->Destroy();
  skipLayer_ = nullptr;
  skipShown_ = false;
}

bool MatchingMonitor::ShowSkip(bool skips) {
  TL2D::CMovieClip place;
  if (!skips || skipShown_ || !skipLayer_ || state_ >= kSideLeaving || !parent_ ||
      !place.Init(parent_->GetLayerId(), kSkipClips[index_]))
    return false;
  skipLayer_->SetPosition(place.GetPositionX() + place.GetWidth() / 2, place.GetPositionY() + place.GetHeight() / 2);
  skipLayer_->SetFrame(0, true, true);
  skipLayer_->Play(true);
  skipShown_ = true;
  return true;
}

const char *MatchingMonitor::GaugeMovie(int32_t gaugeKind) {
  return kGaugeMovies[gaugeKind < 0 ? 0 : gaugeKind > 3 ? 3 : gaugeKind];
}

void MatchingMonitor::CreateGaugeLayer(int32_t gaugeKind, int32_t priority) {
  ReleaseGaugeLayer();
  if (IsOwn() || !GraphicUtility::CreateLayerByPackageId(&gaugeLayer_, kPanelPackage, GaugeMovie(gaugeKind), priority,
                                                         GraphicUtility::kLayerStoppedFlag, false))
    ReleaseGaugeLayer();
}

void MatchingMonitor::ReleaseGaugeLayer() {
  if (gaugeLayer_) gaugeLayer_->Destroy();
  gaugeLayer_ = nullptr;
  gaugeWidth_ = 0;
}

void MatchingMonitor::StepGauge(const PlayerPanelTarget &panels) {
  TL2D::CMovieClip place;
  if (state_ == kMatchingDone && parent_ && place.Init(parent_->GetLayerId(), kMonitorPlayingClips[index_])) {
    gaugeLayer_->SetPosition(place.GetPositionX() + kGaugeShiftX, place.GetPositionY() + kGaugeShiftY);
    gaugeLayer_->SetMultiplyColorPercent(place.GetAlphaPercent(), 1.0f, 1.0f, 1.0f);
  }
  const PanelBox &box = panels.GaugeBox(index_);
  int32_t percent = panels.Panel(index_).gaugePercent;
  gaugeWidth_ = box.width * (percent < 0 ? 0 : percent > 100 ? 100 : percent) / 100;
  gaugeLayer_->SetRect(0, 0, gaugeWidth_, box.height);
}

void MatchingMonitor::CreateMessageFrame(int32_t priority) {
  ReleaseMessageFrame();
  if (!GraphicUtility::CreateLayerByPackageId(&messageFrame_, kMonitorPackage, "message_frame", priority,
                                              GraphicUtility::kLayerStoppedFlag | GraphicUtility::kLayerCentredFlag,
                                              false))
    ReleaseMessageFrame();
  openingsSeen_ = message_ ? message_->Openings() : 0;
}

void MatchingMonitor::ReleaseMessageFrame() {
  if (messageFrame_) messageFrame_->Destroy();
  messageFrame_ = nullptr;
  messageClosing_ = false;
}

void MatchingMonitor::PlaceMessageFrame() {
  TL2D::CMovieClip place;
  if (!IsOwn() && state_ == 2 && ownLayer_ && place.Init(ownLayer_->GetLayerId(), "moni01_mes_usr"))
    messageFrame_->SetPosition(place.GetPositionX(), place.GetPositionY());
  else if (IsOwn() && state_ == kEndLayout && parent_ && place.Init(parent_->GetLayerId(), "moni_side_mes_usr"))
    messageFrame_->SetPosition(place.GetPositionX(), place.GetPositionY() - kOwnMessageRise);
}

void MatchingMonitor::StepMessageFrame(PlayerPanelTarget *panels) {
  if (!messageFrame_ || !message_) return;
  PlaceMessageFrame();
  if (message_->Openings() != openingsSeen_) {
    openingsSeen_ = message_->Openings();
    // The message's text is the card's text of its number in its row.
    messageText_ = message_->Shown() + 4 * (message_->Row() & 1);
    messageFrame_->SetFrame(0, true, true);
    messageFrame_->Play(true);
    GraphicUtility::SetMovieClipVisible(messageFrame_, "message_naka_usr", false);
    messageClosing_ = false;
  } else if (messageFrame_->IsVisible() && !messageClosing_ && message_->Shown() < 0) {
    messageFrame_->SetFrameLabel("mes_out", true, true);
    messageClosing_ = true;
  } else if (messageFrame_->IsVisible() && messageClosing_ && messageFrame_->IsAtLastFrame()) {
    messageFrame_->SetVisible(false);
    messageClosing_ = false;
  }
  ShowMessageText(panels);
}

void MatchingMonitor::ShowMessageText(PlayerPanelTarget *panels) const {
  TL2D::CMovieClip inner;
  if (!messageFrame_->IsVisible() || !inner.Init(messageFrame_->GetLayerId(), "message_naka_usr")) {
    panels->HideMessage(index_);
    return;
  }
  // A pixel larger than the frame's inner place on each side.
  PanelBox box = {inner.GetPositionX() - 1, inner.GetPositionY() - 1, inner.GetWidth() + 2, inner.GetHeight() + 2};
  TL2D::Color colour(1, 1, 1, 1);
  inner.GetColor(&colour.alpha, &colour.red, &colour.green, &colour.blue);
  panels->ShowMessage(index_, messageText_, box, colour);
}
