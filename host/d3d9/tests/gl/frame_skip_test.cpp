// Drawing only the frames asked for on GL: a frame asked for after frames
// left undrawn shows what drawing every frame shows, from a target drawn
// once on a frame left undrawn, a target redrawn every frame, and the
// depth-stencil surface whose clears were left out.
#include <string>
#include <vector>

#include "gl_fixture.h"

namespace {

constexpr D3DCOLOR kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff, kYellow = 0xffffff00,
                   kBlack = 0xff000000;

class GlFrameSkip : public GlDeviceTest {
 protected:
  GlFrameSkip() { drawing = d3d9lite::FrameDrawing::Asked; }

  IDirect3DTexture9 *Target() {
    IDirect3DTexture9 *texture = nullptr;
    EXPECT_EQ(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &texture, nullptr),
              D3D_OK);
    return texture;
  }
  void Into(IDirect3DTexture9 *texture) {
    IDirect3DSurface9 *level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
    level->Release();
  }
  void Clear(D3DCOLOR colour) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, colour, 1.0f, 0),
              D3D_OK);
  }
  // The rectangle in pixels, sampling `texture` (or its colour alone) over
  // the rectangle of texture coordinates.
  void Quad(float left, float top, float right, float bottom, D3DCOLOR colour, IDirect3DTexture9 *texture = nullptr,
            float v0 = 0, float v1 = 1) {
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(device->SetFVF(0x144), D3D_OK);
    const Vertex28 quad[4] = {{left, top, 0.5f, 1, colour, 0, v0},
                              {right, top, 0.5f, 1, colour, 1, v0},
                              {left, bottom, 0.5f, 1, colour, 0, v1},
                              {right, bottom, 0.5f, 1, colour, 1, v1}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex28)), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
  }
};

TEST_F(GlFrameSkip, AFrameAskedForShowsWhatEveryFrameDrawnWouldShow) {
  IDirect3DSurface9 *back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  IDirect3DTexture9 *once = Target(), *every = Target();
  const float w = (float)width, h = (float)height;
  // Made on the first frame, left undrawn: red, its left half green.
  Into(once);
  Clear(kRed);
  Quad(0, 0, w / 2, h, kGreen);
  for (int frame = 0; frame < 5; ++frame) {
    if (frame == 4) {
      ASSERT_EQ(d3d9lite::DrawFrame(device), D3D_OK);
    }
    // Redrawn every frame: black, its right half yellow.
    Into(every);
    Clear(kBlack);
    Quad(w / 2, 0, w, h, kYellow);
    ASSERT_EQ(device->SetRenderTarget(0, back), D3D_OK);
    Clear(kBlue);
    // The top half shows the target made once, the bottom half the one
    // redrawn, each squeezed to half the height.
    Quad(0, 0, w, h / 2, 0xffffffff, once);
    Quad(0, h / 2, w, h, 0xffffffff, every);
    if (frame < 4) {
      std::vector<uint32_t> refused;
      EXPECT_EQ(d3d9lite::ReadBackBuffer(device, &refused), D3DERR_INVALIDCALL);
    }
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  const std::vector<uint32_t> pixels = BackBufferPixels();
  auto at = [&](UINT x, UINT y) { return pixels[(size_t)y * width + x]; };
  EXPECT_EQ(at(width / 4, height / 4), kGreen);
  EXPECT_EQ(at(width * 3 / 4, height / 4), kRed);
  EXPECT_EQ(at(width / 4, height * 3 / 4), kBlack);
  EXPECT_EQ(at(width * 3 / 4, height * 3 / 4), kYellow);
  for (const std::string &line : lines) EXPECT_EQ(line.rfind("Drawing left out", 0), std::string::npos) << line;
  once->Release();
  every->Release();
  back->Release();
}

}  // namespace
