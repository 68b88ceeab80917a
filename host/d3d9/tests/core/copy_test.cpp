// Clears, fills and copies as they land in the surfaces, and the trace.
#include <cstring>
#include <thread>

#include "core/format.h"
#include "device_fixture.h"
#include "executor/pixels.h"
#include "resources/resources.h"

namespace {

using Copies = DeviceTest;

// Reads one pixel through a read-only lock of the whole surface, which leaves nothing to commit at
// the unlock. The column offset is x * 4, so this suits formats of four bytes a pixel; the
// two-byte case below does its own reading. Rows are stepped by the returned pitch, which need not
// equal the width times four.
uint32_t PixelAt(IDirect3DSurface9 *surface, int x, int y) {
  D3DLOCKED_RECT locked;
  EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  uint32_t value;
  memcpy(&value, static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch + x * 4, 4);
  surface->UnlockRect();
  return value;
}

// Target contents reach the CPU through a system-memory copy.
uint32_t TargetPixel(IDirect3DDevice9 *device, IDirect3DSurface9 *target, int x, int y) {
  // The copy must match the target in size and format, so both are taken from the target's own
  // description rather than passed in.
  D3DSURFACE_DESC desc;
  target->GetDesc(&desc);
  IDirect3DTexture9 *staging = nullptr;
  EXPECT_EQ(device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM, &staging, nullptr),
            D3D_OK);
  IDirect3DSurface9 *level = nullptr;
  staging->GetSurfaceLevel(0, &level);
  EXPECT_EQ(device->GetRenderTargetData(target, level), D3D_OK);
  uint32_t value = PixelAt(level, x, y);
  // The value is already copied out, so the level and the texture made for the read can both go.
  // Without these releases each call would leave objects alive on the device.
  level->Release();
  staging->Release();
  return value;
}

// Clears cover the intersection of the viewport, the scissor when its test is on, and the
// rectangles passed. A pixel just inside and one just outside each edge show where the clipping
// falls.
TEST_F(Copies, ClearIsClippedToViewportAndScissor) {
  IDirect3DSurface9 *target = nullptr;
  ASSERT_EQ(device->CreateRenderTarget(64, 64, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &target, nullptr), D3D_OK);
  device->SetRenderTarget(0, target);
  // Set after the target, because binding a target resets the viewport to the target's full size.
  // It spans columns and rows 8 to 39, since 8 + 32 = 40 is the first one outside.
  D3DVIEWPORT9 vp{8, 8, 32, 32, 0, 1};
  device->SetViewport(&vp);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff112233, 1.0f, 0), D3D_OK);
  EXPECT_EQ(PixelAt(target, 8, 8), 0xff112233u);
  EXPECT_EQ(PixelAt(target, 39, 39), 0xff112233u);
  // The target was just created and reads zero wherever no clear has reached.
  EXPECT_EQ(PixelAt(target, 7, 8), 0u);
  EXPECT_EQ(PixelAt(target, 40, 10), 0u);
  RECT scissor{0, 0, 12, 12};
  device->SetScissorRect(&scissor);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  // The rectangle names the whole target, yet the viewport (8 to 40) and the scissor (0 to 12)
  // leave just 8 to 12 on both axes. So (11, 11) changes and (12, 11) keeps the first clear's
  // colour.
  RECT rect{0, 0, 64, 64};
  ASSERT_EQ(device->Clear(1, &rect, D3DCLEAR_TARGET, 0xff445566, 1.0f, 0), D3D_OK);
  EXPECT_EQ(PixelAt(target, 11, 11), 0xff445566u);
  EXPECT_EQ(PixelAt(target, 12, 11), 0xff112233u);
  // A count of one with no rectangle array is an error, not a clear of everything.
  EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  IDirect3DSurface9 *back = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  // Binding the back buffer again makes the device let go of the target, so the release below
  // drops the last hold on it.
  device->SetRenderTarget(0, back);
  back->Release();
  target->Release();
}

// A clear of a rectangle fills each of its pixels and none beside it, in
// a format of four bytes and one of two.
TEST_F(Copies, AClearFillsItsRectangleAndNothingBeside) {
  // The two-byte values are the clear colours cut to 5, 6 and 5 bits. For 0xff445566, red 0x44
  // gives 8, green 0x55 gives 21 and blue 0x66 gives 12: 8 << 11 | 21 << 5 | 12 = 0x42ac. In the
  // same way 0xff112233 gives 0x1106.
  const struct {
    D3DFORMAT format;
    uint32_t inside, outside;  // the pixels' bytes as read back
  } kFormats[] = {{D3DFMT_A8R8G8B8, 0xff445566u, 0xff112233u}, {D3DFMT_R5G6B5, 0x42acu, 0x1106u}};
  for (const auto &f : kFormats) {
    SCOPED_TRACE(f.format);
    IDirect3DSurface9 *target = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(16, 16, f.format, D3DMULTISAMPLE_NONE, 0, TRUE, &target, nullptr), D3D_OK);
    device->SetRenderTarget(0, target);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff112233, 1.0f, 0), D3D_OK);
    // Right and bottom are exclusive: columns 3 to 9 and rows 5 to 8, 28 pixels. The odd left edge
    // puts the start of a two-byte row off a four-byte boundary.
    const RECT rect{3, 5, 10, 9};
    ASSERT_EQ(device->Clear(1, &rect, D3DCLEAR_TARGET, 0xff445566, 1.0f, 0), D3D_OK);
    const int bytes = f.format == D3DFMT_R5G6B5 ? 2 : 4;
    const uint32_t mask = bytes == 2 ? 0xffffu : 0xffffffffu;
    D3DLOCKED_RECT locked;
    ASSERT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        // Zeroed first because the copy fills just two of the four bytes for the 16-bit format,
        // and the rest must not hold leftovers.
        uint32_t value = 0;
        memcpy(&value, static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch + x * bytes, bytes);
        const bool in = x >= 3 && x < 10 && y >= 5 && y < 9;
        EXPECT_EQ(value & mask, in ? f.inside : f.outside) << x << "," << y;
      }
    target->UnlockRect();
    IDirect3DSurface9 *back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->SetRenderTarget(0, back);
    back->Release();
    target->Release();
  }
}

// A clear that asks for depth or stencil is refused as soon as no depth surface is bound, while a
// colour clear still works. The first clear, with all three flags, shows that the device starts
// with a depth surface that has stencil bits.
TEST_F(Copies, DepthOrStencilClearNeedsADepthSurface) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0), D3D_OK);
  IDirect3DSurface9 *depth = nullptr;
  // The getter's reference keeps the surface usable while it is unbound, so that it can be bound
  // again at the end.
  device->GetDepthStencilSurface(&depth);
  device->SetDepthStencilSurface(nullptr);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
  device->SetDepthStencilSurface(depth);
  depth->Release();
}

TEST_F(Copies, ColorFillAndStretchRectReachDefaultPoolTargetsOnly) {
  IDirect3DTexture9 *staging = MakeTexture(1280, 720, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT);
  IDirect3DSurface9 *level = nullptr;
  staging->GetSurfaceLevel(0, &level);
  ASSERT_EQ(device->ColorFill(level, nullptr, 0xff00ff00), D3D_OK);
  // The far corner is read to show that the fill reached the last column and row.
  EXPECT_EQ(TargetPixel(device, level, 1279, 719), 0xff00ff00u);
  IDirect3DTexture9 *managed = MakeTexture(16, 16, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  IDirect3DSurface9 *managed_level = nullptr;
  managed->GetSurfaceLevel(0, &managed_level);
  EXPECT_EQ(device->ColorFill(managed_level, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->StretchRect(managed_level, nullptr, level, nullptr, D3DTEXF_LINEAR), D3DERR_INVALIDCALL);
  // One column wider than the 1280 of the level, so the fill is refused rather than clipped.
  RECT outside{0, 0, 1281, 10};
  EXPECT_EQ(device->ColorFill(level, &outside, 0), D3DERR_INVALIDCALL);

  IDirect3DTexture9 *dynamic = MakeTexture(1280, 720, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT);
  IDirect3DSurface9 *frame = nullptr;
  dynamic->GetSurfaceLevel(0, &frame);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(frame->LockRect(&locked, nullptr, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK), D3D_OK);
  // Filled row by row, since the pitch may exceed 1280 * 4. The unused byte is written as 0x40
  // too, yet the target reads back 0xff404040 because the copy sets that byte.
  for (int y = 0; y < 720; y++) memset(static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch, 0x40, 1280 * 4);
  frame->UnlockRect();
  ASSERT_EQ(device->StretchRect(frame, nullptr, level, nullptr, D3DTEXF_LINEAR), D3D_OK)
      << "decoded frames reach the preview target from their dynamic texture";
  EXPECT_EQ(TargetPixel(device, level, 1000, 700), 0xff404040u);
  EXPECT_EQ(device->StretchRect(level, nullptr, frame, nullptr, D3DTEXF_LINEAR), D3DERR_INVALIDCALL)
      << "only targets receive";
  IDirect3DSurface9 *plain = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(640, 360, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &plain, nullptr), D3D_OK);
  ASSERT_EQ(device->ColorFill(plain, nullptr, 0xff808080), D3D_OK);
  // The source is half the size on both axes, so this copy scales by two. One flat colour makes
  // the expected value independent of how the filter mixes neighbours.
  ASSERT_EQ(device->StretchRect(plain, nullptr, level, nullptr, D3DTEXF_LINEAR), D3D_OK);
  EXPECT_EQ(TargetPixel(device, level, 640, 360), 0xff808080u);
  // The two rectangles share the area from 50 to 100 on both axes, and a copy within one surface
  // onto itself like this is refused.
  RECT a{0, 0, 100, 100}, b{50, 50, 150, 150};
  EXPECT_EQ(device->StretchRect(level, &a, level, &b, D3DTEXF_NONE), D3DERR_INVALIDCALL);
  for (IUnknown *u : std::initializer_list<IUnknown *>{plain, frame, dynamic, managed_level, managed, level, staging})
    u->Release();
}

TEST_F(Copies, ClippedCopyOfDifferentSizesTakesTheCommonCornerUnscaled) {
  IDirect3DSurface9 *small = nullptr, *big = nullptr;
  ASSERT_EQ(device->CreateRenderTarget(16, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &small, nullptr), D3D_OK);
  ASSERT_EQ(device->CreateRenderTarget(32, 32, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &big, nullptr), D3D_OK);
  RECT left{0, 0, 8, 8}, right{8, 0, 16, 8};
  device->ColorFill(small, &left, 0xffff0000);
  device->ColorFill(small, &right, 0xff0000ff);
  // The same rectangle serves as source and destination, so each pixel keeps its coordinates. The
  // red and blue halves meet between columns 7 and 8 in both surfaces, and anything beyond column
  // 15 or row 7 of the big one stays zero.
  RECT common{0, 0, 16, 8};
  ASSERT_EQ(device->StretchRect(small, &common, big, &common, D3DTEXF_NONE), D3D_OK);
  EXPECT_EQ(PixelAt(big, 7, 7), 0xffff0000u);
  EXPECT_EQ(PixelAt(big, 8, 0), 0xff0000ffu);
  EXPECT_EQ(PixelAt(big, 16, 0), 0u);
  EXPECT_EQ(PixelAt(big, 0, 8), 0u);
  small->Release();
  big->Release();
}

// An unscaled copy within one format keeps each pixel's bytes as they were
// (X8R8G8B8's unused byte reads back set) and writes nothing beside its
// rectangle; depth surfaces are not copied.
TEST(CopyPixels, AnUnscaledCopyInOneFormatKeepsEveryPixelsBytes) {
  const struct {
    D3DFORMAT format;
    uint8_t unused_mask;  // bits of a pixel's last byte that a copy sets
  } cases[] = {{D3DFMT_A8R8G8B8, 0}, {D3DFMT_X8R8G8B8, 0xff}, {D3DFMT_R5G6B5, 0}, {D3DFMT_A1R5G5B5, 0},
               {D3DFMT_A4R4G4B4, 0}, {D3DFMT_A8, 0},         {D3DFMT_A8L8, 0},   {D3DFMT_A4L4, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(d3d9lite::FormatName(c.format));
    const d3d9lite::FormatInfo &info = *d3d9lite::FindFormat(c.format);
    // 64 x 5 source pixels hold every byte value at every byte of a pixel.
    d3d9lite::Image src = d3d9lite::MakeImage(info, 64, 5), dst = d3d9lite::MakeImage(info, 70, 7);
    std::vector<uint8_t> src_bytes(src.Size()), dst_bytes(dst.Size(), 0x5a);
    // 101 is odd, so 256 consecutive bytes take 256 different values. In a four-byte format with
    // rows of 256 bytes, the first byte of the pixels in one row takes just the 64 multiples of
    // four; adding i / 256 shifts each row by one, so four rows together cover every value.
    for (size_t i = 0; i < src_bytes.size(); i++) src_bytes[i] = (uint8_t)(i * 101 + i / 256);
    // Both rectangles measure 64 by 4, so the linear filter asked for below must not alter a byte.
    // The destination keeps a margin on each side (three columns left and right, two rows above,
    // one below) in which stray writes would show against the 0x5a fill.
    const RECT from{0, 0, 64, 4}, to{3, 2, 67, 6};
    d3d9lite::StretchPixels(src, src_bytes, from, dst, dst_bytes, to, D3DTEXF_LINEAR);
    for (unsigned y = 0; y < dst.height; y++)
      for (unsigned x = 0; x < dst.width * info.bytes; x++) {
        const bool inside = y >= 2 && y < 6 && x >= 3 * info.bytes && x < 67 * info.bytes;
        uint8_t expected = 0x5a;
        if (inside) {
          expected = src_bytes[(y - 2) * src.pitch + x - 3 * info.bytes];
          // The unused byte of X8R8G8B8 is the last of the four in memory, which is why the mask
          // applies to the final byte of a pixel.
          if (x % info.bytes == info.bytes - 1) expected |= c.unused_mask;
        }
        ASSERT_EQ(dst_bytes[y * dst.pitch + x], expected) << "at byte " << x << " of row " << y;
      }
  }
  // Source and destination hold different bytes, so a copy that did run would show. The
  // destination must keep its 0x22 throughout.
  const d3d9lite::Image depth = d3d9lite::MakeImage(*d3d9lite::FindFormat(D3DFMT_D24S8), 4, 4);
  std::vector<uint8_t> depth_src(depth.Size(), 0x11), depth_dst(depth.Size(), 0x22);
  const RECT all{0, 0, 4, 4};
  d3d9lite::StretchPixels(depth, depth_src, all, depth, depth_dst, all, D3DTEXF_NONE);
  EXPECT_EQ(depth_dst, std::vector<uint8_t>(depth.Size(), 0x22));
}

TEST_F(Copies, UpdateTextureCopiesSystemMemoryIntoTheDefaultPool) {
  IDirect3DTexture9 *staging = MakeTexture(2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, 0);
  IDirect3DTexture9 *white = MakeTexture(2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, 0);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(staging->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Sixteen bytes are the whole top level: 2 x 2 pixels of four bytes.
  memset(locked.pBits, 0xff, 16);
  staging->UnlockRect(0);
  ASSERT_EQ(device->UpdateTexture(staging, white), D3D_OK);
  IDirect3DTexture9 *other = MakeTexture(2, 2, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, 0);
  IDirect3DTexture9 *big = MakeTexture(4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, 0);
  EXPECT_EQ(device->UpdateTexture(other, white), D3DERR_INVALIDCALL) << "formats differ";
  EXPECT_EQ(device->UpdateTexture(white, staging), D3DERR_INVALIDCALL) << "pools reversed";
  EXPECT_EQ(device->UpdateTexture(staging, big), D3DERR_INVALIDCALL) << "sizes differ";
  // Empties the trace, so what is collected below comes from the binding and the draw and not from
  // UpdateTexture.
  Take();
  device->SetTexture(0, white);
  device->SetFVF(0x144);
  Vertex28 quad[4] = {};
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 28);
  std::vector<std::string> trace = Take();
  // The number after '#' in the first line must return in the third. That ties the upload to the
  // object named first and shows that it waits until the texture is used, rather than happening at
  // the copy.
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(trace[2], "Upload #" + trace[0].substr(trace[0].find('#') + 1));
  device->SetTexture(0, nullptr);
  for (IDirect3DTexture9 *t : {staging, white, other, big}) t->Release();
}

TEST_F(Copies, AutomaticMipmapsAverageTheLevelAbove) {
  IDirect3DTexture9 *texture =
      MakeTexture(4, 4, D3DUSAGE_RENDERTARGET | D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, 0);
  IDirect3DSurface9 *top = nullptr;
  texture->GetSurfaceLevel(0, &top);
  RECT half{0, 0, 2, 4};
  device->ColorFill(top, nullptr, 0xff000000);
  // Painted over the black fill, so the order of the two matters. It leaves columns 0 and 1 blue
  // and columns 2 and 3 black.
  device->ColorFill(top, &half, 0xff0000fe);
  Take();
  texture->GenerateMipSubLevels();
  std::vector<std::string> trace = Take();
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].rfind("GenerateMips #", 0), 0u);
  // The sub-levels are the device's own; look at them from inside.
  d3d9lite::Texture *inside = d3d9lite::AsTexture(texture);
  // The texture holds the full chain of 4, 2 and 1 pixels, although the public interface shows a
  // single level for automatic mipmaps.
  ASSERT_EQ(inside->levels(), 3u);
  uint32_t level1[4];
  memcpy(level1, inside->level(1).shadow().bytes.data(), sizeof level1);
  // Each pixel of level 1 averages a 2 x 2 block that lies wholly in one half, so both colours
  // survive unmixed.
  EXPECT_EQ(level1[0], 0xff0000feu);
  EXPECT_EQ(level1[1], 0xff000000u);
  uint32_t level2;
  memcpy(&level2, inside->level(2).shadow().bytes.data(), 4);
  // The last level mixes two blue and two black pixels: (254 + 254 + 0 + 0) / 4 = 127, or 0x7f.
  // Starting from 0xfe makes the division exact, so rounding plays no part.
  EXPECT_EQ(level2, 0xff00007fu);
  top->Release();
  texture->Release();
}

}  // namespace

namespace {

// The back buffer for comparisons: full size, top row first, opaque;
// only the rendering thread may ask.
TEST_F(Copies, BackBufferReadsTopRowFirstOnTheRenderingThread) {
  RECT top{0, 0, 1080, 1};
  // Both clears pass an alpha of zero, while the pixels read back have 0xFF there: the read makes
  // them opaque.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00102030, 1, 0), D3D_OK);
  ASSERT_EQ(device->Clear(1, &top, D3DCLEAR_TARGET, 0x00FF0000, 1, 0), D3D_OK);
  std::vector<uint32_t> pixels;
  ASSERT_EQ(d3d9lite::ReadBackBuffer(device, &pixels), D3D_OK);
  ASSERT_EQ(pixels.size(), 1080u * 1920u);
  // Column 5 of row 0, which the one-row clear painted. Index 1080 + 5 is the same column one row
  // down and still has the first colour, so a picture returned bottom row first would fail here.
  EXPECT_EQ(pixels[5], 0xFFFF0000u);
  EXPECT_EQ(pixels[1080 + 5], 0xFF102030u);
  HRESULT elsewhere = D3D_OK;
  // Joined at once, so the result is written before it is compared and the two threads do not use
  // the vector together.
  std::thread([&] { elsewhere = d3d9lite::ReadBackBuffer(device, &pixels); }).join();
  EXPECT_EQ(elsewhere, D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d9lite::ReadBackBuffer(nullptr, &pixels), D3DERR_INVALIDCALL);
}

}  // namespace
