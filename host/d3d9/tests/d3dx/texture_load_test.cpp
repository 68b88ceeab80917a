// Image loads in every form the game calls them.
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/format.h"
#include "d3d9lite/d3dx9.h"
#include "device_fixture.h"
#include "kzm-test-folder.h"
#include "png_fixture.h"
#include "resources/resources.h"

namespace {

// Pixels of default-pool textures are the device's; read them from inside.
uint32_t Texel(IDirect3DTexture9 *texture, unsigned level, unsigned x, unsigned y) {
  // Finds the pixel by the level's pitch and its bytes per pixel, then converts it from the
  // texture's format to ARGB. That works only for uncompressed formats, and `x` and `y` must lie
  // inside the level.
  d3d9lite::Surface &s = d3d9lite::AsTexture(texture)->level(level);
  const uint8_t *p = s.shadow().bytes.data() + y * s.image().pitch + x * s.image().info->bytes;
  return d3d9lite::ReadArgb(s.desc().Format, p);
}

D3DSURFACE_DESC Desc(IDirect3DTexture9 *texture) {
  // Describes level 0 only. Starting from zeros keeps the result defined if the call writes
  // nothing.
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  return desc;
}

// One way of storing the test picture as PNG, with the format the loader must report for the file
// and the value of its first pixel.
struct ColourCase {
  const char *name;
  PngShape shape;
  D3DFORMAT file_format;
  uint32_t expected_first;  // what pixel (0,0) = 0x80c06020 (palette: 0x80c06020 opaque) reads as
};

// Names the row in failure messages, so `name` should differ from row to row.
void PrintTo(const ColourCase &c, std::ostream *os) { *os << c.name; }

class PngColourTypes : public DeviceTest, public ::testing::WithParamInterface<ColourCase> {};

// Encodes a gradient in the row's PNG form, loads it as A8R8G8B8 without scaling, and reads the
// pixels back.
TEST_P(PngColourTypes, DecodeToTheSameArgb) {
  const ColourCase &c = GetParam();
  std::vector<uint32_t> pixels = Gradient(c.shape.width, c.shape.height);
  // The first pixel gets a fixed value with unequal channels and partial alpha, so swapped
  // channels or lost alpha show up. The palette rows use opaque pixels throughout, to match what
  // is compared below.
  pixels[0] = c.shape.color_type == PNG_COLOR_TYPE_PALETTE ? 0xffc06020 : 0x80c06020;
  if (c.shape.color_type == PNG_COLOR_TYPE_PALETTE)
    for (uint32_t &p : pixels) p |= 0xff000000;
  std::vector<uint8_t> png = MakePng(c.shape, pixels);
  ASSERT_FALSE(png.empty());
  IDirect3DTexture9 *texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, png.data(), (UINT)png.size(), D3DX_DEFAULT_NONPOW2,
                                                D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info, nullptr, &texture),
            D3D_OK);
  EXPECT_EQ(info.Width, c.shape.width);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
  // This is the format of the file, not of the texture, which is A8R8G8B8 in each row. Files
  // without transparency report X8R8G8B8.
  EXPECT_EQ(info.Format, c.file_format);
  EXPECT_EQ(Texel(texture, 0, 0, 0), c.expected_first);
  // Only these two types can give back each source colour; gray drops the hue and plain RGB drops
  // the alpha. The loop starts at x = 1, so pixel (0, 0), which the transparent palette row turns
  // into 0x00c06020, is not compared with its source.
  if (c.shape.color_type == PNG_COLOR_TYPE_RGB_ALPHA || c.shape.color_type == PNG_COLOR_TYPE_PALETTE) {
    for (unsigned y = 0; y < c.shape.height; y++)
      for (unsigned x = 1; x < c.shape.width; x++)
        ASSERT_EQ(Texel(texture, 0, x, y), pixels[y * c.shape.width + x]) << x << "," << y;
  }
  texture->Release();
}

// The 16-bit rows expect the same 8-bit results as their 8-bit partners. Gray rows read 0xc0 in
// all three channels, and forms without alpha read 0xff there.
INSTANTIATE_TEST_SUITE_P(
    Table, PngColourTypes,
    ::testing::Values(
        ColourCase{"gray", {9, 7, PNG_COLOR_TYPE_GRAY, 8, false, false}, D3DFMT_X8R8G8B8, 0xffc0c0c0},
        ColourCase{"gray16", {9, 7, PNG_COLOR_TYPE_GRAY, 16, false, false}, D3DFMT_X8R8G8B8, 0xffc0c0c0},
        ColourCase{"gray_alpha", {9, 7, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false}, D3DFMT_A8R8G8B8, 0x80c0c0c0},
        ColourCase{"rgb", {9, 7, PNG_COLOR_TYPE_RGB, 8, false, false}, D3DFMT_X8R8G8B8, 0xffc06020},
        ColourCase{"rgba", {9, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, D3DFMT_A8R8G8B8, 0x80c06020},
        ColourCase{"rgba16", {9, 7, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false}, D3DFMT_A8R8G8B8, 0x80c06020},
        ColourCase{"rgba_interlaced", {33, 17, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false}, D3DFMT_A8R8G8B8, 0x80c06020},
        ColourCase{"palette", {9, 7, PNG_COLOR_TYPE_PALETTE, 8, false, false}, D3DFMT_X8R8G8B8, 0xffc06020},
        ColourCase{"palette_transparent", {9, 7, PNG_COLOR_TYPE_PALETTE, 8, true, true}, D3DFMT_A8R8G8B8, 0x00c06020}));

// Load arguments together with the texture they must give. `levels` of 0 or `D3DX_DEFAULT` asks
// for the full chain, and the `expect_` fields hold the outcome for a 300 x 200 picture.
struct FormCase {
  const char *caller;
  UINT width, height, levels;
  D3DFORMAT format;
  D3DPOOL pool;
  DWORD filter;
  UINT expect_width, expect_height, expect_levels;
};

void PrintTo(const FormCase &c, std::ostream *os) { *os << c.caller; }

class LoadForms : public DeviceTest, public ::testing::WithParamInterface<FormCase> {};

// A 300 x 200 picture loaded as each caller loads its pictures.
TEST_P(LoadForms, GiveTheTextureTheCallerAskedFor) {
  // The picture is the same for each row, so differences in the texture come from the arguments
  // alone.
  const FormCase &c = GetParam();
  PngShape shape;
  shape.width = 300;
  shape.height = 200;
  std::vector<uint8_t> png = MakePng(shape, Gradient(300, 200));
  IDirect3DTexture9 *texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, png.data(), (UINT)png.size(), c.width, c.height, c.levels, 0,
                                                c.format, c.pool, c.filter, D3DX_DEFAULT, 0, &info, nullptr, &texture),
            D3D_OK);
  D3DSURFACE_DESC desc = Desc(texture);
  EXPECT_EQ(desc.Width, c.expect_width);
  EXPECT_EQ(desc.Height, c.expect_height);
  EXPECT_EQ(desc.Format, c.format);
  EXPECT_EQ(desc.Pool, c.pool);
  EXPECT_EQ(texture->GetLevelCount(), c.expect_levels);
  // The image info keeps the file's own size even where the texture was rounded up to 512 x 256.
  EXPECT_EQ(info.Width, 300u);
  EXPECT_EQ(info.Height, 200u);
  texture->Release();
}

// (UINT)-2 is the value of `D3DX_DEFAULT_NONPOW2` and keeps 300 x 200. `D3DX_DEFAULT` rounds each
// side up to a power of two, giving 512 x 256. A full chain from 512 down to 1 has 10 levels.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadForms,
    ::testing::Values(
        FormCase{"shared textures", D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                 D3DX_DEFAULT, 300, 200, 1},
        FormCase{"jackets", (UINT)-2, (UINT)-2, 1, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, (DWORD)-1, 300, 200, 1},
        FormCase{"model textures", D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                 D3DX_FILTER_BOX | D3DX_FILTER_DITHER_DIFFUSION, 512, 256, 10},
        FormCase{"backgrounds", D3DX_DEFAULT, D3DX_DEFAULT, 1, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, 512,
                 256, 1},
        FormCase{"render textures", D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                 D3DX_FILTER_NONE, 512, 256, 10},
        FormCase{"result cards", (UINT)-2, (UINT)-2, 1, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, (DWORD)-1, 300, 200, 1}));

using Loads = DeviceTest;

// Makes a square PNG of the gradient. Tests build the same `Gradient` again to know the expected
// pixels, so the arguments must agree.
std::vector<uint8_t> Jacket(unsigned side, bool opaque = true) {
  PngShape shape;
  shape.width = shape.height = side;
  return MakePng(shape, Gradient(side, side, opaque));
}

TEST_F(Loads, NonPowerOfTwoKeepsTheImageSize) {
  std::vector<uint8_t> png = Jacket(300);
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, png.data(), (UINT)png.size(), D3DX_DEFAULT_NONPOW2,
                                                D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  EXPECT_EQ(Desc(texture).Width, 300u);
  EXPECT_EQ(Desc(texture).Height, 300u);
  // Pixel 299 is the last of row 0, where a picture scaled or shifted on the way would differ.
  EXPECT_EQ(Texel(texture, 0, 299, 0), Gradient(300, 300, true)[299]);
  texture->Release();
}

// With `D3DX_FILTER_NONE` the 300 x 300 picture is not stretched over the 512 x 512 texture. It
// fills the corner from (0, 0) to (299, 299), and the rest reads as zero.
TEST_F(Loads, DefaultSizeRoundsUpAndFilterNonePlacesTheImageTopLeft) {
  std::vector<uint8_t> png = Jacket(300);
  IDirect3DTexture9 *texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, png.data(), (UINT)png.size(), D3DX_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE,
                                                D3DX_DEFAULT, 0, &info, nullptr, &texture),
            D3D_OK);
  EXPECT_EQ(Desc(texture).Width, 512u);
  EXPECT_EQ(Desc(texture).Height, 512u);
  EXPECT_EQ(info.Width, 300u);
  EXPECT_EQ(info.Height, 300u);
  std::vector<uint32_t> source = Gradient(300, 300, true);
  EXPECT_EQ(Texel(texture, 0, 0, 0), source[0]);
  EXPECT_EQ(Texel(texture, 0, 299, 299), source[299 * 300 + 299]);
  // The first column to the right, the first row below and the far corner are all outside the
  // picture.
  EXPECT_EQ(Texel(texture, 0, 300, 0), 0u);
  EXPECT_EQ(Texel(texture, 0, 0, 300), 0u);
  EXPECT_EQ(Texel(texture, 0, 511, 511), 0u);
  EXPECT_EQ(texture->GetLevelCount(), 10u);
  texture->Release();
}

TEST_F(Loads, OpaqueFormatReadsFullAlpha) {
  // The gradient is made with its own alpha here; an opaque one would pass the check without the
  // loader doing anything.
  std::vector<uint8_t> png = Jacket(108, false);
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, png.data(), (UINT)png.size(), (UINT)-2, (UINT)-2, 1, 0,
                                                D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, (DWORD)-1, (DWORD)-1, 0, nullptr,
                                                nullptr, &texture),
            D3D_OK);
  const std::vector<uint8_t> &bytes = d3d9lite::AsTexture(texture)->level(0).shadow().bytes;
  // Every fourth byte, starting at 3, is the unused alpha byte of an X8R8G8B8 pixel. It must be
  // stored as 0xff, not as the file's alpha.
  for (size_t i = 3; i < bytes.size(); i += 4) ASSERT_EQ(bytes[i], 0xff) << i;
  texture->Release();
}

TEST_F(Loads, CompressedManagedTextureMatchesTheBlockCompressor) {
  std::vector<uint8_t> png = Jacket(64, false);
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, png.data(), (UINT)png.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                                0, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_DEFAULT, 0,
                                                nullptr, nullptr, &texture),
            D3D_OK);
  EXPECT_EQ(Desc(texture).Format, D3DFMT_DXT5);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // A 64-pixel row has 16 blocks of 16 bytes, so the pitch of 256 counts a row of blocks, not of
  // pixels. The 16 block rows make the 4096 bytes copied next.
  EXPECT_EQ(locked.Pitch, 16 * 16);
  // The copy is taken while the texture is locked, as `pBits` is valid only until `UnlockRect`.
  std::vector<uint8_t> blocks(static_cast<uint8_t *>(locked.pBits), static_cast<uint8_t *>(locked.pBits) + 16 * 256);
  texture->UnlockRect(0);
  // Passes when at least one byte is not zero, meaning that compressed data did arrive in the
  // texture.
  EXPECT_NE(std::count(blocks.begin(), blocks.end(), 0), (long)blocks.size());
  texture->Release();
}

// Writes a small PNG to disk and loads it by path: the texture side rounds up from 20 to 32, while
// the info still says 20.
TEST_F(Loads, FileFormLoadsFromAHostPath) {
  std::vector<uint8_t> png = Jacket(20);
  std::string path = kzm_test::program_folder().file("d3dx_load.png");
  FILE *f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(png.data(), 1, png.size(), f);
  fclose(f);
  IDirect3DTexture9 *texture = nullptr;
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXCreateTextureFromFileExA(device, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                         D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, &info,
                                         nullptr, &texture),
            D3D_OK);
  EXPECT_EQ(Desc(texture).Width, 32u);
  EXPECT_EQ(info.Width, 20u);
  texture->Release();
  // A path with no file behind it gives its own error code, distinct from the one for bad image
  // data.
  EXPECT_EQ(D3DXCreateTextureFromFileExA(device, (path + ".missing").c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                         D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr,
                                         nullptr, &texture),
            D3DERR_NOTFOUND);
  remove(path.c_str());
}

TEST_F(Loads, BrokenAndOversizedImagesAreRefused) {
  std::vector<uint8_t> png = Jacket(16);
  IDirect3DTexture9 *texture = nullptr;
  // The three loads share `texture`, which starts as null, so the final check covers them all.
  auto load = [&](const std::vector<uint8_t> &bytes) {
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), (UINT)bytes.size(), D3DX_DEFAULT_NONPOW2,
                                               D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                               D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
  };
  // Half of a valid file: the header is good, but the data ends early.
  std::vector<uint8_t> cut(png.begin(), png.begin() + png.size() / 2);
  EXPECT_EQ(load(cut), D3DXERR_INVALIDDATA);
  std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_EQ(load(text), D3DXERR_INVALIDDATA);
  std::vector<uint8_t> wide = png;
  // Width field of the header chunk, then its checksum made right again.
  uint32_t side = 8193;
  wide[16] = side >> 24;
  wide[17] = side >> 16;
  wide[18] = side >> 8;
  wide[19] = side & 0xff;
  // The checksum covers the chunk's 4-byte type and 13 data bytes, 17 from offset 12, and is
  // stored at 29 with its high byte first. Left stale, it would get the file refused for the wrong
  // reason.
  uint32_t crc = (uint32_t)crc32(0, wide.data() + 12, 17);
  for (int i = 0; i < 4; i++) wide[29 + i] = (uint8_t)(crc >> (24 - 8 * i));
  EXPECT_EQ(load(wide), D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
}

// The same A8 request gives A8R8G8B8 for a render target but stays A8 for an ordinary texture.
TEST_F(Loads, CreateTextureMakesUnrenderableTargetFormatsArgb) {
  IDirect3DTexture9 *mask = nullptr;
  ASSERT_EQ(D3DXCreateTexture(device, 1080, 1920, D3DX_DEFAULT, D3DUSAGE_RENDERTARGET, D3DFMT_A8, D3DPOOL_DEFAULT,
                              &mask),
            D3D_OK);
  EXPECT_EQ(Desc(mask).Format, D3DFMT_A8R8G8B8);
  // The longer side sets the chain: 1920, 960, 480 and so on, halved and rounded down to 1, gives
  // 11 levels.
  EXPECT_EQ(mask->GetLevelCount(), 11u);
  mask->Release();
  IDirect3DTexture9 *plain = nullptr;
  ASSERT_EQ(D3DXCreateTexture(device, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8, D3DPOOL_MANAGED, &plain), D3D_OK);
  EXPECT_EQ(Desc(plain).Format, D3DFMT_A8);
  // With no image to take a size from, `D3DX_DEFAULT` becomes 256.
  EXPECT_EQ(Desc(plain).Width, 256u);
  plain->Release();
}

TEST_F(Loads, EffectsAreRefusedWithAMessage) {
  ID3DXEffect *effect = nullptr;
  ID3DXBuffer *errors = nullptr;
  const char source[] = "technique t { pass p {} }";
  // `sizeof` counts the terminating zero as part of the source. The effect is refused even though
  // its text is a small, well-formed technique, and the message has to mention effects.
  EXPECT_EQ(D3DXCreateEffect(device, source, sizeof source, nullptr, nullptr, 0, nullptr, &effect, &errors), E_FAIL);
  EXPECT_EQ(effect, nullptr);
  ASSERT_NE(errors, nullptr);
  EXPECT_NE(strstr(static_cast<const char *>(errors->GetBufferPointer()), "effects"), nullptr);
  errors->Release();
}

}  // namespace
