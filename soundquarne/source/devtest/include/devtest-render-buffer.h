// The render buffer test of the developer table: two knob-effect layers
// rendered into an off-screen buffer and drawn back as quads, the right
// one also turned, moved and scaled in 3D while developer keys are held.
#ifndef DEVTEST_RENDER_BUFFER_H
#define DEVTEST_RENDER_BUFFER_H

#include <cstdint>
#include <memory>

#include "devtest-registry.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-render-buffer.h"

namespace TeldaneTest {

// The right layer's 3D placement of a frame: translations, rotations in
// degrees and scales, each from its default unless its key is held.
struct BufferTransform {
  float translate[3], rotate[3], scale[3];
};
// held(key) answers whether a developer key is down.
BufferTransform MakeBufferTransform(int32_t counter, bool (*held)(int32_t key));
// The quad list's matrix: the view from (0, 0, -100) toward the origin
// with up (0, -1, 0), times the left-handed perspective of a quarter turn
// (pi / 4) of the aspect's width over height, near 10 and far 1000.
D3DXMATRIX MakeBufferViewProjection(float aspect);

class IxaRenderBufferTest : public ITest {
 public:
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  // The buffer itself on the screen while V is held.
  void Draw() override;
  void Term() override;

 private:
  // Made by Init, since the quad list registers its drawing hook with the
  // engine; the list goes before the buffer it draws from.
  std::unique_ptr<TL2D::CIxaRenderBuffer> buffer_;
  std::unique_ptr<TL2D::CBufferedLayerQuadList> quads_;
  TL2D::IxaTextureExPtr bufferTexture_;
  TL2D::CBufferedLayer *left_ = nullptr, *right_ = nullptr;
  int32_t counter_ = 0;
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateIxaRenderBufferTest();

#endif
