// Gauges: a rolling value between a minimum and a maximum turned into the
// frame of a composition layer or of a controlled clip.
#include "tl2d-clip-int.h"
#include "ui-ul-composition.h"
#include "ui-ul-control.h"
#include "widget/widget-host.h"

// Maps a rolling value to a ratio of its range and then to a frame number. The composition gauge
// sets that frame on its layer in Draw, and the control gauge hands it to CULControl::Apply as a
// new request. Both advance rolling_ by one update per call, so the roll's speed follows how often
// they are called.
double GaugeRatio(int32_t current, int32_t minimum, int32_t maximum) {
  // Taken in 64 bits, since the difference of two int32_t values can overflow.
  int64_t range = static_cast<int64_t>(maximum) - minimum;
  // An empty range counts as an empty gauge and avoids dividing by zero.
  if (range == 0) return 0.0;
  int64_t offset = static_cast<int64_t>(current) - minimum;
  if (range > 0) {
    offset = offset < 0 ? 0 : (offset > range ? range : offset);
  } else {
    // A maximum below the minimum runs the gauge backwards: minimum 100, maximum 0 and value 25
    // give -75 / -100 = 0.75.
    offset = offset > 0 ? 0 : (offset < range ? range : offset);
  }
  return static_cast<double>(offset) / static_cast<double>(range);
}

// A ratio of 0.75 over 60 frames gives frame 45. A full gauge gives frames itself, not frames - 1.
static int32_t gauge_frame(int32_t frames, int32_t current, int32_t minimum, int32_t maximum) {
  return ClipTruncToInt(GaugeRatio(current, minimum, maximum) * frames);
}

// Here target comes before start, while SetGauge takes start first. All are int32_t, so a swapped
// call still compiles.
void CULGaugeComposition::StartGauge(int32_t frames, int32_t maximum, int32_t target, int32_t start, int32_t step,
                                     int32_t minimum) {
  frames_ = frames;
  minimum_ = minimum;
  maximum_ = maximum;
  target_ = target;
  start_ = start;
  rolling_.Set(start, target, step);
  if (layer_ == nullptr) return;
  layer_->SetFrame(0, false, false);
  // The layer is held still because Draw picks its frame.
  StopWidgetLayer(layer_, true);
}

void CULGaugeComposition::AttachGauge(TL2D::CLayerBase *host, const char *path, TL2D::CLayerBase *layer,
                                      int32_t frames, int32_t maximum, int32_t target, int32_t start, int32_t step,
                                      int32_t minimum, int32_t blendMode) {
  // Comes first because StartGauge resets the frame of the layer set here.
  Attach(host, path, layer, blendMode);
  StartGauge(frames, maximum, target, start, step, minimum);
}

void CULGaugeComposition::CreateGauge(TL2D::CLayerBase *host, const char *path,
                                      const GraphicUtility::LayerDefinition &definition, int32_t frames,
                                      int32_t maximum, int32_t target, int32_t start, int32_t step, int32_t minimum,
                                      int32_t blendMode) {
  CreateFromDef(host, path, definition, blendMode);
  StartGauge(frames, maximum, target, start, step, minimum);
}

// Changes range and roll but keeps frames_ from the earlier start.
void CULGaugeComposition::SetGauge(int32_t minimum, int32_t maximum, int32_t start, int32_t target, int32_t step) {
  rolling_.Set(start, target, 1);
  rolling_.SetStep(step);
  minimum_ = minimum;
  maximum_ = maximum;
}

int32_t CULGaugeComposition::GetFrame() const { return layer_ != nullptr ? layer_->GetCurrentFrame() : 0; }

void CULGaugeComposition::Draw() {
  if (host_ == nullptr || layer_ == nullptr) return;
  TL2D::CMovieClip *clip = ResolvePlaceholder();
  if (clip == nullptr) {
    HideLayer();
    placed_ = false;
    return;
  }
  placed_ = true;
  // A hidden host only hides the layer; the value goes on rolling below. A missing clip returns
  // earlier and pauses the roll.
  layer_->SetVisible(IsWidgetHostShown(host_) && visible_);
  layer_->SetBlendMode(blendMode_);
  if (rectMode_) {
    WidgetClipRect rect = ReadWidgetClipRect(clip);
    // The width is widened to 64 bits before 10 is added, so a very large width cannot wrap before
    // the clamp.
    TL2D::IntRect cut = ClampWidgetRect(rect.x, rect.y, static_cast<int64_t>(rect.width) + 10, rect.height);
    layer_->SetRect(&cut);
  }
  PlaceWidgetLayer(layer_, clip, true, offsetX_, offsetY_);
  // With false, alphaFactor_ has no effect on a gauge.
  ApplyAlpha(clip, false);
  rolling_.Update();
  int32_t frame = frameMode_ ? gauge_frame(frames_, rolling_.GetValue(), minimum_, maximum_) : 0;
  layer_->SetFrame(0, false, false);
  layer_->SetFrame(frame, false, false);
}

bool CULGaugeControl::SetupGaugeFromRecord(const ULControlSetupRecord &r, int32_t frames, int32_t maximum,
                                           int32_t start, int32_t target, int32_t step, int32_t minimum) {
  SetupGauge(r.layer, r.path, frames, maximum, start, target, step, minimum, r.visible, r.deep);
  return true;
}

void CULGaugeControl::SetupGauge(TL2D::CLayerBase *layer, const char *path, int32_t frames, int32_t maximum,
                                 int32_t start, int32_t target, int32_t step, int32_t minimum, bool visible,
                                 bool deep) {
  // No label and frame -1, because Apply works the frame out from the rolling value.
  Setup(layer, path, nullptr, -1, visible, false, deep);
  frames_ = frames;
  maximum_ = maximum;
  start_ = start;
  target_ = target;
  minimum_ = minimum;
  rolling_.Set(start, target, step);
}

void CULGaugeControl::SetGauge(int32_t minimum, int32_t maximum, int32_t start, int32_t target, int32_t step) {
  rolling_.Set(start, target, 1);
  rolling_.SetStep(step);
  minimum_ = minimum;
  maximum_ = maximum;
}

void CULGaugeControl::Apply() {
  if (host_ == nullptr) return;
  rolling_.Update();
  frame_ = gauge_frame(frames_, rolling_.GetValue(), minimum_, maximum_);
  play_ = false;
  // The base Apply clears the flag and the frame when it succeeds, so both are set anew on every
  // call to keep the clip on the current value.
  pending_ = true;
  CULControl::Apply();
}
