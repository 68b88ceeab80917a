// Digit textures and sprite numbers laid out on a real layout, and the
// sprite widget's modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-layer.h"
#include "tl2d-sprite.h"
#include "ui-ul-number.h"
#include "ui-ul-sprite.h"
#include "widget/widget-fixture.h"

namespace {

using ui_test::WidgetTest;

// Checks how numbers become digits on a layout, once with textures on the host's clips and once
// with sprites, and how a single sprite widget gets its sprite. A digit texture number picks its
// bitmaps in Update and writes them to the clips in Draw, so the tests can read the places between
// the two calls. A sprite number takes its value in Setup and positions its sprites in Draw. The
// helpers Places and Shown turn either result into a plain list that can be compared in one step.
const char *const kPlacePaths[] = {"num_0_usr", "num_1_usr", "num_2_usr", "num_3_usr"};

class NumberTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    host = MakeLayer("host", true);
    ASSERT_NE(host, nullptr);
  }
  // Each place's bitmap, "-" for a hidden place.
  static std::vector<std::string> Places(const CULNumberTexture &number, int count) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; i++) {
      // Index 0 is the ones place, so 42 is listed as "num_2", "num_4".
      const CULTexture *place = number.GetDigit(i);
      const char *name = place->GetRecord().name;
      // The null check also keeps a null pointer from being turned into a std::string, which is
      // undefined.
      shown.push_back(place->IsVisible() && name != nullptr ? name : "-");
    }
    return shown;
  }
  TL2D::CLayer *host = nullptr;
};

TEST_F(NumberTest, DigitTexturesShowTheValueFromTheOnesPlace) {
  struct LayoutCase {
    const char *name;
    bool zeroFill;
    const char *fillTexture, *zeroTexture;
    int32_t value;
    std::vector<std::string> places;
  };
  // Four places hold at most 9999, so 12345 shows four nines, and -7 is raised to 0. Places above
  // the value's digits take the fill texture if there is one, otherwise digit 0, and are hidden
  // without zero fill.
  const LayoutCase cases[] = {
      {"fill texture", true, "fill", nullptr, 42, {"num_2", "num_4", "fill", "fill"}},
      {"digit 0 fill", true, nullptr, nullptr, 42, {"num_2", "num_4", "num_0", "num_0"}},
      {"no fill", false, "fill", nullptr, 42, {"num_2", "num_4", "-", "-"}},
      {"clamped", false, nullptr, nullptr, 12345, {"num_9", "num_9", "num_9", "num_9"}},
      {"below 0", true, nullptr, nullptr, -7, {"num_0", "num_0", "num_0", "num_0"}},
      {"zero texture", true, nullptr, "zero", 0, {"zero", "zero", "zero", "zero"}},
  };
  for (const LayoutCase &c : cases) {
    SCOPED_TRACE(c.name);
    CULNumberTexture number;
    ASSERT_TRUE(number.SetupBasic(host, 4, c.zeroFill, kPlacePaths, "num_%d", nullptr, nullptr));
    number.SetFillTexture(c.fillTexture);
    number.SetZeroTexture(c.zeroTexture);
    // Zero frames of rolling: the next Update shows the value at once.
    number.SetValue(c.value, 0);
    number.Update();
    EXPECT_EQ(Places(number, 4), c.places);
    number.Draw();
    EXPECT_TRUE(number.GetDigit(0)->IsTextureApplied());
  }
}

TEST_F(NumberTest, DigitTexturesRollAndRefuseTenPlaces) {
  CULNumberTexture number;
  ASSERT_TRUE(number.SetupBasic(host, 4, false, kPlacePaths, "num_%d", nullptr, nullptr));
  number.SetValue(40, 4);  // 10 a frame
  // The first Update already takes a step, 0 to 10, and the target stays 40; the three further
  // updates pass 20 and 30 and end on 40.
  number.Update();
  EXPECT_EQ(number.GetValue(), 10);
  EXPECT_EQ(number.GetTargetValue(), 40);
  EXPECT_EQ(Places(number, 2), (std::vector<std::string>{"num_0", "num_1"}));
  number.Update();
  number.Update();
  number.Update();
  EXPECT_EQ(number.GetValue(), 40);

  // Each path exists on the host, so only the count of ten can cause the refusal. Ten nines would
  // not fit the int32_t that SetValue takes.
  const char *const tenPaths[10] = {"num_0_usr", "num_0_usr", "num_0_usr", "num_0_usr", "num_0_usr",
                                    "num_0_usr", "num_0_usr", "num_0_usr", "num_0_usr", "num_0_usr"};
  CULNumberTexture tooWide;
  EXPECT_FALSE(tooWide.SetupBasic(host, 10, false, tenPaths, "num_%d", nullptr, nullptr));
  EXPECT_EQ(tooWide.GetDigit(0), nullptr);
  // After a refused setup there are no digits, and these calls must cope with that.
  tooWide.SetValue(5, 0);
  tooWide.Update();
  tooWide.Draw();
}

// The visible sprites of a number in slot order: the bitmap width (which
// names the bitmap, BitmapWidth) and the x position.
struct ShownSprite {
  int32_t width;
  float x;
  // Exact float comparison works here because the expected positions are small whole numbers,
  // which a float holds exactly.
  bool operator==(const ShownSprite &o) const { return width == o.width && x == o.x; }
};
// Lets gtest print readable pairs instead of raw bytes when two lists differ.
std::ostream &operator<<(std::ostream &out, const ShownSprite &s) { return out << "{" << s.width << ", " << s.x << "}"; }

std::vector<ShownSprite> Shown(const CULSpriteNumber &number) {
  std::vector<ShownSprite> shown;
  for (int32_t i = 0; i < number.GetSpriteCount(); i++) {
    TL2D::CSprite *sprite = number.GetSprite(i);
    // A slot has no sprite when its bitmap was not found, so null has to be skipped before the
    // visibility is asked.
    if (sprite == nullptr || !sprite->IsVisible()) continue;
    int32_t width = 0, height = 0;
    sprite->GetSize(&width, &height);
    float matrix[6] = {};
    ixa_layer_get_matrix(sprite->GetLayerId(), matrix);
    shown.push_back({width, matrix[4]});
  }
  return shown;
}

TEST_F(NumberTest, SpriteNumbersDrawIntegerSignAndDecimals) {
  struct SpriteCase {
    const char *name;
    int32_t integerDigits, decimalDigits;
    float value;
    bool fixedWidth, signOn;
    const char *oneSprite;
    float shownValue;
    std::vector<ShownSprite> sprites;
  };
  // "int_usr" at x 200, "dec_usr" at 260; spacing 20, one spacing 12;
  // sp_<d> is 2 + d wide.
  const SpriteCase cases[] = {
      {"one decimal", 2, 1, 12.25f, false, false, nullptr, 12.25f, {{4, 200}, {3, 188}, {4, 260}}},
      {"two decimals", 2, 2, 12.25f, false, false, nullptr, 12.25f, {{4, 200}, {3, 188}, {4, 260}, {7, 280}}},
      {"clamped", 2, 1, 123.5f, false, false, nullptr, 99.9f, {{11, 200}, {11, 180}, {11, 260}}},
      {"fixed width", 3, 0, 5.0f, true, false, nullptr, 5.0f, {{7, 200}, {2, 180}, {2, 160}}},
      {"one sprite", 2, 0, 15.0f, false, false, "sp_one", 15.0f, {{7, 200}, {13, 188}}},
      {"minus sign", 2, 0, -3.0f, false, true, nullptr, -3.0f, {{5, 200}, {15, 180}}},
  };
  for (const SpriteCase &c : cases) {
    SCOPED_TRACE(c.name);
    CULSpriteNumber number;
    // Filled by position, so the order must match the struct's fields; 20 and 12 are the two
    // spacings and 30 is the widget package.
    ULSpriteNumberSetup setup = {host, "int_usr", 10, c.integerDigits, 20, 12, c.fixedWidth, 30, "sp_", c.value,
                                 true, "dec_usr", c.decimalDigits, c.signOn, "sp_plus", "sp_minus", c.oneSprite};
    number.Setup(setup);
    EXPECT_FLOAT_EQ(number.GetValue(), c.shownValue);
    number.Draw();
    EXPECT_EQ(Shown(number), c.sprites);
    EXPECT_FALSE(Clip(host, "int_usr")->IsVisible());
    // The sprites hide at once, without another Draw.
    number.SetVisible(false);
    EXPECT_TRUE(Shown(number).empty());
    Frame();
  }
}

TEST_F(NumberTest, AMinimumAboveTheIntegerPlacesShowsThemAll) {
  CULSpriteNumber number;
  ULSpriteNumberSetup setup = {host, "int_usr", 10, 3, 20, 20, true, 30, "sp_", 5.0f, true, "dec_usr", 1,
                               false, nullptr, nullptr, nullptr};
  number.Setup(setup);
  // Far more than the three integer places. The minimum must be cut to those three, giving 005 at
  // 200, 180 and 160 plus the decimal 0 at 260.
  number.SetMinimumPlaces(1 << 30);
  number.Draw();
  EXPECT_EQ(Shown(number), (std::vector<ShownSprite>{{7, 200}, {2, 180}, {2, 160}, {2, 260}}));
}

TEST_F(NumberTest, SpriteNumbersDrawNothingOnAHiddenHost) {
  CULSpriteNumber number;
  ULSpriteNumberSetup setup = {host, "int_usr", 10, 3, 20, 20, true, 30, "sp_", 5.0f, false, nullptr, 0,
                               false, nullptr, nullptr, nullptr};
  number.Setup(setup);
  host->SetVisible(false);
  number.Draw();
  EXPECT_TRUE(Shown(number).empty());
  // A base name no package holds leaves every slot without a sprite.
  CULSpriteNumber unknown;
  setup.digitSpriteBase = "nothing_";
  // Shown again, so that the hidden host can't be what leaves the second number empty.
  host->SetVisible(true);
  unknown.Setup(setup);
  EXPECT_EQ(unknown.GetSprite(0), nullptr);
  // Must skip the slots that hold no sprite.
  unknown.Draw();
}

TEST_F(NumberTest, SpritesByNameComeFromTheFramePool) {
  TL2D::SpritePools *pools = TL2D::GetSpritePools();
  struct SpriteModeCase {
    const char *name;
    const char *texture;
    bool poolFull;
    int32_t drawn;
  };
  const SpriteModeCase cases[] = {
      {"empty name", "", false, 0},
      {"named bitmap", "red", false, 1},
      {"pool used up", "red", true, 0},
  };
  for (const SpriteModeCase &c : cases) {
    SCOPED_TRACE(c.name);
    CULSprite sprite;
    sprite.Setup(host, "tex_usr", 10, c.texture, 0, 0, 0);
    // Raising the count to the pool's size makes the pool look used up without taking any sprites.
    if (c.poolFull) pools->perFrameCount = TL2D::kSpritePoolSize;
    // Read after the pool is filled, so that the difference counts only what this draw took.
    int32_t before = pools->perFrameCount;
    sprite.Draw();
    EXPECT_EQ(pools->perFrameCount - before, c.drawn);
    // Placement depends on the placeholder alone: it holds even when the name is empty or the pool
    // has no sprite left.
    EXPECT_TRUE(sprite.IsPlaced());
    // Set back by hand, because the full case counts sprites that were never taken.
    pools->perFrameCount = 0;
    Frame();
  }
}

TEST_F(NumberTest, AnAttachedMovieFollowsTheHost) {
  CULSprite sprite;
  sprite.Setup(host, "tex_usr", 10, nullptr, 0, 0, 0);
  ASSERT_TRUE(sprite.AttachMovie(ui_test::kWidgetPackage, "panel"));
  // One movie per sprite: a second attach is refused and the first layer stays.
  EXPECT_FALSE(sprite.AttachMovie(ui_test::kWidgetPackage, "panel"));
  TL2D::CLayerBase *layer = sprite.GetSpriteLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->IsVisible());
  sprite.Draw();
  EXPECT_TRUE(layer->IsVisible());
  float matrix[6] = {};
  ixa_layer_get_matrix(layer->GetLayerId(), matrix);
  // The placeholder is at 100.4; the layer lands on the whole pixel.
  EXPECT_FLOAT_EQ(matrix[4], 100.0f);
  host->SetVisible(false);
  sprite.Draw();
  EXPECT_FALSE(layer->IsVisible());
  host->SetVisible(true);
  // The host is shown again, so what now keeps the layer hidden is the path that resolves to
  // nothing.
  sprite.SetupBasic(host, "missing_usr", nullptr);
  sprite.Draw();
  EXPECT_FALSE(layer->IsVisible());
}

}  // namespace
