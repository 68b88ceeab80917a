// The map's masked pass. The stamps and masks sit in draw group 1, which
// the frame's screen pass leaves out: only this pass draws them.
#include "devtest-test3.h"
#include "tl2d-engine.h"

namespace TeldaneTest {
namespace {

constexpr uint32_t kStampTargetSide = 512;
constexpr int32_t kStampTargetFormat = 21, kStampQuadPriority = 30, kStampGroup = 1;
constexpr TL2D::QuadPosition kStampQuadCorners = {{{284, 804, 0}, {796, 804, 0}, {284, 1316, 0}, {796, 1316, 0}}};

}  // namespace

bool MapStampTarget::Create() {
  Release();
  target_ = std::make_unique<TL2D::RenderTarget>();
  if (!TL2D::RenderTargetCreate(target_.get(), kStampTargetSide, kStampTargetSide, kStampTargetFormat, 0)) {
    target_.reset();
    return false;
  }
  quad_ = std::make_unique<TL2D::CTexturePrim>();
  quad_->Create(kStampQuadPriority, 1);
  quad_->AddQuad(target_->texture, TL2D::kQuadKeep, &kStampQuadCorners, nullptr, nullptr);
  return true;
}

void MapStampTarget::Render() {
  if (!target_) return;
  TL2D::RenderTargetBegin(target_.get());
  TL2D::DrawGroup(kStampGroup);
  TL2D::RenderTargetEnd(target_.get());
}

void MapStampTarget::Release() {
  quad_.reset();
  if (target_) TL2D::RenderTargetRelease(target_.get());
  target_.reset();
}

}  // namespace TeldaneTest
