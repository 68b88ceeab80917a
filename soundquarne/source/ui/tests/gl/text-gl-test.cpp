// Texts drawn on the headless GL executor against reference pictures: of
// a font set a drop shadow, an outline, a three-band gradient, a line
// turned about its centre and the screens' Japanese texts; of the 2D
// engine's bitmap font a line of the installed faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "font/font-data-fixture.h"
#include "golden.h"
#include "read_target.h"
#include "suite/once-per-suite.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-engine.h"
#include "tl2d-guide-text.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "ui-font-system.h"
#include "ui-fontset.h"
#include "ui-holder-stars.h"

namespace {

constexpr UINT kWidth = 256, kHeight = 96;
constexpr uint32_t kBackground = 0xFF303030u;
constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kClear[4] = {0, 0, 0, 0};

// The fonts, the text system and the engine on a GL device.
class GlTextSystem : public ui_test::FontDataTest {
 public:
  IDirect3DDevice9 *Device() const { return device_; }

 protected:
  void SetUp() override {
    FontDataTest::SetUp();
    InitFontSystem();
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.back_buffer_width = kWidth;
    config.back_buffer_height = kHeight;
    config.trace = [this](const std::string &line) { lastLine_ = line; };
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device_), D3D_OK) << lastLine_;
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device_), 1);
  }
  void TearDown() override {
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    if (device_ != nullptr) {
      EXPECT_EQ(device_->Release(), 0u);
    }
    TermFontSystem();
    FontDataTest::TearDown();
  }

 private:
  IDirect3DDevice9 *device_ = nullptr;
  std::string lastLine_;
};

// The system started once for the suite; each case draws with a font set
// of its own and leaves the bitmap font empty.
class TextGlTest : public ui_test::OncePerSuite<GlTextSystem> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OncePerSuite::SetUp());
    device_ = Shared().Device();
    CreateFontSet(&set_, 4096, 1024, 1024);
    SetFontFace(&set_, 0, "DFPMaruGothic-SB", 128);
    SetFontFace(&set_, 1, "Atilla Wide Bold", 0);
  }
  void TearDown() override {
    TL2D::BitmapFont::Release();
    ReleaseFontSet(&set_);
  }

  std::vector<uint32_t> Draw(const char *text, float rotation = 0, int32_t anchor = kAnchorStart) {
    float x = anchor == kAnchorMiddle ? kWidth / 2.0f : 8.0f;
    float y = anchor == kAnchorMiddle ? kHeight / 2.0f : 8.0f;
    DrawFontSetText(&set_, x, y, 100, text, nullptr, 1, 1, kWhite, kClear, rotation, anchor, anchor);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    TL2D::RenderAll();
    return ReadBackBuffer(device_);
  }

  static uint32_t At(const std::vector<uint32_t> &frame, int x, int y) {
    return frame[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  }
  // Pixels whose colour is near `color` in every channel.
  static int CountNear(const std::vector<uint32_t> &frame, uint32_t color) {
    int n = 0;
    for (uint32_t pixel : frame) {
      bool near = true;
      for (int shift = 0; shift < 24; shift += 8) {
        int a = (pixel >> shift) & 0xFF, b = (color >> shift) & 0xFF;
        near &= a - b < 24 && b - a < 24;
      }
      n += near;
    }
    return n;
  }

  IDirect3DDevice9 *device_ = nullptr;
  FontSetHandle set_;
};

TEST_F(TextGlTest, ADropShadowLiesUnderTheFace) {
  std::vector<uint32_t> frame = Draw("[sz:40][ds:4,4][dsc:FF0000FF]Shadow");
  EXPECT_GT(CountNear(frame, 0xFFFFFFFF), 200);
  EXPECT_GT(CountNear(frame, 0xFF0000FF), 100);
  EXPECT_TRUE(MatchesGolden("ui_shadow", frame, kWidth, kHeight, kClass2D));
}

TEST_F(TextGlTest, AnOutlineFramesTheFace) {
  std::vector<uint32_t> frame = Draw("[f:1][sz:40][ol:3][olc:FFFF0000][c:FF000000]Outline");
  EXPECT_GT(CountNear(frame, 0xFFFF0000), 300);
  EXPECT_GT(CountNear(frame, 0xFF000000), 100);
  EXPECT_TRUE(MatchesGolden("ui_outline", frame, kWidth, kHeight, kClass2D));
}

TEST_F(TextGlTest, ThreeBandsShadeEachGlyphFromTopToBottom) {
  std::vector<uint32_t> frame = Draw("[sz:64][c:FFFF0000,FF0000FF,FF00FF00]\x81\xa1\x81\xa1");
  // The black squares (0x81A1) show red at the top, green in the middle
  // and blue at the bottom.
  int strongest[3] = {-1, -1, -1}, best[3] = {0, 0, 0};  // red, green, blue
  for (int y = 0; y < static_cast<int>(kHeight); y++) {
    uint32_t pixel = At(frame, 40, y);
    for (int channel = 0; channel < 3; channel++) {
      int value = static_cast<int>(pixel >> (16 - 8 * channel) & 0xFF);
      if (value > best[channel]) best[channel] = value, strongest[channel] = y;
    }
  }
  EXPECT_GE(strongest[0], 0);
  EXPECT_LT(strongest[0], strongest[1]);
  EXPECT_LT(strongest[1], strongest[2]);
  EXPECT_TRUE(MatchesGolden("ui_gradient", frame, kWidth, kHeight, kClass2D));
}

TEST_F(TextGlTest, ALineTurnsAboutItsCentre) {
  std::vector<uint32_t> frame = Draw("[sz:24]Turned line", 0.3f, kAnchorMiddle);
  // Turned clockwise about the middle of the screen: the bright pixels
  // centre there, their right half lower than their left.
  double sum[2] = {0, 0}, count[2] = {0, 0}, sumX = 0;
  for (int y = 0; y < static_cast<int>(kHeight); y++) {
    for (int x = 0; x < static_cast<int>(kWidth); x++) {
      if ((At(frame, x, y) & 0xFF) < 160) continue;
      int half = x < static_cast<int>(kWidth) / 2 ? 0 : 1;
      sum[half] += y;
      count[half]++;
      sumX += x;
    }
  }
  ASSERT_GT(count[0], 20);
  ASSERT_GT(count[1], 20);
  EXPECT_LT(sum[0] / count[0] + 8, sum[1] / count[1]);
  EXPECT_NEAR(sumX / (count[0] + count[1]), kWidth / 2.0, 12);
  EXPECT_NEAR((sum[0] + sum[1]) / (count[0] + count[1]), kHeight / 2.0, 8);
  EXPECT_TRUE(MatchesGolden("ui_rotated", frame, kWidth, kHeight, kClass2D));
}

// The screens' own Japanese texts reach the font in code page 932 and draw
// a glyph of its own for each character; the same text's UTF-8 bytes, as
// the font reads them, draw other glyphs.
TEST_F(TextGlTest, JapaneseTextsDrawTheirOwnGlyphs) {
  const std::string text = std::string("[sz:28]") + GraphicUtility::JapaneseText(u"新しい楽曲") + HolderStars(3);
  std::vector<uint32_t> frame = Draw(text.c_str());
  EXPECT_GT(CountNear(frame, 0xFFFFFFFF), 300);
  EXPECT_TRUE(MatchesGolden("ui_japanese_text", frame, kWidth, kHeight, kClass2D));
  EXPECT_GT(CountDiffering(frame, Draw("[sz:28]新しい楽曲★★★"), 2), 300u);
  const std::vector<uint32_t> one = Draw(GraphicUtility::JapaneseText(u"[sz:28]新"));
  EXPECT_GT(CountDiffering(one, Draw(GraphicUtility::JapaneseText(u"[sz:28]楽")), 2), 50u) << "not one box for all";
}

// Chips added to a texture that already holds others go up on their own
// and draw as they do on a texture of their own.
TEST_F(TextGlTest, GlyphsAddedLaterDrawAsOnAFreshTexture) {
  Draw("[sz:24]Kazari");
  const std::vector<uint32_t> added = Draw("[sz:24]Wqj");
  ReleaseFontSet(&set_);
  CreateFontSet(&set_, 4096, 1024, 1024);
  SetFontFace(&set_, 0, "DFPMaruGothic-SB", 128);
  const std::vector<uint32_t> fresh = Draw("[sz:24]Wqj");
  EXPECT_GT(CountNear(fresh, 0xFFFFFFFF), 40);
  EXPECT_TRUE(WithinClass(added, fresh, kClass2D));
}

TEST_F(TextGlTest, ABitmapFontLineDrawsTheInstalledFaces) {
  using TL2D::BitmapFont;
  ASSERT_EQ(BitmapFont::Setup(u"DFPMaruGothic-SB", 22, 128,
                              {512, 512, D3DUSAGE_DYNAMIC, TL2D::kGlyphPoolDevice, 256, 400}),
            TL2D::kBitmapFontOk);
  const float white[4] = {1, 1, 1, 1}, red[4] = {1, 0, 0, 1};
  ASSERT_EQ(BitmapFont::RegisterFont(1, "Digital", 24, 0, 2, "0123456789", white, red, 0), 0);
  // Glyphs beyond the set-up's first ones are made before they are printed.
  ASSERT_EQ(BitmapFont::Rasterise(0, "\x82\xa0", "DFPMaruGothic-SB", 22, 0, 0, white, white, 128), 0);
  TL2D::FontStyle plain = TL2D::DefaultFontStyle();
  BitmapFont::Print(0, 8, 8, false, "Credit \x82\xa0<color FFD040FF>42</color>", 0, plain, nullptr);
  BitmapFont::Print(1, 8, 48, false, "2026", 0, plain, nullptr);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
  TL2D::RenderAll();
  std::vector<uint32_t> frame = ReadBackBuffer(device_);
  EXPECT_GT(CountNear(frame, 0xFFFFFFFF), 60);
  EXPECT_GT(CountNear(frame, 0xFFFFD040), 20);
  EXPECT_GT(CountNear(frame, 0xFFFF0000), 40);  // the outlined digits
  EXPECT_TRUE(MatchesGolden("ui_bitmap_font", frame, kWidth, kHeight, kClass2D));
}

}  // namespace
