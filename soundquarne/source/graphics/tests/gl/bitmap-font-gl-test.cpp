// Bitmap-font lines drawn by the engine's render pass on the graphics
// layer's headless GL executor, against a reference picture. The glyphs
// are framed boxes from a glyph source of the test's own, so the picture
// shows placement, colours, gradients, outlines, scale, blending and clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "read_target.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-gl-fixture.h"
#include "tl2d-texture.h"

namespace {

constexpr UINT kFontScreenSize = 256;
constexpr uint32_t kFontBackground = 0xFF202020u;

// The handle passed between the three callbacks; the size is all that the glyph shapes need
// besides the code.
struct FrameFace {
  int32_t size;
};

// The caller owns the returned handle until CloseFrameFace deletes it. Size 16 gives height 16 and
// ascent 12.
void *OpenFrameFace(const char *, int32_t size, int32_t, int32_t *height, int32_t *ascent) {
  *height = size;
  *ascent = size * 3 / 4;
  return new FrameFace{size};
}

// A frame of full coverage around a quarter-covered inside; the blank is empty.
int32_t FrameGlyph(void *face, uint32_t code, bool, TL2D::BitmapFontGlyphMetrics *metrics,
                   uint8_t *buffer, uint32_t bufferSize) {
  // At size 16 the advance is 10 and the width 8. The height is 12 less code % 3, so neighbouring
  // letters differ: A (65) has 10 rows, B 12 and C 11.
  int32_t size = static_cast<FrameFace *>(face)->size;
  if (code > 0x7F) return -1;
  metrics->cellIncX = size * 5 / 8;
  // The advance is already set, so a blank moves the pen on but needs no bitmap bytes.
  if (code == ' ') return 0;
  int32_t width = size / 2, height = size * 3 / 4 - static_cast<int32_t>(code % 3);
  metrics->blackBoxX = width;
  metrics->blackBoxY = height;
  metrics->originX = 1;
  metrics->originY = height;
  // Rows are padded to a multiple of four bytes: a width of 8 stays 8, a width of 10 becomes 12.
  int32_t pitch = (width + 3) & ~3;
  // Without a buffer, or with one too small, nothing is written, but the metrics and the size
  // needed still come back.
  if (buffer != nullptr && static_cast<int32_t>(bufferSize) >= pitch * height) {
    for (int32_t y = 0; y < height; y++)
      for (int32_t x = 0; x < width; x++)
        buffer[y * pitch + x] = x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 64 : 16;
  }
  return pitch * height;
}

void CloseFrameFace(void *face) { delete static_cast<FrameFace *>(face); }

const TL2D::BitmapFontGlyphSource kFrameSource = {OpenFrameFace, FrameGlyph, CloseFrameFace};

class BitmapFontGlTest : public tl2d_test::GlEngineTest {
 protected:
  BitmapFontGlTest() : GlEngineTest(kFontScreenSize) {}
  void SetUp() override {
    GlEngineTest::SetUp();
    TL2D::SetTextureDevice(device);
    TL2D::SetBitmapFontGlyphSource(&kFrameSource);
  }
  void TearDown() override {
    // The fonts go while the glyph source is still set, because faces opened by it can only be
    // closed by its own callback.
    TL2D::BitmapFont::Release();
    TL2D::SetBitmapFontGlyphSource(nullptr);
    GlEngineTest::TearDown();
  }
};

TEST_F(BitmapFontGlTest, LinesOfTextMatchTheirReference) {
  using TL2D::BitmapFont;
  ASSERT_EQ(BitmapFont::Setup(u"Frame", 16, 0,
                              {256, 256, D3DUSAGE_DYNAMIC, TL2D::kGlyphPoolDevice, 256, 400}),
            TL2D::kBitmapFontOk);
  const float white[4] = {1, 1, 1, 1}, red[4] = {1, 0, 0, 1};
  // This is font 1, the outlined one; the Print calls that begin with 0 use the font made by
  // Setup.
  ASSERT_EQ(BitmapFont::RegisterFont(1, "Frame", 16, 0, 2, "OUTLINE", white, red, 0), 0);

  TL2D::FontStyle plain = TL2D::DefaultFontStyle();
  BitmapFont::Print(0, 8, 8, false, "AB<<C <color 40FF40FF>DEF</color>", 0, plain, nullptr);

  TL2D::FontStyle gradient = TL2D::DefaultFontStyle();
  gradient.gradient = 2;
  // Only the first two components change, the others keep the default style's values.
  gradient.secondColor[0] = gradient.secondColor[1] = 0;
  BitmapFont::Print(0, 8, 36, false, "GRADIENT\n<pitch 4 2>PITCH", 100, gradient, nullptr);

  BitmapFont::Print(1, 8, 84, false, "OUTLINE", 50, plain, nullptr);

  TL2D::FontStyle scaled = TL2D::DefaultFontStyle();
  // The x of 128 passed below is the middle of the 256 pixel wide screen.
  scaled.alignH = 1;
  BitmapFont::Print(0, 128, 116, false, "<scale 2 2>BIG</scale> <tt 16 16>123", 0, scaled, nullptr);

  TL2D::FontStyle added = TL2D::DefaultFontStyle();
  added.blend = TL2D::kFontBlendAdd;
  added.filter = TL2D::kFontFilterLinear;
  added.color[3] = 0.5f;
  // The clip ends at x 60. Starting at 8 with 10 pixels a letter, ADDED ends at 58 and the word
  // after it is cut off.
  added.clipGiven = 1;
  added.clipX = 0;
  added.clipY = 0;
  added.clipWidth = 60;
  added.clipHeight = 256;
  BitmapFont::Print(0, 8, 164, false, "ADDED CLIP", 0, added, nullptr);
  // Printed over the same place, so the additive blend adds these letters a second time, at half
  // alpha.
  BitmapFont::Print(0, 8, 164, false, "ADDED", 0, added, nullptr);

  // The printed lines reach the target only in RenderAll, so this clear does not wipe them.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, kFontBackground, 1.0f, 0);
  TL2D::RenderAll();
  std::vector<uint32_t> frame = ReadBackBuffer(device);
  ASSERT_EQ(frame.size(), static_cast<size_t>(kFontScreenSize * kFontScreenSize));
  // The top-left frame pixel of the A: full coverage, alpha 251, over the background.
  EXPECT_NE(frame[10 * kFontScreenSize + 9], kFontBackground);
  EXPECT_EQ(frame[2 * kFontScreenSize + 2], kFontBackground);
  EXPECT_TRUE(MatchesGolden("tl2d_bitmap_font", frame, kFontScreenSize, kFontScreenSize, kClass2D));
}

}  // namespace
