// A 4 x 4 A8R8G8B8 target texture drawn over by pretransformed quads,
// and colour helpers for comparing its pixels with formulas.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gl_fixture.h"

inline constexpr UINT kSide = 4;

class Pixels4 : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    ASSERT_EQ(device->CreateTexture(kSide, kSide, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &target_texture, nullptr),
              D3D_OK);
    ASSERT_EQ(target_texture->GetSurfaceLevel(0, &target), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(0, target), D3D_OK);
    // With no depth surface bound, no depth test can reject a quad that is drawn over an earlier
    // one.
    ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
    ASSERT_EQ(device->ColorFill(target, nullptr, 0), D3D_OK);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Alpha from texture and diffuse both: an unbound stage reads white.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }
  void TearDown() override {
    // gtest runs TearDown even when an assertion has cut SetUp short, so either pointer may still
    // be null.
    if (target) target->Release();
    if (target_texture) target_texture->Release();
    GlDeviceTest::TearDown();
  }

  // A pretransformed quad over the target; every vertex has the same
  // texture coordinate when `u`, `v` are given, else 0..1.
  void Quad(D3DCOLOR colour, float u = -1, float v = -1) {
    // Direct3D 9 puts pixel centres at whole coordinates, so -0.5 to 3.5 covers pixels 0 to 3
    // exactly, and u runs through 0.125, 0.375, 0.625 and 0.875.
    float e = kSide - 0.5f;
    // Only `u` is tested for the default, so pass both coordinates or neither.
    bool fixed = u != -1;
    Vertex28 quad[4] = {{-0.5f, -0.5f, 0, 1, colour, fixed ? u : 0, fixed ? v : 0},
                        {e, -0.5f, 0, 1, colour, fixed ? u : 1, fixed ? v : 0},
                        {-0.5f, e, 0, 1, colour, fixed ? u : 0, fixed ? v : 1},
                        {e, e, 0, 1, colour, fixed ? u : 1, fixed ? v : 1}};
    ASSERT_EQ(device->SetFVF(0x144), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex28)), D3D_OK);
  }

  uint32_t Pixel(unsigned x = 0, unsigned y = 0) { return Pixels(target)[y * kSide + x]; }

  // `bytes` holds packed rows; the caller releases the texture.
  IDirect3DTexture9 *RawTexture(D3DFORMAT format, UINT w, UINT h, const std::vector<uint8_t> &bytes) {
    IDirect3DTexture9 *texture = nullptr;
    EXPECT_EQ(device->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // The pitch may exceed a packed row, hence a copy per row: 32 bytes with h = 2 make two rows
    // of 16.
    size_t row = bytes.size() / (format == D3DFMT_DXT1 || format == D3DFMT_DXT5 ? 1 : h);
    size_t rows = format == D3DFMT_DXT1 || format == D3DFMT_DXT5 ? 1 : h;
    for (size_t y = 0; y < rows; y++) memcpy((uint8_t *)locked.pBits + y * locked.Pitch, &bytes[y * row], row);
    texture->UnlockRect(0);
    return texture;
  }

  IDirect3DTexture9 *target_texture = nullptr;
  IDirect3DSurface9 *target = nullptr;
};

// Channels of two colours differ by at most `tolerance`.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 1) {
  for (int shift = 0; shift < 32; shift += 8) {
    // Signed, so that the difference may go below zero before abs.
    int a = (int)(actual >> shift & 0xFF), e = (int)(expected >> shift & 0xFF);
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " vs expected 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

inline uint32_t Argb(double a, double r, double g, double b) {
  // Clamped before rounding, so 1.2 gives 255 and cannot spill into the next channel; 0.5 gives
  // 127.5, rounded to 128.
  auto q = [](double v) { return (uint32_t)std::lround(std::clamp(v, 0.0, 1.0) * 255.0); };
  return q(a) << 24 | q(r) << 16 | q(g) << 8 | q(b);
}
