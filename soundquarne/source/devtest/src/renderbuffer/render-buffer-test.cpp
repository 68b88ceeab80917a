// The render buffer test. The engine renders the buffer's priority band
// and draws the quad list every frame; the test only sets the layers'
// time and adds this frame's quads.
#include "app-debug-config.h"
#include "device-input.h"
#include "devtest-render-buffer.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "tl2d-sprite.h"

namespace TeldaneTest {
namespace {

constexpr int32_t kBufferSize = 1024, kBufferFirstPriority = 21, kBufferEndPriority = 22;
constexpr int32_t kBufferPackage = 12;
constexpr int32_t kBufferViewKey = 86, kBufferViewPriority = 0;  // V
constexpr int32_t kTranslateKeys[3] = {67, 88, 90}, kRotateKeys[3] = {68, 83, 65}, kScaleKeys[3] = {69, 87, 81};
constexpr float kRightQuad[4][2] = {{400, 100}, {500, 100}, {400, 200}, {500, 200}};
constexpr float kLeftQuad[4][2] = {{300, 100}, {400, 100}, {300, 200}, {400, 200}};
constexpr float kFieldOfView = 0.7853982f, kNear = 10.0f, kFar = 1000.0f;
// The viewport is the portrait screen's.
constexpr float kScreenAspect = 1080.0f / 1920.0f;

bool IsBufferKeyHeld(int32_t key) { return IsDebugKeyRepeat(key); }

}  // namespace

BufferTransform MakeBufferTransform(int32_t counter, bool (*held)(int32_t key)) {
  BufferTransform t = {{100, -5, -5}, {0, 0, 0}, {1, 1, 1}};
  const float moved = (float)(counter % 300), turned = (float)(2 * counter % 360), grown = (float)(counter / 60 % 3);
  for (int32_t axis = 0; axis < 3; ++axis) {
    if (held(kTranslateKeys[axis])) t.translate[axis] = axis == 0 ? 100 + moved : moved;
    if (held(kRotateKeys[axis])) t.rotate[axis] = turned;
    if (held(kScaleKeys[axis])) t.scale[axis] = grown;
  }
  return t;
}

D3DXMATRIX MakeBufferViewProjection(float aspect) {
  const D3DXVECTOR3 eye(0, 0, -100), at(0, 0, 0), up(0, -1, 0);
  D3DXMATRIX view, projection, product;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, kFieldOfView, aspect, kNear, kFar);
  D3DXMatrixMultiply(&product, &view, &projection);
  return product;
}

void IxaRenderBufferTest::Init(bool, intptr_t) {
  counter_ = 0;
  buffer_ = std::make_unique<TL2D::CIxaRenderBuffer>();
  buffer_->CreateBuffer(kBufferSize, kBufferSize, kBufferFirstPriority, kBufferEndPriority);
  if (buffer_->GetTexture()) bufferTexture_ = TL2D::MakeSharedIxaTextureEx(buffer_->GetTexture());
  GraphicUtility::LoadPackages(&kBufferPackage, 1);
  left_ = buffer_->CreateBufferedLayerSimple("l_vol_loop", 1.0f, 30.0f, 100, 30, 0, 0);
  right_ = buffer_->CreateBufferedLayerSimple("r_vol_loop", 1.0f, 0.0f, 0, 0, 0, 0);
  quads_ = std::make_unique<TL2D::CBufferedLayerQuadList>();
  quads_->Setup(buffer_.get(), MakeBufferViewProjection(kScreenAspect));
}

bool IxaRenderBufferTest::Update(bool, intptr_t) {
  if (!buffer_) return IsFxPairPressed();
  if (right_) quads_->AddQuadCorners(right_, 0, kRightQuad);
  if (left_) quads_->AddQuadCorners(left_, 0, kLeftQuad);
  const BufferTransform t = MakeBufferTransform(counter_, IsBufferKeyHeld);
  if (right_)
    quads_->AddQuad3D(right_, t.scale[0], t.scale[1], t.scale[2], t.rotate[0], t.rotate[1], t.rotate[2],
                     t.translate[0], t.translate[1], t.translate[2]);
  buffer_->SetFrames((float)counter_++ / 30.0f);
  return IsFxPairPressed();
}

void IxaRenderBufferTest::Draw() {
  if (!bufferTexture_ || !IsBufferKeyHeld(kBufferViewKey)) return;
  const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(bufferTexture_->GetInfo(), "render_buffer");
  TL2D::DrawSpriteFromBitmapInfo(TL2D::GetSpritePools(), &info, 0, 0, 1.0f, kBufferViewPriority);
}

void IxaRenderBufferTest::Term() { bufferTexture_.reset(); }

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateIxaRenderBufferTest() { return new TeldaneTest::IxaRenderBufferTest; }
