// CAnalogVolumeGauge: which parts of a knob's sweep were reached.
#include "device-input.h"
#include "testmenu-widgets.h"

namespace {

constexpr int32_t kOutlineShapes = 4;
constexpr int32_t kMarkerWidth = 5;
const TL2D::PrimitiveColor kReached = {0, 1, 0, 1};
const TL2D::PrimitiveColor kNotReached = {1, 0, 0, 1};
const TL2D::PrimitiveColor kWhite = {1, 1, 1, 1};

}  // namespace

void CAnalogVolumeGauge::Release() {
  outline_.reset();
  fill_.reset();
  reached_.reset();
  segments_ = 0;
  complete_ = false;
}

bool CAnalogVolumeGauge::Setup(int32_t knob, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t segments, int32_t priority) {
  Release();
  if (segments <= 0) return false;
  SetPriority(priority);
  SetPosition((float)x, (float)y);
  width_ = width;
  height_ = height;
  segments_ = segments;
  knob_ = knob;
  reached_ = std::make_unique<uint8_t[]>((size_t)segments);
  outline_ = std::make_unique<TL2D::CBoxPrim>();
  outline_->Create(priority, kOutlineShapes);
  fill_ = std::make_unique<TL2D::CBoxFillPrim>();
  fill_->Create(priority, segments + 1);
  ResetSegments();
  return true;
}

void CAnalogVolumeGauge::ResetSegments() {
  for (int32_t i = 0; i < segments_; ++i) reached_[i] = 0;
  complete_ = false;
}

bool CAnalogVolumeGauge::Update() {
  if (!CMenuComponentBase::Update() || !outline_ || !fill_) return false;
  int32_t knob = knob_ >= 1 && knob_ <= 3 ? knob_ : 0;
  int32_t position = GetKnobPosition(knob);
  if (position < 0) position = 0;
  if (position > kKnobRange - 1) position = kKnobRange - 1;
  last_position_ = (uint16_t)position;
  if (complete_) return true;
  int32_t segment = segments_ * position / (kKnobRange + 1);
  if (segment >= segments_) segment = segments_ - 1;
  reached_[segment] = 1;
  complete_ = true;
  for (int32_t i = 0; i < segments_; ++i) complete_ = complete_ && reached_[i] != 0;
  return true;
}

void CAnalogVolumeGauge::Draw() {
  if (!outline_ || !fill_) return;
  int32_t x = (int32_t)GetX(), y = (int32_t)GetY();
  int32_t step = (width_ - 1) / segments_;
  fill_->Clear();
  for (int32_t i = 0; i < segments_; ++i) {
    int32_t left = x + i * (width_ - 1) / segments_ + 1;
    fill_->AddBox(left, y + 1, step + 1, height_ - 1, reached_[i] ? kReached : kNotReached);
  }
  int32_t marker = x + (width_ - 1) * last_position_ / (kKnobRange) - 1;
  fill_->AddBox(marker, y + 1, kMarkerWidth, height_ - 1, kWhite);
  fill_->Update();
  outline_->Clear();
  outline_->AddBox(x, y, width_, height_, kWhite);
  outline_->Update();
}

void CAnalogVolumeGauge::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  if (outline_) outline_->SetVisible(visible);
  if (fill_) fill_->SetVisible(visible);
}
