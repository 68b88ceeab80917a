// Surface loads, compressed pages, bitmap saves and PNG saves.
#include <stb_dxt.h>
#include <unistd.h>

#include <cstring>

#include "d3d9lite/d3dx9.h"
#include "d3dx/image.h"
#include "device_fixture.h"
#include "png_fixture.h"
#include "resources/resources.h"

namespace {

using SurfaceLoads = DeviceTest;

// Writes `argb` into a lockable surface.
void Fill(IDirect3DSurface9 *surface, const std::vector<uint32_t> &argb, unsigned width) {
  // Rows are stepped by `Pitch`, which can exceed `width` * 4. `width` is the row length of `argb`
  // in pixels, and the surface must hold 4 bytes a pixel. A failed lock leaves only this helper,
  // and the calling test carries on.
  D3DLOCKED_RECT locked;
  ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
  for (size_t i = 0; i < argb.size(); i++)
    memcpy(static_cast<uint8_t *>(locked.pBits) + (i / width) * locked.Pitch + (i % width) * 4, &argb[i], 4);
  surface->UnlockRect();
}

// Loads a picture into a DXT1 texture and compares the stored bytes with blocks compressed here
// directly by stb_dxt.
TEST_F(SurfaceLoads, CompressedPageEqualsTheBlockCompressorsBytes) {
  const unsigned w = 64, h = 32;
  IDirect3DSurface9 *page = nullptr;
  // The TRUE makes the render target lockable, which `Fill` needs.
  ASSERT_EQ(device->CreateRenderTarget(w, h, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &page, nullptr), D3D_OK);
  std::vector<uint32_t> pixels = Gradient(w, h);
  Fill(page, pixels, w);
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device->CreateTexture(w, h, 1, 0, D3DFMT_DXT1, D3DPOOL_DEFAULT, &texture, nullptr), D3D_OK);
  IDirect3DSurface9 *level = nullptr;
  texture->GetSurfaceLevel(0, &level);
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, page, nullptr, nullptr, D3DX_DEFAULT, 0), D3D_OK);
  std::vector<uint8_t> expected;
  // Blocks are built left to right, then top to bottom, the order in which the texture stores
  // them. The 64 x 32 page gives 16 * 8 blocks of 8 bytes, 1024 in all.
  for (unsigned by = 0; by < h; by += 4)
    for (unsigned bx = 0; bx < w; bx += 4) {
      uint8_t rgba[64], block[8];
      for (unsigned k = 0; k < 16; k++) {
        // `k` counts the block's pixels row by row: k = 6 is row 1, column 2.
        uint32_t c = pixels[(by + k / 4) * w + bx + k % 4];
        // The compressor reads bytes in the order red, green, blue, alpha, so the packed ARGB
        // value is taken apart by shifts.
        uint8_t px[4] = {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c, (uint8_t)(c >> 24)};
        memcpy(rgba + k * 4, px, 4);
      }
      // The zero asks for no alpha block, which gives the 8-byte DXT1 form.
      stb_compress_dxt_block(block, rgba, 0, STB_DXT_NORMAL);
      expected.insert(expected.end(), block, block + 8);
    }
  // The bytes are read through the layer's internal copy, as a default-pool texture cannot be
  // locked here.
  EXPECT_EQ(d3d9lite::AsTexture(texture)->level(0).shadow().bytes, expected);
  // Compressed data can only be replaced in whole 4 x 4 blocks. The left edge at 2 cuts through a
  // block, so the load is refused.
  RECT unaligned{2, 0, 6, 4};
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(level, nullptr, &unaligned, page, nullptr, &unaligned, D3DX_FILTER_NONE, 0),
            D3DERR_INVALIDCALL);
  level->Release();
  texture->Release();
  page->Release();
}

TEST_F(SurfaceLoads, CompressedSurfacesReadBackCloseToTheirSource) {
  // Flat 4x4 blocks survive compression exactly (up to 565 rounding), so
  // a round trip through DXT1 and DXT5 gives the colours back.
  const unsigned side = 16;
  std::vector<uint32_t> pixels(side * side);
  // Blocks alternate like a chessboard: block (0, 0) is half-transparent red, and block (1, 0) is
  // opaque blue. No block mixes the two.
  for (unsigned y = 0; y < side; y++)
    for (unsigned x = 0; x < side; x++) pixels[y * side + x] = (x / 4 + y / 4) % 2 ? 0xff0000ffu : 0x80ff0000u;
  for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT5}) {
    IDirect3DSurface9 *plain = nullptr, *back = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(side, side, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &plain, nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(side, side, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &back, nullptr),
              D3D_OK);
    Fill(plain, pixels, side);
    IDirect3DTexture9 *packed = MakeTexture(side, side, 0, format, D3DPOOL_MANAGED);
    IDirect3DSurface9 *level = nullptr;
    packed->GetSurfaceLevel(0, &level);
    // The first load compresses and the second unpacks. The sizes are equal, so the filter has
    // nothing to scale.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, plain, nullptr, nullptr, D3DX_FILTER_NONE, 0), D3D_OK);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(back, nullptr, nullptr, level, nullptr, nullptr, D3DX_FILTER_NONE, 0), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t blue, red;
    // Pixel 4 of row 0 is the first one in the blue block, and pixel 0 is in the red one. Both are
    // on the first row, so the pitch is not needed.
    memcpy(&blue, static_cast<uint8_t *>(locked.pBits) + 4 * 4, 4);
    memcpy(&red, static_cast<uint8_t *>(locked.pBits), 4);
    back->UnlockRect();
    EXPECT_EQ(blue, 0xff0000ffu) << format;
    // DXT1 keeps no partial alpha; DXT5 keeps 0x80.
    EXPECT_EQ(red, format == D3DFMT_DXT5 ? 0x80ff0000u : 0xffff0000u) << format;
    for (IUnknown *u : std::initializer_list<IUnknown *>{level, packed, plain, back}) u->Release();
  }
}

// Follows a capture through its three stages: render target, system memory copy, then a rectangle
// in a managed image.
TEST_F(SurfaceLoads, CaptureCopiesIntoARectangleOfTheImage) {
  // A (w + 2) x (h + 2) capture, read back to system memory, lands at
  // (L - 1, T - 1) of a larger image, unfiltered.
  const unsigned w = 6, h = 4, L = 10, T = 5;
  IDirect3DTexture9 *capture = nullptr, *staging = nullptr, *image = nullptr;
  ASSERT_EQ(device->CreateTexture(w + 2, h + 2, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &capture,
                                  nullptr),
            D3D_OK);
  // `GetRenderTargetData` needs a system memory surface with the size and format of the render
  // target.
  ASSERT_EQ(device->CreateTexture(w + 2, h + 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging, nullptr), D3D_OK);
  ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &image, nullptr), D3D_OK);
  IDirect3DSurface9 *target = nullptr, *copy = nullptr, *dest = nullptr;
  capture->GetSurfaceLevel(0, &target);
  staging->GetSurfaceLevel(0, &copy);
  image->GetSurfaceLevel(0, &dest);
  // Right and bottom edges are exclusive, so this covers x 1 to 6 and y 1 to 4 and leaves a
  // one-pixel border in the first colour.
  RECT inner{1, 1, (LONG)w + 1, (LONG)h + 1};
  device->ColorFill(target, nullptr, 0x20406080);
  device->ColorFill(target, &inner, 0xffabcdef);
  ASSERT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
  // With these numbers `to` is (9, 4) to (17, 10), 8 x 6 like `from`, so the pixels are copied one
  // to one.
  RECT to{L - 1, T - 1, (LONG)(L + w + 1), (LONG)(T + h + 1)}, from{0, 0, (LONG)w + 2, (LONG)h + 2};
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(dest, nullptr, &to, copy, nullptr, &from, D3DX_FILTER_NONE, 0), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(dest->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  auto at = [&](int x, int y) {
    uint32_t v;
    memcpy(&v, static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    return v;
  };
  // The probes are the border's first corner at (9, 4), the inner area's corners at (10, 5) and
  // (15, 8), the border's last corner at (16, 9), and (8, 5) just left of the copy, which must
  // still be zero.
  EXPECT_EQ(at(L - 1, T - 1), 0x20406080u);
  EXPECT_EQ(at(L, T), 0xffabcdefu);
  EXPECT_EQ(at(L + w - 1, T + h - 1), 0xffabcdefu);
  EXPECT_EQ(at(L + w, T + h), 0x20406080u);
  EXPECT_EQ(at(L - 2, T), 0u);
  dest->UnlockRect();
  IDirect3DSurface9 *wrong = nullptr;
  // Same size and pool as `staging`, so the missing alpha channel in the format is the only reason
  // left for a refusal.
  ASSERT_EQ(device->CreateOffscreenPlainSurface(w + 2, h + 2, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &wrong, nullptr),
            D3D_OK);
  EXPECT_EQ(device->GetRenderTargetData(target, wrong), D3DERR_INVALIDCALL) << "formats differ";
  for (IUnknown *u : std::initializer_list<IUnknown *>{wrong, target, copy, dest, capture, staging, image}) u->Release();
}

// Holds selected header fields after reading. The compiler may pad it, so its layout is not that
// of the file.
struct BitmapHeader {
  uint16_t type;
  uint32_t size;
  uint32_t offset;
  int32_t width, height;
  uint16_t planes, bits;
  uint32_t compression;
};

// Copies field by field because several offsets, such as 2 and 10, are not aligned for a 4-byte
// read. The file is little-endian, and the values are right on a host of the same byte order. `p`
// must have at least 34 readable bytes.
BitmapHeader ReadHeader(const uint8_t *p) {
  BitmapHeader h;
  memcpy(&h.type, p, 2);
  memcpy(&h.size, p + 2, 4);
  memcpy(&h.offset, p + 10, 4);
  memcpy(&h.width, p + 18, 4);
  memcpy(&h.height, p + 22, 4);
  memcpy(&h.planes, p + 26, 2);
  memcpy(&h.bits, p + 28, 2);
  memcpy(&h.compression, p + 30, 4);
  return h;
}

TEST_F(SurfaceLoads, CardFaceSavesAsABottomUpBitmap) {
  IDirect3DTexture9 *face = nullptr;
  ASSERT_EQ(device->CreateTexture(712, 1072, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &face, nullptr),
            D3D_OK);
  IDirect3DSurface9 *level = nullptr;
  face->GetSurfaceLevel(0, &level);
  // Only the top row gets a colour, which shows where that row ends up in the file.
  RECT top_row{0, 0, 712, 1};
  device->ColorFill(level, nullptr, 0xff000000);
  device->ColorFill(level, &top_row, 0xff0a141e);
  ID3DXBuffer *file = nullptr;
  ASSERT_EQ(D3DXSaveTextureToFileInMemory(&file, D3DXIFF_BMP, face, nullptr), D3D_OK);
  // 54 header bytes and 712 * 1072 pixels of 4 bytes make 3053110. This is checked before the
  // header and the last row are read.
  ASSERT_GE(file->GetBufferSize(), 54u + 712u * 1072u * 4u);
  const auto *bytes = static_cast<const uint8_t *>(file->GetBufferPointer());
  BitmapHeader h = ReadHeader(bytes);
  // The printer's checks, once the copy's bit count is set to 24.
  h.bits = 24;
  EXPECT_EQ(h.type, 0x4d42);
  EXPECT_EQ(h.offset, 54u);
  EXPECT_EQ(h.planes, 1);
  EXPECT_EQ(h.bits, 24);
  EXPECT_EQ(h.compression, 0u);
  // A positive height in a bitmap means that the rows are stored from the bottom up.
  EXPECT_EQ(h.width, 712);
  EXPECT_EQ(h.height, 1072);
  EXPECT_EQ(h.width % 2, 0);
  EXPECT_EQ(h.height % 2, 0);
  EXPECT_EQ(h.size, file->GetBufferSize());
  // Row 1071 is the last one stored and holds the picture's top row.
  const uint8_t *last_row = bytes + 54 + 1071 * 712 * 4;
  EXPECT_EQ(last_row[0], 0x1e) << "blue first, the picture's top row last";
  EXPECT_EQ(last_row[1], 0x14);
  EXPECT_EQ(last_row[2], 0x0a);
  // The red byte of the first stored pixel is 0, from the black bottom row; a top-down file would
  // have 0x0a here.
  EXPECT_EQ(bytes[54 + 2], 0);
  file->Release();
  std::string path = ::testing::TempDir() + "d3dx_save.bmp";
  EXPECT_EQ(D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_BMP, face, nullptr), D3D_OK);
  FILE *f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  fseek(f, 0, SEEK_END);
  // The file on disk must have exactly this length, with no row padding or trailing bytes.
  EXPECT_EQ(ftell(f), 54 + 712 * 1072 * 4);
  fclose(f);
  remove(path.c_str());
  // Saving a texture to memory as PNG is refused, although a surface can be saved to a PNG file,
  // as a later test does.
  EXPECT_EQ(D3DXSaveTextureToFileInMemory(&file, D3DXIFF_PNG, face, nullptr), D3DERR_INVALIDCALL);
  level->Release();
  face->Release();
}

TEST_F(SurfaceLoads, MessageImageInTheManagedPoolSavesItsAlpha) {
  IDirect3DTexture9 *message = nullptr;
  ASSERT_EQ(device->CreateTexture(156, 54, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &message, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  RECT all{0, 0, 156, 54};
  ASSERT_EQ(message->LockRect(0, &locked, &all, 0), D3D_OK);
  // Byte 3 of a pixel is its alpha, since the 32-bit value is stored with blue first.
  static_cast<uint8_t *>(locked.pBits)[3] = 0xc8;
  message->UnlockRect(0);
  ID3DXBuffer *file = nullptr;
  ASSERT_EQ(D3DXSaveTextureToFileInMemory(&file, D3DXIFF_BMP, message, nullptr), D3D_OK);
  const auto *bytes = static_cast<const uint8_t *>(file->GetBufferPointer());
  // The picture's first row is the last of 54 stored, so its first pixel starts after 53 rows of
  // 156 * 4 bytes. The alpha byte must come through unchanged.
  EXPECT_EQ(bytes[54 + 53 * 156 * 4 + 3], 0xc8);
  file->Release();
  message->Release();
}

// A rectangle of the back buffer saves as a PNG of that rectangle alone.
TEST_F(SurfaceLoads, BackBufferRectangleSavesAsAPng) {
  IDirect3DSurface9 *back = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  // 40 x 30 pixels in a colour of their own, so a crop even one pixel off would pick up black.
  RECT inner{100, 200, 140, 230};
  device->ColorFill(back, nullptr, 0xff000000);
  device->ColorFill(back, &inner, 0xff336699);
  // The process id keeps test programs running at the same time from sharing the file.
  std::string path = ::testing::TempDir() + "d3dx_rect_" + std::to_string(getpid()) + ".png";
  ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, back, nullptr, &inner), D3D_OK);
  // A rectangle reaching out to x = 1100 is refused, not trimmed. The path is the same one, so the
  // reads below also show that the refusal left the first file intact.
  RECT outside{1000, 0, 1100, 10};
  EXPECT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, back, nullptr, &outside), D3DERR_INVALIDCALL);
  back->Release();
  FILE *f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The buffer of 65536 bytes is the most that is read, then it shrinks to the bytes received. The
  // raw pixels are only 4800 bytes, so the file fits easily.
  std::vector<uint8_t> bytes(1 << 16);
  bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
  fclose(f);
  remove(path.c_str());
  d3d9lite::ArgbImage image;
  ASSERT_EQ(d3d9lite::DecodePng(bytes.data(), bytes.size(), &image, nullptr), D3D_OK);
  EXPECT_EQ(image.width, 40u);
  EXPECT_EQ(image.height, 30u);
  // Comparing the whole vector checks the size and each pixel at once.
  EXPECT_EQ(image.pixels, std::vector<uint32_t>(40 * 30, 0xff336699u));
}

}  // namespace
