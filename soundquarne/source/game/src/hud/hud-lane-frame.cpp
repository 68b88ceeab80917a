// The lane frame: the six button lamps, the knob lamps and laser notices,
// the early/late indicator, and the lane transform they all follow.
#include <initializer_list>

#include "hud/hud-layout.h"
#include "play-hud.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"

namespace {

// Shows the lane's state by jumping each layer to a labelled frame, so a lamp keeps no state
// beyond the frame it stands on. Timing offsets wait in the indicator until its Update plays one
// of two layers and counts it down. Knob notices are paced by comparing the play tick with the
// tick of the side's last notice. The lane transform is first stored and reaches the layers only
// when it is applied. Layers may be null throughout, and lane and side arguments are checked
// before they index an array.
enum { kNoticeGap = 109, kNoticeShown = 110 };
constexpr int32_t kIndicatorY[5] = {1059, 795, 570, -100, 1287};

bool InLane(int32_t lane) { return lane >= 0 && lane < kHudLanes; }
bool InSide(int32_t side) { return side >= 0 && side < kHudSides; }

void GoTo(TL2D::CLayer *layer, const char *label) {
  if (layer) layer->SetFrame(layer->GetLabelFrame(label), true, true);
}

}  // namespace

// ---- early/late indicator ----

int32_t PushTimingIndicator::KindOf(int32_t offset) {
  // From -8 to -3 is early, -2 to 2 is neither, 3 to 8 is late; beyond 8 either way gives -1,
  // which Show drops as well.
  if (offset < -8 || offset > 8) return -1;
  if (offset <= -3) return kEarly;
  return offset >= 3 ? kLate : kNone;
}

int32_t PushTimingIndicator::PositionOf(int32_t option) {
  // The remainder keeps the option's sign, so negatives are lifted by 5: 7 gives entry 2 (570), -1
  // gives entry 4 (1287).
  int32_t i = option % 5;
  return kIndicatorY[i < 0 ? i + 5 : i];
}

void PushTimingIndicator::Create(int32_t y) {
  y_ = y;
  TL2D::CLayer **layers[2] = {&early_, &late_};
  const char *movies[2] = {"push_early", "push_late"};
  for (int32_t i = 0; i < 2; ++i) {
    GraphicUtility::CreateLayerByPackageId(layers[i], kHudPackage, movies[i], 67, 0, false);
    if (TL2D::CLayer *layer = *layers[i]) {
      layer->Stop(false);
      layer->SetAlign(1, 1);
      layer->SetPosition(540, y);
    }
  }
  Reset();
}

// Only stores the offset. A second one before the next Update replaces the first, while one that
// shows nothing leaves it waiting.
void PushTimingIndicator::Show(int32_t offset) {
  int32_t kind = KindOf(offset);
  if (kind < 0 || kind == kNone) return;
  pending_ = offset;
  hasPending_ = true;
}

// The call that takes a new offset also counts its first frame, so the layers are reset in the
// kShowFrames-th Update, counting that one. A new offset restarts the full count.
void PushTimingIndicator::Update() {
  if (hasPending_) {
    kind_ = KindOf(pending_);
    TL2D::CLayer *shown = kind_ == kEarly ? early_ : late_;
    TL2D::CLayer *hidden = kind_ == kEarly ? late_ : early_;
    if (shown) shown->Play(true);
    if (hidden) hidden->Stop(false);
    countdown_ = kShowFrames;
    hasPending_ = false;
  }
  if (countdown_ >= 1 && --countdown_ == 0) Reset();
}

void PushTimingIndicator::Reset() {
  if (early_) early_->Stop(false);
  if (late_) late_->Stop(false);
  countdown_ = 0;
  kind_ = kNone;
}

void PushTimingIndicator::Release() {
  // Walks the addresses of the members, so that the members themselves become null and later calls
  // skip them.
  for (TL2D::CLayer **layer : {&early_, &late_}) {
    if (*layer) (*layer)->Destroy();
    *layer = nullptr;
  }
}

// ---- lamps ----

void cPlayHud::SetButtonLamp(int32_t lane, bool held) {
  if (!InLane(lane) || tick_ <= 0 || !lamps_[lane]) return;
  TL2D::CLayer *lamp = lamps_[lane];
  // The current frame against the labels decides, so this relies on the order of the labels within
  // the lamp's movie.
  int32_t f = lamp->GetCurrentFrame();
  // The press starts only from the idle loop; a hit is never cut.
  if (held && f >= lamp->GetLabelFrame("btn_nor") && f < lamp->GetLabelFrame("btn_hit"))
    GoTo(lamp, "btn_push");
  else if (!held && f >= lamp->GetLabelFrame("btn_push"))
    GoTo(lamp, "btn_nor");
}

int32_t cPlayHud::LampFrame(int32_t lane) const {
  return InLane(lane) && lamps_[lane] ? lamps_[lane]->GetCurrentFrame() : -1;
}

void cPlayHud::ResetButtonEffect(int32_t lane) {
  if (InLane(lane)) GoTo(lamps_[lane], "btn_nor");
}

// Unlike SetButtonLamp this looks at no frame, so each call restarts the effect.
void cPlayHud::PlayButtonEffect(int32_t lane, int32_t value) {
  if (InLane(lane)) GoTo(lamps_[lane], value == 2 ? "btn_push" : "btn_hit");
}

void cPlayHud::SetKnobState(int32_t side, int32_t value) {
  // A repeated state is dropped, or the knob's movie would start over at every call. Values other
  // than 2 are stored as 0.
  if (!InSide(side) || value == knobState_[side]) return;
  if (value == 2) {
    GoTo(knobs_[side], "vol_nor");
    knobState_[side] = 2;
    return;
  }
  if (TL2D::CLayer *knob = knobs_[side]) {
    GoTo(knob, "vol_hit_in");
    knob->SetPlaySpeed(1.0f);
    knob->SetVisible(true);
  }
  knobState_[side] = 0;
}

void cPlayHud::ResetKnobLamp(int32_t side) {
  if (!InSide(side) || knobState_[side] == -1) return;
  GoTo(knobs_[side], "vol_nor");
  // -1 matches neither 0 nor 2, so the next SetKnobState with either gets through.
  knobState_[side] = -1;
}

bool cPlayHud::ShowKnobNotice(int32_t side) {
  // After a notice at tick 200, tick 309 is refused (109) and tick 310 accepted.
  if (!InSide(side) || tick_ - noticeTick_[side] <= kNoticeGap) return false;
  if (TL2D::CLayer *notice = notices_[side]) {
    notice->SetFrame(0, true, true);
    notice->SetPlaySpeed(1.0f);
    notice->SetVisible(true);
    notice->SetPriority(kHudBasePriority + (tick_ < 1 ? 28 : 16));
  }
  // Before tick 0 the notice plays, but no tick is recorded and the knob lamp stays as it is.
  if (tick_ < 0) return false;
  noticeTick_[side] = tick_;
  GoTo(knobs_[side], "vol_notice");
  return true;
}

void cPlayHud::UpdateKnobNotices() {
  for (int32_t side = 0; side < kHudSides; ++side) {
    TL2D::CLayer *notice = notices_[side];
    if (!notice || !notice->IsVisible()) continue;
    int32_t out = notice->GetLabelFrame("shiji_r_out");
    if (notice->GetCurrentFrame() < out) {
      // A notice from tick 200 goes out at tick 311, the first with a difference above 110. The
      // jump puts its frame at the out label, so this branch does not run again for it.
      if (tick_ - noticeTick_[side] > kNoticeShown) {
        GoTo(knobs_[side], "vol_nor");
        GoTo(notice, "shiji_r_out");
      }
    } else if (notice->IsAtLastFrame()) {
      notice->Stop(false);
    }
  }
}

void cPlayHud::ShowLaneFrame() {
  for (TL2D::CLayer *lamp : lamps_)
    if (lamp) lamp->Play(true);
  for (TL2D::CLayer *knob : knobs_)
    if (knob) knob->Play(true);
}

// ---- lane transform ----

void cPlayHud::SetLaneTransform(double x, double y, double angle, double scale) {
  // The anchor is added here, not on applying, so ReadFrameAnchor has to come first.
  lane_[0] = x + anchorX_;
  lane_[1] = y + anchorY_ + 68;
  lane_[2] = angle;
  lane_[3] = scale;
}

void cPlayHud::ApplyLaneTransform() {
  float x = (float)lane_[0], y = (float)lane_[1], angle = (float)lane_[2];
  for (TL2D::CLayer *layer : {io_, knobs_[0], knobs_[1]}) {
    if (!layer) continue;
    layer->SetRotation(angle);
    layer->SetScale((float)lane_[3]);
    layer->SetPosition(x, y);
  }
  // The lamps take the rotation and position but not the scale.
  for (TL2D::CLayer *lamp : lamps_) {
    if (!lamp) continue;
    lamp->SetRotation(angle);
    lamp->SetPosition(x, y);
  }
  tiltBox_ = angle != 0.0f;
}
