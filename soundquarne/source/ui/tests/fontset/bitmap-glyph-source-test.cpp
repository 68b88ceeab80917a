/*
 * Draws text through TL2D::BitmapFont on the installed faces, narrow and wide, and checks which
 * glyphs each font slot holds. Setup needs the engine that the fixture starts and the faces that
 * InitFontSystem installs. HasGlyphs then tells what Rasterise, RasteriseWide or the symbol
 * registration has left in a slot.
 */
#include <gtest/gtest.h>

#include "fontset/fontset-fixture.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-builtin-glyphs.h"

namespace {

class BitmapGlyphSourceTest : public ui_test::FontSetTest {
 protected:
  // The bitmap font goes first, while engine and device still exist; the base teardown ends both
  // and expects the device's last reference to go.
  void TearDown() override {
    TL2D::BitmapFont::Release();
    FontSetTest::TearDown();
  }
};

TEST_F(BitmapGlyphSourceTest, TheBitmapFontDrawsTheInstalledFacesWhileTheSystemIsUp) {
  InitFontSystem();
  ASSERT_EQ(TL2D::BitmapFont::Setup(u"DFPMaruGothic-SB", 16, 128,
                                    {256, 256, D3DUSAGE_DYNAMIC, TL2D::kGlyphPoolDevice, 64, 400}),
            TL2D::kBitmapFontOk);
  const float white[4] = {1, 1, 1, 1};
  EXPECT_EQ(TL2D::BitmapFont::Rasterise(0, "Ag\x82\xa0", "DFPMaruGothic-SB", 16, 0, 0, white, white, 128), 0);
  EXPECT_TRUE(TL2D::BitmapFont::HasGlyphs(0, false, "Ag\x82\xa0"));
  const uint16_t wide[] = {0x3044, 0};  // い
  EXPECT_EQ(TL2D::BitmapFont::RasteriseWide(0, wide, "DFPMaruGothic-SB", 16, 0, 0, white, white, 128), 0);
  EXPECT_TRUE(TL2D::BitmapFont::HasGlyphs(0, true, wide));
  const TL2D::FontStyle style = TL2D::DefaultFontStyle();
  EXPECT_GT(TL2D::BitmapFont::MeasureWidth(0, false, "AAAA", style),
            TL2D::BitmapFont::MeasureWidth(0, false, "AA", style));
  TermFontSystem();
  // "Z" was not drawn before, so it needs the face, which went with the font system.
  EXPECT_EQ(TL2D::BitmapFont::Rasterise(0, "Z", "DFPMaruGothic-SB", 16, 0, 0, white, white, 128),
            TL2D::kRasterNoFace);
}

TEST_F(BitmapGlyphSourceTest, ThePrintFontsTakeTheBuiltInSymbols) {
  InitFontSystem();
  ASSERT_EQ(TL2D::BitmapFont::Setup(u"DFPMaruGothic-SB", 16, 128,
                                    {512, 512, D3DUSAGE_DYNAMIC, TL2D::kGlyphPoolDevice, 64, 400}),
            TL2D::kBitmapFontOk);
  TL2D::RegisterPrintExChips();
  // Registration alone fills slots 3 to 5; no text has been rasterised.
  for (int32_t slot : {3, 4, 5}) EXPECT_TRUE(TL2D::BitmapFont::HasGlyphs(slot, false, "\x81\x9A")) << slot;
  EXPECT_FALSE(TL2D::BitmapFont::HasGlyphs(7, false, "\x81\x9A"));
  // Only symbols were registered, so a letter is still absent.
  EXPECT_FALSE(TL2D::BitmapFont::HasGlyphs(3, false, "A"));
}

}  // namespace
