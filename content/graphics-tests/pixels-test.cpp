// The images as the utility library hands them to the game's textures:
// every pixel where the image's rectangle lies on its page, as drawn.
#include <cstring>
#include <map>

#include "graphics-fixture.h"
#include "ixa-utils.h"
#include "ixau-format.h"
#include "ixau-package.h"
#include "ixau-records.h"
#include "layoutcheck.h"
#include "tl2d-texture.h"

namespace graphics_test {

namespace {

struct Texture {
  int32_t format = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;  // rows of width x 4 bytes
};
// The callbacks take no context argument, so what they capture has to live at file scope. Handles
// count up from 1 and are not reset between tests, so a later test does not reuse an earlier one's
// handle.
std::map<uint32_t, Texture> g_textures;
uint32_t g_next = 1;

uint32_t create_texture(int32_t format, int32_t width, int32_t height, int32_t, int32_t, int32_t, int32_t) {
  // Zero-filled, so an area that is never uploaded reads back as zeros and differs from any
  // drawing with content there.
  g_textures[g_next] = {format, width, height, std::vector<uint8_t>((size_t)width * height * 4, 0)};
  return g_next++;
}
void destroy_texture(uint32_t handle) { g_textures.erase(handle); }
void set_texture_image(uint32_t handle, int32_t format, int32_t, int32_t, int32_t x, int32_t y, int32_t width,
                       int32_t rows, const void *pixels) {
  auto it = g_textures.find(handle);
  // The copy below assumes 4 bytes a pixel, so uploads of another depth, without pixels or to an
  // unknown handle leave the texture as it was.
  if (it == g_textures.end() || !pixels || ixau_texture_get_bit_per_pixel(format) != 32) return;
  Texture &t = it->second;
  // Source rows are packed at the upload's width, target rows at the texture's. On a texture 64
  // wide, an upload at x 2, y 1 starts at byte (1 * 64 + 2) * 4 = 264. Rows below the bottom edge
  // are dropped.
  for (int32_t r = 0; r < rows && y + r < t.height; r++)
    memcpy(&t.pixels[((size_t)(y + r) * t.width + x) * 4], static_cast<const uint8_t *>(pixels) + (size_t)r * width * 4,
           (size_t)width * 4);
}
// The texture calls captured; the heap stays the engine's, which holds
// the library's blocks from its start.
ixau_texture_callbacks CaptureCallbacks() {
  ixau_texture_callbacks capture = *TL2D::GetTextureCallbacks();
  capture.create_texture = create_texture;
  capture.destroy_texture = destroy_texture;
  capture.set_texture_image = set_texture_image;
  return capture;
}

class GraphicsPixelsTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    std::string error;
    ASSERT_TRUE(layoutcheck::StartPlayer(&error)) << error;
    // Static, so the address handed over outlives SetUp. The swap comes after StartPlayer and
    // before any package is loaded, so the images' textures are created through the capture.
    static const ixau_texture_callbacks capture = CaptureCallbacks();
    ixau_set_callbacks(&capture);
  }
  void TearDown() override {
    layoutcheck::StopPlayer();
    g_textures.clear();
    GraphicsTest::TearDown();
  }
  // The image's pixels on its texture against a fresh drawing of it.
  void ExpectAsDrawn(const std::string &path, const layoutgen::Image &image) {
    SCOPED_TRACE(path + " " + image.name);
    std::string error;
    int32_t package = layoutcheck::LoadPackage(path, &error);
    ASSERT_GT(package, 0) << error;
    ixau_image_info info;
    ASSERT_EQ(ixau_image_get_in_package(&info, package, image.name.c_str()), 0);
    ASSERT_EQ(info.width, image.width);
    ASSERT_EQ(info.height, image.height);
    auto t = g_textures.find(info.handle);
    ASSERT_NE(t, g_textures.end());
    EXPECT_LE(t->second.width, layoutgen::kPageSize);
    EXPECT_LE(t->second.height, layoutgen::kPageSize);
    // Texture coordinates are fractions of the page. Adding 0.5 rounds to the nearest pixel: 0.25
    // of 512 coming out as 127.9999 still gives 128, where plain truncation would give 127.
    int x0 = (int)(info.u_left * (float)t->second.width + 0.5f), y0 = (int)(info.v_top * (float)t->second.height + 0.5f);
    layoutgen::Rgba drawn;
    ASSERT_TRUE(layoutgen::DrawImage(image, kFont, &drawn, &error)) << error;
    // Counts rows, not pixels: one differing byte marks its whole row, and the result is reported
    // once per image.
    int wrong = 0;
    for (int y = 0; y < image.height; y++)
      wrong += memcmp(&t->second.pixels[((size_t)(y0 + y) * t->second.width + x0) * 4],
                      &drawn.pixels[(size_t)y * image.width * 4], (size_t)image.width * 4) != 0;
    EXPECT_EQ(wrong, 0) << "rows that differ";
    layoutcheck::ReleasePackage(package);
  }
};

TEST_F(GraphicsPixelsTest, ImagesReachTheirTexturesAsDrawn) {
  // A failed ASSERT leaves only the helper, so the loop goes on to the remaining images. The
  // package is loaded anew for each image.
  for (const layoutgen::Image &image : Manifest(29).images) ExpectAsDrawn("ver05/logo.ifs", image);
  for (const layoutgen::Image &image : Manifest(8).images) ExpectAsDrawn("ver05/cmn_sys.ifs", image);
  // The temporary package lives until the end of this full expression, so the reference to its
  // image stays valid throughout the call.
  ExpectAsDrawn("ver05/pkg_000.ifs", layoutgen::StubPackage("ver05/pkg_000.ifs", "0").images.at(0));
}

}  // namespace

}  // namespace graphics_test
