// A device that draws only the frames asked for: which drawing it leaves
// out, what it still carries out, and the reads it refuses or notes. The
// recording executor's draw lines tell which draws were carried out.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "d3d9lite/d3dx9.h"
#include "device_fixture.h"

namespace {

constexpr UINT kSide = 8;
// Frames a target is cleared on before its drawing counts as redone every
// frame.
constexpr int kFramesBeforeLeftOut = 2;
constexpr D3DCOLOR kRed = 0xffff0000, kBlue = 0xff0000ff;

class FrameSkip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d3d9lite::LiveObjectCount(), 0);
    d3d9lite::DeviceConfig config;
    config.drawing = d3d9lite::FrameDrawing::Asked;
    config.back_buffer_width = config.back_buffer_height = kSide;
    config.trace = [this](const std::string &line) { lines.push_back(line); };
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    ASSERT_EQ(device->CreateTexture(kSide, kSide, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &target, nullptr),
              D3D_OK);
    ASSERT_EQ(target->GetSurfaceLevel(0, &target_level), D3D_OK);
    ASSERT_EQ(device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3D_OK);
  }
  void TearDown() override {
    device->SetTexture(0, nullptr);
    device->SetRenderTarget(0, back);
    target_level->Release();
    target->Release();
    back->Release();
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
  }

  void Target(IDirect3DSurface9 *surface) { ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK); }
  // As the game clears: the depth-stencil surface the draws test with too.
  void ClearTo(D3DCOLOR colour) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, colour, 1.0f, 0),
              D3D_OK);
  }
  // Whether the executor drew it.
  bool Draw() {
    struct Vertex {
      float x, y, z, rhw;
      D3DCOLOR colour;
    };
    const float s = kSide;
    const Vertex quad[4] = {{0, 0, 0, 1, kBlue}, {s, 0, 0, 1, kBlue}, {0, s, 0, 1, kBlue}, {s, s, 0, 1, kBlue}};
    const size_t before = Count("DrawPrimitiveUP TRIANGLESTRIP");
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    return Count("DrawPrimitiveUP TRIANGLESTRIP") > before;
  }
  void Present() { ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK); }
  size_t Count(const std::string &start) const {
    return (size_t)std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string &line) { return line.rfind(start, 0) == 0; });
  }
  // The target's first pixel as a copy in system memory reads it.
  D3DCOLOR TargetPixel() {
    IDirect3DSurface9 *copy = nullptr;
    EXPECT_EQ(device->CreateOffscreenPlainSurface(kSide, kSide, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(target_level, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const D3DCOLOR pixel = *static_cast<const D3DCOLOR *>(locked.pBits);
    copy->UnlockRect();
    copy->Release();
    return pixel;
  }

  IDirect3DDevice9 *device = nullptr;
  IDirect3DSurface9 *back = nullptr;
  IDirect3DTexture9 *target = nullptr;
  IDirect3DSurface9 *target_level = nullptr;
  std::vector<std::string> lines;
};

// Where the second frame's draw goes, and whether that frame was asked
// for: the draw is carried out unless nothing after the frame reads it.
enum class Into { BackBuffer, TargetClearedEveryFrame, TargetClearedFirstTime, TargetNeverCleared };
struct DrawCase {
  const char *name;
  Into into;
  bool asked;
  bool drawn;
};

TEST_F(FrameSkip, DrawsAreLeftOutOnlyWhereEveryFrameRedrawsThem) {
  const DrawCase cases[] = {
      {"back buffer", Into::BackBuffer, false, false},
      {"back buffer, frame asked for", Into::BackBuffer, true, true},
      {"target cleared every frame", Into::TargetClearedEveryFrame, false, false},
      {"target cleared every frame, frame asked for", Into::TargetClearedEveryFrame, true, true},
      {"target cleared the first time (drawn once, shown later)", Into::TargetClearedFirstTime, false, true},
      {"target drawn on without a clear", Into::TargetNeverCleared, false, true},
  };
  for (const DrawCase &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh target each case: the one before was seen cleared.
    target_level->Release();
    target->Release();
    ASSERT_EQ(device->CreateTexture(kSide, kSide, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &target, nullptr),
              D3D_OK);
    ASSERT_EQ(target->GetSurfaceLevel(0, &target_level), D3D_OK);
    Target(c.into == Into::BackBuffer ? back : target_level);
    for (int frame = 0; frame < kFramesBeforeLeftOut; ++frame) {
      if (c.into == Into::TargetClearedEveryFrame) ClearTo(kRed);
      Present();
    }
    if (c.asked) {
      ASSERT_EQ(d3d9lite::DrawFrame(device), D3D_OK);
    }
    // The back buffer is cleared every frame, as the game clears it.
    if (c.into != Into::TargetNeverCleared) ClearTo(kRed);
    EXPECT_EQ(Draw(), c.drawn);
    Present();
    EXPECT_EQ(Count("Drawing left out"), 0u);
  }
}

TEST_F(FrameSkip, OnlyTheFramesAskedForArePresented) {
  Present();
  ASSERT_EQ(d3d9lite::DrawFrame(device), D3D_OK);
  Present();
  Present();
  EXPECT_EQ(Count("Present"), 1u);
}

// Clears left out are owed to the next read, not lost: a frame that only
// clears reads as cleared.
TEST_F(FrameSkip, ALeftOutClearIsCarriedOutWhenItsSurfaceIsRead) {
  Target(target_level);
  for (int frame = 0; frame < kFramesBeforeLeftOut; ++frame) {
    ClearTo(kRed);
    Present();
  }
  ClearTo(kBlue);
  EXPECT_FALSE(Draw()) << "the target is cleared every frame";
  Present();
  ClearTo(kRed);
  Present();
  EXPECT_EQ(TargetPixel(), kRed);
  Target(back);
  ClearTo(kBlue);
  std::vector<uint32_t> pixels;
  ASSERT_EQ(d3d9lite::ReadBackBuffer(device, &pixels), D3D_OK);
  EXPECT_EQ(pixels[0], kBlue);
  EXPECT_EQ(Count("Drawing left out"), 0u);
}

TEST_F(FrameSkip, PicturesOfAFrameNotDrawnAreRefused) {
  ClearTo(kRed);
  EXPECT_FALSE(Draw());
  std::vector<uint32_t> pixels;
  EXPECT_EQ(d3d9lite::ReadBackBuffer(device, &pixels), D3DERR_INVALIDCALL);
  const std::string png = ::testing::TempDir() + "frame-skip-undrawn.png";
  EXPECT_EQ(D3DXSaveSurfaceToFileA(png.c_str(), D3DXIFF_PNG, back, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(Count("Refused ReadBackBuffer: the frame's drawing was left out"), 1u);
  EXPECT_EQ(Count("Refused D3DXSaveSurfaceToFile: its drawing was left out"), 1u);
  Present();
  ASSERT_EQ(d3d9lite::DrawFrame(device), D3D_OK);
  ClearTo(kRed);
  EXPECT_TRUE(Draw());
  EXPECT_EQ(d3d9lite::ReadBackBuffer(device, &pixels), D3D_OK);
  EXPECT_EQ(D3DXSaveSurfaceToFileA(png.c_str(), D3DXIFF_PNG, back, nullptr, nullptr), D3D_OK);
  std::remove(png.c_str());
  EXPECT_EQ(Count("Drawing left out"), 0u);
}

// A copy out of the left-out back buffer gets a stale picture: noted once,
// and the back buffer is drawn on every frame from then on, so that the
// next such copy is right.
TEST_F(FrameSkip, ACopyOfLeftOutDrawingIsNotedAndItsSourceDrawnFromThenOn) {
  ClearTo(kRed);
  EXPECT_FALSE(Draw());
  ASSERT_EQ(device->StretchRect(back, nullptr, target_level, nullptr, D3DTEXF_NONE), D3D_OK);
  ASSERT_EQ(device->StretchRect(back, nullptr, target_level, nullptr, D3DTEXF_NONE), D3D_OK);
  EXPECT_EQ(Count("Drawing left out: #1 StretchRect"), 1u);
  Present();
  ClearTo(kRed);
  EXPECT_TRUE(Draw());
  ASSERT_EQ(device->StretchRect(back, nullptr, target_level, nullptr, D3DTEXF_NONE), D3D_OK);
  Present();
  EXPECT_EQ(Count("Drawing left out"), 1u);
  std::vector<uint32_t> pixels;
  EXPECT_EQ(d3d9lite::ReadBackBuffer(device, &pixels), D3D_OK);
}

// A target redrawn every frame that a frame then shows without redrawing
// it: its last drawing was left out, which the device notes, and it is
// drawn on every frame from then on.
TEST_F(FrameSkip, ATargetShownAfterItsDrawingWasLeftOutIsNotedAndKeptDrawn) {
  for (int frame = 0; frame <= kFramesBeforeLeftOut; ++frame) {
    Target(target_level);
    ClearTo(kRed);
    EXPECT_EQ(Draw(), frame < kFramesBeforeLeftOut);
    Present();
  }
  ASSERT_EQ(d3d9lite::DrawFrame(device), D3D_OK);
  Target(back);
  ClearTo(kBlue);
  ASSERT_EQ(device->SetTexture(0, target), D3D_OK);
  EXPECT_TRUE(Draw());
  ASSERT_EQ(device->SetTexture(0, nullptr), D3D_OK);
  Present();
  EXPECT_EQ(Count("Drawing left out: #3.0 sampled"), 1u);
  for (int frame = 0; frame <= kFramesBeforeLeftOut; ++frame) {
    Target(target_level);
    ClearTo(kRed);
    EXPECT_TRUE(Draw()) << "kept drawn once it was shown stale";
    Present();
  }
  EXPECT_EQ(Count("Drawing left out"), 1u);
}

}  // namespace
