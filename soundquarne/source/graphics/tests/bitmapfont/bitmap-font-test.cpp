// The bitmap font on a recording device over a glyph source of plain
// boxes: a glyph of size s is (s / 2 - 2) x (s / 2) pixels of full
// coverage, advance s / 2; the blank has no image; codes above 0xFF are
// unknown.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bitmapfont/bitmap-font.h"
#include "bitmapfont/texture-registry.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-fixture.h"
#include "tl2d-render-fixture.h"

namespace {

using TL2D::BitmapFont;

struct BoxFace {
  int32_t size;
};

std::string g_openedFace;  // the name the last face was opened by

// Size 16 gives height 16 and ascent 12, the figures behind the positions expected below. The face
// is freed by CloseBoxFace.
void *OpenBoxFace(const char *name, int32_t size, int32_t, int32_t *height, int32_t *ascent) {
  g_openedFace = name;
  *height = size;
  *ascent = size * 3 / 4;
  return new BoxFace{size};
}

// Returns the bytes the image needs, 0 for a character without an image and -1 for an unknown
// code. With a null or too small buffer nothing is written, so a caller can ask for the size
// first.
int32_t BoxGlyph(void *face, uint32_t code, bool, TL2D::BitmapFontGlyphMetrics *metrics,
                 uint8_t *buffer, uint32_t bufferSize) {
  int32_t size = static_cast<BoxFace *>(face)->size;
  if (code > 0xFF) return -1;
  metrics->cellIncX = size / 2;
  if (code == ' ') return 0;
  metrics->blackBoxX = size / 2 - 2;
  metrics->blackBoxY = size / 2;
  metrics->originX = 1;
  metrics->originY = size / 2;
  // Rows are padded to four bytes: at size 16 the box is 6 x 8, the pitch 8 and the image 64
  // bytes.
  int32_t pitch = (metrics->blackBoxX + 3) & ~3;
  int32_t bytes = pitch * metrics->blackBoxY;
  if (buffer != nullptr && static_cast<int32_t>(bufferSize) >= bytes)
    for (int32_t i = 0; i < bytes; i++) buffer[i] = 64;
  return bytes;
}

void CloseBoxFace(void *face) { delete static_cast<BoxFace *>(face); }

const TL2D::BitmapFontGlyphSource kBoxSource = {OpenBoxFace, BoxGlyph, CloseBoxFace};

// A square dynamic glyph texture, locked itself, and 400 glyph entries.
TL2D::GlyphTextureForm Dynamic(int32_t side, int32_t quads = 16) {
  return {side, side, D3DUSAGE_DYNAMIC, TL2D::kGlyphPoolDevice, quads, 400};
}
const float kWhite[4] = {1, 1, 1, 1};
const float kRed[4] = {1, 0, 0, 1};

// The glyph source is global, so it is installed before a test sets up a font and taken away
// afterwards. The font is released while the device still exists.
class BitmapFontTest : public tl2d_test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    TL2D::SetBitmapFontGlyphSource(&kBoxSource);
  }
  void TearDown() override {
    BitmapFont::Release();
    TL2D::SetBitmapFontGlyphSource(nullptr);
    RenderTest::TearDown();
  }
  void SetUpSmall(int32_t quads = 64) {
    ASSERT_EQ(BitmapFont::Setup(u"Box", 16, 0, Dynamic(256, quads)), TL2D::kBitmapFontOk);
  }
  // Quad 0 is not a printed glyph: an empty display buffer already counts one quad, so the first
  // character is quad 1.
  const TL2D::FontQuad &Quad(int32_t index) { return TL2D::GetBitmapFont()->quads[index]; }
  const TL2D::GlyphEntry &Glyph(int32_t slot, uint32_t code) {
    TL2D::BitmapFontState *font = TL2D::GetBitmapFont();
    return font->entries[TL2D::FindGlyph(font, slot, code)];
  }
  // The atlas cell a quad shows, by its top-left texture coordinate.
  bool ShowsGlyph(int32_t quad, uint32_t code) {
    const TL2D::GlyphEntry &glyph = Glyph(0, code);
    float u = (static_cast<float>(glyph.x) + 0.5f) / 256.0f;
    float v = (static_cast<float>(glyph.y) + 0.5f) / 256.0f;
    return Quad(quad).vertices[0].u == u && Quad(quad).vertices[0].v == v;
  }
  // Take() hands over the recorded calls and empties the record, so the count covers the time
  // since the last Take() or Draws().
  int Draws() {
    int n = 0;
    for (const std::string &line : Take())
      if (line.rfind("DrawPrimitiveUP ", 0) == 0) n++;
    return n;
  }
};

TEST_F(BitmapFontTest, TwoLessThansAreOneCharacter) {
  SetUpSmall();
  TL2D::FontTextBox box;
  BitmapFont::Print(0, 10, 20, false, "A<<B", 0, TL2D::DefaultFontStyle(), &box);
  // Three characters plus the reserved quad 0; the doubled '<' produced one quad, not two.
  ASSERT_EQ(BitmapFont::QuadCount(), 4);
  EXPECT_TRUE(ShowsGlyph(1, 'A'));
  EXPECT_TRUE(ShowsGlyph(2, '<'));
  EXPECT_TRUE(ShowsGlyph(3, 'B'));
  // Advance 8 each; the glyph's bearing is 1 and its top 12 - 8 below the line top.
  EXPECT_EQ(Quad(1).vertices[0].x, 11.0f);
  // 10 for the start, 8 for the advance of A and 1 for the bearing.
  EXPECT_EQ(Quad(2).vertices[0].x, 19.0f);
  EXPECT_EQ(Quad(1).vertices[0].y, 24.0f);
  EXPECT_EQ(Quad(1).vertices[5].x - Quad(1).vertices[0].x, 6.0f);
  EXPECT_EQ(box.x, 10);
  EXPECT_EQ(box.y, 20);
  // Three advances of 8; the box measures advances and line height, not the glyph pixels.
  EXPECT_EQ(box.width, 24);
  EXPECT_EQ(box.height, 16);
}

TEST_F(BitmapFontTest, TagsChangeColourCellsPitchAndScale) {
  SetUpSmall();
  TL2D::FontStyle style = TL2D::DefaultFontStyle();
  // The base alpha 0.5 becomes 0x80 in the vertex colours below. Tags write red, green, blue,
  // alpha, while the vertex value has alpha first.
  style.color[3] = 0.5f;
  struct Row {
    const char *text;
    uint32_t color;  // of the last quad
    float x;         // of the last quad
  } rows[] = {
      {"<COLOR FF0000FF>A", 0x80FF0000u, 1},    // opaque: keeps the base alpha
      {"<color 00FF0080>A", 0x8000FF00u, 1},    // its own alpha
      {"<color FF0000FF>A</color>B", 0x80FFFFFFu, 9},
      {"<pitch 4 0>AB", 0x80FFFFFFu, 13},
      {"<tt 20 16>AB", 0x80FFFFFFu, 27},        // cells: (20 - 8) / 2 + 20
      {"<scale 2.5 1>AB", 0x80FFFFFFu, 23},     // 8 x 2.5 + 1 x 2.5 rounded
      {"<zz>A", 0x80FFFFFFu, 1},                // unknown tag skipped
      {"A<B", 0x80FFFFFFu, 17},                 // no '>' after it: an ordinary '<'
  };
  for (const Row &row : rows) {
    // Empties the buffer so that one row's quads do not add to the next. The last quad is the one
    // checked, as it carries the state left by the tags before it.
    BitmapFont::ResetDisplayBuffer();
    BitmapFont::Print(0, 0, 0, false, row.text, 0, style, nullptr);
    const TL2D::FontQuad &last = Quad(BitmapFont::QuadCount() - 1);
    EXPECT_EQ(last.vertices[0].color, row.color) << row.text;
    EXPECT_EQ(last.vertices[0].x, row.x) << row.text;
  }
}

// A list's priority is turned round for rendering: 100 draws at 210 - 100 = 110, and 0 at 210.
TEST_F(BitmapFontTest, ListsDrawAtTheirRenderPriority) {
  SetUpSmall();
  BitmapFont::Print(0, 0, 0, false, "AB", 100, TL2D::DefaultFontStyle(), nullptr);
  BitmapFont::Print(0, 0, 0, false, "C", 201, TL2D::DefaultFontStyle(), nullptr);  // queues nothing
  EXPECT_EQ(BitmapFont::QuadCount(), 3);
  // Throws away the calls recorded during setup and printing, so that the counts below see drawing
  // alone.
  Take();
  TL2D::DrawFontList(109, 109);
  TL2D::DrawFontList(111, 111);
  EXPECT_EQ(Draws(), 0);
  TL2D::DrawFontList(110, 110);
  EXPECT_EQ(Draws(), 1);  // one run of equal state

  // The render pass: the mark, the layers' priorities, the rest.
  BitmapFont::ResetDrawMark();
  // The mark remembers how far drawing has come. Stopping at 50 leaves the list at 110 alone,
  // going to 110 includes it, and nothing is then left for DrawRest until the mark is reset.
  BitmapFont::DrawUpTo(50);
  EXPECT_EQ(Draws(), 0);
  BitmapFont::DrawUpTo(110);
  EXPECT_EQ(Draws(), 1);
  BitmapFont::DrawRest();
  EXPECT_EQ(Draws(), 0);
  BitmapFont::ResetDrawMark();
  BitmapFont::DrawRest();
  EXPECT_EQ(Draws(), 1);
}

// Runs follow print order: the additive C stands between two pieces of equal state, and D is not
// merged back into AB, so three draws come out where sorting by state would give two.
TEST_F(BitmapFontTest, RunsSplitByDrawState) {
  SetUpSmall();
  TL2D::FontStyle additive = TL2D::DefaultFontStyle();
  additive.blend = TL2D::kFontBlendAdd;
  BitmapFont::Print(0, 0, 0, false, "AB", 0, TL2D::DefaultFontStyle(), nullptr);
  BitmapFont::Print(0, 0, 0, false, "C", 0, additive, nullptr);
  BitmapFont::Print(0, 0, 0, false, "D", 0, TL2D::DefaultFontStyle(), nullptr);
  Take();
  TL2D::DrawFontList(210, 210);
  std::vector<std::string> lines = Take();
  std::vector<std::string> draws;
  for (const std::string &line : lines)
    if (line.rfind("DrawPrimitiveUP ", 0) == 0) draws.push_back(line.substr(0, line.find(" vertices")));
  EXPECT_EQ(draws.size(), 3u);
}

TEST_F(BitmapFontTest, FullDisplayBufferDropsGlyphsUntilTheNextFrame) {
  // Uses the default sizes, as the 64 quads of SetUpSmall would run out far sooner.
  ASSERT_EQ(BitmapFont::Setup("Box", 16, 0), TL2D::kBitmapFontOk);
  tl2d_test::LogCapture log;
  std::string text(16385, 'A');
  BitmapFont::Print(0, 0, 0, false, text.c_str(), 0, TL2D::DefaultFontStyle(), nullptr);
  // The buffer holds 16385 quads including quad 0, so 16384 of the 16385 characters fit. The last
  // is dropped and reported once.
  EXPECT_EQ(BitmapFont::QuadCount(), 16385);
  EXPECT_EQ(log.Count("font display buffer over"), 1);
  EXPECT_EQ(log.Count("TL2D FONT"), 1);
  BitmapFont::ResetDisplayBuffer();
  EXPECT_EQ(BitmapFont::QuadCount(), 1);
}

// Slot 0 belongs to the font made by Setup and can be neither registered nor removed here; 31 is
// the last usable slot.
TEST_F(BitmapFontTest, SlotsOutsideOneToThirtyOneAreRefused) {
  SetUpSmall();
  for (int32_t slot : {0, 32, -1}) {
    EXPECT_EQ(BitmapFont::RegisterFont(slot, "Box", 16, 0, 0, "A", kWhite, kWhite, 0), 2) << slot;
    EXPECT_EQ(BitmapFont::RegisterFont(slot, u"Box", 16, 0, 0, true, kWhite, kWhite, 0), 2) << slot;
    EXPECT_EQ(BitmapFont::RemoveFont(slot), 2) << slot;
  }
  EXPECT_EQ(BitmapFont::RegisterFont(31, "Box", 24, 0, 0, "xy", kWhite, kWhite, 0), 0);
  // The z has no glyph, but it comes after the newline and is not looked at; without the newline
  // it makes the answer false.
  EXPECT_TRUE(BitmapFont::HasGlyphs(31, false, "xy\nz"));
  EXPECT_FALSE(BitmapFont::HasGlyphs(31, false, "xyz"));
  // Two advances of 24 / 2; the x on the second line adds nothing.
  EXPECT_EQ(BitmapFont::MeasureWidth(31, false, "xy\nx", TL2D::DefaultFontStyle()), 24);
  EXPECT_EQ(BitmapFont::RemoveFont(31), 0);
  EXPECT_FALSE(BitmapFont::HasGlyphs(31, false, "x"));
  // Removing slot 31 leaves the glyphs of slot 0 in place.
  EXPECT_TRUE(BitmapFont::HasGlyphs(0, false, "x"));
}

// At size 16 a glyph covers 6 x 8 = 48 pixels, so 4096 pixels hold 85 at the very most. Setup
// reports the shortage, but the characters made before it ran out stay usable.
TEST_F(BitmapFontTest, NoAtlasRoomIs254AndKeepsTheGlyphsMadeBefore) {
  // A 64 x 64 texture holds some of the 95 characters only.
  EXPECT_EQ(BitmapFont::Setup(u"Box", 16, 0, Dynamic(64)), TL2D::kBitmapFontNoGlyphs);
  EXPECT_TRUE(BitmapFont::HasGlyphs(0, false, " !\""));
  EXPECT_EQ(BitmapFont::Rasterise(0, "~", "Box", 16, 0, 0, kWhite, kWhite, 0), TL2D::kRasterNoRoom);
  EXPECT_EQ(BitmapFont::RegisterFont(1, "Box", 16, 0, 0, "W", kWhite, kWhite, 0),
            TL2D::kBitmapFontRasterFailed);
  // Removing a slot frees its cells for another.
  ASSERT_EQ(BitmapFont::Setup(u"Box", 8, 0, Dynamic(64)), TL2D::kBitmapFontOk);
  // At size 60 a glyph is 28 x 30. Two of them fit beside the small ASCII set, a third does not
  // until slot 2 is removed.
  EXPECT_EQ(BitmapFont::RegisterFont(2, "Box", 60, 0, 0, "AB", kWhite, kWhite, 0), 0);
  EXPECT_EQ(BitmapFont::Rasterise(3, "A", "Box", 60, 0, 0, kWhite, kWhite, 0), TL2D::kRasterNoRoom);
  EXPECT_EQ(BitmapFont::RemoveFont(2), 0);
  EXPECT_EQ(BitmapFont::Rasterise(3, "A", "Box", 60, 0, 0, kWhite, kWhite, 0), 0);
}

// Setup fails for lack of glyphs, yet the font can still be called: rasterising reports the
// missing face and the glyph query answers false.
TEST_F(BitmapFontTest, WithoutAGlyphSourceNothingIsRasterised) {
  TL2D::SetBitmapFontGlyphSource(nullptr);
  EXPECT_EQ(BitmapFont::Setup(u"Box", 16, 0, Dynamic(256)), TL2D::kBitmapFontNoGlyphs);
  EXPECT_EQ(BitmapFont::Rasterise(0, "A", "Box", 16, 0, 0, kWhite, kWhite, 0), TL2D::kRasterNoFace);
  EXPECT_FALSE(BitmapFont::HasGlyphs(0, false, "A"));
}

TEST_F(BitmapFontTest, OutlineGivesABodyGlyphWithARim) {
  SetUpSmall();
  // An outline of 1 adds a pixel on both sides, so width, height, advance and line height all grow
  // by 2. The body is white and the rim red, which lets the pixels below tell them apart.
  ASSERT_EQ(BitmapFont::RegisterFont(1, "Box", 16, 0, 1, "A", kWhite, kRed, 0), 0);
  const TL2D::GlyphEntry &glyph = Glyph(1, 'A');
  EXPECT_EQ(glyph.width, 6 + 2);
  EXPECT_EQ(glyph.height, 8 + 2);
  EXPECT_EQ(glyph.advance, 8 + 2);
  EXPECT_EQ(glyph.lineHeight, 16 + 2);
  D3DLOCKED_RECT locked;
  IDirect3DTexture9 *texture = TL2D::GetBitmapFont()->texture;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  auto pixel = [&](int32_t x, int32_t y) {
    return reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) +
                                              (glyph.y + y) * locked.Pitch)[glyph.x + x];
  };
  // Full coverage gives alpha 255 x 64 x 255 / 16575 = 251.
  EXPECT_EQ(pixel(0, 0), 0xFBFF0000u);  // the rim, widened into the margin
  // Red is full in both colours and stays FF; green and blue come from the white body alone, at
  // its coverage of 251, or FB.
  EXPECT_EQ(pixel(3, 4), 0xFEFFFBFBu);  // the white body over the rim
  texture->UnlockRect(0);

  // With a null image the glyph only takes up room: its width is -1 and its advance the 12 given.
  // Adding the same code again is refused with -1.
  ASSERT_EQ(BitmapFont::AddImageGlyph(1, 0x8140, nullptr, 12, 14, 0), 0);
  EXPECT_EQ(BitmapFont::AddImageGlyph(1, 0x8140, nullptr, 12, 14, 0), -1);
  EXPECT_EQ(Glyph(1, 0x8140).width, -1);
  EXPECT_EQ(Glyph(1, 0x8140).advance, 12);
}

TEST_F(BitmapFontTest, ImageGlyphsTakeTheColourAndTheImageAsAlpha) {
  SetUpSmall();
  // Three pixels wide and two rows high, so row[1] and row[2] are the 128 and 255 of the top row,
  // seen as alpha 0x80 and 0xFF.
  const uint8_t image[6] = {0, 128, 255, 1, 2, 3};
  ASSERT_EQ(BitmapFont::AddImageGlyph(0, 0x8140, image, 3, 2, 0xFF00FF00u), 0);
  const TL2D::GlyphEntry &glyph = Glyph(0, 0x8140);
  D3DLOCKED_RECT locked;
  IDirect3DTexture9 *texture = TL2D::GetBitmapFont()->texture;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const uint32_t *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) +
                                                           glyph.y * locked.Pitch) + glyph.x;
  EXPECT_EQ(row[1], 0x8000FF00u);
  EXPECT_EQ(row[2], 0xFF00FF00u);
  texture->UnlockRect(0);
  // The two bytes form the single code 0x8140, so one quad joins quad 0. The box source knows no
  // codes above 0xFF, so this glyph can only come from the image.
  BitmapFont::Print(0, 0, 0, false, "\x81\x40", 0, TL2D::DefaultFontStyle(), nullptr);
  EXPECT_EQ(BitmapFont::QuadCount(), 2);
}

TEST(TextureRegistry, RotatingCursorFullAndUseTime) {
  TL2D::TextureRegistry registry(2048);
  // Made-up, distinct, non-null pointers; the test only compares them and does not follow them.
  auto fake = [](uintptr_t n) { return reinterpret_cast<IDirect3DTexture9 *>(n * 16); };
  EXPECT_EQ(registry.Add(fake(1)), 2048);
  EXPECT_EQ(registry.Add(fake(2)), 2049);
  EXPECT_TRUE(registry.Remove(2048));
  // The search goes on from the last place given out, so a freed id is not handed to another
  // texture at once.
  EXPECT_EQ(registry.Add(fake(3)), 2050);  // not the freed 2048
  EXPECT_EQ(registry.Get(2048), nullptr);
  EXPECT_EQ(registry.Get(2049), fake(2));
  EXPECT_EQ(registry.Get(2047), nullptr);
  EXPECT_EQ(registry.Get(2048 + TL2D::kTextureRegistrySize), nullptr);
  // Two places are taken at this point, and the loop adds kTextureRegistrySize - 2 more, the freed
  // 2048 among them, so the registry is exactly full.
  for (int32_t n = 3; n < TL2D::kTextureRegistrySize + 1; n++) EXPECT_GE(registry.Add(fake(n + 1)), 2048);
  EXPECT_EQ(registry.Add(fake(9999)), -1);
  EXPECT_TRUE(registry.Remove(2050));
  // With a single free place the cursor has to come round to it.
  EXPECT_EQ(registry.Add(fake(4)), 2050);

  uint64_t added = registry.GetTime(2049);
  // Gives the clock time to move on, so that the Get below leaves a visibly later use time.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  registry.Get(2049);
  EXPECT_GT(registry.GetTime(2049), added);

  TL2D::TextureRegistry utilities(1024);
  EXPECT_EQ(utilities.Add(fake(1)), 1024);
}

struct PoolCase {
  const char *what;
  uint32_t usage;
  int32_t poolMode;
  int32_t result;
  bool copied;  // changes go through a system-memory copy
};

TEST_F(BitmapFontTest, PoolModeOneChangesACopyAndTransfersIt) {
  const PoolCase cases[] = {
      {"dynamic, locked itself", D3DUSAGE_DYNAMIC, TL2D::kGlyphPoolDevice, TL2D::kBitmapFontOk,
       false},
      {"not lockable, through a copy", 0, TL2D::kGlyphPoolCopy, TL2D::kBitmapFontOk, true},
      {"not lockable without a copy", 0, TL2D::kGlyphPoolDevice, TL2D::kBitmapFontNoTexture, false},
      {"unknown pool mode", D3DUSAGE_DYNAMIC, 2, TL2D::kBitmapFontNoTexture, false},
  };
  // Counts the texture transfers since the last call and empties the record, so setup and later
  // changes are counted apart.
  auto transfers = [this] {
    int n = 0;
    for (const std::string &line : Take()) n += line.rfind("UpdateTexture ", 0) == 0;
    return n;
  };
  const uint8_t image[4] = {10, 20, 30, 40};
  for (const PoolCase &c : cases) {
    // Drops calls left by the case before, which would otherwise be counted as transfers of this
    // Setup.
    Take();
    ASSERT_EQ(BitmapFont::Setup(u"Box", 16, 0, {256, 256, c.usage, c.poolMode, 16, 400}), c.result)
        << c.what;
    // The refused combinations end here, as they leave no texture to look into.
    if (c.result != TL2D::kBitmapFontOk) continue;
    TL2D::BitmapFontState *font = TL2D::GetBitmapFont();
    EXPECT_EQ(font->copy != nullptr, c.copied) << c.what;
    // The cleared texture, then the ASCII glyphs.
    EXPECT_EQ(transfers(), c.copied ? 2 : 0) << c.what;
    EXPECT_EQ(BitmapFont::RegisterFont(1, "Box", 20, 0, 0, "AB", kWhite, kWhite, 0), 0) << c.what;
    EXPECT_EQ(BitmapFont::AddImageGlyph(1, 0x8140, image, 2, 2, 0xFFFFFFFFu), 0) << c.what;
    // One transfer for the two letters together and one for the image glyph.
    EXPECT_EQ(transfers(), c.copied ? 2 : 0) << c.what;
    // The image is in the texture the changes are made in.
    const TL2D::GlyphEntry &glyph = Glyph(1, 0x8140);
    D3DLOCKED_RECT locked;
    IDirect3DTexture9 *edited = TL2D::EditedGlyphTexture(font);
    ASSERT_EQ(edited->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK) << c.what;
    const uint32_t *row =
        reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) +
                                           (glyph.y + 1) * locked.Pitch) +
        glyph.x;
    // The second row's second byte is 40, or 0x28, and becomes the alpha of the white pixel.
    EXPECT_EQ(row[1], 0x28FFFFFFu) << c.what;
    edited->UnlockRect(0);
  }
}

TEST_F(BitmapFontTest, AFailedTransferIsReportedAndKeepsTheGlyphs) {
  ASSERT_EQ(BitmapFont::Setup(u"Box", 16, 0, {256, 256, 0, TL2D::kGlyphPoolCopy, 16, 400}),
            TL2D::kBitmapFontOk);
  // A copy of another size (larger, so that the glyphs land inside it)
  // cannot be transferred.
  TL2D::BitmapFontState *font = TL2D::GetBitmapFont();
  // The real copy is kept aside so that it can be put back once the failure has been shown.
  IDirect3DTexture9 *copy = font->copy, *odd = nullptr;
  ASSERT_EQ(
      device->CreateTexture(512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &odd, nullptr),
      D3D_OK);
  font->copy = odd;
  const uint8_t image[1] = {255};
  // The glyph is drawn into the copy before the transfer fails, so the error comes back while the
  // character counts as present.
  EXPECT_EQ(BitmapFont::Rasterise(0, "\x80", "Box", 16, 0, 0, kWhite, kWhite, 0),
            TL2D::kRasterTransferFailed);
  EXPECT_TRUE(BitmapFont::HasGlyphs(0, false, "\x80"));
  EXPECT_EQ(BitmapFont::AddImageGlyph(0, 0x8140, image, 1, 1, 0xFFFFFFFFu), -5);
  // A already exists from Setup, so no transfer is tried and the wrong-sized copy does not matter.
  EXPECT_EQ(BitmapFont::Rasterise(0, "A", "Box", 16, 0, 0, kWhite, kWhite, 0),
            0);  // nothing to make
  // Put back before the test releases its own texture, so that the font's later release finds the
  // copy it made.
  font->copy = copy;
  odd->Release();
}

struct FaceNameCase {
  const char16_t *wide;
  const char *narrow;  // code page 932, as the faces are opened by
};

TEST_F(BitmapFontTest, WideFaceNamesOpenFacesByTheirCodePageName) {
  // The Japanese literal is split because a hex escape takes in following hex digits, and the b
  // would be read as part of \x83. The long name is cut to 31 characters.
  const FaceNameCase cases[] = {
      {u"Box", "Box"},
      {u"ＭＳ ゴシック",
       "\x82l\x82r \x83S\x83V\x83"
       "b\x83N"},
      {u"A face name of more than thirty-one characters", "A face name of more than thirty"},
  };
  for (const FaceNameCase &c : cases) {
    ASSERT_EQ(BitmapFont::Setup(c.wide, 16, 0, Dynamic(256)), TL2D::kBitmapFontOk);
    EXPECT_EQ(g_openedFace, c.narrow);
    EXPECT_EQ(std::string(TL2D::GetBitmapFont()->slots[0].faceName), c.narrow);
    // Cleared so that the next comparison proves RegisterFont opened the face itself, not that
    // Setup's name was left over.
    g_openedFace.clear();
    EXPECT_EQ(BitmapFont::RegisterFont(1, c.wide, 16, 0, 0, true, kWhite, kRed, 0), 0);
    EXPECT_EQ(g_openedFace, c.narrow);
    EXPECT_EQ(std::string(TL2D::GetBitmapFont()->slots[1].faceName), c.narrow);
  }
  // A narrow name is kept wide too.
  ASSERT_EQ(BitmapFont::Setup("\x82l\x82r", 16, 0), TL2D::kBitmapFontOk);
  EXPECT_EQ(std::u16string(TL2D::GetBitmapFont()->slots[0].faceNameWide), u"ＭＳ");
}

TEST_F(BitmapFontTest, TheWideRegistrationRasterisesAsciiWhenAsked) {
  SetUpSmall();
  EXPECT_EQ(BitmapFont::RegisterFont(1, u"Box", 20, 0, 0, true, kWhite, kWhite, 0), 0);
  EXPECT_TRUE(BitmapFont::HasGlyphs(1, false, " !09AZaz~"));
  // Without the ASCII characters the slot is still registered and keeps its size, but has no
  // glyphs yet.
  EXPECT_EQ(BitmapFont::RegisterFont(2, u"Box", 20, 0, 0, false, kWhite, kWhite, 0), 0);
  EXPECT_FALSE(BitmapFont::HasGlyphs(2, false, "A"));
  EXPECT_EQ(TL2D::GetBitmapFont()->slots[2].size, 20);
  // A slot whose characters cannot be made keeps no values.
  EXPECT_EQ(BitmapFont::Setup(u"Box", 16, 0, Dynamic(64)), TL2D::kBitmapFontNoGlyphs);
  EXPECT_EQ(BitmapFont::RegisterFont(3, u"Box", 60, 0, 0, true, kWhite, kWhite, 0),
            TL2D::kBitmapFontRasterFailed);
  EXPECT_FALSE(TL2D::GetBitmapFont()->slots[3].used);
}

}  // namespace
