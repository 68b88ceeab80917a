// Text measuring and drawing with the configured font file.
#include <cstring>

#include "d3d9lite/d3dx9.h"
#include "device_fixture.h"

namespace {

// Checks text layout and drawing through `ID3DXFont`, and quad drawing through `ID3DXSprite`.
// `SetUp` makes one font per test after the device, and `TearDown` gives it back before the device
// goes. Size tests go through `Measure`, which draws nothing. Drawing tests call `Take` first to
// empty the recorded lines, draw, then search the lines of a second `Take` for the expected
// triangle count.
class Fonts : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The monospaced face: half-width glyphs advance half the em, full-width a whole em.
    ASSERT_EQ(D3DXCreateFontA(device, -16, 0, 400, 1, FALSE, DEFAULT_CHARSET, 0, 6, 34, "DFMaruGothic-Bd", &font),
              D3D_OK);
  }
  void TearDown() override {
    // `font` is still null when its creation failed in `SetUp`, and `TearDown` runs even then.
    if (font) font->Release();
    DeviceTest::TearDown();
  }
  RECT Measure(const char *text, DWORD format = 0, LONG width = 0) {
    // The corner (10, 20) is off the origin, so a result that lost the starting position would
    // show. `DT_CALCRECT` writes the measured size into `rect`, and `width` matters only as the
    // wrapping limit.
    RECT rect{10, 20, 10 + width, 20};
    font->DrawTextA(nullptr, text, -1, &rect, format | DT_CALCRECT, 0xffffffff);
    return rect;
  }
  ID3DXFont *font = nullptr;
};

TEST_F(Fonts, MeasuresAsciiAndCodePage932Text) {
  RECT ascii = Measure("ABCD");
  EXPECT_EQ(ascii.left, 10);
  EXPECT_EQ(ascii.right - ascii.left, 4 * 8);
  int line = ascii.bottom - ascii.top;
  EXPECT_GE(line, 16);
  EXPECT_LE(line, 24);
  // Three full-width kana, two bytes each in code page 932.
  RECT kana = Measure("\x82\xa0\x82\xa2\x82\xa4");
  EXPECT_EQ(kana.right - kana.left, 3 * 16);
  EXPECT_EQ(kana.bottom - kana.top, line);
  // The literal is split before B because B is a hex digit and would otherwise join the \xa0
  // escape. The first line is 8 + 16 + 8 = 32 pixels wide, the second 48.
  RECT mixed = Measure("A\x82\xa0" "B\n\x83\x65\x83\x58\x83\x67");
  EXPECT_EQ(mixed.right - mixed.left, 3 * 16) << "the longer second line sets the width";
  EXPECT_EQ(mixed.bottom - mixed.top, 2 * line);
  RECT single = Measure("AB\nCD", DT_SINGLELINE);
  EXPECT_EQ(single.bottom - single.top, line);
}

TEST_F(Fonts, WordBreakWrapsAtSpacesWithinTheWidth) {
  // "AAAA BBBB" takes 9 * 8 = 72 pixels and fits in 80. Adding " CCCC" would take 112, so the last
  // word moves to a second line.
  RECT wrapped = Measure("AAAA BBBB CCCC", DT_WORDBREAK, 80);
  RECT line = Measure("A");
  EXPECT_EQ(wrapped.bottom - wrapped.top, 2 * (line.bottom - line.top));
  EXPECT_LE(wrapped.right - wrapped.left, 80);
}

TEST_F(Fonts, DrawingRestoresTheStatesItChanges) {
  // These values differ from what text drawing needs, so a state left unrestored shows up below.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetFVF(0x142);
  Take();
  // The rectangle has no area; `DT_NOCLIP` lets the text be drawn from its corner all the same.
  RECT rect{100, 100, 0, 0};
  INT height = font->DrawTextA(nullptr, "Score \x82\xa0", -1, &rect, DT_NOCLIP, 0xffff0000);
  EXPECT_GT(height, 0);
  std::vector<std::string> trace = Take();
  bool drew = false;
  // The trailing space in the searched prefix stops 12 from matching 120. Five letters and one
  // kana make six quads of two triangles; the blank adds none.
  for (const std::string &l : trace)
    drew = drew || (l.rfind("DrawPrimitiveUP TRIANGLELIST 12 ", 0) == 0 && l.find("fvf 0x144") != std::string::npos);
  EXPECT_TRUE(drew) << "six glyphs, a space among them, give 12 triangles";
  DWORD value;
  device->GetRenderState(D3DRS_SRCBLEND, &value);
  EXPECT_EQ(value, (DWORD)D3DBLEND_DESTCOLOR);
  device->GetRenderState(D3DRS_ZENABLE, &value);
  EXPECT_EQ(value, (DWORD)D3DZB_TRUE);
  device->GetFVF(&value);
  EXPECT_EQ(value, 0x142u);
  // The test binds no texture, so anything found in stage 0 would be left over from the font.
  IDirect3DBaseTexture9 *bound = nullptr;
  device->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
}

TEST_F(Fonts, ClippedTextDropsWhatFallsOutside) {
  Take();
  // Glyphs start at 0, 8 and 16, and the third is cut at 20. The other five lie wholly outside,
  // which leaves three quads, or 6 triangles.
  RECT rect{0, 0, 20, 40};
  font->DrawTextA(nullptr, "ABCDEFGH", -1, &rect, 0, 0xffffffff);
  std::vector<std::string> trace = Take();
  bool three = false;
  for (const std::string &l : trace) three = three || l.rfind("DrawPrimitiveUP TRIANGLELIST 6 ", 0) == 0;
  EXPECT_TRUE(three) << "20 pixels hold two glyphs and part of a third";
}

// A plain `TEST`, because the device needs its own configuration. Creating the device succeeds
// with the bad path; the error comes only when a font is asked for.
TEST(FontFiles, MissingFontFileIsReported) {
  d3d9lite::DeviceConfig config;
  config.font_file = "/nonexistent/font.ttf";
  IDirect3DDevice9 *device = nullptr;
  ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
  ID3DXFont *font = nullptr;
  EXPECT_EQ(D3DXCreateFontA(device, 16, 0, 600, 1, FALSE, 1, 0, 0, 32, "Arial", &font), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(font, nullptr);
  // A count of zero shows that the failed font creation kept no reference to the device.
  EXPECT_EQ(device->Release(), 0u);
}

using Sprites = DeviceTest;

TEST_F(Sprites, DrawsQueuedQuadsAndRestoresState) {
  IDirect3DTexture9 *picture = MakeTexture(64, 32, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED);
  ID3DXSprite *sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  Take();
  ASSERT_EQ(sprite->Begin(0), D3D_OK);
  // A second `Begin` before `End` is refused and must not disturb the batch already open.
  EXPECT_EQ(sprite->Begin(0), D3DERR_INVALIDCALL);
  D3DXVECTOR3 at(0, 0, 0);
  ASSERT_EQ(sprite->Draw(picture, nullptr, nullptr, &at, 0xffffffff), D3D_OK);
  ASSERT_EQ(sprite->End(), D3D_OK);
  std::vector<std::string> trace = Take();
  bool drew = false;
  // The null source rectangle means the whole picture: one quad, two triangles.
  for (const std::string &l : trace) drew = drew || l.rfind("DrawPrimitiveUP TRIANGLELIST 2 ", 0) == 0;
  EXPECT_TRUE(drew);
  DWORD cull;
  device->GetRenderState(D3DRS_CULLMODE, &cull);
  EXPECT_EQ(cull, (DWORD)D3DCULL_CW);
  EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);
  sprite->Release();
  picture->Release();
}

}  // namespace
