// The back buffer saved as a PNG holds what was drawn, at full size also
// when it is drawn at half size; a save that cannot be written leaves no
// file.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "d3dx/image.h"
#include "gl_fixture.h"

namespace {

// Draws flat colours with two clears and a quad, saves the back buffer as a PNG in the temporary
// folder, decodes it and compares it with a direct read-back and with one pixel from each quarter.
// Both tests begin with DrawQuarters and run once at scale 1 and once at 0.5. The failure test
// expects a different error for a bad folder than for a BMP request, and no file after either.
struct ColourVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
};

class PngSave : public GlDeviceTest, public ::testing::WithParamInterface<float> {
 protected:
  // gtest constructs the fixture before it calls SetUp, so the scale is already set by then.
  PngSave() { render_scale = GetParam(); }

  void DrawQuarters() {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1, 0), D3D_OK);
    // Even edges fall on whole pixels at half size too: 32, 0, 64, 48 becomes 16, 0, 32, 24.
    RECT top_right{32, 0, 64, 48};
    ASSERT_EQ(device->Clear(1, &top_right, D3DCLEAR_TARGET, 0xFFFF8000, 1, 0), D3D_OK);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    const D3DCOLOR c = 0xFF00C040;
    // Less the half pixel, this covers columns 0 to 31 and rows 48 to 95, the lower left quarter.
    ColourVertex quad[4] = {{-0.5f, 47.5f, 0, 1, c}, {31.5f, 47.5f, 0, 1, c}, {-0.5f, 95.5f, 0, 1, c},
                        {31.5f, 95.5f, 0, 1, c}};
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex)), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
  }

  // The process id keeps test processes running side by side from sharing a file.
  std::string path = ::testing::TempDir() + "d3dx_back_buffer_" + std::to_string(getpid()) + ".png";
};

TEST_P(PngSave, BackBufferFileHoldsTheDrawnPixels) {
  DrawQuarters();
  IDirect3DSurface9 *back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, back, nullptr, nullptr), D3D_OK);
  back->Release();
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed before the decoding is checked, so a failure there leaves no file behind.
  std::remove(path.c_str());
  d3d9lite::ArgbImage image;
  ASSERT_EQ(d3d9lite::DecodePng(bytes.data(), bytes.size(), &image, nullptr), D3D_OK);
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  EXPECT_EQ(image.pixels, BackBufferPixels());
  EXPECT_EQ(image.At(0, 0), 0xFF102030u);
  EXPECT_EQ(image.At(40, 10), 0xFFFF8000u);
  EXPECT_EQ(image.At(10, 80), 0xFF00C040u);
  EXPECT_EQ(image.At(40, 80), 0xFF102030u);
}

TEST_P(PngSave, UnwritablePathFailsAndLeavesNothing) {
  DrawQuarters();
  IDirect3DSurface9 *back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  std::string missing = ::testing::TempDir() + "no-such-folder-" + std::to_string(getpid()) + "/frame.png";
  EXPECT_EQ(D3DXSaveSurfaceToFileA(missing.c_str(), D3DXIFF_PNG, back, nullptr, nullptr), E_FAIL);
  EXPECT_NE(access(missing.c_str(), F_OK), 0);
  // This path is in an existing folder, so the refusal comes from the format.
  EXPECT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, back, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  back->Release();
}

INSTANTIATE_TEST_SUITE_P(Scales, PngSave, ::testing::Values(1.0f, 0.5f));

}  // namespace
