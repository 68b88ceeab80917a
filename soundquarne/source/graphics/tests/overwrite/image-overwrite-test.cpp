/*
 * Checks how one image inside a package texture is replaced by a newly drawn picture.
 * RenderImageOverwrite binds a target one texel larger than the image on each side, the picture is
 * drawn into it, and CommitImageOverwrite copies it to the texture and gives the target up. The
 * first fixture builds its package by hand over a texture it can read back, so results are checked
 * texel by texel. The second loads a package through the package fixture and checks the order of
 * the recorded drawing commands. Both release the overwrite before the engine is torn down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app-debug-trace.h"
#include "ixa-utils.h"
#include "render/directx.h"
#include "tl2d-image-overwrite.h"
#include "tl2d-package-fixture.h"
#include "tl2d-running-engine-fixture.h"
#include "tl2d-sprite.h"
#include "tl2d-surface-pixel.h"
#include "tl2d-texture.h"

namespace {

constexpr UINT kSheetWidth = 512, kSheetHeight = 256;
// Each region has a colour of its own, so a shifted, mirrored or missing copy shows up as a wrong
// colour.
constexpr D3DCOLOR kSheet = 0xFF404040u, kFrame = 0xFF000000u, kInside = 0xFFFF0000u;
constexpr D3DCOLOR kFirstColumn = 0xFF00FF00u, kLastRow = 0xFF0000FFu;
// An id under which the fixture registers no texture.
constexpr uint32_t kUnknownTexture = 0x7FFF;

class ImageOverwriteTest : public tl2d_test::RunningEngineTest {
 protected:
  void SetUp() override {
    RunningEngineTest::SetUp();
    // Some tests expect an empty trace, so lines from before must not remain.
    ClearDebugTraces();
    // The package texture lives in the default pool; as a render target
    // the test can read it back.
    ASSERT_EQ(device->CreateTexture(kSheetWidth, kSheetHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                    D3DPOOL_DEFAULT, &sheet, nullptr),
              D3D_OK);
    IDirect3DSurface9 *level = nullptr;
    ASSERT_EQ(sheet->GetSurfaceLevel(0, &level), D3D_OK);
    device->ColorFill(level, nullptr, kSheet);
    level->Release();
    sheetId = TL2D::RegisterGameTexture(sheet);
    ASSERT_GT(sheetId, 0);
    int32_t package = ixau_package_new("badges");
    ASSERT_GT(package, 0);
    // Image rectangles are in half texels: texels (200, 100) to (300, 140).
    int32_t texture = ixau_texture_add(package, static_cast<uint32_t>(sheetId), kSheetWidth, kSheetHeight, 0, 0,
                                       "badge-sheet");
    ASSERT_GT(texture, 0);
    // Both x bounds come first, then both y bounds: 400 and 600 are x 200 to 300, 200 and 280 are
    // y 100 to 140.
    ASSERT_GT(ixau_image_add(package, texture, 400, 600, 200, 280, "badge"), 0);
    int32_t lost = ixau_texture_add(package, kUnknownTexture, kSheetWidth, kSheetHeight, 0, 0, "lost-sheet");
    ASSERT_GT(lost, 0);
    // The image itself exists, but its texture's id leads nowhere, so rendering can succeed where
    // the commit cannot.
    ASSERT_GT(ixau_image_add(package, lost, 0, 20, 0, 20, "lost"), 0);
    TL2D::InitImageOverwrite(&overwrite);
  }
  void TearDown() override {
    TL2D::ReleaseImageOverwrite(&overwrite);
    TL2D::UnregisterGameTexture(sheetId);
    // SetUp may have stopped before the texture was created, and TearDown runs even then.
    if (sheet != nullptr) sheet->Release();
    RunningEngineTest::TearDown();
  }

  // The sheet's texels, row by row.
  std::vector<D3DCOLOR> ReadSheet() {
    IDirect3DSurface9 *level = nullptr, *copy = nullptr;
    EXPECT_EQ(sheet->GetSurfaceLevel(0, &level), D3D_OK);
    EXPECT_EQ(device->CreateOffscreenPlainSurface(kSheetWidth, kSheetHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                  &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(level, copy), D3D_OK);
    std::vector<D3DCOLOR> texels;
    {
      // The inner block ends the pixel accessor before the surface it works on is released.
      cSurfacePixcel pixels(copy);
      for (int32_t y = 0; y < static_cast<int32_t>(kSheetHeight); y++)
        for (int32_t x = 0; x < static_cast<int32_t>(kSheetWidth); x++) texels.push_back(pixels.GetPixel(x, y));
    }
    copy->Release();
    level->Release();
    return texels;
  }
  // Paints into whichever target is bound, so between render and commit it draws the new picture.
  // The right and bottom edges are exclusive.
  void ClearRect(LONG x1, LONG y1, LONG x2, LONG y2, D3DCOLOR color) {
    const RECT rect = {x1, y1, x2, y2};
    device->Clear(1, &rect, D3DCLEAR_TARGET, color, 1.0f, 0);
  }
  static bool TraceHas(const std::string &text) {
    for (const std::string &line : ReadDebugTrace())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  IDirect3DTexture9 *sheet = nullptr;
  int32_t sheetId = -1;
  TL2D::ImageOverwrite overwrite;
};

TEST_F(ImageOverwriteTest, TheImageAndItsFrameTakeThePictureWithRepeatedEdges) {
  // Without a sprite name nothing is drawn here and the target stays bound, which lets the test
  // paint the picture itself.
  ASSERT_TRUE(TL2D::RenderImageOverwrite(&overwrite, "badge", nullptr));
  EXPECT_EQ(overwrite.imageInfo.width, 100);
  EXPECT_EQ(overwrite.imageInfo.height, 40);
  ASSERT_NE(overwrite.renderTarget, nullptr);
  EXPECT_TRUE(TL2D::RenderTargetIsBegun(overwrite.renderTarget));
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 1);
  // Drawn into the bound 102 x 42 target: a frame, the picture, its first
  // column and its last row marked.
  ClearRect(0, 0, 102, 42, kFrame);
  // The image starts at (1, 1) in the target, inside the frame. Later clears win, so the texel
  // where the first column meets the last row has the last row's colour.
  ClearRect(1, 1, 101, 41, kInside);
  ClearRect(1, 1, 2, 41, kFirstColumn);
  ClearRect(1, 40, 101, 41, kLastRow);
  ASSERT_TRUE(TL2D::CommitImageOverwrite(&overwrite));
  EXPECT_EQ(overwrite.renderTarget, nullptr);
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);

  std::vector<D3DCOLOR> texels = ReadSheet();
  auto at = [&texels](int32_t x, int32_t y) { return texels[static_cast<size_t>(y) * kSheetWidth + x]; };
  EXPECT_EQ(at(200, 100), kFirstColumn);
  EXPECT_EQ(at(250, 120), kInside);
  EXPECT_EQ(at(250, 139), kLastRow);
  // The frame around the image must repeat its nearest edge, not the black painted around the
  // picture. Otherwise filtering at the image's border would blend in a foreign colour. Both loops
  // include the corners: (199, 99) equals (200, 99), which in turn equals (200, 100).
  for (int32_t y = 99; y <= 140; y++) {
    EXPECT_EQ(at(199, y), at(200, y)) << y;
    EXPECT_EQ(at(300, y), at(299, y)) << y;
  }
  for (int32_t x = 199; x <= 300; x++) {
    EXPECT_EQ(at(x, 99), at(x, 100)) << x;
    EXPECT_EQ(at(x, 140), at(x, 139)) << x;
  }
  // Nothing outside (199, 99) to (301, 141) changed.
  for (const auto &point : std::vector<std::pair<int32_t, int32_t>>{{198, 120}, {301, 120}, {250, 98}, {250, 141}})
    EXPECT_EQ(at(point.first, point.second), kSheet) << point.first << "," << point.second;
  // Failed commits leave a line with this text, so a good one must not.
  EXPECT_FALSE(TraceHas("ctr"));
}

TEST_F(ImageOverwriteTest, AFailedRenderBindsNothingAndItsCommitTracesNothing) {
  EXPECT_FALSE(TL2D::RenderImageOverwrite(&overwrite, "no-such-image", nullptr));
  EXPECT_EQ(overwrite.renderTarget, nullptr);
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
  // With no target from a render there is nothing to commit: the call fails, but without a trace
  // line.
  EXPECT_FALSE(TL2D::CommitImageOverwrite(&overwrite));
  EXPECT_TRUE(ReadDebugTrace().empty());
}

TEST_F(ImageOverwriteTest, AnImageWithoutItsTextureTracesStatusThree) {
  ASSERT_TRUE(TL2D::RenderImageOverwrite(&overwrite, "lost", nullptr));
  EXPECT_FALSE(TL2D::CommitImageOverwrite(&overwrite));
  // The line is made of ctr, the status 3 and the image's name. The target is given up even though
  // the commit failed.
  EXPECT_TRUE(TraceHas("ctr3lost"));
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
}

TEST_F(ImageOverwriteTest, ReleasingARenderedOverwriteUnbindsItsTarget) {
  // A sprite that cannot be found does not make the render fail; the target is bound all the same
  // and has to be released.
  ASSERT_TRUE(TL2D::RenderImageOverwrite(&overwrite, "badge", "no-such-sprite"));
  TL2D::ReleaseImageOverwrite(&overwrite);
  EXPECT_EQ(overwrite.renderTarget, nullptr);
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
  EXPECT_EQ(TL2D::GetRenderTargetTextureCount(), 0);
  // The width of the bound target is back at 1080, no longer the 102 of the overwrite's own.
  EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 1080);
  // Releasing without a commit must leave all texels of the sheet as they were.
  EXPECT_TRUE(ReadSheet() == std::vector<D3DCOLOR>(kSheetWidth * kSheetHeight, kSheet));
}

}  // namespace

namespace {

// A package holding the 8 x 8 image "art" inside a 16 x 16 texture, so
// its frame lies on the texture too; the image is drawn over itself.
class SpriteOverwriteTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    ngppack::Package package = tl2d_test::MakeGraphicsPackage("badges", "art");
    ngppack::Texture &texture = package.textures->textures[0];
    texture.width = texture.height = 16;
    // 8 to 24 half texels are texels 4 to 12 on both axes, which leaves four texels around the
    // image for its frame.
    const uint16_t rect[4] = {8, 24, 8, 24};  // half texels
    std::copy(rect, rect + 4, texture.images[0].uvrect);
    std::copy(rect, rect + 4, texture.images[0].imgrect);
    Write({package});
    ASSERT_NE(Load("badges.ifs"), nullptr);
    TL2D::InitImageOverwrite(&overwrite);
    // Drops the commands recorded while loading, so that the test sees only those of the
    // overwrite.
    lines.clear();
  }
  void TearDown() override {
    TL2D::ReleaseImageOverwrite(&overwrite);
    PackageTest::TearDown();
  }

  TL2D::ImageOverwrite overwrite;
};

TEST_F(SpriteOverwriteTest, TheSpriteIsDrawnIntoTheClearedTargetAndGoesAgain) {
  ASSERT_TRUE(TL2D::RenderImageOverwrite(&overwrite, "art", "art"));
  // The size stands for "not found". The loop takes the first Clear and then the first Draw after
  // it, so a Draw recorded before the Clear does not count and drawn would keep the size.
  size_t cleared = lines.size(), drawn = lines.size();
  for (size_t i = 0; i < lines.size(); i++) {
    if (cleared == lines.size() && lines[i].rfind("Clear ", 0) == 0) cleared = i;
    if (cleared < i && drawn == lines.size() && lines[i].rfind("Draw", 0) == 0) drawn = i;
  }
  EXPECT_LT(cleared, lines.size());
  EXPECT_LT(drawn, lines.size());
  // The sprite lives only for the render: a valid one left in the pool would be drawn again in
  // later frames.
  for (const TL2D::CSprite &sprite : TL2D::GetSpritePools()->persistent) ASSERT_FALSE(sprite.IsValid());
  EXPECT_EQ(overwrite.imageInfo.width, 8);
  EXPECT_TRUE(TL2D::CommitImageOverwrite(&overwrite));
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
}

}  // namespace
