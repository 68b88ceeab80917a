// Primitives, textured quads and a layer renderer drawn by the engine on
// the graphics layer's headless GL executor, against a reference picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "golden.h"
#include "read_target.h"
#include "tl2d-gl-fixture.h"
#include "tl2d-engine.h"
#include "tl2d-layer.h"
#include "tl2d-memory.h"
#include "tl2d-primitive.h"
#include "tl2d-render-target.h"
#include "tl2d-render.h"
#include "tl2d-texture-prim.h"

namespace {

// Width and height are the same, so this is also the row stride in the frame indices below.
constexpr UINT kSize = 256;
constexpr int32_t kGroup = 1;
constexpr uint32_t kBackground = 0xFF202020u;

// A layer object over a primitive's player layer; the primitive frees it.
class PrimitiveLayer : public TL2D::CLayerBase {
 public:
  // Takes over a layer that already exists instead of creating one.
  explicit PrimitiveLayer(uint32_t layerId) { Adopt(static_cast<int32_t>(layerId)); }
  ~PrimitiveLayer() override {
    // This body runs before the base destructor, which then finds no layer to destroy. With the id
    // left in place the layer could be freed here and again by the primitive.
    layerId_ = 0;
    rootClip_.Reset();
  }
  // Both outputs are written unconditionally, so neither pointer may be null.
  void GetSize(int32_t *width, int32_t *height) const override { *width = *height = 0; }
};

class PrimitivesGlTest : public tl2d_test::GlEngineTest {
 protected:
  PrimitivesGlTest() : GlEngineTest(kSize) {}

  // 4 x 4 texels of red, green, blue and white quarters.
  IDirect3DTexture9 *Checker() {
    IDirect3DTexture9 *texture = nullptr;
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const uint32_t quarters[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};
    // Halving the indices sends 0 and 1 to the first entry and 2 and 3 to the second, so each
    // colour fills 2 x 2 texels.
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 4; x++)
        reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch)[x] =
            quarters[y / 2][x / 2];
    texture->UnlockRect(0);
    return texture;
  }
};

TEST_F(PrimitivesGlTest, AFrameOfPrimitivesQuadsAndARendererMatchesItsReference) {
  const TL2D::PrimitiveColor red = {1, 0, 0, 1}, green = {0, 1, 0, 1}, blue = {0, 0, 1, 1},
                             yellow = {1, 1, 0, 1}, white = {1, 1, 1, 1}, halfCyan = {0, 1, 1, 0.5f};
  TL2D::CBoxFillPrim fill;
  fill.Create(100, 4);
  fill.AddBox(8, 8, 112, 56, red, blue, green, yellow);
  // Overlaps the first box from 64 to 120 across and 32 to 64 down, so the half-transparent colour
  // blends over the gradient as well as the background.
  fill.AddBox(64, 32, 96, 48, halfCyan);
  fill.Update();
  TL2D::CLinePrim lines;
  lines.Create(90, 8);
  // The left ends step down through 12, 24, 36 and 48 while the right ends step up through 60, 48,
  // 36 and 24. All four lines cross at 192, 36, and the third is level.
  for (int i = 0; i < 4; i++) lines.AddLine(136, 12 + 12 * i, 248, 60 - 12 * i, white, yellow);
  lines.Update();
  TL2D::CBoxPrim outline;
  outline.Create(90, 1);
  outline.AddBox(140, 80, 100, 40, green);
  outline.Update();

  IDirect3DTexture9 *checker = Checker();
  TL2D::CTexturePrim quads;
  quads.Create(80, 2);
  // Four texels are spread over 64 pixels in both quads, so the hard texel edges of the one and
  // the smooth ones of the linear one are plain to see.
  const TL2D::QuadPosition point = {{{8, 136, 0}, {72, 136, 0}, {8, 200, 0}, {72, 200, 0}}};
  const TL2D::QuadPosition linear = {{{88, 136, 0}, {152, 136, 0}, {88, 200, 0}, {152, 200, 0}}};
  quads.AddQuad(checker, TL2D::kQuadKeep, &point, nullptr, nullptr);
  quads.AddQuad(checker, TL2D::kQuadKeep | TL2D::kQuadLinear, &linear, nullptr, nullptr);

  // A box drawn only into the renderer's texture, shown back centred.
  TL2D::CBoxFillPrim captured;
  captured.Create(50, 2);
  captured.AddBox(0, 0, 32, 32, blue);
  captured.AddBox(8, 8, 16, 16, white);
  captured.Update();
  TL2D::CreateRenderGroup(kGroup, false);
  TL2D::RenderGroupCreateTarget(kGroup, 32, 32, D3DFMT_A8R8G8B8, false);
  // The blue box covers the whole 32 x 32 target, so this purple shows only if the layer was not
  // drawn into it.
  TL2D::RenderGroupSetClearColor(kGroup, 0xFF800080u);
  // Declared after the primitive and so destroyed before it, while the layer it refers to still
  // exists.
  PrimitiveLayer capturedLayer(captured.GetLayerId());
  TL2D::RenderGroupAddLayer(kGroup, &capturedLayer);
  TL2D::RenderGroupSetEnabled(kGroup, true);
  // Centred on 208, the 32 pixel picture spans 192 to 224, and its white middle lands on the pixel
  // checked below.
  ASSERT_EQ(TL2D::DrawRenderTextureCentered(10, kGroup, 208, 208, 0, 0, 32, 32), 0);

  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
  TL2D::RenderAll();
  std::vector<uint32_t> frame = ReadBackBuffer(device);
  ASSERT_EQ(frame.size(), static_cast<size_t>(kSize * kSize));

  // The renderer's texture holds its layer; the main pass does not draw it.
  IDirect3DSurface9 *surface = nullptr;
  ASSERT_EQ(TL2D::RenderGroupGetTexture(kGroup)->GetSurfaceLevel(0, &surface), D3D_OK);
  std::vector<uint32_t> captureTexels = ReadTarget(device, surface);
  // GetSurfaceLevel added a reference, which has to go once the texels are read.
  surface->Release();
  // Rows are 32 texels here, not kSize. The point 16, 16 is in the white box, which spans 8 to 24,
  // and 2, 2 is in the blue border around it.
  EXPECT_EQ(captureTexels[16 * 32 + 16], 0xFFFFFFFFu);
  EXPECT_EQ(captureTexels[2 * 32 + 2], 0xFF0000FFu);
  // The first fill box starts at 8, so at 4, 4 nothing but the captured box could change the
  // background.
  EXPECT_EQ(frame[4 * kSize + 4], kBackground);  // where the captured box would lie
  EXPECT_EQ(frame[208 * kSize + 208], 0xFFFFFFFFu);
  EXPECT_TRUE(MatchesGolden("tl2d_primitives", frame, kSize, kSize, kClass2D));
  checker->Release();
}

}  // namespace
