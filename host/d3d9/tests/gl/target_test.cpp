// Target textures read in other ways than sampling: drawn from
// themselves, saved as bitmaps, locked.
#include <algorithm>
#include <cmath>

#include "d3d9lite/known_shaders.h"
// Must come before the GL header, which declares functions such as glIsRenderbuffer only when this
// is defined; LiveNames is handed those functions by address.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "gl_fixture.h"

namespace {

// The shift binds tighter than the mask, so Channel(0xFF204060, 16) is 0x20.
uint32_t Channel(uint32_t v, int shift) { return v >> shift & 0xFF; }

// Gives each test a 16 x 16 target texture and its only level. Both names reach the same pixels:
// draws and fills go in through the surface, sampling and saving go through the texture.
class TargetTexture : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    ASSERT_EQ(device->CreateTexture(side, side, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                    nullptr),
              D3D_OK);
    ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
  }
  // A failed assertion in SetUp still leads here, with one or both pointers null. The references
  // go before the base class tears down.
  void TearDown() override {
    if (surface) surface->Release();
    if (texture) texture->Release();
    GlDeviceTest::TearDown();
  }

  // Four coloured quarters.
  void FillQuarters() {
    const D3DCOLOR colours[4] = {0xFF204060, 0xFFC08040, 0x80FF0000, 0xFF00FFFF};
    for (int q = 0; q < 4; q++) {
      // q % 2 picks the column and q / 2 the row: q = 1 gives left 8, top 0, right 16, bottom 8.
      // The cast keeps the sum signed, since a brace initialiser rejects narrowing from UINT to
      // LONG.
      RECT r{(q % 2) * (LONG)side / 2, (q / 2) * (LONG)side / 2, 0, 0};
      r.right = r.left + side / 2;
      r.bottom = r.top + side / 2;
      ASSERT_EQ(device->ColorFill(surface, &r, colours[q]), D3D_OK);
    }
  }

  // A pretransformed square [4, 12) x [4, 12) on the texture.
  void DrawSquare(D3DCOLOR colour) {
    // The states set here stay set after the call: the texture remains the target, with no depth
    // surface and no culling.
    device->SetRenderTarget(0, surface);
    device->SetDepthStencilSurface(nullptr);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(0x144);
    // Direct3D 9 puts pixel centres at whole coordinates, so edges at 3.5 and 11.5 run between
    // pixels and cover exactly 4 to 11, with no centre lying on an edge.
    Vertex28 quad[4] = {{3.5f, 3.5f, 0, 1, colour, 0, 0}, {11.5f, 3.5f, 0, 1, colour, 0, 0},
                        {3.5f, 11.5f, 0, 1, colour, 0, 0}, {11.5f, 11.5f, 0, 1, colour, 0, 0}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex28)), D3D_OK);
  }

  UINT side = 16;
  IDirect3DTexture9 *texture = nullptr;
  IDirect3DSurface9 *surface = nullptr;
};

// The colour-changed textures redraw a copy from itself through the tone
// curve: each pass must read the picture as it was before the pass.
TEST_F(TargetTexture, DrawingATargetFromItselfReadsThePictureBeforeTheDraw) {
  FillQuarters();
  std::vector<uint32_t> before = Pixels(surface);
  std::vector<uint32_t> ramps;
  // One row of 256 texels for each mask: red alone, green alone, blue alone, then opaque black.
  // Texel 0x80 of the first row is 0xFF800000.
  for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0u})
    for (uint32_t i = 0; i < 256; i++) ramps.push_back((i * 0x01010101u & mask) | 0xFF000000u);
  IDirect3DTexture9 *curve = Texture(256, 4, ramps);
  IDirect3DPixelShader9 *ps = PixelShader(d3d9lite::kToneCurveHlsl, "main");
  ASSERT_TRUE(curve && ps);
  device->SetRenderTarget(0, surface);
  device->SetDepthStencilSurface(nullptr);
  D3DVIEWPORT9 viewport{0, 0, side, side, 0, 1};
  device->SetViewport(&viewport);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetPixelShader(ps);
  const float zero[4] = {0, 0, 0, 0};
  device->SetPixelShaderConstantF(0, zero, 1);
  // The texture sampled here is the one whose level is bound as the target, which is the case
  // under test.
  device->SetTexture(0, texture);
  device->SetTexture(6, curve);
  // Blending between neighbouring texels, or wrapping at an edge, would break the exact per-pixel
  // prediction made below.
  for (DWORD sampler : {0u, 6u}) {
    device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  }
  // The fan runs from -0.5 to 15.5, so pixel x samples u = (x + 0.5) / 16, the centre of its own
  // texel.
  float e = side - 0.5f;
  Vertex28 fan[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0}, {e, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                     {e, e, 0, 1, 0xFFFFFFFF, 1, 1}, {-0.5f, e, 0, 1, 0xFFFFFFFF, 0, 1}};
  device->SetFVF(0x144);
  // A POINT lookup of 256 texels answers floor(x * 256) / 255.
  auto pass = [](uint32_t c) {
    // The cap matters at x = 1, where the floor alone would give 256. A channel of 255 becomes
    // 0.9959, and floor(0.9959 * 256) is 254.
    auto curve = [](double x) { return std::min(255.0, std::floor(std::clamp(x, 0.0, 1.0) * 256)); };
    // Alpha gets the same scale and offset but no lookup, so it is rounded to the nearest of 255
    // steps instead of floored.
    uint32_t out = (uint32_t)std::lround(std::clamp(Channel(c, 24) / 255.0 * 0.992 + 0.0039, 0.0, 1.0) * 255) << 24;
    for (int shift : {16, 8, 0}) out |= (uint32_t)curve(Channel(c, shift) / 255.0 * 0.992 + 0.0039) << shift;
    return out;
  };
  std::vector<uint32_t> expected = before;
  // The second round must read what the first one wrote, so the expectation is carried along: a
  // red of 255 goes to 254, then 253.
  for (int round = 0; round < 2; round++) {
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(Vertex28)), D3D_OK);
    for (uint32_t &c : expected) c = pass(c);
    std::vector<uint32_t> px = Pixels(surface);
    // Channels are compared one by one with a tolerance of one step; in a packed word a small
    // difference could carry into the next channel.
    for (size_t i = 0; i < px.size(); i++)
      for (int shift = 0; shift < 32; shift += 8)
        ASSERT_LE(std::abs((int)Channel(px[i], shift) - (int)Channel(expected[i], shift)), 1)
            << "round " << round << " pixel " << i << std::hex << " 0x" << px[i] << " vs 0x" << expected[i];
  }
  // Two draws sampled their own target, yet the trace may mention it just once.
  size_t notes = std::count_if(lines.begin(), lines.end(),
                               [](const std::string &l) { return l.find("samples its own target") != std::string::npos; });
  EXPECT_EQ(notes, 1u);
  device->SetPixelShader(nullptr);
  device->SetTexture(0, nullptr);
  device->SetTexture(6, nullptr);
  ps->Release();
  curve->Release();
}

// A bitmap saved from a drawn target holds what was drawn, bottom-up.
TEST_F(TargetTexture, SavedBitmapHoldsTheDrawnPixels) {
  FillQuarters();
  DrawSquare(0xFF123456);
  std::vector<uint32_t> drawn = Pixels(surface);
  ID3DXBuffer *file = nullptr;
  ASSERT_EQ(D3DXSaveTextureToFileInMemory(&file, D3DXIFF_BMP, texture, nullptr), D3D_OK);
  const auto *bytes = (const uint8_t *)file->GetBufferPointer();
  // A 14-byte file header and a 40-byte info header precede the pixels: 54 + 1024 = 1078 bytes.
  // Rows of 32-bit pixels need no padding.
  ASSERT_EQ(file->GetBufferSize(), 54u + side * side * 4);
  ASSERT_EQ(bytes[0], 'B');
  ASSERT_EQ(bytes[28], 32);
  for (UINT y = 0; y < side; y++)
    for (UINT x = 0; x < side; x++) {
      uint32_t word = 0;
      // Row 0 of the picture is the last in the file, at 54 + 240 * 4 = 1014. Pixel offsets are
      // not multiples of four, hence the copy instead of a cast.
      memcpy(&word, bytes + 54 + ((side - 1 - y) * side + x) * 4, 4);
      ASSERT_EQ(word, drawn[y * side + x]) << x << "," << y;
    }
  // Fixed colours as well, since two equally blank pictures would pass the comparison above.
  EXPECT_EQ(drawn[0], 0xFF204060u);
  EXPECT_EQ(drawn[8 * side + 8], 0xFF123456u);
  EXPECT_EQ(drawn[side * side - 1], 0xFF00FFFFu);
  file->Release();
}

// A helper-library write into a drawn target texture lands as its
// rectangle, before the next read: what was drawn around it stays.
TEST_F(TargetTexture, HelperLibraryWritesKeepWhatWasDrawn) {
  ASSERT_EQ(device->ColorFill(surface, nullptr, 0xFF000000), D3D_OK);
  DrawSquare(0xFF123456);
  PaintThroughHelperLibrary(surface, RECT{0, 0, 2, 2}, 0xFFFF0000);
  std::vector<uint32_t> px = Pixels(surface);
  EXPECT_EQ(px[0], 0xFFFF0000u);
  EXPECT_EQ(px[1 * side + 1], 0xFFFF0000u);
  EXPECT_EQ(px[8 * side + 8], 0xFF123456u);
  EXPECT_EQ(px[15 * side + 15], 0xFF000000u);
}

// GL objects named 1..999 of a kind the context holds.
size_t LiveNames(GLboolean (*is)(GLuint)) {
  // GL answers true only for names that have been bound since they were generated, and only for
  // the context current on this thread.
  size_t live = 0;
  for (GLuint name = 1; name < 1000; name++) live += is(name) == GL_TRUE;
  return live;
}

// Surfaces of their own (targets, depth) take their GL storage and
// framebuffers with them when they go.
TEST_F(TargetTexture, ReleasedSurfacesLeaveNoGlObjectsBehind) {
  DrawSquare(0xFF123456);  // the framebuffers every draw here needs exist now
  // The context already holds objects of its own, so the test compares counts with this baseline
  // and does not expect zero.
  size_t renderbuffers = LiveNames(glIsRenderbuffer), textures = LiveNames(glIsTexture),
         framebuffers = LiveNames(glIsFramebuffer);
  for (int round = 0; round < 3; round++) {
    IDirect3DSurface9 *colour = nullptr, *depth = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(32, 32, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &colour, nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateDepthStencilSurface(32, 32, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr),
              D3D_OK);
    device->SetRenderTarget(0, colour);
    device->SetDepthStencilSurface(depth);
    // Uses the new pair together as colour, depth and stencil before it is let go.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF00FF00, 1, 0),
              D3D_OK);
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    // Also moves the device back to the fixture's surface without depth, so neither new surface is
    // bound when it is released.
    DrawSquare(0xFF654321);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetDepthStencilSurface(nullptr);
    colour->Release();
    depth->Release();
  }
  DrawSquare(0xFF123456);
  EXPECT_EQ(LiveNames(glIsRenderbuffer), renderbuffers);
  EXPECT_EQ(LiveNames(glIsTexture), textures);
  EXPECT_EQ(LiveNames(glIsFramebuffer), framebuffers);
}

}  // namespace
