// Colour-changed copies drawn by the tone-curve shader on the headless GL
// executor, and the package drawing through them once they replace their
// sources.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "kzm-vfs.h"
#include "ngppack.h"
#include "read_target.h"
#include "tl2d-color-changed.h"
#include "tl2d-engine.h"
#include "tl2d-gl-fixture.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture-prim.h"

namespace {

constexpr UINT kRecolorScreen = 64;

struct RecolorRgb {
  int r, g, b;
};
// Alpha is dropped and the channels come back as plain ints: 0xFF0080FF gives 0, 128, 255.
RecolorRgb RgbOf(uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
          static_cast<int>(argb & 0xFF)};
}

class RecolorGlTest : public tl2d_test::GlEngineTest {
 protected:
  RecolorGlTest() : GlEngineTest(kRecolorScreen) {}

  void SetUp() override {
    char pattern[] = "/tmp/tl2d-recolor-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The mount must stand before the engine starts and before the package is written: WriteSet
    // writes to the real directory under root_, which the engine then sees as /data/graphics.
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    GlEngineTest::SetUp();
    WriteGreyPackage();
  }
  void TearDown() override {
    // Teardown runs against the order of SetUp: the engine stops while /data is still mounted, and
    // the directory goes last, when nothing is mounted on it.
    GlEngineTest::TearDown();
    kzm_fs_umount("/data");
    std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }

  // One 8 x 8 texture of opaque half grey, all of it the image "grey".
  void WriteGreyPackage() {
    std::string png = root_ + "/grey.png";
    std::vector<uint8_t> rgba(8 * 8 * 4);
    // Bytes run R, G, B, A, so index 3 of each four is the alpha at 0xFF and the other three are
    // 0x80.
    for (size_t i = 0; i < rgba.size(); i++) rgba[i] = (i % 4 == 3) ? 0xFF : 0x80;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 8;
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, png.c_str(), 0, rgba.data(), 0, nullptr));
    ngppack::Texture texture;
    texture.name = "grey-tex";
    texture.format = "argb8888";
    texture.mag_filter = texture.min_filter = "nearest";
    texture.wrap_s = texture.wrap_t = "clamp";
    texture.width = texture.height = 8;
    ngppack::Image picture;
    picture.name = "grey";
    // Edges are left, right, top, bottom in half texels, so the 8 texels of each side end at 16.
    const uint16_t rect[4] = {0, 16, 0, 16};
    std::copy(rect, rect + 4, picture.uvrect);
    std::copy(rect, rect + 4, picture.imgrect);
    // The picture names its pixels by file path, so the PNG has to be on disk before WriteSet
    // packs the set.
    picture.pixels.png = png;
    texture.images = {picture};
    ngppack::Package package;
    package.name = "grey";
    package.textures = ngppack::TextureList{"none", {texture}};
    ngppack::Set set;
    set.packages = {package};
    std::string error;
    ASSERT_TRUE(ngppack::WriteSet(set, root_ + "/graphics", true, &error)) << error;
  }

  // Finds the copy through the texture id the loader reports for "grey" and reads level 0 back
  // from the device. GetSurfaceLevel adds a reference, which is released here because the
  // fixture's teardown expects the device's last reference and every live object to be gone.
  std::vector<uint32_t> CopyTexels(const TL2D::CColorChangedTextureLoader &loader) {
    IDirect3DTexture9 *copy = TL2D::LookUpGameTexture(loader.FindImageInfo("grey")->textureId);
    IDirect3DSurface9 *surface = nullptr;
    EXPECT_EQ(copy->GetSurfaceLevel(0, &surface), D3D_OK);
    std::vector<uint32_t> texels = ReadTarget(device, surface);
    surface->Release();
    return texels;
  }

 private:
  std::string root_;
};

TEST_F(RecolorGlTest, ToneCurvesRecolourTheCopiesAndTheReplacementsDrawThem) {
  TL2D::CColorChangedTextureLoader loader;
  loader.Load(0, "grey.ifs");
  ASSERT_NE(loader.FindImageInfo("grey"), nullptr);
  // The identity curve starts each copy equal to its source.
  for (uint32_t texel : CopyTexels(loader)) {
    RecolorRgb rgb = RgbOf(texel);
    EXPECT_NEAR(rgb.r, 0x80, 2);
    EXPECT_NEAR(rgb.g, 0x80, 2);
    EXPECT_NEAR(rgb.b, 0x80, 2);
  }

  const TL2D::ToneColor c = {0.0f, 0.5f, 1.0f, 1.0f};
  // Render draws into the copies that Load made, so the second CopyTexels reads the same image
  // entry with new texels. Untouched grey would fail each check below: 128 is above 1 and below
  // 254.
  loader.Render(TL2D::CColorChangedTextureLoader::MakeToneCurve(c, c, c));
  for (uint32_t texel : CopyTexels(loader)) {
    RecolorRgb rgb = RgbOf(texel);
    EXPECT_LE(rgb.r, 1);
    EXPECT_GE(rgb.g, 254);
    EXPECT_GE(rgb.b, 254);
  }

  // The quad below still asks for "grey", the name of the source. Cyan on the screen therefore
  // shows that the name now leads to the recoloured copy.
  loader.ApplyReplacements();
  TL2D::CTexturePrim quads;
  quads.Create(100, 1);
  // Corners go in the order (0, 0), (64, 0), (0, 64), (64, 64), which covers the whole back
  // buffer.
  const TL2D::QuadPosition whole = {{{0, 0, 0},
                                     {kRecolorScreen, 0, 0},
                                     {0, kRecolorScreen, 0},
                                     {kRecolorScreen, kRecolorScreen, 0}}};
  ASSERT_GE(quads.AddImage("grey", &whole), 0);
  // Black would pass the check on red, but an undrawn quad leaves green and blue at 0 and fails
  // the other two.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  TL2D::RenderAll();
  std::vector<uint32_t> frame = ReadBackBuffer(device);
  // The frame is stored row by row, so the pixel at (32, 32) is entry 32 * 64 + 32 = 2080, well
  // away from the quad's edges.
  RecolorRgb middle = RgbOf(frame[(kRecolorScreen / 2) * kRecolorScreen + kRecolorScreen / 2]);
  EXPECT_LE(middle.r, 2);
  EXPECT_GE(middle.g, 250);
  EXPECT_GE(middle.b, 250);
  quads.Destroy();
}

}  // namespace
