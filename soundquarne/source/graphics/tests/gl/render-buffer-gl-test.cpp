// The layer render buffer on the headless GL executor: a white layer drawn
// into its cell, then shown as tinted 2D quads (the larger key behind) and
// a 3D quad, against a reference picture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "golden.h"
#include "ixa-writer-place.h"
#include "kzm-vfs.h"
#include "ngppack.h"
#include "read_target.h"
#include "tl2d-engine.h"
#include "tl2d-gl-fixture.h"
#include "tl2d-package-table.h"
#include "tl2d-package.h"
#include "tl2d-render-buffer.h"

namespace {

constexpr UINT kBufferScreen = 256;
// A dark grey that differs from the white layer and from both tints, so one sampled pixel tells
// which of them was drawn there.
constexpr uint32_t kBufferBackground = 0xFF202020u;
constexpr char kBufferGlTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"12\" path=\"white.ifs\" stage=\"5\" mode=\"1\"/></packages>";

// Rows follow one another: (50, 70) is entry 70 * 256 + 50 = 17970. The index is not checked, so
// the caller must first know that the frame has its full size.
uint32_t BufferPixel(const std::vector<uint32_t> &frame, int x, int y) {
  return frame[static_cast<size_t>(y) * kBufferScreen + static_cast<size_t>(x)];
}

// Gives each test a running engine with the movie "white" loaded from a package written into a
// fresh directory, so a test can build layers from it by name.
class RenderBufferGlTest : public tl2d_test::GlEngineTest {
 protected:
  RenderBufferGlTest() : GlEngineTest(kBufferScreen) {}

  void SetUp() override {
    char pattern[] = "/tmp/tl2d-render-buffer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    GlEngineTest::SetUp();
    WriteWhitePackage();
    // The length leaves out the literal's closing zero. The table comes before the load: its row
    // gives white.ifs the stage 5 that LoadByName asks for, and the package file must already be
    // written.
    ASSERT_EQ(ParseGraphicPackageTable(kBufferGlTable, sizeof kBufferGlTable - 1), 0);
    ASSERT_NE(TL2D::GetPackageSlotTable()->LoadByName(nullptr, "white.ifs", 5, false), nullptr);
  }
  void TearDown() override {
    // The package table is cleared while the engine still runs; the mount and the directory
    // outlast the engine.
    ClearGraphicPackageTable();
    GlEngineTest::TearDown();
    kzm_fs_umount("/data");
    std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }

  // The movie "white": an opaque white bitmap of 40 x 20 at its top left.
  void WriteWhitePackage() {
    ngppack::Texture texture;
    texture.name = "white-tex";
    texture.format = "argb8888";
    texture.mag_filter = texture.min_filter = "nearest";
    texture.wrap_s = texture.wrap_t = "clamp";
    texture.width = 64;
    texture.height = 32;
    ngppack::Image picture;
    picture.name = "white";
    // Left, right, top, bottom in half pixels: 80 and 40 stand for the 40 x 20 bitmap, which fills
    // only part of the 64 x 32 texture.
    const uint16_t rect[4] = {0, 80, 0, 40};
    std::copy(rect, rect + 4, picture.uvrect);
    std::copy(rect, rect + 4, picture.imgrect);
    // 3200 bytes of 0xFF read as opaque white whatever the channel order.
    picture.pixels.bytes = std::vector<uint8_t>(40 * 20 * 4, 0xFF);
    texture.images = {picture};
    ngppack::Animation animation;
    animation.name = "white";
    animation.movie.name = "white";
    animation.movie.xmax = 40;
    animation.movie.ymax = 20;
    // The movie is nested: the root defines bitmap 1 and sprite 2 and places the sprite, whose own
    // timeline places the bitmap. The holder's frame must be complete before sprite_tag takes it.
    ixaw::Timeline holder;
    ixaw::add_frame(holder, {ixaw::place_tag(ixaw::place_new(1, 1), animation.strings)});
    ixaw::add_frame(animation.movie.root,
                    {ixaw::bitmap_tag(1, 40, 20, "white", animation.strings),
                     ixaw::sprite_tag(2, holder, animation.strings, false),
                     ixaw::place_tag(ixaw::place_new(1, 2), animation.strings)});
    ngppack::Package package;
    package.name = "white";
    package.textures = ngppack::TextureList{"none", {texture}};
    package.animations = {animation};
    ngppack::Set set;
    set.packages = {package};
    std::string error;
    ASSERT_TRUE(ngppack::WriteSet(set, root_ + "/graphics", true, &error)) << error;
  }

 private:
  std::string root_;
};

TEST_F(RenderBufferGlTest, CellsDrawAsQuadsLargerKeysBehindAndMatchTheirReference) {
  TL2D::CIxaRenderBuffer buffer;
  ASSERT_TRUE(buffer.CreateForPriority(128, 128, 50));
  TL2D::CBufferedLayer *cell = buffer.CreateBufferedLayerSimple("white", 1.0f, 0.0f, 0, 0, 0, 0);
  ASSERT_NE(cell, nullptr);
  TL2D::CBufferedLayerQuadList list;
  // The list is tied to the buffer that made the cell before any quad of that cell is added.
  list.Setup(&buffer);

  device->Clear(0, nullptr, D3DCLEAR_TARGET, kBufferBackground, 1.0f, 0);
  // The green quad is added first but has the smaller key: it is in front.
  list.AddQuad2D(cell, 1, 2, 2, 30, 100, 90, 0xFF00FF00u);
  // Drawing in order of adding would put this red quad over the green one, so the sample at (100,
  // 90) tells sorting by key from insertion order.
  list.AddQuad2D(cell, 2, 2, 2, 0, 80, 80, 0xFFFF0000u);
  // No tint is passed here, so the 3D quad shows the cell's own white.
  list.AddQuad3D(cell, 2, 2, 0, 20, 45, 30, 190, 190, 0);
  // Time moves on by one sixtieth of a second before the draw.
  TL2D::Period(1.0f / 60.0f);
  TL2D::RenderAll();
  std::vector<uint32_t> frame = ReadBackBuffer(device);
  // A wrong size has to end the test here, since BufferPixel reads without a bounds check.
  ASSERT_EQ(frame.size(), static_cast<size_t>(kBufferScreen * kBufferScreen));

  // (10, 10) lies inside the 40 x 20 area at the top left, where a layer drawn straight to the
  // screen would leave white.
  EXPECT_EQ(BufferPixel(frame, 10, 10), kBufferBackground)
      << "the layer draws into the buffer only";
  EXPECT_EQ(BufferPixel(frame, 50, 70), 0xFFFF0000u) << "the red quad alone";
  EXPECT_EQ(BufferPixel(frame, 100, 90), 0xFF00FF00u) << "the smaller key in front";
  EXPECT_EQ(BufferPixel(frame, 190, 190), 0xFFFFFFFFu) << "the 3D quad, opaque white";
  // Drawing uses the quads up, so a caller adds them again for each frame.
  EXPECT_TRUE(list.GetQuads().empty());
  // The samples above fix single points with exact colours; the reference picture covers the rest
  // of the frame.
  EXPECT_TRUE(MatchesGolden("tl2d_render_buffer", frame, kBufferScreen, kBufferScreen, kClass2D));
}

}  // namespace
