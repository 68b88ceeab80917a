// A back buffer drawn at half or a quarter of its size shows, read back
// at full size, the picture the full-size one shows: clears, scissor,
// viewport and both position paths scale with it.
#include "d3d9lite/known_shaders.h"
#include "gl_fixture.h"
#include "golden.h"

namespace {

class SmallerScale : public GlDeviceTest, public testing::WithParamInterface<float> {
 protected:
  SmallerScale() { render_scale = GetParam(); }
};

class HalfScale : public GlDeviceTest {
 protected:
  HalfScale() { render_scale = 0.5f; }
};

struct Vertex20 {
  float x, y, z, rhw;
  D3DCOLOR color;
};

// Edges on multiples of four pixels, so that every size covers the same area.
void DrawScene(IDirect3DDevice9 *device, UINT width, UINT height) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF203040, 1, 0),
            D3D_OK);
  RECT rects[2] = {{0, 0, 64, 4}, {8, 40, 20, 52}};
  ASSERT_EQ(device->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0), D3D_OK);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  auto rect = [&](float l, float t, float r, float b, float z, D3DCOLOR c) {
    Vertex20 quad[4] = {{l - 0.5f, t - 0.5f, z, 1, c}, {r - 0.5f, t - 0.5f, z, 1, c},
                        {l - 0.5f, b - 0.5f, z, 1, c}, {r - 0.5f, b - 0.5f, z, 1, c}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex20)), D3D_OK);
  };
  rect(4, 60, 40, 92, 0.25f, 0xFF00FF00);
  rect(20, 68, 60, 96, 0.5f, 0xFF0000FF);  // behind the green one where they meet
  RECT scissor{32, 0, 64, 32};
  device->SetScissorRect(&scissor);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  rect(0, 8, 64, 20, 0, 0xFFFFFF00);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  // The shared vertex shader in a viewport of the lower right.
  IDirect3DVertexShader9 *vs = nullptr;
  ID3DXBuffer *code = nullptr;
  ASSERT_EQ(D3DXAssembleShader(d3d9lite::kVertex2DAsm, (UINT)strlen(d3d9lite::kVertex2DAsm), nullptr, nullptr, 0,
                               &code, nullptr),
            D3D_OK);
  device->CreateVertexShader((const DWORD *)code->GetBufferPointer(), &vs);
  code->Release();
  D3DVIEWPORT9 viewport{32, 48, 32, 48, 0, 1};
  device->SetViewport(&viewport);
  const float projection[16] = {2 / 32.0f, 0, 0, -1, 0, -2 / 48.0f, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
  const float white[4] = {1, 1, 1, 1};
  device->SetVertexShaderConstantF(0, projection, 4);
  device->SetVertexShaderConstantF(4, white, 1);
  device->SetVertexShader(vs);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  struct {
    float x, y, z;
    D3DCOLOR c;
  } quad[4] = {{7.5f, 7.5f, 0, 0xFFFF00FF}, {23.5f, 7.5f, 0, 0xFFFF00FF}, {7.5f, 39.5f, 0, 0xFFFF00FF},
               {23.5f, 39.5f, 0, 0xFFFF00FF}};
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
  device->SetVertexShader(nullptr);
  vs->Release();
  D3DVIEWPORT9 full{0, 0, width, height, 0, 1};
  device->SetViewport(&full);
}

// The same GL device at render scale 1, to compare against.
IDirect3DDevice9 *FullSizeDevice(UINT width, UINT height) {
  d3d9lite::DeviceConfig config;
  config.executor = d3d9lite::ExecutorKind::Gl;
  config.back_buffer_width = width;
  config.back_buffer_height = height;
  IDirect3DDevice9 *device = nullptr;
  return d3d9lite::CreateDevice(config, &device) == D3D_OK ? device : nullptr;
}

TEST_P(SmallerScale, ReadsBackAtFullSizeAsTheFullSizeDeviceDraws) {
  DrawScene(device, width, height);
  std::vector<uint32_t> small = BackBufferPixels();
  ASSERT_EQ(small.size(), (size_t)width * height);
  EXPECT_EQ(small[45 * width + 15], 0xFFFF0000u);  // a cleared rectangle
  EXPECT_EQ(small[15 * width + 40], 0xFFFFFF00u);  // inside the scissor
  EXPECT_EQ(small[15 * width + 20], 0xFF203040u);  // outside it
  EXPECT_EQ(small[75 * width + 30], 0xFF00FF00u);  // the nearer rectangle

  IDirect3DDevice9 *full = FullSizeDevice(width, height);
  ASSERT_NE(full, nullptr);
  DrawScene(full, width, height);
  std::vector<uint32_t> expected = ReadBackBuffer(full);
  EXPECT_TRUE(WithinClass(small, expected, kClass3D));
  EXPECT_EQ(full->Release(), 0u);
}

// The picture of a texture drawn into: the scene, a rectangle the CPU
// paints into it, a draw sampling its own target, and the whole texture
// then drawn over the back buffer. Both its read-back and the back
// buffer's are taken.
struct TargetPictures {
  std::vector<uint32_t> texture, back_buffer;
};

TargetPictures DrawIntoTexture(IDirect3DDevice9 *device, UINT width, UINT height) {
  TargetPictures out;
  IDirect3DTexture9 *texture = nullptr;
  IDirect3DSurface9 *level = nullptr, *back = nullptr;
  EXPECT_EQ(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &texture, nullptr),
            D3D_OK);
  if (!texture) return out;
  texture->GetSurfaceLevel(0, &level);
  device->GetRenderTarget(0, &back);
  device->SetRenderTarget(0, level);
  DrawScene(device, width, height);
  PaintThroughHelperLibraryOf(device, level, RECT{40, 60, 56, 80}, 0xFF808080);
  device->SetTexture(0, texture);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  auto quad = [&](float l, float t, float r, float b, float u0, float v0, float u1, float v1) {
    const D3DCOLOR white = 0xFFFFFFFF;
    Vertex28 corners[4] = {{l - 0.5f, t - 0.5f, 0, 1, white, u0, v0}, {r - 0.5f, t - 0.5f, 0, 1, white, u1, v0},
                           {l - 0.5f, b - 0.5f, 0, 1, white, u0, v1}, {r - 0.5f, b - 0.5f, 0, 1, white, u1, v1}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, sizeof(Vertex28)), D3D_OK);
  };
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // The left half's top copied over its bottom, read from the target itself.
  quad(0, 48, 32, 96, 0, 0, 0.5f, 0.5f);
  out.texture = ReadTarget(device, level);
  device->SetRenderTarget(0, back);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
  quad(0, 0, (float)width, (float)height, 0, 0, 1, 1);
  out.back_buffer = ReadBackBuffer(device);
  device->SetTexture(0, nullptr);
  back->Release();
  level->Release();
  texture->Release();
  return out;
}

// Textures drawn into are drawn at the render scale too: what they show,
// the CPU's pixels among it, is what the full-size device shows.
TEST_P(SmallerScale, TexturesDrawnIntoShowAsTheFullSizeDeviceDraws) {
  const TargetPictures small = DrawIntoTexture(device, width, height);
  ASSERT_EQ(small.texture.size(), (size_t)width * height);
  EXPECT_EQ(small.texture[45 * width + 15], 0xFFFF0000u);  // a cleared rectangle
  EXPECT_EQ(small.texture[70 * width + 48], 0xFF808080u);  // painted by the CPU
  EXPECT_EQ(small.texture[(48 + 15) * width + 8], small.texture[15 * width + 8]);  // the copy of its own top

  IDirect3DDevice9 *full = FullSizeDevice(width, height);
  ASSERT_NE(full, nullptr);
  const TargetPictures expected = DrawIntoTexture(full, width, height);
  EXPECT_TRUE(WithinClass(small.texture, expected.texture, kClass3D));
  EXPECT_TRUE(WithinClass(small.back_buffer, expected.back_buffer, kClass3D));
  EXPECT_EQ(full->Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(HalfAndQuarter, SmallerScale, testing::Values(0.5f, 0.25f));

// Read back, each full-size pixel is the half-size pixel it lies in:
// targets of even sides are read at half size and spread, odd ones go
// through the full-size copy. A texture keeps the alpha its clears left;
// the back buffer reads opaque.
TEST_F(HalfScale, ReadBackGivesEachPixelTheHalfSizePixelItLiesIn) {
  struct Case {
    UINT width, height;
    bool back_buffer;
  };
  const Case cases[] = {{64, 96, true}, {34, 48, false}, {33, 45, false}};
  const D3DCOLOR ground = 0x40102030, marked = 0x80C08000;
  const RECT mark{3, 5, 12, 14};  // odd edges: half-size pixels half inside are cleared whole
  IDirect3DSurface9 *back = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    IDirect3DTexture9 *texture = nullptr;
    IDirect3DSurface9 *target = back;
    if (!c.back_buffer) {
      ASSERT_EQ(device->CreateTexture(c.width, c.height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                      D3DPOOL_DEFAULT, &texture, nullptr),
                D3D_OK);
      texture->GetSurfaceLevel(0, &target);
    }
    device->SetRenderTarget(0, target);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, ground, 1, 0), D3D_OK);
    ASSERT_EQ(device->Clear(1, &mark, D3DCLEAR_TARGET, marked, 1, 0), D3D_OK);
    const std::vector<uint32_t> pixels = Pixels(target);
    ASSERT_EQ(pixels.size(), (size_t)c.width * c.height);
    const UINT half_width = (c.width + 1) / 2, half_height = (c.height + 1) / 2;
    const uint32_t opaque = c.back_buffer ? 0xFF000000u : 0;
    int wrong = 0;
    for (UINT y = 0; y < c.height; y++)
      for (UINT x = 0; x < c.width; x++) {
        const LONG hx = (LONG)((2 * x + 1) * half_width / (2 * c.width));
        const LONG hy = (LONG)((2 * y + 1) * half_height / (2 * c.height));
        const bool inside = hx >= mark.left / 2 && hx < (mark.right + 1) / 2 && hy >= mark.top / 2 &&
                            hy < (mark.bottom + 1) / 2;
        const uint32_t expected = (inside ? marked : ground) | opaque;
        if (pixels[(size_t)y * c.width + x] != expected && wrong++ == 0)
          ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << pixels[(size_t)y * c.width + x]
                        << " for " << expected;
      }
    EXPECT_EQ(wrong, 0);
    device->SetRenderTarget(0, back);
    if (texture) {
      target->Release();
      texture->Release();
    }
  }
  back->Release();
}

TEST(RenderScale, OnlyWholeHalfAndQuarterAreAccepted) {
  d3d9lite::DeviceConfig config;
  config.executor = d3d9lite::ExecutorKind::Gl;
  config.back_buffer_width = 8;
  config.back_buffer_height = 8;
  IDirect3DDevice9 *device = nullptr;
  for (float scale : {0.75f, 0.125f, 0.0f, 2.0f}) {
    config.render_scale = scale;
    EXPECT_EQ(d3d9lite::CreateDevice(config, &device), D3DERR_INVALIDCALL) << scale;
    EXPECT_EQ(device, nullptr);
  }
}

}  // namespace
