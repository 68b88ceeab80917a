// Clears, fills and copies carried out by GL, checked pixel by pixel.
#include "gl_fixture.h"
#include "golden.h"

namespace {

using Copies = GlDeviceTest;

// Expected words: X8R8G8B8 targets read back with alpha 0xFF.
uint32_t Opaque(D3DCOLOR c) { return c | 0xFF000000u; }

// Direct3D counts rows from the top, while GL's window origin is at the bottom, so both rectangles
// sit where a flip would show. In a target 96 rows high, a flipped picture would put the strip in
// row 95 and the box in rows 46 to 55.
TEST_F(Copies, ClearedRectanglesLandTopRowFirst) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00102030, 1.0f, 0), D3D_OK);
  // Right and bottom edges are exclusive, so the second rectangle covers x 10 to 19 and y 40 to
  // 49. The first spans a whole row only while the fixture's width is 64, which the y == 0 check
  // below relies on.
  RECT rects[2] = {{0, 0, 64, 1}, {10, 40, 20, 50}};
  ASSERT_EQ(device->Clear(2, rects, D3DCLEAR_TARGET, 0x80FF0000, 1.0f, 0), D3D_OK);
  std::vector<uint32_t> px = BackBufferPixels();
  // The size is asserted first because the loop indexes by width and height, and a short result
  // would be read past its end.
  ASSERT_EQ(px.size(), (size_t)width * height);
  for (UINT y = 0; y < height; y++)
    for (UINT x = 0; x < width; x++) {
      bool inside = y == 0 || (x >= 10 && x < 20 && y >= 40 && y < 50);
      ASSERT_EQ(px[y * width + x], inside ? Opaque(0xFF0000) : Opaque(0x102030)) << x << "," << y;
    }
}

TEST_F(Copies, ClearKeepsToViewportAndScissor) {
  // This clear runs before the viewport and scissor are set, so it blackens the whole target and
  // gives the pixels outside the later clear a known value.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
  // The viewport allows x and y 8 to 39, the scissor x 0 to 15 and y 0 to 63. Their overlap is x 8
  // to 15, y 8 to 39. The scissor decides the right edge and the viewport the other three, so
  // ignoring either one changes the picture.
  D3DVIEWPORT9 vp{8, 8, 32, 32, 0, 1};
  ASSERT_EQ(device->SetViewport(&vp), D3D_OK);
  RECT scissor{0, 0, 16, 64};
  ASSERT_EQ(device->SetScissorRect(&scissor), D3D_OK);
  ASSERT_EQ(device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFF, 1.0f, 0), D3D_OK);
  std::vector<uint32_t> px = BackBufferPixels();
  for (UINT y = 0; y < height; y++)
    for (UINT x = 0; x < width; x++) {
      bool inside = x >= 8 && x < 16 && y >= 8 && y < 40;
      ASSERT_EQ(px[y * width + x], inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
    }
}

TEST_F(Copies, ColorFillOnTargetTextureKeepsAlpha) {
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                  nullptr),
            D3D_OK);
  IDirect3DSurface9 *level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  ASSERT_EQ(device->ColorFill(level, nullptr, 0x11223344), D3D_OK);
  // The second fill replaces only columns 4 to 7. The two alphas, 0x11 and 0x80, must come back
  // unchanged, so the expected words do not go through Opaque.
  RECT right{4, 0, 8, 4};
  ASSERT_EQ(device->ColorFill(level, &right, 0x80FFFFFF), D3D_OK);
  std::vector<uint32_t> px = Pixels(level);
  for (UINT y = 0; y < 4; y++)
    for (UINT x = 0; x < 8; x++) EXPECT_EQ(px[y * 8 + x], x < 4 ? 0x11223344u : 0x80FFFFFFu) << x << "," << y;
  // The level and the texture are separate references, and TearDown expects no live objects, so
  // both are released.
  level->Release();
  texture->Release();
}

// A texture filled through a lock, stretched by two with POINT, gives
// each texel as a 2x2 block, rows in order.
TEST_F(Copies, PointStretchFromTextureLevelIsExact) {
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
  // Rows are stepped by Pitch, which may be larger than the 16 bytes of four texels. The factor y
  // * 4 + x reaches 15 at most, which gives channels of 150, 165 and 180, so no channel carries
  // into the next and each texel has its own colour.
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 4; x++)
      ((uint32_t *)((uint8_t *)locked.pBits + y * locked.Pitch))[x] = 0xFF000000u | (uint32_t)(y * 4 + x) * 0x0A0B0C;
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  IDirect3DSurface9 *level = nullptr, *back = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  RECT to{0, 0, 8, 8};
  ASSERT_EQ(device->StretchRect(level, nullptr, back, &to, D3DTEXF_POINT), D3D_OK);
  std::vector<uint32_t> px = Pixels(back);
  // Halving the pixel position gives its texel: pixel (5, 2) reads texel (2, 1), number 6, and
  // must be 0xFF3C4248.
  for (UINT y = 0; y < 8; y++)
    for (UINT x = 0; x < 8; x++)
      EXPECT_EQ(px[y * width + x], 0xFF000000u | (uint32_t)((y / 2) * 4 + x / 2) * 0x0A0B0C) << x << "," << y;
  back->Release();
  level->Release();
  texture->Release();
}

// A LINEAR enlargement reads each destination pixel centre bilinearly
// from the source: within the 2D class of the computed picture.
TEST_F(Copies, LinearStretchMatchesBilinearReadsInClass) {
  const unsigned side = 16, scale = 3;
  std::vector<uint32_t> texels(side * side);
  for (unsigned y = 0; y < side; y++)
    for (unsigned x = 0; x < side; x++) texels[y * side + x] = 0xFF000000u | (x * 17) << 16 | (y * 17) << 8 | ((x * y) & 0xFF);
  IDirect3DTexture9 *texture = DefaultTexture(side, side, D3DFMT_A8R8G8B8, texels);
  IDirect3DSurface9 *level = nullptr, *back = nullptr;
  texture->GetSurfaceLevel(0, &level);
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);
  RECT to{0, 0, (LONG)(side * scale), (LONG)(side * scale)};
  ASSERT_EQ(device->StretchRect(level, nullptr, back, &to, D3DTEXF_LINEAR), D3D_OK);
  std::vector<uint32_t> px = BackBufferPixels(), drawn, expected;
  for (unsigned y = 0; y < side * scale; y++)
    for (unsigned x = 0; x < side * scale; x++) {
      drawn.push_back(px[y * width + x]);
      // The pixel centre is scaled back to the source and moved by half a texel, because Bilinear
      // puts texel centres at whole numbers. At scale 3, pixel 1 gives 1.5 / 3 - 0.5 = 0, exactly
      // texel 0, while pixel 0 gives -1/3 and relies on the clamp at the edge.
      expected.push_back(Bilinear(texels, side, side, (x + 0.5) / scale - 0.5, (y + 0.5) / scale - 0.5));
    }
  // Only the 48 x 48 stretched pixels are compared, so the class's share is taken of 2304 pixels
  // and not diluted by the untouched background.
  EXPECT_TRUE(WithinClass(drawn, expected, kClass2D));
  back->Release();
  level->Release();
  texture->Release();
}

}  // namespace
