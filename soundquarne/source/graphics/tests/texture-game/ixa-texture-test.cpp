/*
 * Checks the textures the engine hands to game code: made empty, wrapped around an existing device
 * texture, or loaded from a file. Each wrapper takes an id in the game registry, and the tests
 * follow that id through look-ups, region records and the end of the wrapper. Expected values come
 * from three places: pixels read back from the device, reference counts returned by AddRef and
 * Release, and the device's trace lines. Failure cases matter as much as successes, since a
 * wrapper without a texture must still answer all the calls made on it here.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "render/directx.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-package-fixture.h"

namespace {

// The engine is running (its white texture stands in for failures) with
// "/data" on a fresh host folder.
class IxaTextureTest : public tl2d_test::PackageTest {
 protected:
  // Writes below the host folder, so "a.png" here is "/data/a.png" to the engine. The stream
  // closes on return, which puts the bytes on disk before a test loads them.
  void WriteHostFile(const std::string &name, const std::vector<uint8_t> &bytes) {
    std::ofstream out(root + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // Level 0 of a render target as the device holds it.
  std::vector<uint32_t> ReadTarget(IDirect3DTexture9 *texture) {
    // A default-pool render target cannot be locked, so its pixels travel through a system memory
    // surface, which must match it in size and format.
    D3DSURFACE_DESC desc;
    EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    IDirect3DSurface9 *level0 = nullptr, *copy = nullptr;
    EXPECT_EQ(texture->GetSurfaceLevel(0, &level0), D3D_OK);
    EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                  D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(level0, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<uint32_t> pixels;
    // Rows are Pitch bytes apart, which may exceed Width * 4; copying row by row leaves the
    // padding out. Pixels are taken as 32 bits each, so other formats do not fit this helper.
    for (UINT y = 0; y < desc.Height; y++) {
      const uint32_t *row = reinterpret_cast<const uint32_t *>(
          static_cast<const uint8_t *>(locked.pBits) + y * locked.Pitch);
      pixels.insert(pixels.end(), row, row + desc.Width);
    }
    copy->UnlockRect();
    copy->Release();
    level0->Release();
    return pixels;
  }
};

// Encodes an image whose bytes are all 0x80. The first write has no buffer and only reports the
// size needed; the second fills the buffer and sets size to what it wrote, to which the vector is
// then cut.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height) {
  std::vector<uint8_t> rgba(width * height * 4, 0x80);
  png_image image;
  // libpng needs the control structure zeroed, its opaque pointer above all, before the version
  // and format are set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
  bytes.resize(size);
  return bytes;
}

// Expects a region that covers the whole texture and carries an id from the game registry's range,
// upper end excluded.
void ExpectRegion(const TL2D::TextureRegion &region, int32_t width, int32_t height) {
  EXPECT_GE(region.textureId, TL2D::kGameTextureIdBase);
  EXPECT_LT(region.textureId, TL2D::kGameTextureIdBase + TL2D::kTextureRegistrySize);
  EXPECT_EQ(region.displayWidth, width);
  EXPECT_EQ(region.displayHeight, height);
  EXPECT_FLOAT_EQ(region.u0, 0.0f);
  EXPECT_FLOAT_EQ(region.u1, 1.0f);
  EXPECT_FLOAT_EQ(region.v0, 0.0f);
  EXPECT_FLOAT_EQ(region.v1, 1.0f);
}

TEST_F(IxaTextureTest, DynamicTexturesStartZeroedAndDescribeThemselves) {
  TL2D::IxaTexturePtr texture = TL2D::CreateIxaTexture(256, 4, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8);
  ASSERT_NE(texture->GetTexture(), nullptr);
  ExpectRegion(texture->GetInfo(), 256, 4);
  EXPECT_EQ(TL2D::LookUpGameTexture(texture->GetTextureId()), texture->GetTexture());
  TL2D::TextureLock lock = texture->Lock(D3DLOCK_READONLY);
  ASSERT_NE(lock.bits, nullptr);
  for (int32_t row = 0; row < 4; row++) {
    const uint8_t *bits = static_cast<const uint8_t *>(lock.bits) + row * lock.pitch;
    // 256 pixels of 4 bytes make 1024 bytes a row; anything the pitch adds beyond that is not
    // compared.
    EXPECT_EQ(std::vector<uint8_t>(bits, bits + 1024), std::vector<uint8_t>(1024, 0)) << row;
  }
  texture->Unlock();
}

TEST_F(IxaTextureTest, NewRenderTargetsAreTransparentBlackAndLeaveTheTargetsBound) {
  // Both getters add a reference, so the surfaces stay alive while their pointers are compared,
  // and all four are released afterwards. Both textures are created between the two readings.
  IDirect3DSurface9 *targetBefore = nullptr, *depthBefore = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &targetBefore), D3D_OK);
  ASSERT_EQ(device->GetDepthStencilSurface(&depthBefore), D3D_OK);
  TL2D::IxaTexturePtr plain =
      TL2D::CreateIxaTexture(64, 32, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8);
  TL2D::IxaTextureExPtr shared = TL2D::MakeSharedRenderTexture300();
  IDirect3DSurface9 *targetAfter = nullptr, *depthAfter = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &targetAfter), D3D_OK);
  ASSERT_EQ(device->GetDepthStencilSurface(&depthAfter), D3D_OK);
  EXPECT_EQ(targetAfter, targetBefore);
  EXPECT_EQ(depthAfter, depthBefore);
  for (IDirect3DSurface9 *surface : {targetBefore, depthBefore, targetAfter, depthAfter})
    surface->Release();

  EXPECT_EQ(ReadTarget(plain->GetTexture()), std::vector<uint32_t>(64 * 32, 0));
  // The shared wrapper's GetTexture adds a reference for the caller, hence the Release after
  // reading; the plain wrapper's result is used without one.
  IDirect3DTexture9 *texture = shared->GetTexture();
  EXPECT_EQ(ReadTarget(texture), std::vector<uint32_t>(300 * 300, 0));
  texture->Release();
  D3DSURFACE_DESC desc = shared->GetLevelDesc();
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
  ExpectRegion(shared->GetInfo(), 300, 300);
}

TEST_F(IxaTextureTest, TheMipmapFlagAsksForAGeneratedChain) {
  // TakeCount empties the trace after counting, so from this clear on each count covers just the
  // texture made before it.
  lines.clear();
  TL2D::IxaTextureExPtr chained =
      TL2D::MakeSharedIxaTextureEx(256, 64, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, true);
  EXPECT_EQ(chained->GetLevelDesc().Usage,
            static_cast<DWORD>(D3DUSAGE_RENDERTARGET | D3DUSAGE_AUTOGENMIPMAP));
  EXPECT_EQ(TakeCount("GenerateMips"), 1);
  TL2D::IxaTextureExPtr single =
      TL2D::MakeSharedIxaTextureEx(256, 64, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, false);
  EXPECT_EQ(single->GetLevelDesc().Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
  EXPECT_EQ(TakeCount("GenerateMips"), 0);
  IDirect3DTexture9 *texture = single->GetTexture();
  EXPECT_EQ(texture->GetLevelCount(), 1u);
  texture->Release();
}

// One way for a creation to fail; inject makes the device refuse a size it would otherwise accept.
struct TextureFailureCase {
  const char *name;
  UINT width, height;
  bool inject;
};

TEST_F(IxaTextureTest, TexturesThatCannotBeMadeDrawAsTheWhiteTexture) {
  const TextureFailureCase cases[] = {
      {"zero size", 0, 0, false},
      {"past the device's limit", 100000, 100000, false},
      {"refused by the device", 64, 64, true},
  };
  IDirect3DTexture9 *white = TL2D::GetDirectX()->white;
  ASSERT_NE(white, nullptr);
  for (const TextureFailureCase &c : cases) {
    // The refusal is armed again before the second creation, so that the plain and the shared
    // wrapper both meet it.
    if (c.inject) d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 1);
    TL2D::IxaTexturePtr plain = TL2D::CreateIxaTexture(c.width, c.height, 0, D3DFMT_A8R8G8B8);
    if (c.inject) d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 1);
    TL2D::IxaTextureExPtr shared =
        TL2D::MakeSharedIxaTextureEx(c.width, c.height, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, false);
    EXPECT_EQ(plain->GetTexture(), nullptr) << c.name;
    EXPECT_EQ(shared->GetTexture(), nullptr) << c.name;
    // The wrapper keeps a registered id although it has no texture. Its region is 2 x 2 whatever
    // size was asked for, and the id looks up the white texture.
    ExpectRegion(plain->GetInfo(), 2, 2);
    ExpectRegion(shared->GetInfo(), 2, 2);
    EXPECT_EQ(TL2D::LookUpGameTexture(plain->GetTextureId()), white) << c.name;
    EXPECT_EQ(plain->GetSurface(), nullptr);
    EXPECT_EQ(shared->GetSurface(), nullptr);
    EXPECT_EQ(plain->Lock(0).bits, nullptr);
    EXPECT_EQ(shared->Lock().pitch, 0);
    EXPECT_EQ(shared->GetLevelDesc().Width, 0u);
  }
}

TEST_F(IxaTextureTest, RegionRecordsOfTheWholeTexture) {
  TL2D::IxaTexturePtr texture = TL2D::CreateIxaTexture(200, 100, 0, D3DFMT_A8R8G8B8);
  TL2D::TextureRegion sized = texture->MakeInfoSized(100, 50);
  EXPECT_EQ(sized.displayWidth, 100);
  EXPECT_EQ(sized.displayHeight, 50);
  EXPECT_FLOAT_EQ(sized.u0, 0.0f);
  EXPECT_FLOAT_EQ(sized.u1, 1.0f);
  EXPECT_FLOAT_EQ(sized.v0, 0.0f);
  EXPECT_FLOAT_EQ(sized.v1, 1.0f);
  // Scales apply to the texture's own size: 200 * 0.5 = 100 and 100 * 2 = 200.
  TL2D::TextureRegion scaled = texture->MakeInfoScaled(0.5f, 2.0f);
  EXPECT_EQ(scaled.displayWidth, 100);
  EXPECT_EQ(scaled.displayHeight, 200);
  TL2D::TextureRegion part = texture->MakeInfoUV(0.25f, 0.0f, 0.75f, 0.5f, 1.0f, 1.0f);
  EXPECT_EQ(part.textureId, texture->GetTextureId());
  EXPECT_FLOAT_EQ(part.u0, 0.25f);
  EXPECT_FLOAT_EQ(part.v1, 0.5f);
}

TEST_F(IxaTextureTest, EndingAWrapperFreesItsIdAndItsReference) {
  IDirect3DTexture9 *own = nullptr;
  ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &own, nullptr),
            D3D_OK);
  TL2D::IxaTexturePtr field;
  int32_t plainId = TL2D::WrapIxaTexture(field, own)->GetTextureId();
  TL2D::IxaTextureExPtr shared = TL2D::MakeSharedIxaTextureEx(own);
  TL2D::IxaTextureExPtr copy = shared;
  int32_t sharedId = shared->GetTextureId();
  EXPECT_NE(plainId, sharedId);
  // The count is the test's own reference, two for the wrappers and the one just added. Copying
  // the shared pointer adds none, because both copies name the same wrapper.
  EXPECT_EQ(own->AddRef(), 4u);
  own->Release();
  field.reset();
  shared.reset();
  EXPECT_EQ(TL2D::LookUpGameTexture(plainId), nullptr);
  // One copy is still alive, so the shared id must still resolve; it goes with the last copy. A
  // freed id looks up null, not the white texture.
  EXPECT_EQ(TL2D::LookUpGameTexture(sharedId), own);
  copy.reset();
  EXPECT_EQ(TL2D::LookUpGameTexture(sharedId), nullptr);
  EXPECT_EQ(own->Release(), 0u);
}

TEST_F(IxaTextureTest, AFullRegistryGivesIdMinusOneAndAnEmptyRegion) {
  IDirect3DTexture9 *white = TL2D::GetDirectX()->white;
  std::vector<int32_t> taken;
  // The same texture may be registered many times, each time under a new id, until a negative
  // result says that the registry is full.
  for (int32_t id; (id = TL2D::RegisterGameTexture(white)) >= 0;) taken.push_back(id);
  TL2D::IxaTexturePtr texture = TL2D::CreateIxaTexture(8, 8, 0, D3DFMT_A8R8G8B8);
  EXPECT_EQ(texture->GetTextureId(), -1);
  EXPECT_EQ(texture->GetInfo().displayWidth, 0);
  // Only the registration failed: the device texture exists, but it has no id to draw with.
  EXPECT_NE(texture->GetTexture(), nullptr);
  texture.reset();
  for (int32_t id : taken) TL2D::UnregisterGameTexture(id);
}

// A file and the outcome expected of it; with write false the file is never created.
struct TextureFileCase {
  const char *name;
  std::vector<uint8_t> bytes;
  bool write;
  UINT width, height;  // 0: no texture
};

TEST_F(IxaTextureTest, TextureFilesLoadAtTheirOwnSize) {
  const TextureFileCase cases[] = {
      {"missing.png", {}, false, 0, 0},
      {"empty.png", {}, true, 0, 0},
      {"garbage.png", {1, 2, 3, 4, 5}, true, 0, 0},
      {"jacket.png", EncodePng(300, 300), true, 300, 300},
  };
  for (const TextureFileCase &c : cases) {
    if (c.write) WriteHostFile(c.name, c.bytes);
    std::string path = std::string("/data/") + c.name;
    IDirect3DTexture9 *texture = TL2D::LoadTextureFile(path.c_str());
    TL2D::IxaTextureExPtr shared = TL2D::LoadSharedTextureFile(path.c_str());
    // The size does not depend on whether the content decodes: 5 for the garbage file, 0 for the
    // empty one, -1 for the missing one.
    EXPECT_EQ(TL2D::GetFileSize(path.c_str()), c.write ? static_cast<int64_t>(c.bytes.size()) : -1)
        << c.name;
    if (c.width == 0) {
      EXPECT_EQ(texture, nullptr) << c.name;
      EXPECT_EQ(shared, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(texture, nullptr) << c.name;
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, c.width);
    EXPECT_EQ(desc.Height, c.height);
    // The caller owns the one reference of a loaded texture, so this Release ends it.
    EXPECT_EQ(texture->Release(), 0u);
    ASSERT_NE(shared, nullptr);
    ExpectRegion(shared->GetInfo(), 300, 300);
    IDirect3DTexture9 *held = shared->GetTexture();
    EXPECT_EQ(held->Release(), 1u) << "the shared wrapper holds the only reference";
  }
}

TEST_F(IxaTextureTest, ReadWholeFileReportsTheOpenFailure) {
  TL2D::FileBytes missing = TL2D::ReadWholeFile("/data/none.bin");
  // A failed open shows as a negative status with no bytes; success is 0, not the number of bytes
  // read.
  EXPECT_LT(missing.status, 0);
  EXPECT_TRUE(missing.bytes.empty());
  WriteHostFile("four.bin", {9, 8, 7, 6});
  TL2D::FileBytes four = TL2D::ReadWholeFile("/data/four.bin");
  EXPECT_EQ(four.status, 0);
  EXPECT_EQ(four.bytes, (std::vector<uint8_t>{9, 8, 7, 6}));
}

}  // namespace
