/*
 * Covers the device helpers, the markup readers and the print link. The rendering tests make a
 * call, then take the device's log as text and look for the expected lines, so earlier calls have
 * to be taken off first. The readers are plain functions, checked by the value they store and the
 * number of characters they consume. The print tests lend a context or a face table of their own
 * through SetSystemPrintLink and must withdraw it before they return.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d9lite/known_shaders.h"
#include "tl2d-print.h"
#include "tl2d-device-utils.h"
#include "tl2d-markup.h"
#include "tl2d-print.h"
#include "tl2d-render-fixture.h"

namespace {

class DeviceUtilsTest : public tl2d_test::RenderTest {
 protected:
  // Matches the start of a line only, so an expectation may leave out the trailing values.
  bool Has(const std::vector<std::string> &got, const std::string &prefix) {
    for (const std::string &line : got)
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(DeviceUtilsTest, ClippedCopiesTakeTheCommonTopLeftRectangle) {
  IDirect3DTexture9 *wide = TL2D::CreateClearedRenderTexture(device, 64, 32, D3DFMT_A8R8G8B8);
  IDirect3DSurface9 *tall = TL2D::CreateClearedRenderSurface(device, 32, 48);
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(tall, nullptr);
  IDirect3DSurface9 *top = TL2D::GetTopSurface(wide);
  ASSERT_NE(top, nullptr);
  // Drops the lines logged by the creation calls, so that the size check below counts the copy
  // alone.
  Take();
  EXPECT_EQ(TL2D::CopySurfaceClipped(top, tall, D3DTEXF_POINT), D3D_OK);
  std::vector<std::string> got = Take();
  ASSERT_EQ(got.size(), 1u);
  // The common part of 64 x 32 and 32 x 48 is the smaller of each side, 32 x 32.
  EXPECT_NE(got[0].find(" 0 0 32 32 "), std::string::npos) << got[0];
  EXPECT_EQ(TL2D::CopySurfaceClipped(nullptr, tall, D3DTEXF_POINT), E_POINTER);
  EXPECT_EQ(TL2D::CopySurface(top, nullptr, D3DTEXF_POINT), E_POINTER);
  Take();
  EXPECT_EQ(TL2D::CopySurface(top, tall, D3DTEXF_LINEAR), D3D_OK);
  EXPECT_NE(Take()[0].find(" 0 0 64 32 "), std::string::npos);  // the whole surfaces, scaled

  IDirect3DDevice9 *owner = TL2D::GetResourceDevice(top);
  EXPECT_EQ(owner, device);
  // The lookup hands out a reference of its own, which has to be given back.
  TL2D::ReleaseComPointer(&owner);
  D3DSURFACE_DESC desc;
  TL2D::GetTextureDesc(&wide, &desc);
  EXPECT_EQ(desc.Width, 64u);
  // A null texture gives a zeroed description, overwriting the 64 left from the call before.
  IDirect3DTexture9 *none = nullptr;
  TL2D::GetTextureDesc(&none, &desc);
  EXPECT_EQ(desc.Width, 0u);
  TL2D::ReleaseComPointer(&top);
  TL2D::ReleaseComPointer(&tall);
  TL2D::ReleaseComPointer(&wide);
  EXPECT_EQ(wide, nullptr);
}

TEST_F(DeviceUtilsTest, StateScopesBindAndPutBackTheTargets) {
  IDirect3DSurface9 *target = TL2D::CreateClearedRenderSurface(device, 16, 16);
  ASSERT_NE(target, nullptr);
  IDirect3DSurface9 *back = nullptr;
  // GetRenderTarget adds a reference, so this surface and each one read into current needs its own
  // Release.
  device->GetRenderTarget(0, &back);
  DWORD alphaRef = 0;
  device->GetRenderState(D3DRS_ALPHAREF, &alphaRef);
  TL2D::SavedTargets saved = {};
  TL2D::BeginStateScope(&saved, device, target, nullptr);
  IDirect3DSurface9 *current = nullptr;
  device->GetRenderTarget(0, &current);
  EXPECT_EQ(current, target);
  current->Release();
  // Adding 5 makes the value differ from the saved one whatever that was; otherwise the restore
  // would prove nothing.
  device->SetRenderState(D3DRS_ALPHAREF, alphaRef + 5);
  TL2D::EndStateScope(&saved);
  device->GetRenderTarget(0, &current);
  EXPECT_EQ(current, back);
  current->Release();
  DWORD restored = 0;
  device->GetRenderState(D3DRS_ALPHAREF, &restored);
  EXPECT_EQ(restored, alphaRef);
  // Ending the scope also clears the saved state pointer.
  EXPECT_EQ(saved.states, nullptr);
  back->Release();
  target->Release();
}

TEST_F(DeviceUtilsTest, ShadersCompileOnlyFromTextTheyKnow) {
  IDirect3DPixelShader9 *pixel = TL2D::CompilePixelShader(device, d3d9lite::kColorAdjustHlsl);
  EXPECT_NE(pixel, nullptr);
  TL2D::ReleaseComPointer(&pixel);
  // Well-formed HLSL, yet it gives null like the nonsense below, because only known texts are
  // accepted.
  EXPECT_EQ(TL2D::CompilePixelShader(device, "float4 main() : COLOR0 { return 0; }"), nullptr);
  EXPECT_EQ(TL2D::CompileVertexShader(device, "not a shader"), nullptr);
  EXPECT_EQ(TL2D::CompilePixelShader(device, nullptr), nullptr);
}

TEST_F(DeviceUtilsTest, AnUntexturedSpriteDrawsInItsCornerColours) {
  TL2D::CScreenSprite sprite;
  sprite.SetColor(0x80FF0000u);
  // Replaces the top byte in all corners and keeps the colour: 0x80FF0000 becomes 0x40FF0000.
  sprite.SetAlpha(0x40);
  EXPECT_EQ(sprite.corners[2].color, 0x40FF0000u);
  // The first value switches the scissor on; the rest are left, top, width and height. The device
  // wants edges, so 5 + 7 and 6 + 8 give 12 and 14.
  sprite.scissor = {1, 5, 6, 7, 8};
  Take();
  sprite.Draw();
  std::vector<std::string> got = Take();
  EXPECT_TRUE(Has(got, "SetTexture 0 null"));
  EXPECT_TRUE(Has(got, "SetTextureStageState 0 COLOROP SELECTARG2"));
  EXPECT_TRUE(Has(got, "SetScissorRect 5 6 12 14"));
  // Four floats of position and a 4-byte colour make the stride of 20. The textured draw below
  // adds two floats of texture coordinates, which gives 28 and format 0x144.
  EXPECT_TRUE(Has(got, "DrawPrimitiveUP TRIANGLESTRIP 2 vertices 4 stride 20 fvf 0x44"));

  IDirect3DTexture9 *texture = TL2D::CreatePlainTexture(device, 192, 144, D3DFMT_A8R8G8B8);
  ASSERT_NE(texture, nullptr);
  // The test keeps its reference until the last Draw with this texture is over.
  sprite.texture = texture;
  sprite.blend = TL2D::CScreenSprite::kBlendAdd;
  sprite.pixelCoordinates = 1;
  sprite.Draw();
  got = Take();
  EXPECT_TRUE(Has(got, "SetRenderState DESTBLEND ONE"));
  EXPECT_TRUE(Has(got, "DrawPrimitiveUP TRIANGLESTRIP 2 vertices 4 stride 28 fvf 0x144"));
  texture->Release();
}

TEST_F(DeviceUtilsTest, FilledRectanglesAndTexturedQuadsDrawOneStrip) {
  Take();
  TL2D::DrawFilledRect(10, 20, 30, 40, 0xFF00FF00u, 0.5f);
  std::vector<std::string> got = Take();
  EXPECT_TRUE(Has(got, "SetScissorRect 0 0 1080 1920"));
  EXPECT_TRUE(Has(got, "DrawPrimitiveUP TRIANGLESTRIP 2 vertices 4 stride 20 fvf 0x44"));
  TL2D::DrawTexturedQuad(device, TL2D::GetDirectX()->white, 0, 0, 2, 2, 0, 0, 1, 1);
  EXPECT_TRUE(Has(Take(), "DrawPrimitiveUP TRIANGLESTRIP 2 vertices 4 stride 28 fvf 0x144"));
}

// The field read is the number of characters consumed, not of digits that still count in the
// result.
struct ColorCase {
  const char *text;
  uint32_t color;
  int32_t read;
};

TEST(MarkupReaders, ColoursExpandByTheirDigitCount) {
  // Three or four digits are doubled, so "8000" becomes 88 00 00 00. Without alpha digits the
  // colour is opaque, but seven digits already reach into alpha and give 01. With nine, the first
  // is shifted out. Any character that is not a hex digit stops the reading.
  const ColorCase cases[] = {
      {"fff", 0xFFFFFFFFu, 3},        {"8000", 0x88000000u, 4},    {"", 0xFF000000u, 0},
      {"1234567", 0x01234567u, 7},    {"80ff0000", 0x80FF0000u, 8}, {"12", 0xFF000012u, 2},
      {"abcde]", 0xFF0ABCDEu, 5},     {"123456789", 0x23456789u, 9}, {"zz", 0xFF000000u, 0},
  };
  for (const ColorCase &c : cases) {
    uint32_t color = 0;
    EXPECT_EQ(TL2D::ReadColor(c.text, &color), c.read) << c.text;
    EXPECT_EQ(color, c.color) << c.text;
  }
}

TEST(MarkupReaders, ListsAndNumbers) {
  uint32_t colors[4];
  // The length covers the colours and the comma but not the bracket. Entries that were not given
  // are 0.
  EXPECT_EQ(TL2D::ReadColorList("f00,0f0]", colors), 7);
  EXPECT_EQ(colors[0], 0xFFFF0000u);
  EXPECT_EQ(colors[1], 0xFF00FF00u);
  EXPECT_EQ(colors[2], 0u);
  // A single colour is also copied to the second entry, replacing the green left there by the
  // previous call.
  EXPECT_EQ(TL2D::ReadColorList("00f]", colors), 3);
  EXPECT_EQ(colors[1], 0xFF0000FFu);
  EXPECT_EQ(colors[3], 0u);
  // The text's end stops a list as ']' does.
  EXPECT_EQ(TL2D::ReadColorList("1,2,", colors), 4);
  // Reading ends after the fourth colour: "1,2,3,4" is 7 characters, and the fifth is left unread.
  EXPECT_EQ(TL2D::ReadColorList("1,2,3,4,5]", colors), 7);
  EXPECT_EQ(colors[3], 0xFF000004u);

  float value = 0;
  // Each minus flips the sign, so two cancel out.
  EXPECT_EQ(TL2D::ReadDecimalFloat("--12", &value), 4);
  EXPECT_EQ(value, 12.0f);
  // The point ends the number: two characters are read and the fraction is left.
  EXPECT_EQ(TL2D::ReadDecimalFloat("-3.5", &value), 2);
  EXPECT_EQ(value, -3.0f);
  int32_t number = 0;
  // A minus between digits negates the result without splitting it, so 1 and 2 still form 12.
  EXPECT_EQ(TL2D::ReadDecimal("1-2x", &number), 3);
  EXPECT_EQ(number, -12);
  EXPECT_EQ(TL2D::ReadDecimal("99999999999", &number), 11);
  EXPECT_EQ(TL2D::ReadHex("Ff", &number), 2);
  EXPECT_EQ(number, 255);
  // The bracket is counted when there is one; otherwise the span is the whole text.
  EXPECT_EQ(TL2D::SpanToBracket("ab]cd"), 3);
  EXPECT_EQ(TL2D::SpanToBracket("abcd"), 4);
}

// Kept at namespace scope because the text callback below captures nothing.
std::vector<std::string> g_printed;

TEST(PrintForwarders, WriteTheContextOnlyWhileItExists) {
  // No link is set yet, so both calls must pass without effect; the final list would show any text
  // from them.
  TL2D::SetPrintClip(1, 2, 3, 4, true);
  TL2D::DrawPrintTextf("%d", 5);
  TL2D::SystemPrintContext context = {};
  context.enabled = true;
  TL2D::SystemPrintLink link = {&context, [](TL2D::SystemPrintContext *, const char *text) { g_printed.push_back(text); },
                                nullptr, 0};
  TL2D::SetSystemPrintLink(&link);
  TL2D::SetPrintClip(1, 2, 3, 4, true);
  TL2D::SetPrintPitchX(6);
  TL2D::SetPrintPitchY(7);
  EXPECT_TRUE(context.clipOn);
  EXPECT_EQ(context.clip[2], 3);
  TL2D::ResetPrintClip();
  EXPECT_FALSE(context.clipOn);
  EXPECT_EQ(context.pitchX, 6);
  EXPECT_EQ(context.pitchY, 7);
  TL2D::PrintTextEx(10, 20, 1, 0.5f, 0, 1, 3, 2, 100, 1.5f, "score %04d", 42);
  EXPECT_EQ(context.x, 10);
  EXPECT_EQ(context.font, 3);
  EXPECT_EQ(context.alignH, 2);
  EXPECT_EQ(context.alignV, 0);
  EXPECT_EQ(context.scaleX, 1.5f);
  TL2D::SetPrintSecondColor(0, 0, 1, 1, true);
  // Clearing turns the flag off and leaves the colour values in place, as the two checks after it
  // show.
  TL2D::ClearPrintSecondColor();
  EXPECT_FALSE(context.secondColorOn);
  EXPECT_EQ(context.secondColor[2], 1.0f);
  // Text sent to a disabled context is dropped, so "hidden" never reaches the list.
  context.enabled = false;
  TL2D::DrawPrintText("hidden");
  // The link leads to locals of this test and must be gone before they are.
  TL2D::SetSystemPrintLink(nullptr);
  EXPECT_EQ(g_printed, (std::vector<std::string>{"score 0042"}));
}

TEST(FontFaces, EveryFaceOfTheLentTableIsReadable) {
  TL2D::FontFaceRecord faces[2] = {{"A", 22, {}}, {"B", 36, {}}};
  TL2D::FontFaceRecord record;
  // Without a link every size is 0, which depends on the earlier test having withdrawn its own.
  EXPECT_EQ(TL2D::GetFontFaceSize(1), 0);
  TL2D::SystemPrintLink link = {nullptr, nullptr, faces, 2};
  TL2D::SetSystemPrintLink(&link);
  EXPECT_EQ(TL2D::GetFontFaceSize(1), 36);
  EXPECT_TRUE(TL2D::GetFontFaceRecord(1, &record));
  EXPECT_EQ(record.pixelSize, 36);
  // Two faces make 0 and 1 the valid indices; 2 and -1 fall just outside.
  EXPECT_EQ(TL2D::GetFontFaceSize(2), 0);
  EXPECT_FALSE(TL2D::GetFontFaceRecord(2, &record));
  EXPECT_FALSE(TL2D::GetFontFaceRecord(-1, &record));
  TL2D::SetSystemPrintLink(nullptr);
}

}  // namespace
