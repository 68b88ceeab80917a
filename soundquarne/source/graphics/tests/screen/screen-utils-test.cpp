/*
 * Tests the small screen helpers: sprite names for characters and level digits, the stored fade
 * kind, zeroed heap blocks, full-screen fills, and the records for render textures and the
 * offscreen target. The name, fade kind and heap tests need no engine; the others run on the
 * engine fixture, with a 1080 x 1920 screen. The texture tests follow a record from empty to
 * filled to released, including failed creation, and expect it to be cleared each time.
 * Process-wide settings changed by a test are put back before it ends.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "tl2d-running-engine-fixture.h"
#include "tl2d-fixture.h"
#include "tl2d-render-texture.h"
#include "tl2d-screen-fill.h"

namespace {

struct GlyphNameCase {
  int32_t c;
  const char *name;
};

TEST(SpriteNames, GlyphsAndLevelDigits) {
  // Only capitals have letter sprites. Lower case, control codes, values outside ASCII and
  // punctuation without a sprite, such as the double quote, fall back to the space; the argument
  // is an int, so even -1 must be handled.
  const GlyphNameCase cases[] = {
      {'A', "moji_a"},    {'Z', "moji_z"},   {'a', "moji_sp"},  {' ', "moji_sp"},
      {'_', "moji_bar"},  {'0', "moji_00"},  {'9', "moji_09"},  {'#', "moji_sharp"},
      {'?', "moji_ques"}, {'"', "moji_sp"},  {0x60, "moji_sp"}, {0x1F, "moji_sp"},
      {-1, "moji_sp"},    {0x80, "moji_sp"},
  };
  for (const GlyphNameCase &c : cases) EXPECT_STREQ(TL2D::GetGlyphSpriteName(c.c), c.name) << c.c;
  // Only the last decimal digit counts: 13 gives 3. The largest unsigned value gives 5, which
  // shows that the number isn't taken as -1.
  EXPECT_STREQ(TL2D::GetLevelDigitSpriteName(13), "level_no_03_i_eab");
  EXPECT_STREQ(TL2D::GetLevelDigitSpriteName(0), "level_no_00_i_eab");
  EXPECT_STREQ(TL2D::GetLevelDigitSpriteName(4294967295u), "level_no_05_i_eab");
}

TEST(ScreenFadeKind, TheLastStartedKindIsKept) {
  // Expects the starting value, so no fade may have been stored earlier in the same process. The
  // last line of the test puts 8 back for the same reason.
  EXPECT_EQ(TL2D::ScreenFade_LastKind(), 8);
  TL2D::ScreenFade_StoreLastKind(4);
  EXPECT_EQ(TL2D::ScreenFade_LastKind(), 4);
  TL2D::ScreenFade_StoreLastKind(8);
}

TEST(UtilityHeap, BlocksComeZeroedFromTheGlobalHeap) {
  auto *block = static_cast<uint8_t *>(TL2D::Heap_Alloc(64));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(block, block + 64), std::vector<uint8_t>(64, 0));
  TL2D::Heap_Free(block);
  // Freeing null must be accepted.
  TL2D::Heap_Free(nullptr);
}

class ScreenFillTest : public tl2d_test::RunningEngineTest {};

TEST_F(ScreenFillTest, EachStepIsANewBatchOfOneFullScreenQuad) {
  TL2D::CBoxFillPrim fade;
  // Room for a single box. Had the second fill been added to the first instead of replacing it,
  // the box left would be the white one, and the colour check below would fail.
  fade.Create(24, 1);
  TL2D::ScreenFade_FillWhite(&fade, 0.5f);
  TL2D::ScreenFade_Fill(&fade, 1.0f, 0.0f, 0.0f, 1.0f);
  ASSERT_EQ(fade.GetCount(), 1);
  const TL2D::BoxRecord &box = fade.GetRecords()[0];
  // The bounds start far outside the screen, on the wrong sides, so the first vertex sets all
  // four.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const TL2D::ScreenVertex &v : box.vertices) {
    EXPECT_EQ(v.color, 0xFFFF0000u);
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  EXPECT_FLOAT_EQ(minX, 0.0f);
  EXPECT_FLOAT_EQ(maxX, 1080.0f);
  EXPECT_FLOAT_EQ(minY, 0.0f);
  EXPECT_FLOAT_EQ(maxY, 1920.0f);
  // A fill of alpha 0 still empties the batch but adds no box, so the earlier red doesn't linger.
  TL2D::ScreenFade_FillBlack(&fade, 0.0f);
  EXPECT_EQ(fade.GetCount(), 0);
  fade.Destroy();
}

TEST_F(ScreenFillTest, AFadeWithoutRoomLogsAtEveryVisibleStep) {
  TL2D::CBoxFillPrim fade;
  fade.Create(24, 0);
  tl2d_test::LogCapture log;
  // With no room, the two visible steps each log the message. The step of alpha 0 tries to add
  // nothing and stays silent, hence 2 and not 3.
  for (float alpha : {0.25f, 0.0f, 1.0f}) TL2D::ScreenFade_FillBlack(&fade, alpha);
  EXPECT_EQ(log.Count("BoxFillPrimの登録可能数を超えています。"), 2);
  EXPECT_EQ(fade.GetCount(), 0);
  fade.Destroy();
}

std::string WritePng(const std::string &path, uint32_t width, uint32_t height) {
  // Four bytes per pixel, all the same, since the tests look only at the picture's size.
  std::vector<uint8_t> rgba(width * height * 4, 0xC0);
  png_image image;
  // libpng's simplified interface needs the structure zeroed and its version set before use. The
  // row stride of 0 in the write call lets libpng work it out from the width.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
  return path;
}

class RenderTextureTest : public tl2d_test::RunningEngineTest {
 protected:
  void SetUp() override {
    RunningEngineTest::SetUp();
    // A writable array, not a pointer to a literal, because mkdtemp puts the final name in place
    // of the X characters.
    char pattern[] = "/tmp/tl2d-render-texture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + folder + "'";
    EXPECT_EQ(system(command.c_str()), 0);
    RunningEngineTest::TearDown();
  }
  std::string folder;
};

void ExpectCleared(const TL2D::RenderTexture &record) {
  EXPECT_EQ(record.texture, nullptr);
  EXPECT_EQ(record.reserved0[0], nullptr);
  EXPECT_EQ(record.reserved1, nullptr);
  // One sum covers all four sizes, as sizes are not negative.
  EXPECT_EQ(record.width + record.height + record.imageWidth + record.imageHeight, 0);
}

TEST_F(RenderTextureTest, RecordsAreFilledOnceAndReleasedToClear) {
  TL2D::RenderTexture record;
  TL2D::RenderTexture_Init(&record);
  // Releasing a record that was initialised but never filled is allowed and leaves it clear.
  TL2D::RenderTexture_Release(&record);
  ExpectCleared(record);

  ASSERT_TRUE(TL2D::RenderTexture_CreateTarget(&record));
  EXPECT_NE(TL2D::RenderTexture_Texture(&record), nullptr);
  EXPECT_EQ(TL2D::RenderTexture_Width(&record), 1080);
  EXPECT_EQ(TL2D::RenderTexture_Height(&record), 1920);
  EXPECT_EQ(TL2D::RenderTexture_ImageWidth(&record), 1080);
  EXPECT_EQ(TL2D::RenderTexture_ImageHeight(&record), 1920);
  TL2D::RenderTexture_Release(&record);
  ExpectCleared(record);

  // Makes the texture creation below fail, to show that a failed call leaves no half-filled
  // record.
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 1);
  EXPECT_FALSE(TL2D::RenderTexture_CreateTarget(&record));
  ExpectCleared(record);
}

TEST_F(RenderTextureTest, FilesKeepTheirPictureSizeBesideTheTextureSize) {
  TL2D::RenderTexture record;
  TL2D::RenderTexture_Init(&record);
  std::string path = WritePng(folder + "/card.png", 300, 200);
  ASSERT_TRUE(TL2D::RenderTexture_LoadFile(&record, path.c_str()));
  EXPECT_EQ(TL2D::RenderTexture_ImageWidth(&record), 300);
  EXPECT_EQ(TL2D::RenderTexture_ImageHeight(&record), 200);
  // Only a lower bound: the texture may be larger than the picture, which is why the record keeps
  // both sizes.
  EXPECT_GE(TL2D::RenderTexture_Width(&record), 300);
  EXPECT_GE(TL2D::RenderTexture_Height(&record), 200);
  // Loading into a filled record gives the first texture back.
  ASSERT_TRUE(TL2D::RenderTexture_LoadFile(&record, path.c_str()));
  TL2D::RenderTexture_Release(&record);
  // Loads into a record that has just been released, so the clear state checked next also shows
  // that a failed load stores nothing.
  EXPECT_FALSE(TL2D::RenderTexture_LoadFile(&record, (folder + "/missing.png").c_str()));
  ExpectCleared(record);
}

TEST_F(RenderTextureTest, TheOffscreenTargetAlternatesWithTheScreenAndDrawsBackTurned) {
  IDirect3DSurface9 *screen = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &screen), D3D_OK);
  TL2D::OffscreenTarget target;
  TL2D::OffscreenTarget_Create(&target, device, 1080, 1920);
  ASSERT_NE(target.surface, nullptr);
  ASSERT_NE(target.depth, nullptr);
  EXPECT_EQ(target.screenTarget, screen);
  // The quad is placed by its centre, (1080 / 2, 1920 / 2). Its width and height are those of the
  // screen swapped, because the quarter turn of pi / 2 swaps them back.
  EXPECT_FLOAT_EQ(target.quad.x, 540.0f);
  EXPECT_FLOAT_EQ(target.quad.y, 960.0f);
  EXPECT_FLOAT_EQ(target.quad.width, 1920.0f);
  EXPECT_FLOAT_EQ(target.quad.height, 1080.0f);
  EXPECT_FLOAT_EQ(target.quad.rotation, 1.5707964f);
  // The quad points at a member of its own target, so a target copied or moved after Create would
  // still refer to the old one.
  EXPECT_EQ(target.quad.owner, &target.texture);
  EXPECT_EQ(target.quad.linearFilter, 0);  // no query installed: a cabinet's boot
  TL2D::OffscreenTarget_Release(&target);
  // Create reads the query, so it has to be installed first; the filter flag then follows its
  // answer. It is shared by all targets and is therefore reset below.
  TL2D::OffscreenTarget_SetLocalBootstrapQuery([] { return true; });
  TL2D::OffscreenTarget_Create(&target, device, 1080, 1920);
  EXPECT_EQ(target.quad.linearFilter, 1);
  TL2D::OffscreenTarget_SetLocalBootstrapQuery(nullptr);

  lines.clear();
  TL2D::OffscreenTarget_BeginOffscreen(&target);
  IDirect3DSurface9 *bound = nullptr;
  device->GetRenderTarget(0, &bound);
  EXPECT_EQ(bound, target.surface);
  bound->Release();
  TL2D::OffscreenTarget_BeginScreen(&target);
  device->GetRenderTarget(0, &bound);
  EXPECT_EQ(bound, screen);
  bound->Release();
  // Each of the two Begin calls clears colour, depth and stencil of the target it binds.
  EXPECT_EQ(TakeCount("Clear TARGET|ZBUFFER|STENCIL"), 2);

  TL2D::OffscreenTarget_Draw(&target);
  std::vector<std::string> draws = TakeDrawLines();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].rfind("DrawPrimitiveUP TRIANGLESTRIP 2 vertices 4 stride 28 fvf 0x144", 0),
            0u);
  // The rotation switches between plus and minus a quarter turn, so a second call returns to index
  // 0.
  TL2D::OffscreenTarget_ToggleRotation(&target);
  EXPECT_FLOAT_EQ(target.quad.rotation, -1.5707964f);
  TL2D::OffscreenTarget_ToggleRotation(&target);
  EXPECT_EQ(target.rotationIndex, 0);

  TL2D::OffscreenTarget_Release(&target);
  EXPECT_EQ(target.surface, nullptr);
  EXPECT_EQ(target.screenTarget, nullptr);
  ExpectCleared(target.texture);
  // Gives back the reference that the test's own GetRenderTarget took; releasing the target
  // doesn't cover it.
  screen->Release();
}

}  // namespace
