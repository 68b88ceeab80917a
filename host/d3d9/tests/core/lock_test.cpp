// Which resources lock, and what a lock sees.
#include <cstdio>
#include <cstring>

#include "device_fixture.h"

namespace {

struct LockCase {
  const char *name;
  DWORD usage;
  D3DPOOL pool;
  DWORD flags;
  HRESULT expected;
};

void PrintTo(const LockCase &c, std::ostream *os) { *os << c.name; }

class TextureLocks : public DeviceTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(TextureLocks, PoolUsageAndFlagsDecide) {
  const LockCase &c = GetParam();
  IDirect3DTexture9 *texture = MakeTexture(64, 32, c.usage, D3DFMT_A8R8G8B8, c.pool);
  ASSERT_NE(texture, nullptr);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, c.flags), c.expected) << c.name;
  if (c.expected == D3D_OK) {
    EXPECT_EQ(locked.Pitch, 64 * 4);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  }
  texture->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextureLocks,
    ::testing::Values(LockCase{"default", 0, D3DPOOL_DEFAULT, 0, D3DERR_INVALIDCALL},
                      LockCase{"default dynamic", D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, 0, D3D_OK},
                      LockCase{"dynamic discard nosyslock", D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT,
                               D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK, D3D_OK},
                      LockCase{"target", D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 0, D3DERR_INVALIDCALL},
                      LockCase{"managed", 0, D3DPOOL_MANAGED, 0, D3D_OK},
                      LockCase{"managed discard", 0, D3DPOOL_MANAGED, D3DLOCK_DISCARD, D3DERR_INVALIDCALL},
                      LockCase{"systemmem", 0, D3DPOOL_SYSTEMMEM, 0, D3D_OK},
                      LockCase{"systemmem readonly", 0, D3DPOOL_SYSTEMMEM, D3DLOCK_READONLY, D3D_OK},
                      LockCase{"systemmem discard", 0, D3DPOOL_SYSTEMMEM, D3DLOCK_DISCARD, D3DERR_INVALIDCALL},
                      LockCase{"systemmem dynamic discard", D3DUSAGE_DYNAMIC, D3DPOOL_SYSTEMMEM, D3DLOCK_DISCARD,
                               D3D_OK}),
    [](const ::testing::TestParamInfo<LockCase> &info) {
      std::string name = info.param.name;
      for (char &c : name)
        if (c == ' ') c = '_';
      return name;
    });

using Locks = DeviceTest;

TEST_F(Locks, SurfacesLockOnlyWhenLockable) {
  IDirect3DSurface9 *lockable = nullptr, *plain_target = nullptr, *depth = nullptr, *back = nullptr;
  ASSERT_EQ(device->CreateRenderTarget(16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &lockable, nullptr),
            D3D_OK);
  ASSERT_EQ(device->CreateRenderTarget(16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &plain_target, nullptr),
            D3D_OK);
  ASSERT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &depth, nullptr),
            D3D_OK);
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DLOCKED_RECT locked;
  EXPECT_EQ(lockable->LockRect(&locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(lockable->UnlockRect(), D3D_OK);
  EXPECT_EQ(plain_target->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(depth->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(back->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
  for (IDirect3DSurface9 *s : {lockable, plain_target, depth, back}) s->Release();
}

TEST_F(Locks, DoubleLockAndStrayUnlockAreRefused) {
  IDirect3DTexture9 *texture = MakeTexture(8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  D3DLOCKED_RECT locked;
  unsigned id = 0;
  ASSERT_EQ(std::sscanf(lines.back().c_str(), "CreateTexture #%u", &id), 1);
  std::string level0 = "#" + std::to_string(id) + ".0";
  Take();
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
  EXPECT_EQ(lines, (std::vector<std::string>{"Refused UnlockRect: not locked: " + level0,
                                             "Refused LockRect: already locked: " + level0,
                                             "Refused UnlockRect: not locked: " + level0}));
  texture->Release();
}

TEST_F(Locks, RectangleLockPointsIntoTheImageAndCommitsOnUnlock) {
  IDirect3DTexture9 *texture = MakeTexture(16, 16, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  static_cast<uint32_t *>(locked.pBits)[0] = 0xaabbccdd;
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  RECT rect{4, 2, 8, 4};
  ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), D3D_OK);
  static_cast<uint32_t *>(locked.pBits)[0] = 0x11223344;
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  ASSERT_EQ(texture->LockRect(0, &locked, &rect, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<uint32_t *>(locked.pBits)[0], 0x11223344u) << "a rectangle lock reads what was written";
  texture->UnlockRect(0);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto *row2 = reinterpret_cast<const uint32_t *>(static_cast<uint8_t *>(locked.pBits) + 2 * locked.Pitch);
  EXPECT_EQ(row2[4], 0x11223344u);
  EXPECT_EQ(row2[3], 0u) << "new resources are zero-filled";
  EXPECT_EQ(static_cast<uint32_t *>(locked.pBits)[0], 0xaabbccddu) << "rows outside the rectangle are kept";
  texture->UnlockRect(0);
  RECT outside{8, 8, 17, 9}, empty{3, 3, 3, 5};
  EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(texture->LockRect(0, &locked, &empty, 0), D3DERR_INVALIDCALL);
  texture->Release();
}

TEST_F(Locks, ReadOnlyLockDoesNotCommit) {
  IDirect3DTexture9 *texture = MakeTexture(4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  static_cast<uint32_t *>(locked.pBits)[0] = 0xffffffff;
  texture->UnlockRect(0);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(static_cast<uint32_t *>(locked.pBits)[0], 0u);
  texture->UnlockRect(0);
  texture->Release();
}

TEST_F(Locks, CompressedLevelsLockInBlocks) {
  IDirect3DTexture9 *texture = nullptr;
  EXPECT_EQ(device->CreateTexture(30, 32, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture, nullptr),
            D3DERR_INVALIDCALL);
  texture = MakeTexture(32, 16, 0, D3DFMT_DXT5, D3DPOOL_MANAGED);
  D3DLOCKED_RECT locked;
  RECT aligned{4, 4, 8, 8}, unaligned{2, 0, 8, 4};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(locked.Pitch, 8 * 16);
  texture->UnlockRect(0);
  EXPECT_EQ(texture->LockRect(0, &locked, &unaligned, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(texture->LockRect(0, &locked, &aligned, 0), D3D_OK);
  static_cast<uint8_t *>(locked.pBits)[0] = 0x5a;
  texture->UnlockRect(0);
  // The second block of the second block row.
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<uint8_t *>(locked.pBits)[locked.Pitch + 16], 0x5a);
  texture->UnlockRect(0);
  texture->Release();
}

TEST_F(Locks, BuffersLockWithinTheirLength) {
  IDirect3DVertexBuffer9 *vb = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(17952, D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
  void *data = nullptr;
  EXPECT_EQ(vb->Lock(0, 17952, &data, D3DLOCK_DISCARD), D3D_OK);
  EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(vb->Unlock(), D3D_OK);
  EXPECT_EQ(vb->Lock(17000, 1000, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
  // A part locked commits that part and keeps the rest.
  ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
  static_cast<uint8_t *>(data)[0] = 7;
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  ASSERT_EQ(vb->Lock(100, 4, &data, 0), D3D_OK);
  static_cast<uint8_t *>(data)[0] = 9;
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  // A size of zero locks to the end.
  ASSERT_EQ(vb->Lock(17000, 0, &data, 0), D3D_OK);
  static_cast<uint8_t *>(data)[951] = 5;
  ASSERT_EQ(vb->Unlock(), D3D_OK);
  ASSERT_EQ(vb->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<uint8_t *>(data)[0], 7);
  EXPECT_EQ(static_cast<uint8_t *>(data)[100], 9);
  EXPECT_EQ(static_cast<uint8_t *>(data)[17951], 5);
  EXPECT_EQ(vb->Unlock(), D3D_OK);
  vb->Release();
}

}  // namespace
