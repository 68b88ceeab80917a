// The atlas's shelf packing, its records before and after Build, and the
// picture a built DXT1 page holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "d3d9lite/d3dx9.h"
#include "tl2d-fixture.h"
#include "tl2d-package-fixture.h"
#include "tl2d-texture-atlas.h"

namespace {

// Gives the tests a 64 x 64 surface filled with opaque red as the picture for the cells, and an
// empty atlas with pages of 1024 x 1024.
class TextureAtlasTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    ASSERT_EQ(device->CreateRenderTarget(64, 64, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                         &source, nullptr),
              D3D_OK);
    ASSERT_EQ(device->ColorFill(source, nullptr, 0xFFFF0000), D3D_OK);
    atlas = TL2D::CreateTextureAtlas(1024, 1024, D3DFMT_DXT1);
  }
  void TearDown() override {
    // The atlas and the surface go before the base class takes down what they were made on.
    atlas.reset();
    source->Release();
    PackageTest::TearDown();
  }
  int32_t AddCell(int32_t width, int32_t height) {
    // Takes the whole red surface as the source rectangle, so width and height alone decide the
    // cell's size and the picture is scaled to them.
    return atlas->Add(source, 0, 0, 64, 64, width, height);
  }
  // The built cell's corner in page pixels.
  void ExpectCorner(int32_t cell, float x, float y) {
    TL2D::TextureRegion info = atlas->GetInfo(cell);
    EXPECT_FLOAT_EQ(info.u0, x / 1024) << cell;
    EXPECT_FLOAT_EQ(info.v0, y / 1024) << cell;
  }

  IDirect3DSurface9 *source = nullptr;
  TL2D::CIxaTextureAtlasPtr atlas;
};

// A 1024 pixel side holds nine cells of 108, which is 972 pixels, and a tenth would need 1080.
// Nine rows of nine make 81 cells on a page, so cell 82 starts the next one at its top left
// corner.
TEST_F(TextureAtlasTest, The82ndJacketCellOpensTheSecondPage) {
  std::vector<int32_t> cells;
  for (int i = 0; i < 82; i++) cells.push_back(AddCell(108, 108));
  EXPECT_EQ(cells.front(), 1);
  EXPECT_EQ(cells.back(), 82);
  atlas->Build();
  TL2D::TextureRegion first = atlas->GetInfo(1), last81 = atlas->GetInfo(81),
                      next = atlas->GetInfo(82);
  EXPECT_EQ(first.textureId, last81.textureId);
  EXPECT_NE(next.textureId, first.textureId);
  EXPECT_GE(next.textureId, TL2D::kGameTextureIdBase);
  EXPECT_FLOAT_EQ(next.u0, 0.0f);
  EXPECT_FLOAT_EQ(next.v0, 0.0f);
  EXPECT_FLOAT_EQ(next.u1, 108.0f / 1024);
  EXPECT_FLOAT_EQ(next.v1, 108.0f / 1024);
  EXPECT_EQ(next.displayWidth, 1024);
  // Cell numbers start at 1, so cell 10 is the first of the second row, and cell 81 is in the
  // ninth column and ninth row, at 8 x 108 = 864 both ways.
  ExpectCorner(10, 0, 108);
  ExpectCorner(81, 864, 864);
}

// Two cells of 500 leave 24 pixels in the row, so the third wraps. It starts at 80, the height of
// the taller neighbour, although the first cell is only 50 high; the fourth still fits beside it
// at 500.
TEST_F(TextureAtlasTest, ARowIsAsHighAsItsTallestCell) {
  AddCell(500, 50);
  AddCell(500, 80);
  int32_t third = AddCell(500, 10);
  int32_t fourth = AddCell(100, 10);
  atlas->Build();
  ExpectCorner(third, 0, 80);
  ExpectCorner(fourth, 500, 80);
}

TEST_F(TextureAtlasTest, RecordsAreZerosUntilBuildAndForUnknownCells) {
  int32_t cell = AddCell(108, 108);
  EXPECT_EQ(atlas->GetInfo(cell).textureId, 0);
  EXPECT_EQ(atlas->GetInfo(cell).displayWidth, 0);
  atlas->Build();
  EXPECT_NE(atlas->GetInfo(cell).textureId, 0);
  EXPECT_EQ(atlas->GetInfo(cell + 1).textureId, 0);
  EXPECT_EQ(atlas->GetInfo(0).textureId, 0);
  // A second fill: the new cell waits for its Build, the old keeps its page.
  int32_t later = AddCell(108, 108);
  EXPECT_EQ(later, cell + 1);
  EXPECT_EQ(atlas->GetInfo(later).textureId, 0);
  atlas->Build();
  // The first page has plenty of room left, yet a cell added after a Build goes to a new page, at
  // its corner.
  EXPECT_NE(atlas->GetInfo(later).textureId, atlas->GetInfo(cell).textureId);
  EXPECT_FLOAT_EQ(atlas->GetInfo(later).u0, 0.0f);
}

TEST_F(TextureAtlasTest, NothingToPlaceOrBuild) {
  TakeCount("");
  atlas->Build();
  EXPECT_EQ(TakeCount(""), 0);
  // A null surface gets 0, which is no cell, and uses up no number: the next cell is still 1.
  EXPECT_EQ(atlas->Add(nullptr, 0, 0, 8, 8, 108, 108), 0);
  EXPECT_EQ(AddCell(108, 108), 1);
}

TEST_F(TextureAtlasTest, TheBuiltPageHoldsTheScaledPicture) {
  int32_t cell = AddCell(108, 108);
  atlas->Build();
  IDirect3DTexture9 *page = TL2D::LookUpGameTexture(atlas->GetInfo(cell).textureId);
  ASSERT_NE(page, nullptr);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(page->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Format, D3DFMT_DXT1);
  IDirect3DSurface9 *level0 = nullptr, *copy = nullptr;
  ASSERT_EQ(page->GetSurfaceLevel(0, &level0), D3D_OK);
  ASSERT_EQ(device->CreateOffscreenPlainSurface(1024, 1024, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                &copy, nullptr),
            D3D_OK);
  // DXT1 stores blocks, not single texels, so the page is converted into a plain 32-bit
  // system-memory surface that can be locked and read.
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(copy, nullptr, nullptr, level0, nullptr, nullptr,
                                       D3DX_FILTER_NONE, 0),
            D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  auto texel = [&](int x, int y) {
    // Pitch counts bytes and may exceed the row's width, so it is applied before the cast to
    // 32-bit texels.
    return reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) +
                                              y * locked.Pitch)[x];
  };
  // The mask drops alpha. Point 50, 50 lies inside the 108 pixel cell and is red; 200, 50 lies
  // beside it, where the page is black.
  EXPECT_EQ(texel(50, 50) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(texel(200, 50) & 0xFFFFFF, 0u);
  copy->UnlockRect();
  copy->Release();
  level0->Release();
}

TEST_F(TextureAtlasTest, AnImageFileThatCannotBeLoadedGetsNoCell) {
  tl2d_test::LogCapture log;
  EXPECT_EQ(TL2D::AddImageFileToAtlas(atlas.get(), "/data/missing.png", 108, 108), 0);
  EXPECT_EQ(log.Count("Loading /data/missing.png FAILED."), 1);
}

}  // namespace
