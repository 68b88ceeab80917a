/*
 * Tests text printing from the alignment setters up to font strings and glyph drawing. Print calls
 * and CFontString work through one shared print context; in the recording fixture the drawer is
 * RecordPrint, which copies the text and the context's fields into g_printedTexts for the case to
 * inspect. Cases that rasterise glyphs get a fresh text system, while the others share one for the
 * suite and have the context restored between them. The conversion to full width is tested without
 * any text system.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fontset/fontset-fixture.h"
#include "print/text-system-fixture.h"
#include "suite/once-per-suite.h"
#include "tl2d-bitmap-font.h"
#include "ui-font-string.h"
#include "ui-print.h"

namespace {

// Holds copies of the context's fields, because Draw puts some of them back before a test can
// look.
struct PrintedText {
  std::string text;
  int32_t font;
  int32_t x, y;
  float scaleX;
  bool clipOn;
  int32_t priority;
};

// Global because the drawer is a plain function with no object to carry its results. The fixtures
// empty it before a case starts.
std::vector<PrintedText> g_printedTexts;

void RecordPrint(SystemPrintContext *context, const char *text) {
  g_printedTexts.push_back({text, context->font, context->x, context->y, context->scaleX,
                            context->clipOn, context->priority});
}

using TextSystem = ui_test::TextSystemStarted<ui_test::FontSetTest>;

// The text system up on a recording device, fresh for each case: for the
// cases that draw, which leave glyphs in the print fonts.
class PrintDrawTest : public TextSystem {
 protected:
  void SetUp() override {
    TextSystem::SetUp();
    g_printedTexts.clear();
  }
};

// A text system started once for the suite; each case gets the print
// context back as it found it.
template <class System>
class PrintContextCase : public ui_test::OncePerSuite<System> {
 protected:
  void SetUp() override {
    // A fatal failure in the base SetUp returns from that function alone; the wrapper stops this
    // one too.
    ASSERT_NO_FATAL_FAILURE(ui_test::OncePerSuite<System>::SetUp());
    // KeptPrintContext skips a null context without complaint, so its presence is checked before
    // the copy is taken.
    ASSERT_NE(GetSystemPrintContext(), nullptr);
    kept_.emplace();
    g_printedTexts.clear();
  }
  void TearDown() override { kept_.reset(); }

 private:
  // Optional, so that the copy is taken in SetUp and written back by reset() in TearDown, not when
  // the fixture is constructed and destroyed.
  std::optional<ui_test::KeptPrintContext> kept_;
};

using PrintReadTest = PrintContextCase<TextSystem>;
// With every print recorded.
using PrintRecordTest = PrintContextCase<ui_test::RecordedPrint<ui_test::FontSetTest, RecordPrint>>;

// A font string whose measured width a test chooses.
class MeasuredFontString : public CFontString {
 public:
  // Writes the inherited width directly, so a case can use 300 without finding a text that
  // measures 300.
  void SetMeasuredWidth(float width) { textWidth_ = width; }
};

// Uses no fixture, so the setters, the prints and a line's Draw all meet a null context.
TEST(PrintWithoutContext, EveryCallDoesNothing) {
  ASSERT_EQ(GetSystemPrintContext(), nullptr);
  SetPrintAlign(1);
  SetPrintColor(1, 0, 0, 1);
  PrintText(0, 0, "%d", 1);
  CFontString line;
  line.FormatFontText("abc");
  line.Draw();
  EXPECT_EQ(line.GetTextWidth(), 0);
}

struct AlignCase {
  int32_t bits, horizontal, vertical;
};

TEST_F(PrintReadTest, AlignmentFieldsOutsideTheirValuesGiveZero) {
  // The low two bits are horizontal (0 to 2), the next two vertical (0, 4 or 8, left unshifted).
  // Thus 9 gives 1 and 8, while 3 and 12 are no valid value and give 0.
  const AlignCase cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 0}, {4, 0, 4},
                             {8, 0, 8}, {12, 0, 0}, {9, 1, 8}, {15, 0, 0}, {6, 2, 4}};
  SystemPrintContext *context = GetSystemPrintContext();
  ASSERT_NE(context, nullptr);
  for (const AlignCase &c : cases) {
    SetPrintAlign(c.bits);
    EXPECT_EQ(context->alignH, c.horizontal) << c.bits;
    EXPECT_EQ(context->alignV, c.vertical) << c.bits;
  }
}

TEST_F(PrintReadTest, TheContextStartsWithTheStartValues) {
  const SystemPrintContext *context = GetSystemPrintContext();
  EXPECT_EQ(context->font, 0);
  EXPECT_EQ(context->color[3], 1);
  EXPECT_EQ(context->scaleX, 1);
  EXPECT_EQ(context->clip[2], 1080);
  EXPECT_EQ(context->clip[3], 1920);
  EXPECT_FALSE(context->clipOn);
  EXPECT_TRUE(context->enabled);
  EXPECT_EQ(TL2D::GetFontFaceSize(2), 16);
  // A font number without a face has size 0.
  EXPECT_EQ(TL2D::GetFontFaceSize(7), 0);
  EXPECT_EQ(GetPrintFontSize(-1), 0);
}

struct SqueezeCase {
  float textWidth, maximumWidth, scale;
};

TEST_F(PrintRecordTest, AFontStringTooWideIsSqueezedToItsMaximumWidth) {
  // Squeezing happens just when the width exceeds a positive maximum: 300 into 200 gives 2/3. A
  // maximum of 0 or -1 means no limit, and narrower text is not stretched.
  const SqueezeCase cases[] = {
      {300, 200, 2.0f / 3.0f}, {300, 400, 1}, {300, -1, 1}, {300, 0, 1}, {300, 300, 1}};
  for (const SqueezeCase &c : cases) {
    MeasuredFontString line;
    line.Setup(1, 0, 40, "wide", 0, 0, {1, 1, 1, 1}, false);
    line.SetMeasuredWidth(c.textWidth);
    line.SetMaximumWidth(c.maximumWidth);
    line.SetClip({1, 2, 3, 4}, true);
    g_printedTexts.clear();
    line.Draw();
    ASSERT_EQ(g_printedTexts.size(), 1u);
    EXPECT_FLOAT_EQ(g_printedTexts[0].scaleX, c.scale) << c.maximumWidth;
    EXPECT_TRUE(g_printedTexts[0].clipOn);
    EXPECT_EQ(g_printedTexts[0].priority, 40);
    // The drawer saw the scale and clip, yet the shared context is back at its start values, so
    // later prints are unaffected.
    EXPECT_EQ(GetSystemPrintContext()->scaleX, 1);
    EXPECT_FALSE(GetSystemPrintContext()->clipOn);
  }
}

TEST_F(PrintRecordTest, AFontStringDrawsItsTextAsItStands) {
  CFontString line;
  // The stored text itself contains format marks. Draw must not format it again, or %s and %n
  // would reach for arguments that are not there.
  line.FormatFontText("%s", "50%s %n");
  line.SetPosition(7, 9);
  line.Draw();
  // A hidden line prints nothing, so the record count stays at one.
  line.SetVisible(false);
  line.Draw();
  ASSERT_EQ(g_printedTexts.size(), 1u);
  EXPECT_EQ(g_printedTexts[0].text, "50%s %n");
  EXPECT_EQ(g_printedTexts[0].x, 7);
  EXPECT_EQ(g_printedTexts[0].y, 9);
}

TEST_F(PrintDrawTest, FullWidthConvertsEverySingleByteCharacter) {
  CFontString line;
  line.Setup(6, 0, 0, "ABC", 0, 0, {1, 1, 1, 1}, true);
  EXPECT_STREQ(line.GetText(), "\x82\x60\x82\x61\x82\x62");
  line.Draw();  // font 6 learns the letters as it prints them
  // Set again after the draw, so the width compared below belongs to a font that already holds
  // these glyphs.
  line.FormatFontText("ABC");
  const TL2D::FontStyle style = TL2D::DefaultFontStyle();
  EXPECT_GT(line.GetTextWidth(), 0);
  EXPECT_EQ(line.GetTextWidth(), TL2D::BitmapFont::MeasureWidth(6, false, "\x82\x60\x82\x61\x82\x62", style));
  int32_t width = 0, height = 0;
  line.GetTextSize(&width, &height);
  // The size counts the six bytes of the converted text, not three characters: 6 * 22 = 132.
  EXPECT_EQ(width, 6 * 22);
  EXPECT_EQ(height, 22);
}

struct FullWidthCase {
  const char *text;
  int32_t size;
  const char *expected;
};

TEST(FullWidth, ConvertsAndCutsWithoutSplittingACharacter) {
  // The size includes the closing zero: with 6, two letters take 4 bytes plus 1, and a third would
  // need 7. A newline stays a single byte.
  const FullWidthCase cases[] = {
      {"a 1", 16, "\x82\x81\x81\x40\x82\x50"},
      {"\\~", 16, "\x81\x8f\x81\x50"},
      {"\xb1\xdf", 16, "\x83\x41\x81\x4b"},           // half-width katakana and mark
      {"\x88\x9f" "A", 16, "\x88\x9f\x82\x60"},       // a kanji is kept
      {"ABC", 6, "\x82\x60\x82\x61"},                 // the third letter does not fit
      {"\n", 16, "\n"},
  };
  for (const FullWidthCase &c : cases) {
    // No size in the table may exceed these 16 bytes.
    char out[16];
    ConvertToFullWidth(c.text, out, c.size);
    EXPECT_STREQ(out, c.expected) << c.text;
  }
}

TEST_F(PrintDrawTest, FontSixRasterisesACharacterWhenItIsFirstPrinted) {
  const char kanji[] = "\x88\x9f";  // the first level-1 kanji
  EXPECT_FALSE(TL2D::BitmapFont::HasGlyphs(6, false, kanji));
  PrintTextFont(0, 0, {1, 1, 1, 1}, 6, "%s", kanji);
  EXPECT_TRUE(TL2D::BitmapFont::HasGlyphs(6, false, kanji));
  // These characters are present although this case never printed them.
  EXPECT_TRUE(TL2D::BitmapFont::HasGlyphs(6, false, "\x81\xa6\x97\xbf\x8b\xe0"));
  int32_t quads = TL2D::BitmapFont::QuadCount();
  PrintTextFont(0, 0, {1, 1, 1, 1}, 6, "%s", kanji);
  // Quads are compared as a difference because the counter keeps running; one character adds one.
  EXPECT_EQ(TL2D::BitmapFont::QuadCount(), quads + 1);
}

TEST_F(PrintDrawTest, AMissingBitmapShowsItsName) {
  int32_t quads = TL2D::BitmapFont::QuadCount();
  PrintTextFont(0, 0, {1, 1, 1, 0.5f}, kPrintSpriteFont, "%s", "");
  EXPECT_EQ(TL2D::BitmapFont::QuadCount(), quads);
  PrintTextFont(0, 0, {1, 1, 1, 0.5f}, kPrintSpriteFont, "%s", "nobmp");
  // The name is drawn as text instead, one quad for each of its five letters; the empty name above
  // adds none.
  EXPECT_EQ(TL2D::BitmapFont::QuadCount(), quads + 5);
}

TEST_F(PrintRecordTest, ADisabledContextDrawsNothing) {
  GetSystemPrintContext()->enabled = false;
  PrintText(0, 0, "x");
  EXPECT_TRUE(g_printedTexts.empty());
  GetSystemPrintContext()->enabled = true;
  PrintTextExPriority(3, 4, {1, 1, 1, 1}, 2, 1, 77, "%d", 5);
  ASSERT_EQ(g_printedTexts.size(), 1u);
  EXPECT_EQ(g_printedTexts[0].text, "5");
  EXPECT_EQ(g_printedTexts[0].font, 2);
  EXPECT_EQ(g_printedTexts[0].priority, 77);
  // Unlike a font string's scale and clip, the alignment passed here stays in the context after
  // the print. The fixture's kept copy stops it from reaching the next case.
  EXPECT_EQ(GetSystemPrintContext()->alignH, 1);
}

}  // namespace
