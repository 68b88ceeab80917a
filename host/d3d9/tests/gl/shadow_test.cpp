// Where pixels live: default-pool textures give up their CPU copy once GL
// holds them, later writes go up as rectangles, and targets read back
// before the CPU sees them.
#include <thread>

#include "pixels4_fixture.h"
#include "resources/resources.h"

namespace {

bool CpuCopyDropped(IDirect3DTexture9 *texture) {
  IDirect3DSurface9 *level = nullptr;
  texture->GetSurfaceLevel(0, &level);
  d3d9lite::Shadow &shadow = d3d9lite::AsSurface(level)->shadow();
  std::lock_guard<std::mutex> lock(shadow.mutex);
  bool dropped = shadow.dropped && shadow.bytes.empty();
  level->Release();
  return dropped;
}

class Shadows : public Pixels4 {
 protected:
  std::vector<uint32_t> Drawn(IDirect3DTexture9 *texture) {
    device->SetTexture(0, texture);
    Quad(0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    return Pixels(target);
  }
};

std::vector<uint32_t> Numbered() {
  std::vector<uint32_t> texels(kSide * kSide);
  for (unsigned i = 0; i < texels.size(); i++) texels[i] = 0xFF000000u | i * 0x100F07u;
  return texels;
}

TEST_F(Shadows, DrawnDefaultTexturesKeepNoCpuCopyAndTakeRectangleWrites) {
  std::vector<uint32_t> texels = Numbered();
  IDirect3DTexture9 *texture = DefaultTexture(kSide, kSide, D3DFMT_A8R8G8B8, texels);
  EXPECT_FALSE(CpuCopyDropped(texture));
  EXPECT_EQ(Drawn(texture), texels);
  EXPECT_TRUE(CpuCopyDropped(texture));

  // A helper-library write of the middle four texels goes up alone.
  IDirect3DSurface9 *level = nullptr;
  texture->GetSurfaceLevel(0, &level);
  PaintThroughHelperLibrary(level, RECT{1, 1, 3, 3}, 0xFFFF0000);
  for (unsigned y = 1; y < 3; y++)
    for (unsigned x = 1; x < 3; x++) texels[y * kSide + x] = 0xFFFF0000;
  EXPECT_EQ(Drawn(texture), texels);
  EXPECT_TRUE(CpuCopyDropped(texture));

  // The CPU cannot read it any more, as on the platform.
  IDirect3DSurface9 *plain = nullptr;
  ASSERT_EQ(device->CreateOffscreenPlainSurface(kSide, kSide, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &plain, nullptr),
            D3D_OK);
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(plain, nullptr, nullptr, level, nullptr, nullptr, D3DX_FILTER_NONE, 0),
            D3DERR_INVALIDCALL);
  plain->Release();
  level->Release();
  texture->Release();
}

// A texture the CPU keeps writing sends up what each unlock names: the
// rectangle locked, or, for a lock without a dirty update, the dirty
// rectangle given after it; pixels outside it stay as GL had them.
TEST_F(Shadows, WritesGoUpAsTheRectangleTheUnlockNames) {
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device->CreateTexture(kSide, kSide, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                  nullptr),
            D3D_OK);
  std::vector<uint32_t> shown = Numbered();
  auto write = [&](const RECT *rect, DWORD flags, uint32_t colour) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, rect, flags), D3D_OK);
    const RECT r = rect ? *rect : RECT{0, 0, (LONG)kSide, (LONG)kSide};
    for (LONG y = 0; y < r.bottom - r.top; y++) {
      auto *row = (uint32_t *)((uint8_t *)locked.pBits + y * locked.Pitch);
      for (LONG x = 0; x < r.right - r.left; x++) row[x] = colour ? colour : shown[(r.top + y) * kSide + r.left + x];
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  };
  write(nullptr, 0, 0);
  EXPECT_EQ(Drawn(texture), shown);
  const RECT middle{1, 1, 3, 3};
  write(&middle, 0, 0xFFFF0000);
  for (LONG y = 1; y < 3; y++)
    for (LONG x = 1; x < 3; x++) shown[y * kSide + x] = 0xFFFF0000;
  EXPECT_EQ(Drawn(texture), shown);
  // All of it written, its right column named dirty: only that column shows.
  write(nullptr, D3DLOCK_NO_DIRTY_UPDATE, 0xFF00FF00);
  const RECT column{3, 0, 4, 4};
  ASSERT_EQ(texture->AddDirtyRect(&column), D3D_OK);
  for (UINT y = 0; y < kSide; y++) shown[y * kSide + 3] = 0xFF00FF00;
  EXPECT_EQ(Drawn(texture), shown);
  ASSERT_EQ(texture->AddDirtyRect(nullptr), D3D_OK);
  EXPECT_EQ(Drawn(texture), std::vector<uint32_t>(kSide * kSide, 0xFF00FF00));
  texture->Release();
}

// A picture replaced by UpdateTexture after the drop is drawn whole.
TEST_F(Shadows, ReplacedPicturesAreUploadedAgain) {
  IDirect3DTexture9 *texture = DefaultTexture(kSide, kSide, D3DFMT_A8R8G8B8, Numbered());
  Drawn(texture);
  ASSERT_TRUE(CpuCopyDropped(texture));
  std::vector<uint32_t> other(kSide * kSide, 0xFF336699);
  Update(texture, kSide, kSide, D3DFMT_A8R8G8B8, other);
  EXPECT_EQ(Drawn(texture), other);
  texture->Release();
}

// A system-memory copy kept beside its default texture (as a glyph page
// is) hands UpdateTexture only what its unlocks named since the last
// copy: a lock without a dirty update adds nothing, a copy with nothing
// dirty changes nothing, and a drawn texture keeps no CPU copy for it.
TEST_F(Shadows, UpdateTextureCopiesOnlyTheSourcesDirtyRectangles) {
  for (bool drawn_between : {false, true}) {
    SCOPED_TRACE(drawn_between ? "drawn between the copies" : "copied twice before a draw");
    IDirect3DTexture9 *texture = nullptr, *copy = nullptr;
    ASSERT_EQ(device->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    std::vector<uint32_t> shown = Numbered();
    auto write = [&](const RECT &r, DWORD flags, uint32_t colour) {
      D3DLOCKED_RECT locked{};
      ASSERT_EQ(copy->LockRect(0, &locked, &r, flags), D3D_OK);
      for (LONG y = 0; y < r.bottom - r.top; y++) {
        auto *row = (uint32_t *)((uint8_t *)locked.pBits + y * locked.Pitch);
        for (LONG x = 0; x < r.right - r.left; x++) row[x] = colour ? colour : shown[(r.top + y) * kSide + r.left + x];
      }
      ASSERT_EQ(copy->UnlockRect(0), D3D_OK);
    };
    const RECT whole{0, 0, (LONG)kSide, (LONG)kSide}, middle{1, 1, 3, 3};
    write(whole, 0, 0);
    ASSERT_EQ(device->UpdateTexture(copy, texture), D3D_OK);
    if (drawn_between) {
      EXPECT_EQ(Drawn(texture), shown);
      EXPECT_TRUE(CpuCopyDropped(texture));
    }
    write(whole, D3DLOCK_NO_DIRTY_UPDATE, 0xFF00FF00);
    write(middle, 0, 0xFFFF0000);
    for (LONG y = 1; y < 3; y++)
      for (LONG x = 1; x < 3; x++) shown[y * kSide + x] = 0xFFFF0000;
    ASSERT_EQ(device->UpdateTexture(copy, texture), D3D_OK);
    ASSERT_EQ(device->UpdateTexture(copy, texture), D3D_OK);
    EXPECT_EQ(Drawn(texture), shown);
    EXPECT_TRUE(CpuCopyDropped(texture));
    copy->Release();
    texture->Release();
  }
}

// Stretches GL cannot blit as they read (16-bit sources, whose copy was
// dropped) are staged, and what else the target holds stays.
TEST_F(Shadows, StagedStretchesReadDroppedSourcesAndKeepTheTarget) {
  std::vector<uint16_t> green(kSide * kSide, 0x07E0);
  IDirect3DTexture9 *texture = DefaultTexture(kSide, kSide, D3DFMT_R5G6B5, green);
  Drawn(texture);
  ASSERT_TRUE(CpuCopyDropped(texture));
  ASSERT_EQ(device->ColorFill(target, nullptr, 0xFF0000FF), D3D_OK);
  IDirect3DSurface9 *level = nullptr;
  texture->GetSurfaceLevel(0, &level);
  RECT from{0, 0, 2, 2}, to{0, 0, 2, 2};
  ASSERT_EQ(device->StretchRect(level, &from, target, &to, D3DTEXF_POINT), D3D_OK);
  std::vector<uint32_t> px = Pixels(target);
  for (unsigned y = 0; y < kSide; y++)
    for (unsigned x = 0; x < kSide; x++)
      EXPECT_EQ(px[y * kSide + x], x < 2 && y < 2 ? 0xFF00FF00u : 0xFF0000FFu) << x << "," << y;
  EXPECT_TRUE(CpuCopyDropped(texture));
  level->Release();
  texture->Release();
}

// A lockable target shows what was drawn into it; other threads cannot
// lock it, since only the rendering thread reaches GL.
TEST_F(Shadows, LockableTargetsReadBackBeforeTheyLock) {
  IDirect3DSurface9 *surface = nullptr;
  ASSERT_EQ(device->CreateRenderTarget(kSide, kSide, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &surface, nullptr),
            D3D_OK);
  ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
  ASSERT_EQ(device->ColorFill(surface, nullptr, 0xFF000000), D3D_OK);
  Quad(0xFF40C080);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(*(const uint32_t *)locked.pBits, 0xFF40C080u);
  surface->UnlockRect();
  HRESULT elsewhere = D3D_OK;
  std::thread([&] { elsewhere = surface->LockRect(&locked, nullptr, D3DLOCK_READONLY); }).join();
  EXPECT_EQ(elsewhere, D3DERR_INVALIDCALL);
  device->SetRenderTarget(0, target);
  surface->Release();
}

}  // namespace
