/*
 * Drives the table of texture callbacks the way a package player would: create a texture by format
 * number, copy rectangles into it, destroy it. Results are read through the engine's look-ups by
 * id, which also send waiting pixels to the device. Most tests share a recording device that must
 * end with no live objects, so each test destroys what it created. The creation mode is global;
 * tests that lock textures choose the dynamic mode, and the fixture restores the default. The last
 * test covers the heap callbacks and needs no device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tl2d-device.h"
#include "tl2d-fixture.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

namespace {

class TextureCallbacksTest : public tl2d_test::DeviceTest {
 protected:
  // Fetched when the fixture is constructed, before SetUp makes the device, so the table must be
  // available without one.
  const ixau_texture_callbacks *callbacks = TL2D::GetTextureCallbacks();

  // The cast to a signed id lets a failed creation be compared with -1.
  int32_t Create(int32_t format, int32_t width, int32_t height) {
    return static_cast<int32_t>(callbacks->create_texture(format, width, height, 0, 0, 0, 0));
  }
  void Destroy(int32_t id) { callbacks->destroy_texture(static_cast<uint32_t>(id)); }

  // Level 0 as the device holds it; the texture must be lockable.
  std::vector<uint8_t> ReadRow(int32_t id, int32_t row, size_t bytes) {
    // The look-up has to come before the lock: until then a texture with waiting pixels may still
    // be locked by the callbacks. For block formats, row counts rows of blocks.
    IDirect3DTexture9 *texture = TL2D::FindTextureById(id);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    const uint8_t *bits = static_cast<const uint8_t *>(locked.pBits) + row * locked.Pitch;
    std::vector<uint8_t> out(bits, bits + bytes);
    texture->UnlockRect(0);
    return out;
  }
};

// Two source pixels and the bytes the device must hold for them, in memory order. In the first
// case 10, 20, 30 becomes 30, 20, 10 with 255 added as a fourth byte.
struct ConversionCase {
  int32_t format;
  std::vector<uint8_t> source;  // two pixels
  std::vector<uint8_t> device;
};

TEST_F(TextureCallbacksTest, FormatsAreConvertedToTheDeviceLayout) {
  const ConversionCase cases[] = {
      {14, {10, 20, 30, 40, 50, 60}, {30, 20, 10, 255, 60, 50, 40, 255}},
      {16, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4, 7, 6, 5, 8}},
      {21, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}},
      {27, {0xAB, 0xCD, 0x12, 0x34}, {0xCA, 0x31}},
      {30, {0xCD, 0xAB, 0x34, 0x12}, {0xCA, 0x31}},
      {32, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {1, {9, 8}, {9, 8}},
      {31, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  TL2D::SetTextureCreationMode(TL2D::kTextureModeDynamic);
  for (const ConversionCase &c : cases) {
    int32_t id = Create(c.format, 4, 4);
    ASSERT_GE(id, TL2D::kPackageTextureIdBase) << c.format;
    // Places two pixels at x 1, y 2 of a 4 x 4 texture.
    callbacks->set_texture_image(id, c.format, 4, 4, 1, 2, 2, 1, c.source.data());
    size_t pixelBytes = c.device.size() / 2;
    std::vector<uint8_t> row = ReadRow(id, 2, 4 * pixelBytes);
    // Cuts out pixels 1 and 2 of the row; at 4 bytes a pixel these are bytes 4 to 11 of 16.
    std::vector<uint8_t> got(row.begin() + pixelBytes, row.begin() + 3 * pixelBytes);
    EXPECT_EQ(got, c.device) << "format " << c.format;
    Destroy(id);
  }
}

TEST_F(TextureCallbacksTest, DxtCopiesWholeBlockRowsAtTheirBlockPosition) {
  TL2D::SetTextureCreationMode(TL2D::kTextureModeDynamic);
  int32_t id = Create(22, 32, 16);
  std::vector<uint8_t> blocks(2 * 32);
  // Values run from 1 to 64, so no source byte can be mistaken for the zeros of untouched blocks.
  for (size_t i = 0; i < blocks.size(); i++) blocks[i] = static_cast<uint8_t>(i + 1);
  callbacks->set_texture_image(id, 22, 32, 16, 8, 4, 16, 8, blocks.data());
  // Eight blocks of 8 bytes a block row; the copy starts at block column 2.
  for (int32_t blockRow = 0; blockRow < 4; blockRow++) {
    std::vector<uint8_t> row = ReadRow(id, blockRow, 64);
    std::vector<uint8_t> expected(64, 0);
    // The rectangle starts at y 4 and is 8 high, which is block rows 1 and 2. Each takes four
    // blocks, 32 bytes, at byte 2 * 8 = 16.
    if (blockRow == 1 || blockRow == 2)
      std::memcpy(expected.data() + 16, blocks.data() + (blockRow - 1) * 32, 32);
    EXPECT_EQ(row, expected) << "block row " << blockRow;
  }
  Destroy(id);
}

TEST_F(TextureCallbacksTest, PixelsAreHiddenUntilTheFirstLookUp) {
  int32_t id = Create(32, 8, 8);
  const uint32_t left = 0xFF112233, right = 0xFF445566;
  lines.clear();
  // Two writes at opposite corners must reach the device in a single upload at the first look-up;
  // the second look-up has nothing left to send.
  callbacks->set_texture_image(id, 32, 8, 8, 0, 0, 1, 1, &left);
  callbacks->set_texture_image(id, 32, 8, 8, 7, 7, 1, 1, &right);
  EXPECT_EQ(TakeCount("UpdateTexture"), 0);
  ASSERT_NE(TL2D::FindTextureById(id), nullptr);
  EXPECT_EQ(TakeCount("UpdateTexture"), 1);
  ASSERT_NE(TL2D::FindTextureById(id), nullptr);
  EXPECT_EQ(TakeCount("UpdateTexture"), 0);
  Destroy(id);
}

// A texture released while its pixels still wait for their first look-up
// leaves nothing behind on the device, whether they wait in a staging copy
// (default pool) or in the locked texture itself (dynamic, managed).
TEST_F(TextureCallbacksTest, ATextureReleasedBeforeItsUploadLeavesNothingAlive) {
  const int32_t modes[] = {TL2D::kTextureModeDefault, TL2D::kTextureModeDynamic, TL2D::kTextureModeManaged};
  const uint32_t pixel = 0xFF102030;
  for (int32_t mode : modes) {
    TL2D::SetTextureCreationMode(mode);
    // Taken anew for each mode before the texture exists, so the comparison after Destroy covers
    // the texture and any staging copy.
    const long live = d3d9lite::LiveObjectCount();
    int32_t id = Create(32, 8, 8);
    ASSERT_GE(id, TL2D::kPackageTextureIdBase) << mode;
    callbacks->set_texture_image(id, 32, 8, 8, 3, 3, 1, 1, &pixel);
    Destroy(id);
    EXPECT_EQ(d3d9lite::LiveObjectCount(), live) << "mode " << mode;
    EXPECT_EQ(TL2D::FindTextureById(id), nullptr);
  }
}

struct RectCase {
  int32_t format, x, y, width, height;
};

// Refusals cover edges passed by one pixel (7 + 2 > 8), negative or empty sizes, a format other
// than the texture's, and block rectangles that start or end inside a block, such as x 2 or height
// 2.
TEST_F(TextureCallbacksTest, RectanglesOutsideTheTextureAreRefused) {
  const RectCase cases[] = {
      {32, 7, 0, 2, 1}, {32, 0, 8, 1, 1},  {32, -1, 0, 1, 1}, {32, 0, 0, 0, 1},
      {32, 0, 0, 1, -3}, {1, 0, 0, 1, 1},  {22, 2, 0, 4, 4},  {22, 0, 0, 4, 2},
      {5, 0, 0, 1, 1},
  };
  TL2D::SetTextureCreationMode(TL2D::kTextureModeDynamic);
  std::vector<uint8_t> pixels(1024, 0xEE);
  for (const RectCase &c : cases) {
    int32_t id = Create(c.format == 22 ? 22 : 32, 8, 8);
    tl2d_test::LogCapture log;
    callbacks->set_texture_image(id, c.format, 8, 8, c.x, c.y, c.width, c.height, pixels.data());
    EXPECT_EQ(log.Count("W:ixautils: CTexture::set_texture_image"), 1) << c.x << "," << c.width;
    // The source is filled with 0xEE, so a refused copy that wrote here would show. For format 22
    // these two block rows are the whole texture.
    for (int32_t row = 0; row < 2; row++)
      EXPECT_EQ(ReadRow(id, row, 16), std::vector<uint8_t>(16, 0)) << c.format << " " << c.x;
    Destroy(id);
  }
}

TEST_F(TextureCallbacksTest, RegistryBHandsOut1024IdsAndRefusesTheNext) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < TL2D::kTextureRegistrySize; i++) ids.push_back(Create(1, 4, 4));
  // No order of ids is assumed. 1024 distinct ids with 1024 as the lowest and 2047 as the highest
  // mean that each id in the range was given once.
  std::vector<int32_t> sorted = ids;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted.front(), 1024);
  EXPECT_EQ(sorted.back(), 2047);
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  {
    tl2d_test::LogCapture log;
    EXPECT_EQ(Create(1, 4, 4), -1);
    EXPECT_EQ(log.Count("CTexture::create_texture テクスチャの登録に失敗しました。"), 1);
  }
  for (int32_t id : ids) Destroy(id);
}

TEST_F(TextureCallbacksTest, FailedCreationsRegisterNothing) {
  tl2d_test::LogCapture log;
  EXPECT_EQ(Create(5, 4, 4), -1);
  // The capture stays open over both failures, so its counts are totals up to that point.
  EXPECT_EQ(log.Count("format = 5"), 2);
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 1);
  EXPECT_EQ(Create(32, 4, 4), -1);
  EXPECT_EQ(log.Count("CTexture::create_texture テクスチャの作成に失敗しました。"), 2);
  for (int32_t id = 1024; id < 2048; id++) EXPECT_EQ(TL2D::FindTextureById(id), nullptr);
}

TEST_F(TextureCallbacksTest, LookUpsSearchTheGameRegistryFirst) {
  IDirect3DTexture9 *own = nullptr;
  ASSERT_EQ(device->CreateTexture(64, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &own, nullptr),
            D3D_OK);
  int32_t ownId = TL2D::RegisterGameTexture(own);
  EXPECT_GE(ownId, TL2D::kGameTextureIdBase);
  EXPECT_LT(ownId, TL2D::kGameTextureIdBase + TL2D::kTextureRegistrySize);
  EXPECT_EQ(TL2D::FindTextureById(ownId), own);

  TL2D::TextureRegion region = TL2D::MakeTextureRegionInPixels(ownId, 32, 16, 16.0f, 8.0f);
  EXPECT_EQ(region.textureId, ownId);
  EXPECT_FLOAT_EQ(region.u1, 0.5f);
  EXPECT_FLOAT_EQ(region.v1, 0.5f);
  EXPECT_EQ(region.displayWidth, 32);  // du 0.5 of 64
  // The height follows the texture's real size in the same way: 0.5 of 32 is 16.
  EXPECT_EQ(region.displayHeight, 16);

  int32_t packageId = Create(32, 4, 4);
  // Regions are made from game textures only; a package id yields an empty record even though the
  // texture exists.
  TL2D::TextureRegion none = TL2D::MakeTextureRegionInPixels(packageId, 4, 4, 1.0f, 1.0f);
  EXPECT_EQ(none.textureId, 0);
  EXPECT_EQ(none.u1, 0.0f);

  tl2d_test::LogCapture log;
  EXPECT_EQ(TL2D::FindTextureById(3072), nullptr);
  EXPECT_EQ(log.Count("W:CTexture: no such texture: id 3072"), 1);

  EXPECT_TRUE(TL2D::UnregisterGameTexture(ownId));
  EXPECT_EQ(TL2D::FindTextureById(ownId), nullptr);
  own->Release();
  Destroy(packageId);
}

TEST_F(TextureCallbacksTest, ReplacementsAreDrawnInsteadAndReleasedWithTheTexture) {
  int32_t id = Create(32, 4, 4);
  int32_t other = Create(32, 4, 4);
  IDirect3DTexture9 *replacement = TL2D::FindTextureById(other);
  // The replacement takes over this reference. Without it, destroying id would drop the one that
  // other still relies on.
  replacement->AddRef();
  EXPECT_EQ(TL2D::SetTextureReplacement(id, replacement), nullptr);
  EXPECT_EQ(TL2D::FindTextureWithReplacement(id), replacement);
  EXPECT_EQ(TL2D::FindTextureWithReplacement(other), replacement);
  Destroy(id);  // releases the replacement's reference
  Destroy(other);
}

}  // namespace

namespace {

// Runs the same steps on the texture table and the render table, giving each block back through
// the table it came from.
TEST(TextureHeapCallbacks, BlocksAreAlignedAndGrowKeepingTheirBytes) {
  const ixau_texture_callbacks *callbacks = TL2D::GetTextureCallbacks();
  const ixa_render_params *render = TL2D::GetGameRenderParams();
  using Malloc = void *(*)(void *, size_t);
  using Realloc = void *(*)(void *, void *, size_t);
  using Free = void (*)(void *, void *);
  const struct {
    Malloc allocate;
    Realloc grow;
    Free release;
  } heaps[] = {{callbacks->malloc_cb, callbacks->realloc_cb, callbacks->free_cb},
               {render->malloc_cb, render->realloc_cb, render->free_cb}};
  for (const auto &heap : heaps) {
    uint8_t *block = static_cast<uint8_t *>(heap.allocate(nullptr, 24));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    std::memset(block, 0x5A, 24);
    block = static_cast<uint8_t *>(heap.grow(nullptr, block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    // Byte 23 is the last one written before growing, so it shows that the old content was carried
    // over to its end.
    EXPECT_EQ(block[23], 0x5A);
    heap.release(nullptr, block);
  }
}

}  // namespace
