// A matching monitor's marks: the skip mark of a player who skips the
// wait, and a playing partner's gauge bar beside its place on the top
// frame.
#include "hud/hud-monitor-places.h"
#include "play-match-monitors.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

using namespace monitor_places;

// The gauge bars by gauge kind (effective, carried hard, excessive,
// blastive) and their place beside the parent's playing clip.
enum { kGaugeShiftX = -160, kGaugeShiftY = 53 };
constexpr const char *kGaugeMovies[4] = {"moni_gauge_yoko", "moni_skill_gauge_yoko", "moni_excessive_gauge_yoko",
                                         "moni_blastive_gauge_yoko"};

}  // namespace

// Any earlier skip layer goes first, so calling this twice leaks nothing and the mark may show
// again. When the creation fails the layer stays null, and ShowSkip then does nothing.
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

// Polled each frame by UpdateMonitors, this returns true just on the call that starts the mark, so
// a peer's skip voice is heard once. While the parent or its clip is missing skipShown_ stays
// false, and the next frame tries again.
bool MatchingMonitor::ShowSkip(bool skips) {
  TL2D::CMovieClip place;
  if (!skips || skipShown_ || !skipLayer_ || state_ >= kSideLeaving || !parent_ ||
      !place.Init(parent_->GetLayerId(), kSkipClips[index_]))
    return false;
  // The layer is made with the centred flag, hence the half size: a clip at 100 that is 60 wide
  // puts it at 130.
  skipLayer_->SetPosition(place.GetPositionX() + place.GetWidth() / 2, place.GetPositionY() + place.GetHeight() / 2);
  skipLayer_->SetFrame(0, true, true);
  skipLayer_->Play(true);
  skipShown_ = true;
  return true;
}

const char *MatchingMonitor::GaugeMovie(int32_t gaugeKind) {
  // A kind outside the table is clamped: -1 takes the first movie and 7 the fourth.
  return kGaugeMovies[gaugeKind < 0 ? 0 : gaugeKind > 3 ? 3 : gaugeKind];
}

void MatchingMonitor::CreateGaugeLayer(int32_t gaugeKind, int32_t priority) {
  ReleaseGaugeLayer();
  // Kind and priority are kept for FallBackToEffectiveGauge, which builds the new layer at the
  // same priority and tests the kind.
  gaugeKind_ = gaugeKind;
  gaugePriority_ = priority;
  if (IsOwn() || !GraphicUtility::CreateLayerByPackageId(&gaugeLayer_, kPanelPackage, GaugeMovie(gaugeKind), priority,
                                                         GraphicUtility::kLayerStoppedFlag, false))
    ReleaseGaugeLayer();
}

// Recreating the layer sets gaugeKind_ to 0, so the ranking may ask again and gets false. True
// means the swap was made, even when the new layer could not be created.
bool MatchingMonitor::FallBackToEffectiveGauge() {
  if (!gaugeLayer_ || gaugeKind_ == 0 || state_ > kPlaying) return false;
  CreateGaugeLayer(0, gaugePriority_);
  if (!gaugeLayer_) return true;
  // StepGauge follows the parent's clip only in kMatchingDone, so a layer made later needs the
  // last stored place and alpha.
  PlaceGauge();
  // EnterSideLayers plays the gauge on entering kPlaying; a layer swapped in afterwards missed
  // that and was made stopped.
  if (state_ >= kPlaying && state_ <= kEndLayout) gaugeLayer_->Play(true);
  return true;
}

void MatchingMonitor::PlaceGauge() {
  gaugeLayer_->SetPosition(gaugeX_, gaugeY_);
  gaugeLayer_->SetMultiplyColorPercent(gaugeAlpha_, 1.0f, 1.0f, 1.0f);
}

void MatchingMonitor::ReleaseGaugeLayer() {
  if (gaugeLayer_) gaugeLayer_->Destroy();
  gaugeLayer_ = nullptr;
  gaugeWidth_ = 0;
}

// The caller makes sure that gaugeLayer_ exists, as Step does.
void MatchingMonitor::StepGauge(const PlayerPanelTarget &panels) {
  TL2D::CMovieClip place;
  if (state_ == kMatchingDone && parent_ && place.Init(parent_->GetLayerId(), kPlayingClips[index_])) {
    gaugeX_ = place.GetPositionX() + kGaugeShiftX;
    gaugeY_ = place.GetPositionY() + kGaugeShiftY;
    gaugeAlpha_ = place.GetAlphaPercent();
    PlaceGauge();
  }
  const PanelBox &box = panels.GaugeBox(index_);
  int32_t percent = panels.Panel(index_).gaugePercent;
  // Multiplying before the division keeps the integer precision: a box 200 wide at 45 percent
  // gives 90, and 130 percent is held at 200.
  gaugeWidth_ = box.width * (percent < 0 ? 0 : percent > 100 ? 100 : percent) / 100;
  gaugeLayer_->SetRect(0, 0, gaugeWidth_, box.height);
}
